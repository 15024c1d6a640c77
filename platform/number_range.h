#pragma once
// Float-to-integer conversions of values that may come from outside (a
// cloud reply, a file, a script). Converting a double that does not fit is
// undefined behaviour in C++, so these answer nothing instead.

#include <QtGlobal>

#include <optional>

namespace platform {

// The value without its fraction; nothing when it is not finite or outside
// the 64-bit range.
std::optional<qint64> truncatedInt64(double value);
// The nearest whole number, halves away from zero; nothing as above.
std::optional<qint64> roundedInt64(double value);
// The value without its fraction when it fits 32 bits.
std::optional<qint32> truncatedInt32(double value);

} // namespace platform
