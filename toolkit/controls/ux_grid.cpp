/*
 * Implements the data grid's cell colours and the adapter that fills it from a dataset.
 * TUxGridAppearance owns eight TUxGridLayout objects, and each is built with the appearance's
 * change callback, which for a grid's appearance is appearanceChanged. appearanceChanged restyles
 * the header from the fixed layout. Body cells take their colours from cellLook each time they are
 * painted. TUxGridDatabaseAdapter reads the visible fields column by column and gives the grid its
 * headers, then the cell table, which is moved in.
 */
#include "toolkit/controls/ux_grid.h"

#include "toolkit/controls/style_book.h"

#include <QHeaderView>
#include <QTableView>

namespace toolkit {

TUxGridLayout::TUxGridLayout(TPersistent *whole, std::function<void()> onChange, TAlphaColor fill, TAlphaColor font)
    : TOwnedPersistent(whole, std::move(onChange)), fill_(fill), font_(font)
{
}

void TUxGridLayout::SetFillColor(TAlphaColor value)
{
    fill_ = value;
    changed();
}

void TUxGridLayout::SetFontColor(TAlphaColor value)
{
    font_ = value;
    changed();
}

void TUxGridLayout::SetFontSize(float value)
{
    fontSize_ = value;
    changed();
}

// onChange is copied into the base, not moved, because the layout lambda below still needs it.
TUxGridAppearance::TUxGridAppearance(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange)
{
    // The lambda captures onChange by reference, which is safe only because it runs inside this
    // constructor; make_unique copies the callback into each layout.
    const auto layout = [&](TAlphaColor fill, TAlphaColor font) {
        return std::make_unique<TUxGridLayout>(this, onChange, fill, font);
    };
    fixed_ = layout(0xFFF0F0F0, claBlack);
    normal_ = layout(claWhite, claBlack);
    selected_ = layout(0xFFBBDEFA, claBlack);
    focused_ = layout(0xFF74BDF4, claBlack);
    band_ = layout(0xFFF4F4F4, claBlack);
    group_ = layout(0xFFDDDDDD, claBlack);
    summary_ = layout(0xFFE8E8E8, claBlack);
    fixedSelected_ = layout(0xFFD0D0D0, claBlack);
}

TUxGridAppearance::~TUxGridAppearance() = default;

// ---- the grid ----------------------------------------------------------------------------------

TUxGrid::TUxGrid(TComponent *AOwner)
    : TStringGrid(AOwner), appearance_(std::make_unique<TUxGridAppearance>(this, [this] { appearanceChanged(); }))
{
}

TUxGrid::~TUxGrid() = default;

void TUxGrid::SetBandedRows(bool value)
{
    bandedRows_ = value;
    appearanceChanged();
}

void TUxGrid::resetCells(const QStringList &headers, int rowCount)
{
    // Each column is owned by the grid and parented to it; the requested rows are set only after
    // every new column exists.
    SetRowCount(0);
    ClearColumns();
    for (const QString &header : headers) {
        auto *column = new TStringColumn(this);
        column->SetHeader(header);
        column->SetReadOnly(true);
        column->SetParent(this);
    }
    SetRowCount(rowCount);
}

TGridCellLook TUxGrid::cellLook(int, int row, int state) const
{
    const TUxGridLayout *layout = appearance_->NormalLayout();
    // Focused beats selected, and selected beats banding, so a focused cell on a banded row gets
    // the focused layout; the column is ignored. Rows are zero-based, so row 1 (the second row) is
    // banded.
    if (state & gdFocused)
        layout = appearance_->FocusedLayout();
    else if (state & (gdSelected | gdRowSelected))
        layout = appearance_->SelectedLayout();
    else if (bandedRows_ && row % 2 == 1)
        layout = appearance_->BandLayout();
    // The layout's font size is not part of the look returned for body cells.
    return {ToQColor(layout->FillColor()), ToQColor(layout->FontColor())};
}

QWidget *TUxGrid::createView()
{
    // appearanceChanged needs table() to exist, so the header is styled only after the base view
    // is built.
    QWidget *view = TStringGrid::createView();
    appearanceChanged();
    return view;
}

void TUxGrid::appearanceChanged()
{
    QTableView *view = table();
    // With no view yet, there is nothing to style; createView calls this again once the table
    // exists.
    if (!view)
        return;
    // The header row is the grid's fixed cells.
    const TUxGridLayout &fixed = *appearance_->FixedLayout();
    // The rule is left open so that a font size can be appended, and it is closed with '}' below.
    // For example, a fill of 0xFFF0F0F0 gives the background #fff0f0f0 and a right border
    // darker(110) than that, which parts the columns.
    QString css = QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: none; "
                                 "border-right: 1px solid %3; padding-left: 3px; ")
                      .arg(ToQColor(fixed.FillColor()).name(QColor::HexArgb),
                           ToQColor(fixed.FontColor()).name(QColor::HexArgb),
                           ToQColor(fixed.FillColor()).darker(110).name(QColor::HexArgb));
    // A zero size leaves out font-size, so the header keeps the grid's own size.
    if (fixed.FontSize() > 0)
        css += QStringLiteral("font-size: %1px; ").arg(double(fixed.FontSize()));
    // The form's style book has the last word over the fixed layout.
    view->horizontalHeader()->setStyleSheet(SheetUnderFormStyleBook(*this, css + u'}'));
    view->viewport()->update();
}

void TUxGrid::ParentChanged()
{
    // A new parent can put the grid under another form's style book, so the header sheet is
    // rebuilt.
    TStringGrid::ParentChanged();
    appearanceChanged();
}

// ---- the database adapter ----------------------------------------------------------------------

TUxGridDatabaseAdapter::TUxGridDatabaseAdapter(TComponent *AOwner) : TComponent(AOwner) {}

void TUxGridDatabaseAdapter::SetActive(bool value)
{
    // An unchanged value does nothing, so making an active adapter active again does not reload;
    // call LoadAll for that. Going inactive keeps the cells already in the grid.
    if (value == active_)
        return;
    active_ = value;
    if (active_)
        LoadAll();
}

void TUxGridDatabaseAdapter::LoadAll()
{
    // If the grid, data source or dataset is missing, or the dataset is closed, this returns and
    // the grid's cells stay as they were.
    platform::DataSet *data = dataSource_ ? dataSource_->DataSet() : nullptr;
    if (!grid_ || !data || !data->active())
        return;
    std::vector<int> fields;
    QStringList headers;
    for (int i = 0; i < data->fieldCount(); ++i)
        if (data->field(i).visible()) {
            fields.push_back(i);
            headers.append(data->field(i).displayLabel());
        }
    const int rows = data->recordCount();
    // Cells are stored column-major as cells[col][row], with one inner vector per visible field.
    // With no visible fields the grid gets no columns.
    std::vector<std::vector<QString>> cells(fields.size());
    for (std::size_t col = 0; col < fields.size(); ++col) {
        cells[col].reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row)
            cells[col].push_back(data->textAt(row, fields[col]));
    }
    // resetCells sizes the grid before assignCells receives the table.
    grid_->resetCells(headers, rows);
    grid_->assignCells(std::move(cells));
}

} // namespace toolkit
