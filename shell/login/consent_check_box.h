#pragma once
// The sign-in form's consent box: its sentence is longer than a narrow
// window is wide, so the text wraps below itself instead of running past
// the window's edge and losing its end. A click anywhere on the box, the
// text included, ticks it.

#include "toolkit/controls/check_box.h"

namespace shell {

// Form texts name it TConsentCheckBox.
class TConsentCheckBox final : public toolkit::TCheckBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TConsentCheckBox(toolkit::TComponent *AOwner = nullptr);

    // The height the text takes, wrapped in a box `width` wide.
    int WrappedHeight(float width) const;

protected:
    QAbstractButton *createButton() override;
};

} // namespace shell
