// Where the skinned list puts its items in each layout.

#include "host/controls/lists/skin_list_layout.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using controls::lvtIcon;
using controls::lvtList;
using controls::lvtWaterfall;

struct LayoutCase {
    const char *name;
    TSkinListGeometry geometry;
    std::vector<TSkinItemShape> items;
    std::vector<QRectF> expected;
};

TEST(SkinListLayout, ItemsGoWhereEachLayoutPutsThem)
{
    const TSkinItemShape plain;
    const LayoutCase cases[] = {
        {"list: full width, item height, spaced, own height kept",
         {lvtList, false, QSizeF(200, 300), 4, 0, 40, 1},
         {plain, {60, 0}, plain},
         {QRectF(0, 0, 200, 40), QRectF(0, 44, 200, 60), QRectF(0, 108, 200, 40)}},
        {"list: sizes of 0 take the defaults",
         {lvtList, false, QSizeF(200, 300), 0, 0, 0, 0},
         {plain, plain},
         {QRectF(0, 0, 200, kSkinDefaultItemHeight), QRectF(0, kSkinDefaultItemHeight, 200, kSkinDefaultItemHeight)}},
        {"list laid out horizontally: item width, full height",
         {lvtList, true, QSizeF(200, 80), 10, 70, 40, -1},
         {plain, plain},
         {QRectF(0, 0, 70, 80), QRectF(80, 0, 70, 80)}},
        {"icon: as many item-width columns as fit",
         {lvtIcon, false, QSizeF(230, 300), 10, 70, 50, 0},
         {plain, plain, plain, plain},
         {QRectF(0, 0, 70, 50), QRectF(80, 0, 70, 50), QRectF(160, 0, 70, 50), QRectF(0, 60, 70, 50)}},
        {"icon: a fixed column count shares the width",
         {lvtIcon, false, QSizeF(210, 300), 10, 70, 50, 2},
         {plain, plain, plain},
         {QRectF(0, 0, 100, 50), QRectF(110, 0, 100, 50), QRectF(0, 60, 100, 50)}},
        {"waterfall: each item under the column that ends highest, pictures at the column width",
         {lvtWaterfall, false, QSizeF(210, 300), 10, 0, 50, 2},
         {{0, 2.0}, plain, {30, 0}, plain},
         {QRectF(0, 0, 100, 200), QRectF(110, 0, 100, 50), QRectF(110, 60, 100, 30), QRectF(110, 100, 100, 50)}},
        {"icon laid out horizontally: lines down, then the next column",
         {lvtIcon, true, QSizeF(300, 110), 10, 70, 50, -1},
         {plain, plain, plain},
         {QRectF(0, 0, 70, 50), QRectF(0, 60, 70, 50), QRectF(80, 0, 70, 50)}},
    };
    for (const LayoutCase &c : cases)
        EXPECT_EQ(LayoutSkinItems(c.geometry, c.items), c.expected) << c.name;
}

} // namespace
} // namespace host
