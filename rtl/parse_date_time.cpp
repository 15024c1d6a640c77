// StrToDate, StrToTime and StrToDateTime: numbers and separators read in
// the order of the settings' short date format, blanks allowed around them.

#include "rtl/date_time.h"

#include "rtl/exception.h"

#include <QDate>

namespace rtl {

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y outside a quoted literal decides the order, in either case. A quote opens a
// literal that only the same quote character closes. A format with none of these letters falls
// back to month first. Example: "yyyy-mm-dd" gives YMD, and "'m'd.mm" gives DMY because the quoted
// m is skipped.
DateOrder dateOrderOf(const QString &shortDateFormat)
{
    QChar quote;
    for (QChar c : shortDateFormat) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        switch (c.toUpper().unicode()) {
        case u'D': return DateOrder::DMY;
        case u'M': return DateOrder::MDY;
        case u'Y': return DateOrder::YMD;
        default: break;
        }
    }
    return DateOrder::MDY;
}

// Reads forward through a text held by reference, so the text must outlive the scanner. Only
// U+0020 counts as a blank, and blanks are skipped before each item. A failed item can leave the
// position moved, so callers that retry save and restore it.
class Scanner {
public:
    explicit Scanner(const QString &text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }

    // Digits after blanks; `length` tells how many were written.
    bool number(int &value, int &length)
    {
        skipBlanks();
        value = 0;
        length = 0;
        while (pos_ < text_.size() && text_[pos_].unicode() >= '0' && text_[pos_].unicode() <= '9') {
            // A tenth digit fails the part, which keeps value below 10^9 and within int.
            if (length >= 9)  // more than any part can hold
                return false;
            value = value * 10 + (text_[pos_].unicode() - '0');
            ++length;
            ++pos_;
        }
        return length > 0;
    }

    bool character(QChar c)
    {
        skipBlanks();
        // A null separator never matches. Under such settings a date cannot be read, and a time is
        // read as its hour alone.
        if (c.isNull() || pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    bool word(const QString &w)
    {
        skipBlanks();
        if (w.isEmpty() || QStringView(text_).mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0
            || pos_ + w.size() > text_.size())
            return false;
        pos_ += w.size();
        return true;
    }

    qsizetype position() const { return pos_; }
    void setPosition(qsizetype p) { pos_ = p; }

private:
    const QString &text_;
    qsizetype pos_ = 0;
};

// Example, if the current year is 2030 and the window is 50: windowStart is 1980 and the base
// century 1900, so 85 becomes 1985, while 24 gives 1924, which is below 1980 and becomes 2024.
// With a window of 0 or less, the year simply joins the current century.
int expandTwoDigitYear(int year, const FormatSettings &fs)
{
    const int currentYear = QDate::currentDate().year();
    if (fs.twoDigitYearCenturyWindow <= 0)
        return currentYear - currentYear % 100 + year;
    const int windowStart = currentYear - fs.twoDigitYearCenturyWindow;
    int expanded = windowStart - windowStart % 100 + year;
    if (expanded < windowStart)
        expanded += 100;
    return expanded;
}

bool scanDate(Scanner &in, DateTime &value, const FormatSettings &fs)
{
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!in.number(n1, l1) || !in.character(fs.dateSeparator) || !in.number(n2, l2))
        return false;
    const DateOrder order = dateOrderOf(fs.shortDateFormat);
    int year, month, day, yearLength;
    if (in.character(fs.dateSeparator)) {
        if (!in.number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY: month = n1; day = n2; year = n3; yearLength = l3; break;
        case DateOrder::DMY: day = n1; month = n2; year = n3; yearLength = l3; break;
        default: year = n1; month = n2; day = n3; yearLength = l1; break;
        }
        // Counts written digits, not the value: "05" is expanded, but "0005" stays year 5. Under
        // YMD the year's length comes from the first number.
        if (yearLength <= 2)
            year = expandTwoDigitYear(year, fs);
    } else {
        // Two parts: day and month of the current year.
        year = QDate::currentDate().year();
        if (order == DateOrder::DMY) {
            day = n1;
            month = n2;
        } else {
            month = n1;
            day = n2;
        }
    }
    return TryEncodeDate(year, month, day, value);
}

// Tries the settings' AM string, then the literal AM, then the same pair for PM, rewinding before
// each try because word skips blanks. Returns 1 for AM and 2 for PM. When nothing matches, the
// position is left at the start.
bool scanAmPm(Scanner &in, int &amPm, const FormatSettings &fs)
{
    const qsizetype start = in.position();
    if (in.word(fs.timeAMString) || (in.setPosition(start), in.word(QStringLiteral("AM")))) {
        amPm = 1;
        return true;
    }
    in.setPosition(start);
    if (in.word(fs.timePMString) || (in.setPosition(start), in.word(QStringLiteral("PM")))) {
        amPm = 2;
        return true;
    }
    in.setPosition(start);
    return false;
}

bool scanTime(Scanner &in, DateTime &value, const FormatSettings &fs)
{
    int amPm = 0;
    // The marker may stand before the hour or after the last part, but only one is read: if it
    // came first, none is looked for afterwards.
    const bool amPmFirst = scanAmPm(in, amPm, fs);
    int hour, minute = 0, second = 0, msec = 0, length;
    if (!in.number(hour, length))
        return false;
    if (in.character(fs.timeSeparator)) {
        if (!in.number(minute, length))
            return false;
        if (in.character(fs.timeSeparator)) {
            if (!in.number(second, length))
                return false;
            if (in.character(fs.decimalSeparator) && !in.number(msec, length))
                return false;
        }
    }
    if (!amPmFirst)
        scanAmPm(in, amPm, fs);
    if (amPm != 0) {
        // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 3 PM
        // becomes 15.
        if (hour == 0 || hour > 12)
            return false;
        if (amPm == 1 && hour == 12)
            hour = 0;
        else if (amPm == 2 && hour < 12)
            hour += 12;
    }
    return TryEncodeTime(hour, minute, second, msec, value);
}

} // namespace

bool TryStrToDate(const QString &text, DateTime &value, const FormatSettings &fs)
{
    Scanner in(text);
    DateTime date = 0;
    if (!scanDate(in, date, fs))
        return false;
    // Only blanks may follow the date, so trailing text fails. On failure value is left untouched.
    in.skipBlanks();
    if (!in.atEnd())
        return false;
    value = date;
    return true;
}

bool TryStrToTime(const QString &text, DateTime &value, const FormatSettings &fs)
{
    Scanner in(text);
    DateTime time = 0;
    if (!scanTime(in, time, fs))
        return false;
    in.skipBlanks();
    if (!in.atEnd())
        return false;
    value = time;
    return true;
}

bool TryStrToDateTime(const QString &text, DateTime &value, const FormatSettings &fs)
{
    Scanner in(text);
    DateTime date = 0;
    // Without a readable date, the whole text is parsed again from the start as a time alone. With
    // '/' as the date separator, "10:30" fails as a date and is read as a time.
    if (!scanDate(in, date, fs))
        return TryStrToTime(text, value, fs);
    in.skipBlanks();
    if (in.atEnd()) {
        value = date;
        return true;
    }
    DateTime time = 0;
    if (!scanTime(in, time, fs))
        return false;
    in.skipBlanks();
    if (!in.atEnd())
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

DateTime StrToDate(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToDate(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

DateTime StrToTime(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return value;
}

DateTime StrToDateTime(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToDateTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

} // namespace rtl
