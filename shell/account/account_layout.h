#pragma once
// The report form is built in code: parts aligned inside their parent with
// the same text look.

#include "host/forms/named_part.h"
#include "toolkit/control.h"
#include "toolkit/controls/styled_control.h"

#include <type_traits>

namespace shell::account_layout {

// Texts of these screens take their own colour and size; only the font
// family follows the style.
template <class T>
void OwnTextLook(T *control)
{
    if constexpr (std::is_base_of_v<toolkit::TTextLook, T>)
        control->SetStyledSettings(toolkit::TStyledSetting::Family);
}

// A part aligned inside its parent (a button at the right of a band...).
template <class T>
T *Part(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name, toolkit::TAlignLayout align,
        float size)
{
    T *control = host::NamedPart<T>(owner, parent, name);
    OwnTextLook(control);
    control->SetAlign(align);
    if (align == toolkit::TAlignLayout::Left || align == toolkit::TAlignLayout::Right)
        control->SetWidth(size);
    else
        control->SetHeight(size);
    return control;
}

} // namespace shell::account_layout
