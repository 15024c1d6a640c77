/*
 * Works out where a skinned list puts each item, as rectangles in content coordinates, from
 * nothing but a geometry and a list of item shapes; no state is kept between calls.
 * LayoutSkinItems sends lvtList to layoutList and every other view type to layoutCells, which
 * handles the icon grid, the waterfall and the horizontal cell layout they both share. orDefault
 * swaps the skin's defaults in for sizes of 0 or less, and cellsThatFit turns a length into a
 * whole number of cells, at least one. CheckedSkinColumnCount is the separate guard that keeps a
 * column count within kSkinMaxColumnCount before it ever reaches a geometry.
 */
#include "host/controls/lists/skin_list_layout.h"

#include "rtl/exception.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Any value that is not above zero, NaN included since the comparison fails, takes the fallback.
double orDefault(double value, double fallback) { return value > 0 ? value : fallback; }

// How many cells of `cell` fit along `length`, at least one.
int cellsThatFit(double length, double cell, double space)
{
    // n cells with n-1 gaps need n*cell + (n-1)*space, so n is at most
    // (length+space)/(cell+space); e.g. 230 wide, 70 cells, 10 apart: 240/80 = 3.
    return std::max(1, int(std::floor((length + space) / (cell + space))));
}

std::vector<QRectF> layoutList(const TSkinListGeometry &g, const std::vector<TSkinItemShape> &items)
{
    std::vector<QRectF> rects;
    rects.reserve(items.size());
    double at = 0;
    for (const TSkinItemShape &item : items) {
        if (g.Horizontal) {
            // Laid out horizontally, an item's own height plays no part: every item is ItemWidth
            // wide and as high as the view.
            const double width = orDefault(g.ItemWidth, kSkinDefaultItemWidth);
            rects.emplace_back(at, 0, width, g.ViewSize.height());
            at += width + g.ItemSpace;
        } else {
            // The item's own height wins, then ItemHeight, then the skin default; e.g. ItemHeight
            // 40 with an own height of 60 gives 60.
            const double height = orDefault(item.OwnHeight, orDefault(g.ItemHeight, kSkinDefaultItemHeight));
            rects.emplace_back(0, at, g.ViewSize.width(), height);
            at += height + g.ItemSpace;
        }
    }
    return rects;
}

std::vector<QRectF> layoutCells(const TSkinListGeometry &g, const std::vector<TSkinItemShape> &items)
{
    const double space = g.ItemSpace;
    double cellWidth = orDefault(g.ItemWidth, kSkinDefaultItemWidth);
    const double cellHeight = orDefault(g.ItemHeight, kSkinDefaultItemHeight);
    std::vector<QRectF> rects;
    rects.reserve(items.size());
    if (g.Horizontal) {
        // Horizontal cells fill a column from the top, then move right; e.g. a view 110 high with
        // 50-high cells 10 apart gives (110+10)/(50+10) = 2 lines.
        const int lines = cellsThatFit(g.ViewSize.height(), cellHeight, space);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int column = int(i) / lines, line = int(i) % lines;
            rects.emplace_back(column * (cellWidth + space), line * (cellHeight + space), cellWidth, cellHeight);
        }
        return rects;
    }
    // A positive ColCount overrides ItemWidth so the columns share the width; e.g. 210 wide, 2
    // columns, 10 apart: (210-10)/2 = 100. The max keeps the width at 0 when the gaps alone exceed
    // the view.
    int columns = g.ColCount;
    if (columns > 0)
        cellWidth = std::max(0.0, (g.ViewSize.width() - (columns - 1) * space) / columns);
    else
        columns = cellsThatFit(g.ViewSize.width(), cellWidth, space);
    // The icon grid fills row by row, left to right.
    if (g.ViewType == controls::lvtIcon) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int line = int(i) / columns, column = int(i) % columns;
            rects.emplace_back(column * (cellWidth + space), line * (cellHeight + space), cellWidth, cellHeight);
        }
        return rects;
    }
    // Waterfall: each item below the column that ends highest (the leftmost
    // of equals). Columns beyond the items' count stay empty, so only as
    // many as there are items are kept.
    std::vector<double> columnEnd(std::min(std::size_t(columns), std::max<std::size_t>(items.size(), 1)), 0);
    for (const TSkinItemShape &item : items) {
        // min_element returns the first of equal minima, which gives the leftmost column on ties.
        const auto shortest = std::min_element(columnEnd.begin(), columnEnd.end());
        const int column = int(shortest - columnEnd.begin());
        double height = item.OwnHeight;
        // Without an own height the picture sets it at the column's width (aspect 2.0 at width 100
        // gives 200), else the cell height.
        if (height <= 0)
            height = item.PictureAspect > 0 ? cellWidth * item.PictureAspect : cellHeight;
        rects.emplace_back(column * (cellWidth + space), *shortest, cellWidth, height);
        *shortest += height + space;
    }
    return rects;
}

} // namespace

// Only the upper bound is checked: 0 and negative counts pass, since they mean as many columns as
// fit. The error message is the text scripts see.
int CheckedSkinColumnCount(int value)
{
    if (value > kSkinMaxColumnCount)
        throw rtl::ERangeError(
            QStringLiteral("Column count %1 is out of range (at most %2)").arg(value).arg(kSkinMaxColumnCount));
    return value;
}

std::vector<QRectF> LayoutSkinItems(const TSkinListGeometry &geometry, const std::vector<TSkinItemShape> &items)
{
    // Any view type other than lvtList, including waterfall, goes to the cell layouts.
    if (geometry.ViewType == controls::lvtList)
        return layoutList(geometry, items);
    return layoutCells(geometry, items);
}

} // namespace host
