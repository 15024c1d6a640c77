/*
 * Builds FormatSettings records: two fixed tables, English and Turkish, and one derived from a
 * QLocale. The derived record translates Qt's date and time patterns into this library's picture
 * syntax, and finds the currency layouts by matching Qt's output against each candidate layout.
 * The process default is built from the system locale on first use, and setDefaultFormatSettings
 * overwrites it in place. The fixed tables are built once and never change.
 */
#include "rtl/format_settings.h"

#include "rtl/currency_layout.h"

#include <QLocale>

namespace rtl {

namespace {

// Also the starting point for formatSettingsFromLocale, which keeps these separators when Qt
// returns an empty one.
FormatSettings makeEnglish()
{
    FormatSettings s;
    s.currencyFormat = 0;          // $1
    s.negativeCurrencyFormat = 0;  // ($1)
    s.currencyDecimals = 2;
    s.currencyString = QStringLiteral("$");
    s.thousandSeparator = u',';
    s.decimalSeparator = u'.';
    s.dateSeparator = u'/';
    s.timeSeparator = u':';
    s.listSeparator = u',';
    s.shortDateFormat = QStringLiteral("M/d/yyyy");
    s.longDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    s.timeAMString = QStringLiteral("AM");
    s.timePMString = QStringLiteral("PM");
    // Uses "h" with an AMPM marker, so FormatDateTime writes these times on the 12-hour clock.
    s.shortTimeFormat = QStringLiteral("h:mm AMPM");
    s.longTimeFormat = QStringLiteral("h:mm:ss AMPM");
    s.shortMonthNames = {u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
                         u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs};
    s.longMonthNames = {u"January"_qs, u"February"_qs, u"March"_qs,     u"April"_qs,
                        u"May"_qs,     u"June"_qs,     u"July"_qs,      u"August"_qs,
                        u"September"_qs, u"October"_qs, u"November"_qs, u"December"_qs};
    s.collationLocale = QStringLiteral("en-US");
    // Index 0 is Sunday; the day-name arrays are indexed from a 1-based day of the week minus one.
    s.shortDayNames = {u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    s.longDayNames = {u"Sunday"_qs,   u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                      u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs};
    return s;
}

// The short date is "d.MM.yyyy" (day without a leading zero), as in Qt's
// tr_TR data and the platform's current tr-TR table.
FormatSettings makeTurkish()
{
    FormatSettings s;
    s.currencyFormat = 0;          // ₺1
    s.negativeCurrencyFormat = 1;  // -₺1
    s.currencyDecimals = 2;
    s.currencyString = QStringLiteral("₺");
    s.thousandSeparator = u'.';
    s.decimalSeparator = u',';
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    s.listSeparator = u';';
    s.shortDateFormat = QStringLiteral("d.MM.yyyy");
    s.longDateFormat = QStringLiteral("d MMMM yyyy dddd");
    s.timeAMString = QStringLiteral("ÖÖ");
    s.timePMString = QStringLiteral("ÖS");
    // Has no am/pm marker, so the hours are written on the 24-hour clock.
    s.shortTimeFormat = QStringLiteral("HH:mm");
    s.longTimeFormat = QStringLiteral("HH:mm:ss");
    s.shortMonthNames = {u"Oca"_qs, u"Şub"_qs, u"Mar"_qs, u"Nis"_qs, u"May"_qs, u"Haz"_qs,
                         u"Tem"_qs, u"Ağu"_qs, u"Eyl"_qs, u"Eki"_qs, u"Kas"_qs, u"Ara"_qs};
    s.longMonthNames = {u"Ocak"_qs,   u"Şubat"_qs,   u"Mart"_qs,  u"Nisan"_qs,
                        u"Mayıs"_qs,  u"Haziran"_qs, u"Temmuz"_qs, u"Ağustos"_qs,
                        u"Eylül"_qs,  u"Ekim"_qs,    u"Kasım"_qs, u"Aralık"_qs};
    s.collationLocale = QStringLiteral("tr-TR");
    s.shortDayNames = {u"Paz"_qs, u"Pzt"_qs, u"Sal"_qs, u"Çar"_qs, u"Per"_qs, u"Cum"_qs, u"Cmt"_qs};
    s.longDayNames = {u"Pazar"_qs,    u"Pazartesi"_qs, u"Salı"_qs,     u"Çarşamba"_qs,
                      u"Perşembe"_qs, u"Cuma"_qs,      u"Cumartesi"_qs};
    return s;
}

// Returns the first character outside quotes that is neither a letter nor a space, such as '/' in
// "M/d/yyyy". A single flag is toggled by either quote kind. The fallback is used when no such
// character exists.
QChar firstSeparator(const QString &pattern, QChar fallback)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'' || c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// Qt writes a currency amount as text; find which of our layouts gives the
// same text for the same amount and symbol.
int matchCurrencyLayout(const QString &qtText, const QString &amount, const QString &symbol,
                        bool negative, int fallback)
{
    QString wanted = qtText;
    // No-break and narrow no-break spaces become plain spaces before comparing with our layouts.
    wanted.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    // The 4 positive or 16 negative layouts are tried in order and the first exact match wins; if
    // none matches, the caller's fallback is used (0 positive, 1 negative).
    const int count = negative ? 16 : 4;
    for (int layout = 0; layout < count; ++layout) {
        const QString candidate = negative ? applyNegativeCurrencyLayout(layout, amount, symbol)
                                           : applyPositiveCurrencyLayout(layout, amount, symbol);
        if (candidate == wanted)
            return layout;
    }
    return fallback;
}

FormatSettings &processDefault()
{
    // Built on the first call; the mutable reference lets setDefaultFormatSettings overwrite this
    // same object.
    static FormatSettings settings = formatSettingsFromLocale(QLocale::system());
    return settings;
}

} // namespace

const FormatSettings &turkishFormatSettings()
{
    static const FormatSettings settings = makeTurkish();
    return settings;
}

const FormatSettings &englishFormatSettings()
{
    static const FormatSettings settings = makeEnglish();
    return settings;
}

QString dateTimePatternFromQt(const QString &qt)
{
    QString out;
    const qsizetype n = qt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = qt[i];
        if (c == u'\'') {
            // Qt quotes literal text with '...' and writes a quote as ''.
            ++i;
            QString literal;
            while (i < n) {
                if (qt[i] == u'\'') {
                    if (i + 1 < n && qt[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += qt[i++];
            }
            // Qt's "''" outside a literal gives an empty literal, which stands for one quote
            // character.
            if (literal.isEmpty())
                literal = QStringLiteral("'");
            // Our pictures quote with either kind of quote and have no escape.
            if (literal.contains(u'"'))
                out += u'\'' + literal + u'\'';
            else
                out += u'"' + literal + u'"';
            continue;
        }
        // A run is the same character in the same case.
        qsizetype run = 1;
        while (i + run < n && qt[i + run] == c)
            ++run;
        switch (c.unicode()) {
        // Counts are capped at 4, because 5 or more d's would expand to a whole date picture here.
        case u'd': out += QString(qMin<qsizetype>(run, 4), u'd'); break;
        case u'M': out += QString(qMin<qsizetype>(run, 4), u'M'); break;
        case u'y': out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case u'H':
        // Both map to h; the 12-hour clock depends only on an AMPM marker in the picture.
        case u'h': out += run == 1 ? QStringLiteral("h") : QStringLiteral("hh"); break;
        // Written as n, so the letter means minutes even where no hour precedes it.
        case u'm': out += run == 1 ? QStringLiteral("n") : QStringLiteral("nn"); break;
        case u's': out += run == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        case u'z': out += run < 3 ? QStringLiteral("z") : QStringLiteral("zzz"); break;
        case u'A':
        case u'a':
            out += QStringLiteral("AMPM");
            // Qt's "AP" or "ap" marker becomes AMPM and its P is consumed: "h:mm AP" gives "h:nn
            // AMPM".
            if (i + run < n && (qt[i + run] == u'P' || qt[i + run] == u'p'))
                ++run;
            break;
        case u't': break;  // time zone: not part of our pictures
        // Other characters, such as separators, are copied as the whole run.
        default: out += QString(run, c); break;
        }
        i += run;
    }
    // Collapses and trims whitespace, including space left around a dropped time zone: "HH:mm:ss
    // t" becomes "hh:nn:ss".
    return out.simplified();
}

FormatSettings formatSettingsFromLocale(const QLocale &locale)
{
    FormatSettings s = makeEnglish();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Only the first character of Qt's separator is kept.
    if (!decimal.isEmpty())
        s.decimalSeparator = decimal[0];
    if (!group.isEmpty())
        s.thousandSeparator = group[0];
    // Where the decimal separator is a comma, lists use ';' so the two do not clash.
    s.listSeparator = s.decimalSeparator == u',' ? u';' : u',';

    const QString qtShortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString qtShortTime = locale.timeFormat(QLocale::ShortFormat);
    s.dateSeparator = firstSeparator(qtShortDate, u'/');
    s.timeSeparator = firstSeparator(qtShortTime, u':');
    s.shortDateFormat = dateTimePatternFromQt(qtShortDate);
    s.longDateFormat = dateTimePatternFromQt(locale.dateFormat(QLocale::LongFormat));
    s.shortTimeFormat = dateTimePatternFromQt(qtShortTime);
    s.longTimeFormat = dateTimePatternFromQt(locale.timeFormat(QLocale::LongFormat));
    s.timeAMString = locale.amText();
    s.timePMString = locale.pmText();

    for (int m = 0; m < 12; ++m) {
        s.shortMonthNames[m] = locale.monthName(m + 1, QLocale::ShortFormat);
        s.longMonthNames[m] = locale.monthName(m + 1, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // Example: d 0 (Sunday) asks Qt for day 7, and d 1 (Monday) asks for day 1.
        const int qtDay = d == 0 ? 7 : d;  // Qt counts from Monday = 1
        s.shortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
    }

    // Qt's "tr_TR" becomes "tr-TR".
    s.collationLocale = locale.name().replace(u'_', u'-');
    s.currencyString = locale.currencySymbol();
    // Decimals are the digits after the last decimal separator in Qt's text for 1: "$1.00" gives 2
    // and the amount "1.00". With no separator found, the amount is "1".
    const QString one = locale.toCurrencyString(1.0);
    const qsizetype decimalAt = one.lastIndexOf(s.decimalSeparator);
    int decimals = 0;
    if (decimalAt >= 0)
        while (decimalAt + 1 + decimals < one.size() && one[decimalAt + 1 + decimals].isDigit())
            ++decimals;
    s.currencyDecimals = decimals;
    const QString amount = decimals > 0 ? u'1' + s.decimalSeparator + QString(decimals, u'0')
                                        : QStringLiteral("1");
    s.currencyFormat = matchCurrencyLayout(one, amount, s.currencyString, false, 0);
    s.negativeCurrencyFormat =
        matchCurrencyLayout(locale.toCurrencyString(-1.0), amount, s.currencyString, true, 1);
    return s;
}

const FormatSettings &defaultFormatSettings() { return processDefault(); }

// Overwrites the shared object, so references returned earlier by defaultFormatSettings see the
// new values.
void setDefaultFormatSettings(const FormatSettings &settings) { processDefault() = settings; }

} // namespace rtl
