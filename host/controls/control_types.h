#pragma once
// The enumerations of the product's own controls, in one meta-object
// namespace so that scripts and form texts read and write them by name. The
// ordinals are the ones the script constants name (taFloat = 3, mvLeft = 1).

#include <QFlags>
#include <QObject>

namespace host::controls {
Q_NAMESPACE

// Which side of its box a styled text or picture keeps to.
enum TmvFontAlign { salLeading, salCenter, salTrailing };
Q_ENUM_NS(TmvFontAlign)

enum TMVListViewType { lvtList, lvtIcon, lvtWaterfall };
Q_ENUM_NS(TMVListViewType)

// What an input field holds; it decides which characters an edit takes.
enum TTypeOfField { taString, taText, taNone, taFloat, taInteger, taDate, taTime, taShortTime, taImage, taForFloat };
Q_ENUM_NS(TTypeOfField)

enum TAutoResizeDirection { horizontal, vertical };
Q_ENUM_NS(TAutoResizeDirection)

enum TMvMenuPosition { mvRight, mvLeft };
Q_ENUM_NS(TMvMenuPosition)

// The side of its box a skin's caption or picture keeps to.
enum class TSkinAlign { skaLeading, skaCenter, skaTrailing };
Q_ENUM_NS(TSkinAlign)

// What a pressed mouse does to a part of a skin: moves it by one unit, fades
// it.
enum TSkinDownEffect { sdeOffset = 1 << 0, sdeAlpha = 1 << 1 };
Q_DECLARE_FLAGS(TSkinDownEffects, TSkinDownEffect)
Q_FLAG_NS(TSkinDownEffects)

} // namespace host::controls

Q_DECLARE_OPERATORS_FOR_FLAGS(host::controls::TSkinDownEffects)
