// FormatDateTime and the Date/Time-to-text routines built on it.

#include "rtl/date_time.h"

namespace rtl {

namespace {

// Bounds how deeply one picture may expand into another. Depths 0 to 3 run and deeper ones write
// nothing, so a settings picture that names "c" or "ddddd" inside itself cannot recurse forever.
constexpr int kMaxNesting = 3;  // "c" -> short date format -> ...

// Decoded once per call. dayOfWeek is used as a 1-based index into the day-name arrays.
struct DateTimeParts {
    int year, month, day, hour, minute, second, msec, dayOfWeek;
    bool timeIsZero() const { return hour == 0 && minute == 0 && second == 0 && msec == 0; }
};

// Matches word case-insensitively at position at, and is false if the text ends before the word
// does.
bool startsWithNoCase(const QString &text, qsizetype at, QLatin1StringView word)
{
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0
           && at + word.size() <= text.size();
}

class DateTimeFormatter {
public:
    DateTimeFormatter(const DateTimeParts &parts, const FormatSettings &fs) : p_(parts), fs_(fs) {}

    // Appends the expansion of format to out_. A run of one letter, in any mix of case, is one
    // token whose length picks the style; depth counts nested expansions.
    void append(const QString &format, int depth)
    {
        if (depth > kMaxNesting)
            return;
        const qsizetype n = format.size();
        qsizetype i = 0;
        QChar lastToken = u' ';
        while (i < n) {
            const QChar starter = format[i];
            QChar token = starter.toUpper();
            if (token.unicode() < 128 && token.isLetter()) {
                // "m" right after an hour token means minutes. Only letter tokens update
                // lastToken, so "h:mm" gives minutes while "mm/dd" gives the month. After "h:mm",
                // lastToken is N, so a following "mm" is the month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            const qsizetype count = runLength(format, i);
            switch (token.unicode()) {
            case u'Y':
                i += count;
                // Example year 2024: "y" and "yy" give "24"; "yyy" and longer give "2024".
                if (count <= 2)
                    number(p_.year % 100, 2);
                else
                    number(p_.year, 4);
                break;
            case u'M':
                i += count;
                // Example March: "M" gives "3", "MM" gives "03", "MMM" the short name, and four or
                // more the long name.
                if (count == 1)
                    number(p_.month, 1);
                else if (count == 2)
                    number(p_.month, 2);
                else if (count == 3)
                    out_ += fs_.shortMonthNames[size_t(p_.month - 1)];
                else
                    out_ += fs_.longMonthNames[size_t(p_.month - 1)];
                break;
            case u'D':
                i += count;
                switch (count) {
                case 1: number(p_.day, 1); break;
                case 2: number(p_.day, 2); break;
                case 3: out_ += fs_.shortDayNames[size_t(p_.dayOfWeek - 1)]; break;
                case 4: out_ += fs_.longDayNames[size_t(p_.dayOfWeek - 1)]; break;
                // Five d's expand the short date picture and six or more the long one, one nesting
                // level deeper.
                case 5: append(fs_.shortDateFormat, depth + 1); break;
                default: append(fs_.longDateFormat, depth + 1); break;
                }
                break;
            case u'H': {
                i += count;
                int hour = p_.hour;
                // The clock is decided by scanning the whole picture, so an AMPM after the hour
                // still counts. Example: hour 0 gives 12 and hour 13 gives 1.
                if (twelveHourClock(format)) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                number(hour, count == 1 ? 1 : 2);
                break;
            }
            case u'N':
                i += count;
                number(p_.minute, count == 1 ? 1 : 2);
                break;
            case u'S':
                i += count;
                number(p_.second, count == 1 ? 1 : 2);
                break;
            case u'Z':
                i += count;
                // Example: 5 ms gives "5" for "z" and "005" for "zz" or longer.
                number(p_.msec, count == 1 ? 1 : 3);
                break;
            case u'T':
                i += count;
                append(count == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat, depth + 1);
                break;
            case u'C':
                i += count;
                append(fs_.shortDateFormat, depth + 1);
                // At exactly midnight, "c" writes only the date.
                if (!p_.timeIsZero()) {
                    out_ += u' ';
                    append(fs_.longTimeFormat, depth + 1);
                }
                break;
            case u'A':
                // amPm consumes the whole marker and returns the position after it.
                i = amPm(format, i);
                break;
            case u'/':
                ++i;
                // A null separator writes nothing.
                if (!fs_.dateSeparator.isNull())
                    out_ += fs_.dateSeparator;
                break;
            case u':':
                ++i;
                if (!fs_.timeSeparator.isNull())
                    out_ += fs_.timeSeparator;
                break;
            case u'\'':
            case u'"': {
                // Quoted text is copied without its quotes; an unterminated quote runs to the end
                // of the picture.
                const qsizetype close = format.indexOf(starter, i + 1);
                const qsizetype end = close < 0 ? n : close;
                out_ += QStringView(format).mid(i + 1, end - i - 1);
                i = close < 0 ? n : close + 1;
                break;
            }
            default:
                // Unlisted characters, including unlisted letters, are copied one at a time.
                out_ += starter;
                ++i;
                break;
            }
        }
    }

    QString result() const { return out_; }

private:
    // A token's letters may mix cases: "Mm" is "mm".
    static qsizetype runLength(const QString &format, qsizetype at)
    {
        const QChar letter = format[at].toUpper();
        qsizetype count = 1;
        while (at + count < format.size() && format[at + count].toUpper() == letter)
            ++count;
        return count;
    }

    // Pads with zeros to at least width digits and never truncates: minute 7 at width 2 gives
    // "07".
    void number(int value, int width) { out_ += QStringLiteral("%1").arg(value, width, 10, QChar(u'0')); }

    // Hours are on the 12-hour clock when the picture holds an am/pm marker
    // anywhere outside quotes, before or after the hour.
    static bool twelveHourClock(const QString &format)
    {
        bool quoted = false;
        QChar quote;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format[i];
            // Quoted text is skipped, so a literal "am/pm" inside quotes does not switch to the
            // 12-hour clock.
            if (quoted) {
                if (c == quote)
                    quoted = false;
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quoted = true;
                quote = c;
            } else if ((c == u'a' || c == u'A')
                       && (startsWithNoCase(format, i, QLatin1StringView("am/pm"))
                           || startsWithNoCase(format, i, QLatin1StringView("a/p"))
                           || startsWithNoCase(format, i, QLatin1StringView("ampm")))) {
                return true;
            }
        }
        return false;
    }

    qsizetype amPm(const QString &format, qsizetype i)
    {
        const bool pm = p_.hour >= 12;
        if (startsWithNoCase(format, i, QLatin1StringView("am/pm"))) {
            // Writes the half in the picture's own case: at 14:00, "am/pm" gives "pm" and "AM/PM"
            // gives "PM".
            out_ += QStringView(format).mid(pm ? i + 3 : i, 2);
            return i + 5;
        }
        if (startsWithNoCase(format, i, QLatin1StringView("a/p"))) {
            // Writes the picture's a or p character itself.
            out_ += format[pm ? i + 2 : i];
            return i + 3;
        }
        if (startsWithNoCase(format, i, QLatin1StringView("ampm"))) {
            // Only the "ampm" form uses the settings' strings.
            out_ += pm ? fs_.timePMString : fs_.timeAMString;
            return i + 4;
        }
        // A lone 'a' is copied as text.
        out_ += format[i];
        return i + 1;
    }

    const DateTimeParts &p_;
    const FormatSettings &fs_;
    QString out_;
};

} // namespace

QString FormatDateTime(const QString &format, DateTime value, const FormatSettings &settings)
{
    // A serial outside the calendar would format as "0000" or "1/0/0000".
    CheckDateTimeSerial(value, settings);
    DateTimeParts parts{};
    DecodeDateTime(value, parts.year, parts.month, parts.day, parts.hour, parts.minute,
                   parts.second, parts.msec);
    parts.dayOfWeek = DayOfWeek(value);
    DateTimeFormatter formatter(parts, settings);
    // An empty picture acts as "c".
    formatter.append(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return formatter.result();
}

QString DateToStr(DateTime value, const FormatSettings &settings)
{
    // "ddddd" is the settings' short date picture.
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(DateTime value, const FormatSettings &settings)
{
    // "tt" is the settings' long time picture.
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(DateTime value, const FormatSettings &settings)
{
    // "c" is the short date, plus the long time unless the time is exactly midnight.
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

} // namespace rtl
