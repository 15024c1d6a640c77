#pragma once
// Lists of member GUIDs as the cloud keeps them: one text, ";" between
// GUIDs. A GUID belongs to the list only when one of its pieces, trimmed, is
// the whole GUID (letter case ignored); empty pieces count for nothing.

#include <QString>
#include <QStringList>

namespace host {

QStringList MemberGUIDs(const QString &list);
bool ListHasMember(const QString &list, const QString &memberGUID);

} // namespace host
