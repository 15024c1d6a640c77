/*
 * The account forms' input checks as stateless functions over the typed text, with fixed limits on
 * length. The mail checks take the accepted table as an argument, so callers can pass
 * AcceptedMails() or a test table. The letter and digit tests cover only ASCII, so a Turkish
 * letter such as "ş" does not count as a letter.
 */
#include "shell/account/account_checks.h"

#include <QRegularExpression>

namespace shell {

namespace {

inline constexpr int kMinNameLength = 2;
inline constexpr int kMinPasswordLength = 6;
inline constexpr int kMaxPasswordLength = 50;
inline constexpr int kMaxReferenceLength = 50;

// A plain range test, so digits of other scripts do not count.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

} // namespace

bool IsValidAccountName(const QString &typedName) { return typedName.trimmed().size() >= kMinNameLength; }

QString RemoveMailBlanks(const QString &typedMail)
{
    QString text = typedMail;
    // Only U+0020 is removed; tabs and other blanks stay in the text.
    text.remove(u' ');
    return text;
}

bool PassesMailListCheck(const QString &mailText, const TAcceptedMails &accepted)
{
    const QString mail = RemoveMailBlanks(mailText).trimmed();
    if (mail.isEmpty())
        return false;
    static const QString refused = QStringLiteral(" ğışüç");
    for (const QChar c : mail)
        if (refused.contains(c))
            return false;
    // A match anywhere in the address counts, not only at its end.
    for (const QString &ending : accepted.contains)
        if (mail.contains(ending, Qt::CaseSensitive))
            return true;
    return false;
}

bool PassesMailFormatCheck(const QString &mail, const TAcceptedMails &accepted)
{
    // Anchored to the whole text: "$" alone would let a final line break by.
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}")));
    const QString address = mail.trimmed();
    if (!shape.match(address).hasMatch())
        return false;
    const QString domain = address.mid(address.indexOf(u'@') + 1);
    for (const QString &ending : accepted.domainEndings)
        if (domain.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

bool IsValidAccountPassword(const QString &typedPassword)
{
    const QString password = typedPassword.trimmed();
    if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength)
        return false;
    // Both kinds must be present: "abcdef" and "123456" fail, while "abc123" passes.
    return std::any_of(password.begin(), password.end(), isAsciiDigit)
           && std::any_of(password.begin(), password.end(), isAsciiLetter);
}

QString ReferencePart(const QString &typedReference)
{
    const QString reference = typedReference.trimmed();
    // The length limit is tested on the text as typed, but the trimmed text is what gets sent.
    // Forty-six "R" followed by four spaces is 50 characters and is refused.
    if (reference.isEmpty() || typedReference.size() >= kMaxReferenceLength)
        return QString();
    // For example, " R12 " gives ";RefCode:R12".
    return QStringLiteral(";RefCode:") + reference;
}

bool IsJoinCodeFormat(const QString &code)
{
    // The anchored pattern must match all of the text, exactly 11 characters, so a trailing "\n"
    // or lower-case letters fail.
    static const QRegularExpression format(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9]{5}-[A-Z0-9]{5}")));
    return format.match(code).hasMatch();
}

} // namespace shell
