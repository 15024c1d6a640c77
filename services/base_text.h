#pragma once
// Text, number and date helpers with the product's own conventions. Numbers
// and dates go through the run-time library and its process format settings.

#include "rtl/date_time.h"

#include <QString>
#include <QStringList>

namespace services {

// 'text' with inner single quotes doubled.
QString WideQuotedStr(const QString &text);
// Every occurrence of `oldPattern` replaced, letter case ignored when matching.
QString ReplaceTextAll(const QString &text, const QString &oldPattern, const QString &newPattern);
// Only A to Z lowered, whatever the user's locale: an e-mail address keeps
// one form in every place that lowers it ("I" never becomes a dotless "ı").
QString AsciiLowerCase(const QString &text);
// Every occurrence replaced, letter case significant; unchanged when the two
// patterns are equal.
QString ReplaceTextCase(const QString &text, const QString &oldPattern, const QString &newPattern);

// The default for a blank text, else the integer (raises EConvertError).
int StrToIntDefault(const QString &text, int fallback);
// 0 for a blank text, else the number in the format settings; the default
// when it does not convert.
double StrToFloatDefault(const QString &text, double fallback);
// As above, and "NULL" (any case, trimmed) reads as 0 too; a text that does
// not convert gives the default.
double SafeStrToFloat(const QString &text, double fallback);
int SafeStrToInt(const QString &text, int fallback);

// Pieces between separators; a separator at the end adds no empty piece, two
// in a row give an empty one. With `clean` blanks and control characters
// disappear from the pieces.
QStringList SplitToList(const QString &text, QChar separator, bool clean);
// The lines of a text as a string list reads them: breaks are CR LF, LF or a
// lone CR, and a break at the very end adds no empty line.
QStringList SplitTextLines(const QString &text);
// Trimmed, the first character and each one after a blank or the separator in
// upper case, all others in lower case.
QString CapitalizeWords(const QString &text, QChar separator);
// `prefix` followed by characters of a new GUID (upper case, no hyphens) up to
// `length` characters in all.
QString NewGUIDCode(int length, const QString &prefix);
// The text before / after the first separator; the whole text when the
// separator does not occur.
QString mvGetStringTo(const QString &text, const QString &separator);
QString mvGetStringAfter(const QString &text, const QString &separator);

QChar GetDecimalSeparator();
// Thousands separators, 15 significant digits, `digits` decimals (10 when
// negative).
QString FormatNumberText(int digits, double value);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:NN:SS.ZZZ"; a blank text is 1 January of
// year 1; anything else raises EConvertError.
rtl::DateTime SQLTextToDateTime(const QString &text);
bool TrySQLTextToDateTime(const QString &text, rtl::DateTime &value);
// "yyyy-mm-dd hh:nn:ss", whatever the format settings.
QString DateTimeToSQLText(rtl::DateTime value);

} // namespace services
