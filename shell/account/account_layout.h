#pragma once
// The account screens are built in code as bands stacked from the top of
// their parent (in the order they are made) with the same side margins.

#include "host/forms/named_part.h"
#include "toolkit/control.h"
#include "toolkit/controls/styled_control.h"
#include "toolkit/graphics/alpha_color.h"

#include <functional>
#include <type_traits>

namespace toolkit {
class TButton;
class TLabel;
class TRectangle;
} // namespace toolkit

namespace shell::account_layout {

inline constexpr float kSideMargin = 24;
inline constexpr float kFieldHeight = 36;
inline constexpr toolkit::TAlphaColor kBrandColor = 0xFF3CB187;
inline constexpr toolkit::TAlphaColor kErrorColor = 0xFFD0312D;

// Texts of these screens take their own colour and size; only the font
// family follows the style.
template <class T>
void OwnTextLook(T *control)
{
    if constexpr (std::is_base_of_v<toolkit::TTextLook, T>)
        control->SetStyledSettings(toolkit::TStyledSetting::Family);
}

// A band of `height` at the top of `parent`, below the bands made before it.
template <class T>
T *Band(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name, float height, float top = 6)
{
    static float nextPosition = 0;
    T *control = host::NamedPart<T>(owner, parent, name);
    OwnTextLook(control);
    nextPosition += 1000;
    control->Position()->SetY(nextPosition);
    control->SetAlign(toolkit::TAlignLayout::Top);
    control->SetHeight(height);
    control->Margins()->SetLeft(kSideMargin);
    control->Margins()->SetRight(kSideMargin);
    control->Margins()->SetTop(top);
    return control;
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

// The light background that hides what a frame covers.
toolkit::TRectangle *Backdrop(toolkit::TComponent *owner, toolkit::TFmxObject *parent);
// The dark veil (opacity 0.7) behind a side panel; a click on it runs `onClick`.
toolkit::TRectangle *Veil(toolkit::TComponent *owner, toolkit::TFmxObject *parent, std::function<void()> onClick);
// A frame's title band with its close button at the right, which Escape
// presses.
struct TTitleRow {
    toolkit::TLabel *label;
    toolkit::TButton *exitButton;
};
TTitleRow TitleRow(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *labelName,
                   std::function<void()> onExit);
// A centred line of text; `onClick`, when given, makes it a link.
toolkit::TLabel *CentredLine(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name, float top,
                             std::function<void()> onClick = {});

} // namespace shell::account_layout
