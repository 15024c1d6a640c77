/*
 * Accepts text as a folder name only when it has a GUID's shape, braced or bare; anything else
 * throws EInvalidGUID.
 */
#include "host/app/guid_text.h"

#include "host/app/host_errors.h"

#include <QRegularExpression>

namespace host {

bool IsGuidShaped(const QString &text)
{
    // Anchored at both ends, so a brace without its partner or any extra text fails the match.
    static const QRegularExpression guid(QStringLiteral(
        "^(\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}"
        "|[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})$"));
    return guid.match(text).hasMatch();
}

QString CheckedGuidFolderName(const QString &text)
{
    if (!IsGuidShaped(text))
        throw EInvalidGUID(QStringLiteral("'%1' is not a valid GUID").arg(text));
    return text;
}

} // namespace host
