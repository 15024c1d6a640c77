/*
 * Blank tests, trimming and splitting here share one local rule: every code unit up to U+0020
 * counts as blank, rather than QString's Unicode white space. Number readers go through the
 * run-time library and so follow the process default format settings. SQL date texts are read and
 * written with SQLDateSettings and do not change with those settings. The two replacers wrap
 * QString::replace with the case rule each one needs.
 */
#include "services/base_text.h"
#include "services/sql_date_settings.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <QUuid>

namespace services {

namespace {

bool isNullWord(const QString &trimmed)
{
    return trimmed.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// SplitToList uses this with clean, so blanks inside a piece vanish too: " b b " becomes "bb".
QString trimCharacter(QChar c)
{
    return c.unicode() <= u' ' ? QString() : QString(c);
}

QString trimmedBlanks(const QString &text)
{
    // Trim as the platform does: characters up to the blank go.
    qsizetype start = 0;
    qsizetype end = text.size();
    // Unlike QString::trimmed, a no-break space stays and control codes such as U+0001 go.
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString WideQuotedStr(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString ReplaceTextAll(const QString &text, const QString &oldPattern, const QString &newPattern)
{
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (oldPattern.isEmpty())
        return text;
    QString result = text;
    return result.replace(oldPattern, newPattern, Qt::CaseInsensitive);
}

QString AsciiLowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return result;
}

QString ReplaceTextCase(const QString &text, const QString &oldPattern, const QString &newPattern)
{
    if (oldPattern.isEmpty() || oldPattern == newPattern)
        return text;
    QString result = text;
    return result.replace(oldPattern, newPattern, Qt::CaseSensitive);
}

int StrToIntDefault(const QString &text, int fallback)
{
    // Only the blank check trims; any other text, "4x" included, goes to StrToInt, which raises
    // EConvertError.
    if (trimmedBlanks(text).isEmpty())
        return fallback;
    return rtl::StrToInt(text);
}

double StrToFloatDefault(const QString &text, double fallback)
{
    // A blank text reads as 0, not as the fallback; only a text that fails to convert gives the
    // fallback.
    if (trimmedBlanks(text).isEmpty())
        return 0;
    double value = 0;
    return rtl::TryStrToFloat(text, value) ? value : fallback;
}

double SafeStrToFloat(const QString &text, double fallback)
{
    if (isNullWord(trimmedBlanks(text)))
        return 0;
    return StrToFloatDefault(text, fallback);
}

int SafeStrToInt(const QString &text, int fallback)
{
    const QString trimmed = trimmedBlanks(text);
    if (trimmed.isEmpty() || isNullWord(trimmed))
        return 0;
    int value = 0;
    // Unlike StrToIntDefault this never raises: "12a" gives the fallback.
    return rtl::TryStrToInt(trimmed, value) ? value : fallback;
}

QStringList SplitToList(const QString &text, QChar separator, bool clean)
{
    QStringList pieces;
    // The early return also keeps text[last] below from indexing an empty text.
    if (trimmedBlanks(text).isEmpty())
        return pieces;
    QString piece;
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text[i];
        // The last character closes the final piece and is added to it below when it is no
        // separator. For "a,b,c" the commas add "a" and "b", index 4 adds "" which becomes "c";
        // for "a,b," the final comma adds "b" and nothing more.
        if (c == separator || i == last) {
            pieces.append(clean ? trimmedBlanks(piece) : piece);
            piece.clear();
        } else {
            piece += clean ? trimCharacter(c) : QString(c);
        }
    }
    if (text[last] != separator) {
        QString &tail = pieces.last();
        tail += clean ? trimCharacter(text[last]) : QString(text[last]);
        if (clean)
            tail = trimmedBlanks(tail);
    }
    return pieces;
}

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // The LF of a CR LF pair is skipped so the pair is one break; "\r\r\n" is a lone CR
            // and then a CR LF, two breaks.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString CapitalizeWords(const QString &text, QChar separator)
{
    QString result = trimmedBlanks(text);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const bool startsWord = i == 0 || result[i - 1] == u' ' || result[i - 1] == separator;
        // QChar's case mapping ignores the locale: "yILMAZ" becomes "Yilmaz" with a dotted i.
        result[i] = startsWord ? result[i].toUpper() : result[i].toLower();
    }
    return result;
}

QString NewGUIDCode(int length, const QString &prefix)
{
    // The braced form has 34 characters once hyphens go, and mid(1, …) skips the opening brace.
    // For length 10 and prefix "TR", wanted is 8, giving "TR" and 8 hex digits; a length below the
    // prefix's size gives the prefix alone.
    QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    guid.remove(u'-');
    const qsizetype wanted = qMax<qsizetype>(0, length - prefix.size());
    return prefix + guid.mid(1, wanted);
}

QString mvGetStringTo(const QString &text, const QString &separator)
{
    // An empty separator would be found at 0 and give the empty text, so it counts as absent.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString mvGetStringAfter(const QString &text, const QString &separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QChar GetDecimalSeparator()
{
    return rtl::defaultFormatSettings().decimalSeparator;
}

QString FormatNumberText(int digits, double value)
{
    // A negative digit count means 10 decimals: 0.5 gives 0.5000000000 under English settings.
    return rtl::FloatToStrF(value, rtl::FloatFormat::Number, 15, digits < 0 ? 10 : digits);
}

bool TrySQLTextToDateTime(const QString &text, rtl::DateTime &value)
{
    const QString trimmed = trimmedBlanks(text);
    if (trimmed.isEmpty()) {
        // A blank text succeeds, so SQLTextToDateTime never raises for it.
        value = rtl::EncodeDate(1, 1, 1);
        return true;
    }
    return rtl::TryStrToDateTime(trimmed, value, SQLDateSettings());
}

rtl::DateTime SQLTextToDateTime(const QString &text)
{
    rtl::DateTime value = 0;
    if (!TrySQLTextToDateTime(text, value))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

QString DateTimeToSQLText(rtl::DateTime value)
{
    return rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), value, SQLDateSettings());
}

} // namespace services
