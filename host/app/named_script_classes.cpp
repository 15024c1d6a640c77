/*
 * Constructors of the script-named form classes, each passing its owner straight to its base.
 */
#include "host/app/named_script_classes.h"

namespace host {

TmvForm::TmvForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner) {}

TmvGuideForm::TmvGuideForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisGuide(AOwner) {}

} // namespace host
