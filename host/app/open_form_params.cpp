/*
 * Accessors behind the two pointer properties. Each reads or stores a QPointer, so a destroyed
 * dataset or owner form reads back as null.
 */
#include "host/app/open_form_params.h"

#include "services/json_query.h"
#include "toolkit/component.h"

namespace host {

services::TMvJSONQuery *TOpenFormParams::customDataSource() const { return CustomDataSource.data(); }
void TOpenFormParams::SetCustomDataSource(services::TMvJSONQuery *value) { CustomDataSource = value; }
toolkit::TComponent *TOpenFormParams::ownerForm() const { return OwnerForm.data(); }
void TOpenFormParams::SetOwnerForm(toolkit::TComponent *value) { OwnerForm = value; }

} // namespace host
