#pragma once
// Two small conversions of the script API.

#include <QDateTime>
#include <QString>

namespace host {

// Whole units between two moments, by the first of these that the part text
// contains, a later match replacing an earlier one: "day"/"dd"/"d" days,
// "hour"/"hh" hours, "minute"/"mi"/"n" minutes, "second"/"ss"/"s" seconds
// (which decides at once). No match gives 0; the order of the moments does
// not matter. Raises EConvertError "Invalid argument to date encode" for a
// moment that is not valid (a date outside the years 1 to 9999).
qint64 DateDiffOf(const QString &datePart, const QDateTime &start, const QDateTime &end);

// 0xFF000000 + red * 65536 + green * 256 + blue of "#RRGGBB" (the first "#"
// removed) or "RRGGBB"; "null" in any letter case gives 0. Raises
// EConvertError "'XY' is not a valid integer value" for a pair that is not
// hexadecimal (a missing pair included).
qint64 HexToColorOf(const QString &text);

} // namespace host
