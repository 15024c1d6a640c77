#include "services/base_files.h"

#include "rtl/text_encoding.h"
#include "services/base_text.h"
#include "services/errors.h"
#include "services/json_text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace services {

void SaveTextToFile(const QString &path, const QString &text)
{
    QByteArray bytes;
    for (const QString &line : SplitTextLines(text))
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

QString LoadTextFromFile(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    QString result;
    for (const QString &line : SplitTextLines(rtl::DecodeText(file.readAll())))
        result += line + QStringLiteral("\r\n");
    return result;
}

QString JSONMemberValue(const QString &jsonObjectText, const QString &memberName)
{
    const ParsedJson document = ParseJsonText(jsonObjectText);
    const Json *member = document.ok() ? JsonMember(document.value, memberName) : nullptr;
    return member ? jsonValueText(*member) : QString();
}

} // namespace services
