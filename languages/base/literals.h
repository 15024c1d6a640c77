#pragma once
// The literal forms of the base language, converted the same way whatever the
// process locale: "1.5" is one and a half under every language setting.

#include <QString>

#include <cstdint>

namespace baselang {

// A string literal: quoted parts (the delimiter doubled inside stands for
// one) and character codes "#65" or "#$41", in any sequence. A code that does
// not convert becomes ".".
QString DecodeStringLiteral(const QString &text, QChar delimiter = QLatin1Char('\''));

// The length of the string literal that begins `token`: its quoted parts and,
// with characterCodes, its "#" codes. What follows (blanks, a comment) is not
// part of it, and a comment opening inside a quoted part does not end it.
qsizetype StringLiteralLength(QStringView token, QChar delimiter, bool characterCodes);

// Digits after "$": only the last eight count, read as a signed 32-bit value.
std::int64_t HexLiteralValue(const QString &text);

// Digits with an optional sign: EConvertError when out of the 64-bit range.
std::int64_t IntegerLiteralValue(const QString &text);

// A number with fraction or exponent: EConvertError "Invalid number \"%s\"".
double FloatLiteralValue(const QString &text);

// The same without the error: too large is infinity, too small zero, and
// text that is no number 0 (Basic's literals, read as they come).
double FloatLiteralValueUnchecked(const QString &text);

// A literal holds a fraction or an exponent, so it is a float.
bool IsFloatLiteral(const QString &text);

} // namespace baselang
