#pragma once
// GUIDs from the cloud or the offline configuration become folder names:
// only text shaped like a GUID may do so (with or without braces).

#include <QString>

namespace host {

bool IsGuidShaped(const QString &text);
// The text itself; EInvalidGUID when it is not GUID-shaped.
QString CheckedGuidFolderName(const QString &text);

} // namespace host
