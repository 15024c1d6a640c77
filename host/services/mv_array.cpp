/*
 * Reports a read outside an array's range through the installed dialogs.
 */
#include "host/services/mv_array.h"

#include "platform/dialogs.h"

namespace host {

void ShowMissingItem(int index)
{
    platform::dialogs().showMessage(QStringLiteral("Item (%1) Not Exists").arg(index));
}

} // namespace host
