// Grids: columns and cells, selection and clicks, drawing through the
// handler, and rows of a dataset through a link.

#include "toolkit/controls/grid.h"
#include "toolkit/data/data_links.h"
#include "toolkit/errors.h"

#include "platform/errors.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Makes a string column owned by the grid and parents it there, so it becomes the grid's last
// column; the 80 default is what the table's column width is checked against.
TStringColumn *addColumn(TCustomGrid &grid, const QString &header, float width = 80)
{
    auto *column = new TStringColumn(&grid);
    column->SetHeader(header);
    column->SetWidth(width);
    column->SetParent(&grid);
    return column;
}

// Sizes the Qt view to the grid's bounds and waits for the window to be exposed, so visual rects
// and grabs have real geometry.
void show(TCustomGrid &grid)
{
    QWidget *view = grid.view();
    view->resize(int(grid.Width()), int(grid.Height()));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
}

// The arguments are in the grid's order (column, row), while the Qt model index takes (row,
// column). The centre is in viewport coordinates, so the clicks go to the viewport.
QPoint cellCenter(TCustomGrid &grid, int col, int row)
{
    return grid.table()->visualRect(grid.table()->model()->index(row, col)).center();
}

TEST(StringGrid, CellsUnderColumnsAndOutOfRangeIndexes)
{
    TStringGrid grid;
    addColumn(grid, QStringLiteral("Code"));
    TStringColumn *name = addColumn(grid, QStringLiteral("Name"));
    grid.SetRowCount(3);
    grid.SetCells(1, 2, QStringLiteral("Ada"));
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("Ada"));
    EXPECT_EQ(grid.Cells(0, 0), QString());
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(name->Index(), 1);
    struct Case {
        int col, row, reported;
    };
    // Each case holds the index the error message is expected to report. (99,99) reports 99, the
    // column. (0,3) reports the row, since there are only rows 0 to 2. (2,0) reports 2, since
    // there are only two columns.
    for (const Case &c : {Case{99, 99, 99}, Case{-1, 0, -1}, Case{0, 3, 3}, Case{2, 0, 2}}) {
        try {
            grid.Cells(c.col, c.row);
            ADD_FAILURE() << c.col << "," << c.row;
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(c.reported));
        }
    }
    EXPECT_THROW(grid.SetCells(0, 5, QString()), EListError);
    EXPECT_THROW(grid.Columns(2), EListError);
    EXPECT_THROW(grid.SetRow(3), EListError);

    show(grid);
    const QAbstractItemModel *model = grid.table()->model();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("Ada"));
    EXPECT_EQ(grid.table()->columnWidth(0), 80);
    // A hidden column leaves both the grid's column count and the model's.
    name->SetVisible(false);
    EXPECT_EQ(grid.ColumnCount(), 1);
    EXPECT_EQ(model->columnCount(), 1);
}

TEST(StringGrid, ClicksAndSelectionReachTheHandlers)
{
    TStringGrid grid;
    grid.SetBounds(0, 0, 300, 200);
    addColumn(grid, QStringLiteral("A"));
    addColumn(grid, QStringLiteral("B"));
    grid.SetRowCount(4);
    show(grid);
    QStringList heard;
    grid.OnCellClick = TCellClick([&](TColumn *column, int row) { heard << QStringLiteral("click %1 %2").arg(column->Header()).arg(row); });
    grid.OnCellDblClick = TCellClick([&](TColumn *column, int row) { heard << QStringLiteral("double %1 %2").arg(column->Header()).arg(row); });
    // The handler refuses row 3, so the click on (0,3) is heard but Row stays 2. The first thing
    // heard is the selection of the first click.
    grid.OnSelectCell = TSelectCellEvent([&](QObject *, int col, int row, bool &canSelect) {
        heard << QStringLiteral("select %1 %2").arg(col).arg(row);
        canSelect = row != 3;
    });
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 2));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 3));
    EXPECT_EQ(grid.Row(), 2);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 1));
    QTest::mouseDClick(grid.table()->viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 1));
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.first(), QStringLiteral("select 1 2"));
    EXPECT_TRUE(heard.contains(QStringLiteral("click B 2")));
    EXPECT_TRUE(heard.contains(QStringLiteral("select 0 3")));
    EXPECT_TRUE(heard.contains(QStringLiteral("double A 1")));
}

TEST(Grid, ValuesComeFromTheHandlerAndCellsAreDrawnThroughTheCanvas)
{
    TGrid grid;
    grid.SetBounds(0, 0, 200, 120);
    addColumn(grid, QStringLiteral("N"), 100);
    grid.SetRowCount(4);
    grid.SetRowHeight(25);
    // Every cell's text comes from this handler, e.g. row 2, column 0 gives "r2c0".
    grid.OnGetValue = TGetValueEvent([](QObject *, int col, int row, TValue &value) {
        value = TValue(QStringLiteral("r%1c%2").arg(row).arg(col));
    });
    int drawn = 0;
    // As the base form's default cell drawing does: a fill, then the
    // column's own drawing over it.
    grid.OnDrawColumnCell = TDrawColumnCellEvent(
        [&](QObject *, TCanvas *canvas, TColumn *column, const TRectF &bounds, int row, const TValue &value, int state) {
            ++drawn;
            canvas->Fill()->SetColor(row == 1 ? 0xFF008000 : 0xFF808080);
            canvas->FillRect(bounds, 0, 0, TCorners(), 1);
            column->DefaultDrawCell(canvas, bounds, row, value, state);
        });
    show(grid);
    EXPECT_EQ(grid.table()->model()->index(2, 0).data().toString(), QStringLiteral("r2c0"));
    const QImage image = grid.view()->grab().toImage();
    // Writes the grabbed picture into the build directory.
    image.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/grid.png"));
    EXPECT_GT(drawn, 0);
    const int header = grid.table()->horizontalHeader()->height();
    // x 95 lies inside the 100-wide column. header + 25*row + 12 is about the middle of a 25-high
    // row, so row 1 has the green fill and row 2 the grey one.
    EXPECT_EQ(image.pixelColor(95, header + 25 + 12), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(image.pixelColor(95, header + 50 + 12), QColor(0x80, 0x80, 0x80));
}

// The dataset has Code and Name fields and three records (10/"Item 1" to 30/"Item 3"). Its cursor
// is on the first record, and the link reaches it through the source.
class BoundGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.addFieldDef({QStringLiteral("Code"), platform::FieldType::Integer});
        data.addFieldDef({QStringLiteral("Name"), platform::FieldType::String, 40});
        data.open();
        for (int i = 1; i <= 3; ++i) {
            data.append();
            data.fieldByName(QStringLiteral("Code")).setAsInteger(i * 10);
            data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Item %1").arg(i));
            data.post();
        }
        data.first();
        source.SetDataSet(&data);
        link.SetDataSource(&source);
    }
    platform::DataSet data;
    TBindSourceDB source;
    TLinkGridToDataSource link;
};

TEST_F(BoundGridTest, ShowsTheFieldsAndRowsFollowsTheCursorAndWritesBack)
{
    TStringGrid grid;
    addColumn(grid, QStringLiteral("Own"));
    grid.SetRowCount(1);
    grid.SetCells(0, 0, QStringLiteral("mine"));
    // Binding replaces the grid's own column and row with the dataset's two fields and three
    // records; cell (0,2) is the third record's Code, 30.
    link.SetGridControl(&grid);
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.Columns(1)->Header(), QStringLiteral("Name"));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("30"));
    EXPECT_EQ(grid.Row(), 0);
    // Moving the dataset cursor moves the grid's Row.
    data.last();
    EXPECT_EQ(grid.Row(), 2);

    show(grid);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 1));
    // Clicking grid row 1 moves the cursor to the second record; recNo counts from 1.
    EXPECT_EQ(data.recNo(), 2);
    // The new name goes to the record of grid row 0, the first record, while the cursor is
    // elsewhere.
    grid.SetCells(1, 0, QStringLiteral("Renamed"));
    data.first();
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Renamed"));
    // A posted record shows up as a fourth row in the grid and in the Qt model.
    data.append();
    data.fieldByName(QStringLiteral("Code")).setAsInteger(40);
    data.post();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.table()->model()->rowCount(), 4);
    EXPECT_EQ(grid.table()->model()->index(3, 0).data().toString(), QStringLiteral("40"));
    // "x" cannot be written into the integer Code field.
    EXPECT_THROW(grid.SetCells(0, 0, QStringLiteral("x")), rtl::EConvertError);

    // Unbound, the grid shows its own cells again.
    link.SetActive(false);
    EXPECT_EQ(grid.ColumnCount(), 0);
    EXPECT_EQ(grid.RowCount(), 1);
}

} // namespace
} // namespace toolkit
