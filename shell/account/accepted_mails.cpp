/*
 * Supplies the table of accepted mail addresses, either the built-in one or one read from a JSON
 * file that a setting names. AcceptedMails reads the setting on every call. A blank path gives a
 * copy of the built-in table, and any other path goes to LoadAcceptedMails. That function turns an
 * unreadable file, a parse failure, a top level that is not an object or an empty list into an
 * EAccountSetupError naming the path and the reason. The helpers reduce a JSON array to its
 * non-empty strings and put a rejected parse into words.
 */
#include "shell/account/accepted_mails.h"

#include "shell/account/account_errors.h"

#include "services/json_text.h"

#include <QFile>

namespace shell {

namespace {

// A missing or non-array member gives an empty list. Entries that are not strings, or are empty
// strings, are skipped without notice, so ["", 3, "@x.test"] gives one entry. A list of nothing
// but such entries therefore comes back empty, and LoadAcceptedMails rejects it.
QStringList textList(const services::Json *value)
{
    QStringList texts;
    if (!value || !value->is_array())
        return texts;
    for (const services::Json &entry : *value)
        if (entry.is_string() && !entry.get_ref<const std::string &>().empty())
            texts.append(services::fromUtf8(entry.get<std::string>()));
    return texts;
}

// Reached only for a rejected parse. An Ok status means the text parsed but its top level was not
// an object, as with "[1]". TooDeep names the depth limit. Invalid falls through to the parser's
// own problem text.
QString parsedProblem(const services::ParsedJson &parsed)
{
    switch (parsed.status) {
    case services::ParsedJson::Status::Ok:
        return QStringLiteral("its top level is not an object");
    case services::ParsedJson::Status::TooDeep:
        return QStringLiteral("nested deeper than %1 levels").arg(services::kMaxJsonDepth);
    case services::ParsedJson::Status::Invalid:
        break;
    }
    return parsed.problem;
}

} // namespace

// Built once on the first call as a function-local static and returned by reference. It has 34
// "contains" entries and 6 domain endings, and the test pins both counts, so a change to the table
// must update the test too.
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

// Nothing is cached: every call reopens and reparses the file.
TAcceptedMails LoadAcceptedMails(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAccountSetupError(QStringLiteral("The accepted mail list %1 cannot be read: %2")
                                     .arg(path, file.errorString()));
    const services::ParsedJson parsed = services::ParseJsonText(file.readAll().toStdString());
    if (!parsed.ok() || !parsed.value.is_object())
        throw EAccountSetupError(QStringLiteral("The accepted mail list %1 is not a JSON object: %2")
                                     .arg(path, parsedProblem(parsed)));
    // The hint is optional: when it is missing or not a string it becomes an empty QString instead
    // of raising an error.
    const services::Json *hint = services::JsonMember(parsed.value, "hint");
    TAcceptedMails mails{textList(services::JsonMember(parsed.value, "contains")),
                         textList(services::JsonMember(parsed.value, "domainEndings")),
                         hint && hint->is_string() ? services::fromUtf8(hint->get<std::string>()) : QString()};
    // Both lists must keep at least one usable entry after textList filters them; the hint is not
    // required.
    if (mails.contains.isEmpty() || mails.domainEndings.isEmpty())
        throw EAccountSetupError(
            QStringLiteral("The accepted mail list %1 needs \"contains\" and \"domainEndings\"").arg(path));
    return mails;
}

TAcceptedMails AcceptedMails()
{
    // Trimmed, so a setting of only blanks also selects the built-in table. The result is returned
    // by value, which copies the static table.
    const QString path = platform::settings().text(kAcceptedMailsFile).trimmed();
    return path.isEmpty() ? DefaultAcceptedMails() : LoadAcceptedMails(path);
}

} // namespace shell
