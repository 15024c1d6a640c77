/*
 * Splits a member list into GUIDs and tests membership by whole GUID, ignoring letter case;
 * ListHasMember builds on MemberGUIDs.
 */
#include "host/app/api/member_list.h"

#include <QRegularExpression>

namespace host {

QStringList MemberGUIDs(const QString &list)
{
    QStringList guids;
    // Semicolons, commas and whitespace all separate, so " ; a ;;, b" yields just a and b.
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    for (const QString &piece : list.split(separators)) {
        const QString guid = piece.trimmed();
        if (!guid.isEmpty())
            guids.append(guid);
    }
    return guids;
}

bool ListHasMember(const QString &list, const QString &memberGUID)
{
    const QString wanted = memberGUID.trimmed();
    return !wanted.isEmpty() && MemberGUIDs(list).contains(wanted, Qt::CaseInsensitive);
}

} // namespace host
