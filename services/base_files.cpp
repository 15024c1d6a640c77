#include "services/base_files.h"

#include "rtl/text_encoding.h"
#include "services/base_text.h"
#include "services/errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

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
    const nlohmann::ordered_json document =
        nlohmann::ordered_json::parse(jsonObjectText.toStdString(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return QString();
    const auto member = document.find(memberName.toStdString());
    if (member == document.end())
        return QString();
    if (member->is_string())
        return QString::fromStdString(member->get<std::string>());
    return QString::fromStdString(member->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace services
