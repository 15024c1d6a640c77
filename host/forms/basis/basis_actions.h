#pragma once
// The actions of a script form's action list: a plain action, the share
// action (its bitmap goes to the share sheet) and the camera action (the
// picture taken becomes its bitmap). Each runs OnExecute when executed;
// the share action asks OnBeforeExecute first.

#include "toolkit/component.h"
#include "toolkit/events.h"

#include <memory>

namespace toolkit {
class TBitmap;
}

namespace host {

class TBasisAction : public toolkit::TComponent {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TBasisAction(toolkit::TComponent *AOwner = nullptr);
    Q_INVOKABLE virtual void Execute();

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnExecute{this, "OnExecute"};
};

class TShareSheetAction : public TBasisAction {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/graphics/bitmap.h")
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)

public:
    Q_INVOKABLE explicit TShareSheetAction(toolkit::TComponent *AOwner = nullptr);
    ~TShareSheetAction() override;
    toolkit::TBitmap *Bitmap() const { return bitmap_.get(); }
    void Execute() override;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnBeforeExecute{this, "OnBeforeExecute"};

private:
    std::unique_ptr<toolkit::TBitmap> bitmap_;
};

class TTakePhotoAction : public TBasisAction {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)

public:
    Q_INVOKABLE explicit TTakePhotoAction(toolkit::TComponent *AOwner = nullptr);
    ~TTakePhotoAction() override;
    toolkit::TBitmap *Bitmap() const { return bitmap_.get(); }
    // Takes a picture; when one comes, it becomes the bitmap and OnExecute
    // runs.
    void Execute() override;

private:
    std::unique_ptr<toolkit::TBitmap> bitmap_;
};

} // namespace host
