#pragma once
// TPanel: a container with the face and border of its style.

#include "toolkit/controls/styled_control.h"

namespace toolkit {

class TPanel : public TPresentedControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TPanel(toolkit::TComponent *AOwner = nullptr);
    void paintContent(QPainter &painter) override;
};

} // namespace toolkit
