#include "shell/account/accepted_mails.h"

#include "shell/account/account_errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace shell {

namespace {

QStringList textList(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &entry : value.toArray())
        if (entry.isString() && !entry.toString().isEmpty())
            texts.append(entry.toString());
    return texts;
}

} // namespace

const TAcceptedMails &DefaultAcceptedMails()
{
    // 30 mail domains (public providers, our own, a few company domains) and
    // the four national second-level suffixes.
    static const TAcceptedMails table{
        {QStringLiteral("@gmail.com"),        QStringLiteral("@googlemail.com"), QStringLiteral("@hotmail.com"),
         QStringLiteral("@hotmail.com.tr"),   QStringLiteral("@outlook.com"),    QStringLiteral("@outlook.com.tr"),
         QStringLiteral("@live.com"),         QStringLiteral("@msn.com"),        QStringLiteral("@windowslive.com"),
         QStringLiteral("@yahoo.com"),        QStringLiteral("@yahoo.com.tr"),   QStringLiteral("@ymail.com"),
         QStringLiteral("@icloud.com"),       QStringLiteral("@me.com"),         QStringLiteral("@mac.com"),
         QStringLiteral("@yandex.com"),       QStringLiteral("@yandex.com.tr"),  QStringLiteral("@mail.ru"),
         QStringLiteral("@aol.com"),          QStringLiteral("@gmx.com"),        QStringLiteral("@gmx.de"),
         QStringLiteral("@proton.me"),        QStringLiteral("@protonmail.com"), QStringLiteral("@zoho.com"),
         QStringLiteral("@mynet.com"),        QStringLiteral("@morvane.com"),    QStringLiteral("@morvane.app"),
         QStringLiteral("@morvane.edu.tr"),   QStringLiteral("@turkcell.com.tr"), QStringLiteral("@ttmail.com"),
         QStringLiteral(".edu.tr"),           QStringLiteral(".gov.tr"),         QStringLiteral(".k12.tr"),
         QStringLiteral(".bel.tr")},
        {QStringLiteral("gmail.com"), QStringLiteral("hotmail.com"), QStringLiteral("outlook.com"),
         QStringLiteral("yahoo.com"), QStringLiteral("morvane.edu.tr"), QStringLiteral(".tr")},
        QStringLiteral("Gmail, Hotmail, Outlook, Yahoo or a .tr address|Gmail, Hotmail, Outlook, Yahoo veya .tr "
                       "uzantılı bir adres"),
    };
    return table;
}

TAcceptedMails LoadAcceptedMails(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAccountSetupError(QStringLiteral("The accepted mail list %1 cannot be read: %2")
                                     .arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
        throw EAccountSetupError(QStringLiteral("The accepted mail list %1 is not a JSON object: %2")
                                     .arg(path, parseError.errorString()));
    const QJsonObject object = document.object();
    TAcceptedMails mails{textList(object.value(QStringLiteral("contains"))),
                         textList(object.value(QStringLiteral("domainEndings"))),
                         object.value(QStringLiteral("hint")).toString()};
    if (mails.contains.isEmpty() || mails.domainEndings.isEmpty())
        throw EAccountSetupError(
            QStringLiteral("The accepted mail list %1 needs \"contains\" and \"domainEndings\"").arg(path));
    return mails;
}

TAcceptedMails AcceptedMails()
{
    const QString path = platform::settings().text(kAcceptedMailsFile).trimmed();
    return path.isEmpty() ? DefaultAcceptedMails() : LoadAcceptedMails(path);
}

} // namespace shell
