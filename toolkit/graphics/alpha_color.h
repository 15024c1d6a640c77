#pragma once
// Colours as the platform keeps them: unsigned 32-bit ARGB (alpha in the
// high byte), with the standard claXxx names (the web colour names, plus
// claNull for fully transparent). Form texts write a named colour by its
// name and any other as x followed by eight hex digits.

#include <QColor>
#include <QString>

#include <optional>

namespace toolkit {

using TAlphaColor = quint32;

constexpr TAlphaColor claNull = 0x00000000;
constexpr TAlphaColor claBlack = 0xFF000000;
constexpr TAlphaColor claWhite = 0xFFFFFFFF;
constexpr TAlphaColor claRed = 0xFFFF0000;
constexpr TAlphaColor claLime = 0xFF00FF00;
constexpr TAlphaColor claBlue = 0xFF0000FF;
constexpr TAlphaColor claGray = 0xFF808080;
constexpr TAlphaColor claLightgray = 0xFFD3D3D3;

inline QColor ToQColor(TAlphaColor color)
{
    return QColor::fromRgba(QRgb(color));
}
inline TAlphaColor FromQColor(const QColor &color) { return TAlphaColor(color.rgba()); }

// "claRed" for a named colour, else "xFF102030".
QString AlphaColorToIdent(TAlphaColor color);
// A claXxx name (case ignored), "xAARRGGBB", "#AARRGGBB"/"#RRGGBB" or
// "$AARRGGBB"; nullopt for anything else.
std::optional<TAlphaColor> IdentToAlphaColor(const QString &ident);

} // namespace toolkit
