// The styled grid: its columns and colour scheme, the static copy of a
// dataset, and what its cells look like.

#include "host/controls/lists/mv_pro_grid.h"
#include "host/controls/testsupport/table_dataset.h"
#include "platform/field.h"
#include "toolkit/errors.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(MvProGrid, StartsWithFourReadOnlyColumnsAndItsColourScheme)
{
    TMVProGrid grid;
    // The constructor's four empty headers give four read-only columns and no rows.
    ASSERT_EQ(grid.ColumnCount(), 4);
    for (int col = 0; col < 4; ++col) {
        EXPECT_TRUE(grid.Columns(col)->ReadOnly());
    }
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_TRUE(grid.ReadOnly());
    EXPECT_FALSE(grid.Options() & toolkit::TCustomGrid::Editing);
    EXPECT_FALSE(grid.Options() & toolkit::TCustomGrid::RowSelect);
    EXPECT_TRUE(grid.BandedRows());
    // The adapter is wired to this grid and to the grid's own data source.
    EXPECT_EQ(grid.DatabaseAdapter()->Grid(), &grid);
    EXPECT_EQ(grid.DatabaseAdapter()->DataSource(), grid.DataSource());

    struct Case {
        const char *property;
        quint32 color;
    };
    // Each colour is read by name through the Qt property system, which checks both that the
    // property is declared and that it reads the layout set by the constructor.
    for (const Case &c : {Case{"FixedLayoutFillColor", 0xFFEEF2F9}, Case{"FixedLayoutFontColor", 0xFF454545},
                          Case{"NormalLayoutFillColor", 0xFFF6F8FC}, Case{"NormalLayoutFontColor", 0xFF7A7A7A},
                          Case{"SelectedLayoutFillColor", 0xFFBBDEFA}, Case{"SelectedLayoutFontColor", 0xFF454545},
                          Case{"FocusedLayoutFillColor", 0xFF74BDF4}, Case{"FocusedLayoutFontColor", 0xFF454545},
                          Case{"BandLayoutFillColor", 0xFFFFFFFE}, Case{"BandLayoutFontColor", 0xFF7A7A7A}})
        EXPECT_EQ(grid.property(c.property).toUInt(), c.color) << c.property;
    const toolkit::TUxGridAppearance &look = *grid.Appearance();
    EXPECT_EQ(look.FixedLayout()->FontSize(), 14);
    // The group, summary and fixed-selected colours have no property and are read from the
    // appearance.
    EXPECT_EQ(look.GroupLayout()->FillColor(), 0xFF6E93C3);
    EXPECT_EQ(look.SummaryLayout()->FillColor(), 0xFFB9C5D5);
    EXPECT_EQ(look.FixedSelectedLayout()->FillColor(), 0xFFB0C4DE);

    // Each colour property writes the appearance it names.
    grid.setProperty("BandLayoutFillColor", 0xFF102030u);
    EXPECT_EQ(look.BandLayout()->FillColor(), 0xFF102030u);
}

TEST(MvProGrid, ConnectingCopiesTheDataSetUntilItIsConnectedAgain)
{
    TMVProGrid grid;
    auto people = testing::TableDataSet({{"NAME", "CITY", "HIDDEN"}, {"Ada", "London", "x"}, {"Linus", "Helsinki", "y"}});
    platform::DataSet closed;
    closed.addFieldDef({QStringLiteral("A"), platform::FieldType::String, 20});
    // A closed dataset with one field def is opened by the connect and gives one column and no
    // rows.
    grid.ConnectDataSet(&closed);
    EXPECT_TRUE(closed.active());
    EXPECT_EQ(grid.ColumnCount(), 1);
    EXPECT_EQ(grid.RowCount(), 0);

    people->fieldByName(QStringLiteral("HIDDEN")).setVisible(false);
    people->fieldByName(QStringLiteral("CITY")).setDisplayLabel(QStringLiteral("City"));
    people->last();
    // HIDDEN is invisible, so only two columns come, and the CITY column takes its display label
    // as header. The cursor was on the last row and is still there after the copy.
    grid.ConnectDataSet(people.get());
    EXPECT_EQ(people->recNo(), 2);
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.Columns(1)->Header(), QStringLiteral("City"));
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetCellValue(0, 0), QStringLiteral("Ada"));
    EXPECT_EQ(grid.GetCellValue(1, 1), QStringLiteral("Helsinki"));
    EXPECT_FALSE(grid.DatabaseAdapter()->Active());

    // After the copy, an edit and an appended row change the dataset only; the grid keeps Ada and
    // two rows.
    people->first();
    people->edit();
    people->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Grace"));
    people->post();
    people->append();
    people->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Edsger"));
    people->post();
    EXPECT_EQ(grid.GetCellValue(0, 0), QStringLiteral("Ada"));
    EXPECT_EQ(grid.RowCount(), 2);

    // Connecting again takes a new copy, so the edited name and the third row appear.
    grid.ConnectDataSet(people.get());
    EXPECT_EQ(grid.GetCellValue(0, 0), QStringLiteral("Grace"));
    EXPECT_EQ(grid.RowCount(), 3);
    // Column 2 is past the two columns, and row 3 is past the three rows.
    EXPECT_THROW(grid.GetCellValue(2, 0), toolkit::EListError);
    EXPECT_THROW(grid.GetCellValue(0, 3), toolkit::EListError);
}

TEST(MvProGrid, HeaderRowsBandsAndTheSelectedCellInTheirColours)
{
    TMVProGrid grid;
    std::vector<QStringList> rows{{"CODE", "NAME"}};
    for (int i = 0; i < 6; ++i)
        rows.push_back({QString::number(i), QStringLiteral("Row %1").arg(i)});
    auto data = testing::TableDataSet(rows);
    grid.ConnectDataSet(data.get());
    grid.SetRow(2);
    grid.SetCol(1);
    grid.view();
    QTableView &table = *grid.table();
    QImage image = testing::GrabAndSave(*grid.view(), QSize(240, 200), QStringLiteral("pro_grid.png"));

    // The grab starts at the header, so cell rectangles taken from the viewport are moved down by
    // the header height and right by the viewport's x.
    const int header = table.horizontalHeader()->height();
    const auto cellPixel = [&](int col, int row) {
        const QRect rect = table.visualRect(table.model()->index(row, col));
        // The right end of the cell: past its text, inside its border.
        return image.pixel(rect.right() - 3 + table.viewport()->x(), rect.center().y() + header);
    };
    // A point in the header shows the fixed layout fill; row 0 shows the normal fill, and the odd
    // rows 1 and 3 show the band fill.
    EXPECT_EQ(image.pixel(90, header / 2), qRgb(0xEE, 0xF2, 0xF9));
    EXPECT_EQ(cellPixel(0, 0), qRgb(0xF6, 0xF8, 0xFC));
    EXPECT_EQ(cellPixel(0, 1), qRgb(0xFF, 0xFF, 0xFE));
    EXPECT_EQ(cellPixel(0, 2), qRgb(0xF6, 0xF8, 0xFC));
    EXPECT_EQ(cellPixel(1, 3), qRgb(0xFF, 0xFF, 0xFE));
    // The current cell: the focused one while the grid has the focus, a
    // selected one otherwise.
    EXPECT_EQ(cellPixel(1, 2), table.hasFocus() ? qRgb(0x74, 0xBD, 0xF4) : qRgb(0xBB, 0xDE, 0xFA));
    table.clearFocus();
    // The new fixed fill shows in the header on the next grab.
    grid.SetFixedLayoutFillColor(0xFF336699);
    image = grid.view()->grab().toImage();
    // The selected colour is checked only if the focus really went away.
    if (!table.hasFocus()) {
        EXPECT_EQ(cellPixel(1, 2), qRgb(0xBB, 0xDE, 0xFA));
    }
    EXPECT_EQ(image.pixel(90, header / 2), qRgb(0x33, 0x66, 0x99));
}

} // namespace
} // namespace host
