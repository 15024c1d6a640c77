#pragma once
// The string routines scripts use. Indexes are 1-based and count UTF-16 code
// units, so a character outside the Basic Multilingual Plane takes two.
// UpperCase/LowerCase/CompareText fold ASCII letters only; the Ansi* case
// routines map each code unit on its own by the settings' locale (under
// Turkish settings "i" becomes "İ" and "I" becomes "ı"), as
// AnsiCompareStr/AnsiCompareText follow the collation of that locale, so that
// AnsiCompareText calls two texts equal when their AnsiUpperCase agree.

#include "rtl/format_settings.h"

#include <QString>

namespace rtl {

// From Index (below 1 counts as 1) at most Count units; empty past the end.
QString Copy(const QString &s, qint64 index, qint64 count);
// Removes Count units from Index; nothing for Index outside 1..Length(s).
void Delete(QString &s, qint64 index, qint64 count);
// Inserts before Index (clamped to 1..Length(s)+1).
void Insert(const QString &substr, QString &dest, qint64 index);
// 1-based position of the first occurrence, 0 when absent or substr empty.
int Pos(const QString &substr, const QString &s);

// Blanks and control characters (code units up to space).
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

QString UpperCase(const QString &s);
QString LowerCase(const QString &s);
QString AnsiUpperCase(const QString &s, const FormatSettings &settings = defaultFormatSettings());
QString AnsiLowerCase(const QString &s, const FormatSettings &settings = defaultFormatSettings());

// Negative, zero or positive: the difference of the first differing code
// units, else of the lengths.
int CompareStr(const QString &s1, const QString &s2);
int CompareText(const QString &s1, const QString &s2);
int AnsiCompareStr(const QString &s1, const QString &s2,
                   const FormatSettings &settings = defaultFormatSettings());
int AnsiCompareText(const QString &s1, const QString &s2,
                    const FormatSettings &settings = defaultFormatSettings());

// A letter or underscore, then letters, digits or underscores (ASCII).
bool IsValidIdent(const QString &s);

} // namespace rtl
