#pragma once
// What the parts of the template list form share: sizes and waits, the
// names of row parts, and small lookups of named parts.

#include "shell/templates/template_form.h"

#include <QImage>

#include <initializer_list>

namespace host {
class TMrvApp;
}

namespace shell::templates::detail {

inline constexpr int kPlainItemHeight = 115;
inline constexpr int kStyledItemHeight = 130;
inline constexpr int kBasketItemHeight = 150;
// The grounds of the basket's rows, first, third, ... and second, fourth, ...
inline constexpr quint32 kBasketRowColour = 0xFFFFFFFF;
inline constexpr quint32 kBasketAlternateRowColour = 0xFFEDEFF2;
// The ground of the basket row shown at `shownIndex` (0 for the first).
inline constexpr quint32 BasketRowGround(int shownIndex)
{
    return shownIndex % 2 == 0 ? kBasketRowColour : kBasketAlternateRowColour;
}
inline constexpr int kClickGuardStepMs = 100;
inline constexpr int kClickGuardMs = 1000;
inline constexpr int kPickDelayMs = 50;
inline constexpr int kCountDelayMs = 200;
inline constexpr int kLongFooter = 50;

inline const char *const kBasketEdits[] = {"EdtQuantity", "EdtPiece", "EdtDiscount", "EdtAmount", "EdtPrice"};
// The texts of a row, in the order a CSV line holds them.
inline const char *const kRowTexts[] = {"MAIN_TEXT",   "SUB_TEXT",        "SIDE_TEXT_TOP",
                                        "SIDE_TEXT_CENTER", "FOOTER_TEXT", "SIDE_TEXT_BOTTOM"};

// nullptr before the script host exists.
host::TMrvApp *app();
// The class name scripts see (the "ScriptName" class info, else the C++ one).
QString scriptClassName(const QObject &object);
// The single-project run's first template form.
QPointer<T_FrmBaseTemplateForm> &firstTemplateForm();

template <class Control>
Control *childNamed(toolkit::TComponent *owner, const char *name)
{
    return qobject_cast<Control *>(owner->FindComponent(QLatin1String(name)));
}
// The text of the owner's label or edit of that name; empty without one.
QString childText(toolkit::TComponent *owner, const char *name);
QString editText(toolkit::TComponent *owner, const char *name);
// The picture at the address through the image cache; a null image when
// there is none (the cache tells the user why).
QImage listPicture(const QString &link);
void setVisible(std::initializer_list<toolkit::TControl *> controls, bool visible);

} // namespace shell::templates::detail
