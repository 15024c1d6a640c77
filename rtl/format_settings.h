#pragma once
// The locale conventions every conversion of the run time reads: number and
// currency separators, date and time formats, month and day names. One
// process-wide default comes from the system locale at start-up; every routine
// also takes an explicit settings object so that tests and callers with their
// own conventions never touch the default.
//
// Date and time formats use the picture language of FormatDateTime (d, m, y,
// h, n, s, "ampm"...); a "/" or ":" in them stands for the date or time
// separator of the same settings.

#include <QString>
#include <array>

class QLocale;

namespace rtl {

struct FormatSettings {
    // Currency: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $" for positive amounts;
    // negativeCurrencyFormat takes the platform's sixteen negative layouts
    // 0 "($1)" ... 15 "(1 $)".
    int currencyFormat = 0;
    int negativeCurrencyFormat = 0;
    int currencyDecimals = 2;
    QString currencyString;

    QChar thousandSeparator;
    QChar decimalSeparator;
    QChar dateSeparator;
    QChar timeSeparator;
    QChar listSeparator;

    QString shortDateFormat;
    QString longDateFormat;
    QString timeAMString;
    QString timePMString;
    QString shortTimeFormat;
    QString longTimeFormat;

    // Index 0 is January, and Sunday for the day names.
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames;
    std::array<QString, 7> longDayNames;

    // The locale whose collation (AnsiCompareStr/Text) and case pairs
    // (AnsiUpperCase/LowerCase) follow, a BCP 47 name such as "tr-TR".
    QString collationLocale;

    // A two-digit year read by StrToDate falls in the hundred years that
    // start this many years before the current year (0: the current century).
    int twoDigitYearCenturyWindow = 50;

    bool operator==(const FormatSettings &) const = default;
};

// Frozen tables, the same on every machine: what tests and fpc-generated
// expectations are written against.
const FormatSettings &turkishFormatSettings();  // tr-TR
const FormatSettings &englishFormatSettings();  // en-US

// Settings derived from a Qt locale's data (formats translated to our picture
// language).
FormatSettings formatSettingsFromLocale(const QLocale &locale);

// The process default, built from the system locale on first use. Replace it
// only at start-up or in tests, never while other threads convert.
const FormatSettings &defaultFormatSettings();
void setDefaultFormatSettings(const FormatSettings &settings);

// Qt's date/time picture ("dd.MM.yyyy", "h:mm AP") in our picture language.
QString dateTimePatternFromQt(const QString &qtPattern);

} // namespace rtl
