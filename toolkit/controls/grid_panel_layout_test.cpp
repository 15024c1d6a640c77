// The grid panel layout: band sizes by style, children put into free cells
// in reading order, spans, growing by a row, and the cell alignments.

#include "toolkit/controls/grid_panel_layout.h"
#include "toolkit/controls/layout.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

using S = TGridPanelLayoutItem;

// Each case gives a total, the bands and the sizes GridBandSizes should return; for "percent
// shares weigh against each other", 10 and 20 sum to 30, so 300 splits as 10/30 and 20/30, which
// gives 100 and 200.
TEST(GridPanelLayout, BandSizesByStyle)
{
    struct Case {
        const char *name;
        double total;
        std::vector<TGridBand> bands;
        std::vector<double> expected;
    };
    // In "fixed bands past the total", 80 absolute plus 40 auto is 120, more than 100, so the
    // percent band gets 0 rather than a negative size.
    const Case cases[] = {
        {"two halves", 200, {{S::Percent, 50}, {S::Percent, 50}}, {100, 100}},
        {"percent shares weigh against each other", 300, {{S::Percent, 10}, {S::Percent, 20}}, {100, 200}},
        {"absolute first, percent shares the rest", 200, {{S::Absolute, 50}, {S::Percent, 100}}, {50, 150}},
        {"auto is its content's size", 200, {{S::Auto, 0, 30}, {S::Percent, 1}, {S::Absolute, 20}}, {30, 150, 20}},
        {"fixed bands past the total leave percent nothing", 100, {{S::Absolute, 80}, {S::Auto, 0, 40}, {S::Percent, 50}},
         {80, 40, 0}},
        {"negative values count as 0", 100, {{S::Absolute, -5}, {S::Percent, -1}, {S::Percent, 1}}, {0, 0, 100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridBandSizes(c.total, c.bands), c.expected) << c.name;
}

// Creates a TLayout owned by the grid and parents it there, which puts it into the grid's next
// free cell.
TControl *addChild(TGridPanelLayout &grid, float width, float height, TAlignLayout align = TAlignLayout::None)
{
    auto *child = new TLayout(&grid);
    child->SetBounds(0, 0, width, height);
    child->SetAlign(align);
    child->SetParent(&grid);
    return child;
}

// The 200x100 grid has two columns and two rows of 100x50 cells. First: (100-20)/2 = 40 and
// (50-10)/2 = 20. Second, with margins 2,3,4,5: x 100+2, y 3, width 100-2-4 = 94, height 50-3-5 =
// 42. Fourth: 100+45 and 50+20.
TEST(GridPanelLayout, ChildrenTakeTheFreeCellsInReadingOrderAndTheGridGrowsByRows)
{
    TGridPanelLayout grid;
    grid.SetBounds(0, 0, 200, 100);
    TControl *first = addChild(grid, 20, 10);
    TControl *second = addChild(grid, 40, 40, TAlignLayout::Client);
    second->Margins()->SetRect(TRectF(2, 3, 4, 5));
    grid.UpdateControlsLayout();
    TControl *third = addChild(grid, 10, 10);
    TControl *fourth = addChild(grid, 10, 10);
    ASSERT_EQ(grid.ControlCollection()->Count(), 4);
    EXPECT_EQ(grid.ItemOf(third)->Column(), 0);
    EXPECT_EQ(grid.ItemOf(third)->Row(), 1);
    // A child keeps its size, centred in its cell; a client child fills it.
    EXPECT_EQ(first->BoundsRect().toQRectF(), QRectF(40, 20, 20, 10));
    EXPECT_EQ(second->BoundsRect().toQRectF(), QRectF(102, 3, 94, 42));
    EXPECT_EQ(fourth->BoundsRect().toQRectF(), QRectF(145, 70, 10, 10));

    // Every cell taken: a new row of its own share.
    TControl *fifth = addChild(grid, 10, 10);
    EXPECT_EQ(grid.RowCollection()->Count(), 3);
    EXPECT_EQ(grid.ItemOf(fifth)->Row(), 2);
    EXPECT_EQ(grid.ItemOf(fifth)->Column(), 0);
    // Three equal rows are 100/3 high, so the 10-high first child sits at half a row minus 5,
    // about 11.67.
    EXPECT_NEAR(first->Position()->Y(), 100.0 / 3 / 2 - 5, 0.01);

    // A child that goes frees its cell for the next one.
    first->Free();
    EXPECT_EQ(grid.ControlCollection()->Count(), 4);
    // The cell freed at column 0, row 0 is the first free cell in reading order.
    TControl *sixth = addChild(grid, 10, 10);
    EXPECT_EQ(grid.ItemOf(sixth)->Column(), 0);
    EXPECT_EQ(grid.ItemOf(sixth)->Row(), 0);
}

// Column 0 is absolute 100 and column 1 takes the remaining 200, so the spanning client child is
// 300 wide and one of two 50-high rows.
TEST(GridPanelLayout, SpansAbsoluteColumnsAndAFixedSize)
{
    TGridPanelLayout grid;
    grid.SetBounds(0, 0, 300, 100);
    grid.SetExpandStyle(TGridPanelLayout::FixedSize);
    static_cast<S *>(grid.ColumnCollection()->Items(0))->SetSizeStyle(S::Absolute);
    static_cast<S *>(grid.ColumnCollection()->Items(0))->SetValue(100);
    TControl *wide = addChild(grid, 10, 10, TAlignLayout::Client);
    grid.ItemOf(wide)->SetColumnSpan(2);
    EXPECT_EQ(wide->BoundsRect().toQRectF(), QRectF(0, 0, 300, 50));
    addChild(grid, 10, 10);
    addChild(grid, 10, 10);
    // The two cells of row 1 are already taken and FixedSize adds no row, so this child gets no
    // cell and no item.
    TControl *left = addChild(grid, 10, 10);
    EXPECT_EQ(grid.ItemOf(left), nullptr);
    EXPECT_EQ(grid.RowCollection()->Count(), 2);
}

} // namespace
} // namespace toolkit
