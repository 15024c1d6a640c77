#pragma once
// Where a skinned list view puts its items: a pure function of the view's
// size, its layout settings and each item's own height and picture shape,
// so that the three layouts can be read and tested in one place.
//  - List: one item per line, as wide as the view (or ItemWidth when laid
//    out horizontally), ItemHeight high unless the item has a height of its
//    own.
//  - Icon: a grid of ItemWidth by ItemHeight cells; ColCount columns that
//    share the view's width, or as many ItemWidth columns as fit when
//    ColCount is 0 or less.
//  - Waterfall: the icon grid's columns, each item going below the column
//    that ends highest, as high as its own height, else its picture at the
//    column's width, else ItemHeight.
// Laid out horizontally, items run left to right: the list in one line as
// high as the view, the icon and waterfall layouts in as many lines as fit.
// ItemSpace separates neighbours; a width or height of 0 or less takes the
// skin's default.

#include "host/controls/control_types.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace host {

inline constexpr double kSkinDefaultItemHeight = 50;
inline constexpr double kSkinDefaultItemWidth = 100;

// The most columns a list lays out: far more than any screen shows, and few
// enough that a layout's work stays bound by its items, not by the setting.
inline constexpr int kSkinMaxColumnCount = 10000;

// `value` when a list can take it as its column count (0 or less: as many
// as fit); ERangeError otherwise.
int CheckedSkinColumnCount(int value);

struct TSkinListGeometry {
    controls::TMVListViewType ViewType = controls::lvtList;
    bool Horizontal = false;
    QSizeF ViewSize;
    double ItemSpace = 0;
    double ItemWidth = 0;
    double ItemHeight = 0;
    int ColCount = 0;
};

struct TSkinItemShape {
    // 0 or less: none of its own.
    double OwnHeight = 0;
    // Height over width of the item's picture; 0 without one.
    double PictureAspect = 0;
};

// The rectangle of every item in content coordinates (the origin is the
// content's top left corner).
std::vector<QRectF> LayoutSkinItems(const TSkinListGeometry &geometry, const std::vector<TSkinItemShape> &items);

} // namespace host
