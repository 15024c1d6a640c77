#pragma once
// Number <-> text conversions with the platform's rules and error texts.
// Every routine reads the given settings; the one-argument forms use the
// process default.

#include "rtl/format_settings.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

namespace rtl {

enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

// General format with 15 significant digits: "0.333333333333333", "1E15".
QString FloatToStr(double value, const FormatSettings &settings = defaultFormatSettings());
// `precision` significant digits (1..18); `digits` is the exponent's minimum
// length (Exponent, 0..4), the decimals (Fixed, Number, Currency; 0..18) or
// unused (General).
QString FloatToStrF(double value, FloatFormat format, int precision, int digits,
                    const FormatSettings &settings = defaultFormatSettings());

// Fixed, Number or Currency layout with `digits` decimals that never turns
// to the scientific form, however large the value (Format's f, n and m):
// digits past the 18th significant one are zeros.
QString FloatToFixedText(double value, FloatFormat format, int digits,
                         const FormatSettings &settings = defaultFormatSettings());

// A currency is an integer count of ten-thousandths.
using Currency = qint64;
constexpr qint64 kCurrencyScale = 10000;

// The amount with up to four decimals, trailing zeros dropped.
QString CurrToStr(Currency value, const FormatSettings &settings = defaultFormatSettings());
// Exact decimal layouts of a currency (Fixed, Number, Currency; `digits`
// decimals, at most 4 significant).
QString CurrToStrF(Currency value, FloatFormat format, int digits,
                   const FormatSettings &settings = defaultFormatSettings());

// Blanks around the number are allowed; the only decimal separator accepted
// is the one of the settings (so "1.5" is not a number under tr-TR, while the
// script engine's own variant conversion swaps the first "," for "." -- the
// two differ on purpose). "INF", "-INF" and "NAN" are read in any case; a
// value beyond the double range is an error, one below it reads as zero.
// Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString &text, const FormatSettings &settings = defaultFormatSettings());
bool TryStrToFloat(const QString &text, double &value,
                   const FormatSettings &settings = defaultFormatSettings());
double StrToFloatDef(const QString &text, double fallback,
                     const FormatSettings &settings = defaultFormatSettings());

// Decimal with an optional sign after leading blanks, or hexadecimal after
// "$", "x" or "0x". Raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const QString &text);
qint64 StrToInt64(const QString &text);
bool TryStrToInt(const QString &text, int &value);
bool TryStrToInt64(const QString &text, qint64 &value);
int StrToIntDef(const QString &text, int fallback);
qint64 StrToInt64Def(const QString &text, qint64 fallback);

QString IntToStr(qint64 value);
// The same text written into the end of `buffer`, for callers that append it
// to a text of their own without making a string first.
QStringView IntToStr(qint64 value, std::array<char16_t, 20> &buffer);
// Upper-case hexadecimal of the 32-bit (or 64-bit) two's complement pattern,
// padded with zeros to at least `digits` digits.
QString IntToHex(qint32 value, int digits);
QString IntToHex(qint64 value, int digits);

} // namespace rtl
