#pragma once
// The number in a numeric input field. The form shows numbers with the
// locale's thousands separators, and users type either decimal mark, so
// the text is read in the locale's convention, with or without separators
// in their places, and then in the other convention. Text that is none of
// these is refused rather than stored as 0.

#include "rtl/format_settings.h"

#include <QString>

#include <optional>

namespace host {

// 0 for a blank text; nullopt for text that is not a finite number in
// either convention.
std::optional<double> TryNumericFieldValue(const QString &text,
                                           const rtl::FormatSettings &settings = rtl::defaultFormatSettings());

// As above; raises EConvertError "'%s' is not a valid floating
// point value" for text that is not a finite number in either convention.
double NumericFieldValue(const QString &text, const rtl::FormatSettings &settings = rtl::defaultFormatSettings());

} // namespace host
