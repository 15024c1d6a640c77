/*
 * Runs the three action components. The base Execute only fires OnExecute, and the other two do
 * their own work first and then call it. The share action stops when OnBeforeExecute answers
 * false, and otherwise hands its bitmap's image to the share sheet. The camera action stops when
 * no photo file comes back, and otherwise loads the file into its bitmap.
 */
#include "host/forms/basis/basis_actions.h"

#include "host/app/script_held_objects.h"
#include "host/forms/basis/device_standins.h"
#include "toolkit/graphics/bitmap.h"

namespace host {

TBasisAction::TBasisAction(toolkit::TComponent *AOwner) : TComponent(AOwner) {}

void TBasisAction::Execute() { (void)OnExecute.fire(this); }

TShareSheetAction::TShareSheetAction(toolkit::TComponent *AOwner)
    : TBasisAction(AOwner), bitmap_(std::make_unique<HostPart<toolkit::TBitmap>>(this))
{
}

TShareSheetAction::~TShareSheetAction() = default;

void TShareSheetAction::Execute()
{
    if (!OnBeforeExecute.fire(this))
        return;
    ShareSheet().ShareBitmap(bitmap_->image());
    TBasisAction::Execute();
}

TTakePhotoAction::TTakePhotoAction(toolkit::TComponent *AOwner)
    : TBasisAction(AOwner), bitmap_(std::make_unique<HostPart<toolkit::TBitmap>>(this))
{
}

TTakePhotoAction::~TTakePhotoAction() = default;

void TTakePhotoAction::Execute()
{
    const QString file = CameraService().TakePhotoFile();
    if (file.isEmpty())
        return;
    bitmap_->LoadFromFile(file);
    TBasisAction::Execute();
}

} // namespace host
