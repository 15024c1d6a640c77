#pragma once
// Typed input fields: which characters an edit of a kind takes, and how its
// text reads as a number.
//
// A float field takes the current decimal separator as well as ",", and
// its text reads with either mark, so that what a user types in a "."
// locale is neither refused nor read as 0.

#include "host/controls/control_types.h"
#include "rtl/format_settings.h"
#include "toolkit/types.h"

#include <QString>

#include <optional>

namespace host::controls {

struct TTypedFieldInput {
    QString filterChar;                          // empty: every character
    toolkit::TVirtualKeyboardType keyboardType;  // what the field asks for
};

// What a kind sets on its edit; nullopt for the kinds that change nothing
// but the stored kind.
std::optional<TTypedFieldInput> TypedFieldInput(TTypeOfField kind,
                                                const rtl::FormatSettings &settings = rtl::defaultFormatSettings());
// The trimmed text as a number: 0 for an empty text, "+", "-", "INF" and
// anything unreadable; never raises.
double FieldTextAsFloat(const QString &text, const rtl::FormatSettings &settings = rtl::defaultFormatSettings());
// A string field is null when blank; a float field when blank, "0" or
// reading as 0; every other kind never.
bool FieldTextIsNull(TTypeOfField kind, const QString &text,
                     const rtl::FormatSettings &settings = rtl::defaultFormatSettings());

} // namespace host::controls
