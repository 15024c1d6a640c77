#pragma once
// FormatFloat: a number laid out by a picture such as "#,##0.00;(#,##0.00);-".
//   0      a digit, a zero when there is none
//   #      a digit, nothing when there is none
//   .      the decimal separator (the first one counts)
//   ,      thousands grouping on (anywhere in the integer part)
//   E+ E- e+ e-  scientific notation; the zeros after the sign give the
//          minimum exponent length (E+ always writes the sign)
//   'x' "x"  literal text; any other character stands for itself
// Up to three sections split by ";": positive, negative, zero. A negative
// section writes no minus sign of its own; an empty section falls back to the
// first. An empty picture gives FloatToStr's text.

#include "rtl/format_settings.h"

#include <QString>

namespace rtl {

QString FormatFloat(const QString &format, double value,
                    const FormatSettings &settings = defaultFormatSettings());

} // namespace rtl
