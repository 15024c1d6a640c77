/*
 * Implements grid columns and the grids that show cells in a QTableView over a TGridModel. Cell
 * values come from the grid itself (handlers in TGrid, a string table in TStringGrid) or from the
 * fields of a bound dataset. Columns are child controls: a change to a column's header,
 * visibility, size, parent or lifetime calls columnsChanged, which resets the model, clamps the
 * current column and copies widths to the table. The current cell is kept in row_ and col_.
 * applySelection pushes it to the table with syncingSelection_ set, and a cell the user picks
 * comes back through userSelects, where OnSelectCell may refuse it and a bound dataset's cursor
 * follows.
 */
#include "toolkit/controls/grid.h"

#include "toolkit/controls/grid_view.h"
#include "toolkit/errors.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace toolkit {

namespace {
// Fill for selected cells, and for odd rows when alternating row backgrounds are on.
const QColor kSelectionColor(0xBB, 0xDE, 0xFA);
const QColor kAlternateColor(0xF4, 0xF4, 0xF4);

// Used for column and row checks alike, so the message carries only the offending index.
[[noreturn]] void indexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
} // namespace

// ---- TColumn -------------------------------------------------------------------------------------------

TColumn::TColumn(TComponent *AOwner) : TStyledControl(AOwner)
{
    // This width becomes the table column's width through columnsChanged.
    SetBounds(0, 0, 100, 21);
    SetHitTest(false);
}

TColumn::~TColumn()
{
    // Marks the column as dying before the grid recounts, so columns() skips it and the grid
    // rebuilds without it.
    beginDestroy();
    if (TCustomGrid *grid = Grid())
        grid->columnsChanged();
}

void TColumn::SetHeader(const QString &value)
{
    header_ = value;
    if (TCustomGrid *grid = Grid())
        grid->columnsChanged();
}

// Only stored; nothing is redrawn.
void TColumn::SetReadOnly(bool value) { readOnly_ = value; }

void TColumn::SetHorzAlign(TTextAlign value)
{
    horzAlign_ = value;
    Repaint();
    // Cells are painted by the grid's table, so its viewport must repaint to show the new
    // alignment.
    if (TCustomGrid *grid = Grid(); grid && grid->table())
        grid->table()->viewport()->update();
}

// Counts only visible columns that are not being destroyed, in child order, so a hidden column
// gives -1.
int TColumn::Index() const
{
    const TCustomGrid *grid = Grid();
    if (!grid)
        return -1;
    const auto all = grid->columns();
    const auto found = std::find(all.begin(), all.end(), this);
    return found == all.end() ? -1 : int(found - all.begin());
}

void TColumn::ParentChanged()
{
    TStyledControl::ParentChanged();
    // A column being destroyed is skipped here, because its destructor notifies the grid itself.
    if (TCustomGrid *grid = Grid(); grid && !IsDestroying())
        grid->columnsChanged();
}

void TColumn::VisibleChanged()
{
    TStyledControl::VisibleChanged();
    if (TCustomGrid *grid = Grid())
        grid->columnsChanged();
}

void TColumn::Resize()
{
    TStyledControl::Resize();
    if (TCustomGrid *grid = Grid())
        grid->columnsChanged();
}

// Draws the value as black text with 3 px padding each side, cut with an ellipsis and centred
// vertically, then puts the caller's fill colour back. A cell 5 px wide gives an inner width of
// -1, which is clamped to 0.
void TColumn::DefaultDrawCell(TCanvas *Canvas, const TRectF &Bounds, int, const TValue &Value, int)
{
    if (!Canvas)
        return;
    TRectF inner = Bounds;
    inner.Inflate(-3, 0);
    // The text in the column's colour, whatever fill the handler left.
    const TAlphaColor fill = Canvas->Fill()->Color();
    Canvas->Fill()->SetColor(claBlack);
    const QString text = Value.IsEmpty() ? QString() : Value.AsVariant().toString();
    const QString shown =
        QFontMetricsF(Canvas->Font()->toQFont()).elidedText(text, Qt::ElideRight, std::max(inner.Width(), 0.0f));
    Canvas->FillText(inner, shown, false, 1, 0, horzAlign_, TTextAlign::Center);
    Canvas->Fill()->SetColor(fill);
}

TStringColumn::TStringColumn(TComponent *AOwner) : TColumn(AOwner) {}

// ---- TCustomGrid ---------------------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent *AOwner) : TPresentedControl(AOwner), model_(std::make_unique<TGridModel>(this))
{
    SetBounds(0, 0, 200, 300);
    SetCanFocus(true);
}

TCustomGrid::~TCustomGrid()
{
    beginDestroy();
    for (const QMetaObject::Connection &c : dataSetConnections_)
        disconnect(c);
    if (table_)
        table_->setModel(nullptr);
}

// Position in this list is the table column number; hidden and dying columns take no place in it.
std::vector<TColumn *> TCustomGrid::columns() const
{
    std::vector<TColumn *> result;
    for (TFmxObject *child : children())
        if (auto *column = qobject_cast<TColumn *>(child); column && !column->IsDestroying() && column->Visible())
            result.push_back(column);
    return result;
}

TColumn *TCustomGrid::Columns(int Index) const
{
    const auto all = columns();
    if (Index < 0 || Index >= int(all.size()))
        indexError(Index);
    return all[std::size_t(Index)];
}

void TCustomGrid::ClearColumns()
{
    // Iterates over a copy, since freeing a child changes children() during the loop.
    for (TFmxObject *child : std::vector<TFmxObject *>(children()))
        if (qobject_cast<TColumn *>(child))
            child->Free();
}

int TCustomGrid::RowCount() const
{
    // A bound grid counts records, or 0 while the dataset is inactive; rowCount_ counts only
    // without a dataset.
    if (dataSet_)
        return dataSet_->active() ? dataSet_->recordCount() : 0;
    return rowCount_;
}

void TCustomGrid::SetRowCount(int value)
{
    // A bound grid ignores this; its rows come from the dataset.
    if (dataSet_)
        return;
    // The change happens inside the model reset so the view sees the new count in one step;
    // negative values become 0.
    model_->reset([&] { rowCount_ = std::max(0, value); });
    // Keeps the current row inside the new count, for example row 7 with SetRowCount(5) becomes 4,
    // and 0 rows give -1.
    if (row_ >= rowCount_)
        row_ = rowCount_ - 1;
}

void TCustomGrid::checkCell(int col, int row) const
{
    if (col < 0 || col >= ColumnCount())
        indexError(col);
    if (row < 0 || row >= RowCount())
        indexError(row);
}

void TCustomGrid::SetRow(int value)
{
    // -1 is allowed and means no current row.
    if (value < -1 || value >= RowCount())
        indexError(value);
    row_ = value;
    // Choosing a row with no current column picks column 0, so there is a whole cell to mark.
    if (col_ < 0 && value >= 0 && ColumnCount() > 0)
        col_ = 0;
    applySelection();
}

void TCustomGrid::SetCol(int value)
{
    if (value < -1 || value >= ColumnCount())
        indexError(value);
    col_ = value;
    applySelection();
}

void TCustomGrid::SetRowHeight(float value)
{
    // Never below 1; the table takes it truncated, so 21.7 becomes 21.
    rowHeight_ = std::max(1.0f, value);
    if (table_)
        table_->verticalHeader()->setDefaultSectionSize(int(rowHeight_));
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    options_ = value;
    applyOptions();
}

void TCustomGrid::SetReadOnly(bool value)
{
    readOnly_ = value;
    applyOptions();
}

void TCustomGrid::applyOptions()
{
    if (!table_)
        return;
    // QTableView has one switch for all lines, so either flag shows them.
    table_->setShowGrid(options_ & (ColLines | RowLines));
    table_->horizontalHeader()->setVisible(options_ & Header);
    table_->horizontalHeader()->setSectionsMovable(options_ & ColumnMove);
    table_->horizontalHeader()->setSectionResizeMode(options_ & ColumnResize ? QHeaderView::Interactive
                                                                            : QHeaderView::Fixed);
    table_->setSelectionBehavior(options_ & RowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Cells can be edited only with the Editing option set and the grid not read-only, and then
    // only by double click or the edit key.
    table_->setEditTriggers((options_ & Editing) && !readOnly_
                                ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    table_->viewport()->update();
}

void TCustomGrid::applySelection()
{
    if (!table_)
        return;
    // Set while the table's current index is changed from code, so the currentChanged slot does
    // not treat the change as the user's.
    syncingSelection_ = true;
    // An unset or out-of-range row or column clears the selection instead of pointing at a cell
    // that does not exist.
    if (row_ >= 0 && col_ >= 0 && row_ < RowCount() && col_ < ColumnCount())
        table_->setCurrentIndex(model_->index(row_, col_));
    else
        table_->clearSelection();
    syncingSelection_ = false;
}

void TCustomGrid::columnsChanged()
{
    // Ignores calls made during the grid's own destruction, or when there is no model.
    if (IsDestroying() || !model_)
        return;
    model_->reset([] {});
    // Clamps the current column to those left; with no columns it becomes -1.
    if (col_ >= ColumnCount())
        col_ = ColumnCount() - 1;
    if (table_) {
        const auto all = columns();
        for (std::size_t i = 0; i < all.size(); ++i)
            table_->setColumnWidth(int(i), int(all[i]->Width()));
        applySelection();
    }
}

QVariant TCustomGrid::cellValue(int col, int row) const
{
    if (dataSet_) {
        // In a bound grid, table column col shows field boundFields_[col]; a column with no field
        // shows an empty value.
        const int field = col < int(boundFields_.size()) ? boundFields_[std::size_t(col)] : -1;
        return field >= 0 && row < RowCount() ? QVariant(dataSet_->textAt(row, field)) : QVariant();
    }
    return ownValue(col, row);
}

void TCustomGrid::setCellValueFromUser(int col, int row, const QVariant &value)
{
    if (!dataSet_) {
        setOwnValue(col, row, value);
        return;
    }
    const int field = col < int(boundFields_.size()) ? boundFields_[std::size_t(col)] : -1;
    if (field < 0)
        return;
    // Record numbers start at 1, so row 0 is record 1. The record is put in edit mode, the text
    // set and posted.
    dataSet_->setRecNo(row + 1);
    dataSet_->edit();
    try {
        dataSet_->field(field).setAsString(value.toString());
        dataSet_->post();
    } catch (...) {
        // A value the field refuses leaves the record as it was.
        dataSet_->cancel();
        throw;
    }
}

void TCustomGrid::dataChanged(int col, int row) { model_->cellChanged(col, row); }

void TCustomGrid::allCellsChanged() { model_->reset([] {}); }

void TCustomGrid::cellClicked(int col, int row, bool twice)
{
    // Clicks with no row, or outside the grid's columns, are ignored.
    if (col < 0 || row < 0 || col >= ColumnCount())
        return;
    TColumn *column = Columns(col);
    // The column is the sender passed to the click handlers.
    DispatchGuarded([&] { return (twice ? OnCellDblClick : OnCellClick).fire(column, row); });
}

bool TCustomGrid::userSelects(int col, int row)
{
    // Changes made from code are always accepted.
    if (syncingSelection_)
        return true;
    bool canSelect = true;
    // A grid gone with the handler takes whatever was chosen: there is
    // nothing left to put back.
    if (!DispatchGuarded(this, [&] { return OnSelectCell.fire(this, col, row, canSelect); }))
        return true;
    if (!canSelect)
        return false;
    // The position is stored before OnSelChanged, so its handler reads the new cell.
    row_ = row;
    col_ = col;
    DispatchGuarded([&] {
        // movingCursor_ makes followDataSetCursor return at once while the cursor is moved from
        // here, so the dataset's move does not push the selection back in the middle of the
        // change.
        if (dataSet_ && row >= 0 && !movingCursor_) {
            movingCursor_ = true;
            dataSet_->setRecNo(row + 1);
            movingCursor_ = false;
        }
        return OnSelChanged.fire(this);
    });
    return true;
}

void TCustomGrid::paintCell(QPainter &painter, const QRectF &rect, int col, int row, int state)
{
    if (col >= ColumnCount())
        return;
    // The value may come from a handler (OnGetValue), which may free the
    // grid or its columns.
    QVariant value;
    // The column count is checked again after the handler, in case it removed columns.
    if (!DispatchGuarded(this, [&] { value = cellValue(col, row); }) || col >= ColumnCount())
        return;
    TColumn *column = Columns(col);
    const TGridCellLook look = cellLook(col, row, state);
    painter.fillRect(rect, look.fill);
    // The default text is drawn first, and OnDrawColumnCell, if assigned, draws over it.
    if (defaultDrawing_) {
        painter.save();
        painter.setPen(look.font);
        // A text wider than its cell ends in an ellipsis, so the user sees
        // that there is more of it.
        const QRectF inner = rect.adjusted(3, 0, -3, 0);
        painter.drawText(inner, int(ToQtAlignment(column->HorzAlign(), TTextAlign::Center)),
                         painter.fontMetrics().elidedText(value.toString(), Qt::ElideRight, int(inner.width())));
        painter.restore();
    }
    if (OnDrawColumnCell.assigned()) {
        // The canvas is sized to the cell's bottom-right corner, so the cell's rectangle falls
        // inside it.
        TCanvas canvas(painter, QSizeF(rect.right(), rect.bottom()));
        DispatchGuarded([&] {
            return OnDrawColumnCell.fire(this, &canvas, column, TRectF::fromQRectF(rect), row, TValue(value), state);
        });
    }
}

TGridCellLook TCustomGrid::cellLook(int, int row, int state) const
{
    // Either selection flag counts. Alternation applies only to unselected odd rows, so row 3 is
    // grey and row 2 white.
    const bool selected = state & (gdSelected | gdRowSelected);
    QColor background = selected ? kSelectionColor : QColor(Qt::white);
    if (!selected && (options_ & AlternatingRowBackground) && row % 2 == 1)
        background = kAlternateColor;
    return {background, QColor(Qt::black)};
}

QWidget *TCustomGrid::createView()
{
    auto *view = new QTableView;
    view->setWordWrap(false);
    // table_ is set before applyOptions and applySelection below, which do nothing without it.
    table_ = view;
    view->setModel(model_.get());
    // The delegate is parented to the view and goes with it.
    view->setItemDelegate(new TGridDelegate(this, view));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(int(rowHeight_));
    view->horizontalHeader()->setHighlightSections(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(view, &QTableView::clicked, this, [this](const QModelIndex &at) { cellClicked(at.column(), at.row(), false); });
    connect(view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &at) { cellClicked(at.column(), at.row(), true); });
    // A current cell the user picks goes through userSelects. When that refuses it, the previous
    // cell is restored with syncingSelection_ set, so the restore is not checked in turn.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view](const QModelIndex &current, const QModelIndex &previous) {
                if (!current.isValid() || syncingSelection_)
                    return;
                if (!userSelects(current.column(), current.row())) {
                    syncingSelection_ = true;
                    view->setCurrentIndex(previous);
                    syncingSelection_ = false;
                }
            });
    applyOptions();
    const auto all = columns();
    for (std::size_t i = 0; i < all.size(); ++i)
        view->setColumnWidth(int(i), int(all[i]->Width()));
    applySelection();
    return view;
}

// ---- bound to a dataset -----------------------------------------------------------------------------------

void TCustomGrid::bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &)
{
    // Drops the connections to any dataset bound before, so its signals no longer reach this grid.
    for (const QMetaObject::Connection &c : dataSetConnections_)
        disconnect(c);
    dataSetConnections_.clear();
    // The dataset changes inside the reset, so row count and values switch in one step.
    model_->reset([&] { dataSet_ = dataSet; });
    if (!dataSet) {
        // Unbinding frees the columns made for the dataset, skipping any already freed, and clamps
        // the current row to the grid's own count; with no own rows it becomes -1.
        for (const QPointer<TColumn> &column : boundColumns_)
            if (column)
                column->Free();
        boundColumns_.clear();
        boundFields_.clear();
        row_ = std::min(row_, rowCount_ - 1);
        columnsChanged();
        return;
    }
    // On a layout reset, the columns are rebuilt from the fields and the selection follows the
    // cursor again.
    dataSetConnections_.push_back(connect(dataSet, &platform::DataSet::layoutReset, this, [this] {
        DispatchGuarded([this] {
            rebuildBoundColumns();
            followDataSetCursor();
        });
    }));
    // A changed record refreshes every cell in its row.
    dataSetConnections_.push_back(connect(dataSet, &platform::DataSet::rowChanged, this, [this](int row) {
        for (int col = 0; col < ColumnCount(); ++col)
            dataChanged(col, row);
    }));
    dataSetConnections_.push_back(connect(dataSet, &platform::DataSet::currentChanged, this, [this] {
        DispatchGuarded([this] { followDataSetCursor(); });
    }));
    rebuildBoundColumns();
    followDataSetCursor();
}

void TCustomGrid::rebuildBoundColumns()
{
    std::vector<int> fields;
    if (dataSet_)
        for (int i = 0; i < dataSet_->fieldCount(); ++i)
            if (dataSet_->field(i).visible())
                fields.push_back(i);
    // Nothing is rebuilt while the visible fields are unchanged and none of the made columns has
    // been freed.
    const bool same = fields == boundFields_ && std::all_of(boundColumns_.begin(), boundColumns_.end(),
                                                            [](const QPointer<TColumn> &c) { return !c.isNull(); });
    if (!same) {
        // The grid shows the dataset's fields in place of its own columns.
        ClearColumns();
        boundColumns_.clear();
        boundFields_ = fields;
        for (int field : fields) {
            auto *column = new TStringColumn(this);
            column->SetHeader(dataSet_->field(field).displayLabel());
            column->SetParent(this);
            boundColumns_.emplace_back(column);
        }
    }
    columnsChanged();
}

void TCustomGrid::followDataSetCursor()
{
    if (!dataSet_ || movingCursor_)
        return;
    // Turns the 1-based record number into a row, so record 1 is row 0; an inactive dataset gives
    // -1.
    row_ = dataSet_->active() ? dataSet_->recNo() - 1 : -1;
    if (row_ >= 0 && col_ < 0 && ColumnCount() > 0)
        col_ = 0;
    applySelection();
}

// ---- TGrid and TStringGrid -------------------------------------------------------------------------------

TGrid::TGrid(TComponent *AOwner) : TCustomGrid(AOwner) {}

QVariant TGrid::ownValue(int col, int row) const
{
    TValue value;
    (void)OnGetValue.fire(const_cast<TGrid *>(this), col, row, value);
    return value.value;
}

void TGrid::setOwnValue(int col, int row, const QVariant &value)
{
    // The cell is refreshed only when fire returns true.
    if (OnSetValue.fire(this, col, row, TValue(value)))
        dataChanged(col, row);
}

TStringGrid::TStringGrid(TComponent *AOwner) : TCustomGrid(AOwner) {}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    checkCell(ACol, ARow);
    return cellValue(ACol, ARow).toString();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString &Value)
{
    checkCell(ACol, ARow);
    // In a bound grid, a write goes through the dataset path, as a user's edit does.
    if (boundDataSet())
        setCellValueFromUser(ACol, ARow, Value);
    else
        setOwnValue(ACol, ARow, Value);
}

void TStringGrid::assignCells(std::vector<std::vector<QString>> cells)
{
    cells_ = std::move(cells);
    allCellsChanged();
}

QVariant TStringGrid::ownValue(int col, int row) const
{
    // cells_ is indexed by column, then row. Missing cells read as an empty string, and so do
    // negative indices, which turn huge when cast to size_t.
    if (std::size_t(col) >= cells_.size() || std::size_t(row) >= cells_[std::size_t(col)].size())
        return QString();
    return cells_[std::size_t(col)][std::size_t(row)];
}

void TStringGrid::setOwnValue(int col, int row, const QVariant &value)
{
    // Storage grows on demand and may be ragged: setting (2, 5) on an empty grid gives 3 columns,
    // the third with 6 rows.
    if (cells_.size() <= std::size_t(col))
        cells_.resize(std::size_t(col) + 1);
    auto &column = cells_[std::size_t(col)];
    if (column.size() <= std::size_t(row))
        column.resize(std::size_t(row) + 1);
    column[std::size_t(row)] = value.toString();
    dataChanged(col, row);
}

} // namespace toolkit
