/*
 * Places a layout's child controls into a grid of column and row bands. Band sizes come from
 * GridBandSizes, which serves Absolute and Auto bands first and splits the remainder among Percent
 * bands by weight; bandSizes feeds it, for each band, the largest child that spans only that band.
 * The three collections are built with a callback to UpdateControlsLayout, which also runs on
 * resize, on child changes and on child geometry changes. Because laying out adds items and bands
 * and moves children, placing_ blocks the re-entry this would cause. Each pass runs takeCells
 * before computing any cell rectangle.
 */
#include "toolkit/controls/grid_panel_layout.h"

#include <algorithm>
#include <numeric>

namespace toolkit {

// Example: total 300 with bands Absolute 100, Percent 50 and Percent 150 gives fixed 100, shares
// 200 and left 200, so the sizes are 100, 50 and 150. Negative values count as 0.
std::vector<double> GridBandSizes(double total, const std::vector<TGridBand> &bands)
{
    std::vector<double> sizes(bands.size(), 0);
    double fixed = 0, shares = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        switch (bands[i].Style) {
        case TGridPanelLayoutItem::Absolute:
            sizes[i] = std::max(0.0, bands[i].Value);
            fixed += sizes[i];
            break;
        case TGridPanelLayoutItem::Auto:
            sizes[i] = std::max(0.0, bands[i].ContentSize);
            fixed += sizes[i];
            break;
        case TGridPanelLayoutItem::Percent:
            shares += std::max(0.0, bands[i].Value);
            break;
        }
    }
    // When the fixed bands already exceed total, left is 0 and every Percent band gets 0, so the
    // sizes can sum to more than total. With no positive shares, Percent bands stay 0.
    const double left = std::max(0.0, total - fixed);
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (bands[i].Style == TGridPanelLayoutItem::Percent && shares > 0)
            sizes[i] = left * std::max(0.0, bands[i].Value) / shares;
    return sizes;
}

// ---- items ---------------------------------------------------------------------------------------

TGridPanelLayoutItem::TGridPanelLayoutItem(TCollection *Collection) : TCollectionItem(Collection) {}

void TGridPanelLayoutItem::SetSizeStyle(TSizeStyle value)
{
    style_ = value;
    Changed();
}

void TGridPanelLayoutItem::SetValue(double value)
{
    value_ = value;
    Changed();
}

TGridPanelControlItem::TGridPanelControlItem(TCollection *Collection) : TCollectionItem(Collection) {}

void TGridPanelControlItem::SetControl(TControl *value)
{
    control_ = value;
    Changed();
}

void TGridPanelControlItem::SetColumn(int value)
{
    column_ = value;
    Changed();
}

void TGridPanelControlItem::SetRow(int value)
{
    row_ = value;
    Changed();
}

void TGridPanelControlItem::SetColumnSpan(int value)
{
    // A span of 0 or less is stored as 1, so a span covers at least its own cell.
    columnSpan_ = std::max(1, value);
    Changed();
}

void TGridPanelControlItem::SetRowSpan(int value)
{
    rowSpan_ = std::max(1, value);
    Changed();
}

// ---- layout --------------------------------------------------------------------------------------

TGridPanelLayout::TGridPanelLayout(TComponent *AOwner)
    : TControl(AOwner),
      columns_(std::make_unique<TCollection>(TGridPanelLayoutItem::staticMetaObject, this,
                                             [this] { UpdateControlsLayout(); })),
      rows_(std::make_unique<TCollection>(TGridPanelLayoutItem::staticMetaObject, this,
                                          [this] { UpdateControlsLayout(); })),
      controls_(std::make_unique<TCollection>(TGridPanelControlItem::staticMetaObject, this,
                                              [this] { UpdateControlsLayout(); }))
{
    // placing_ is set while the two default columns and rows are added, so the collection
    // callbacks do not lay out a control that is still being built.
    SetBounds(0, 0, 200, 200);
    placing_ = true;
    for (int i = 0; i < 2; ++i) {
        columns_->Add();
        rows_->Add();
    }
    placing_ = false;
}

TGridPanelLayout::~TGridPanelLayout()
{
    // Setting placing_ keeps collection changes during teardown from starting a layout pass.
    beginDestroy();
    placing_ = true;
}

TGridPanelControlItem *TGridPanelLayout::ItemOf(TControl *AControl) const
{
    for (int i = 0; i < controls_->Count(); ++i)
        if (auto *item = static_cast<TGridPanelControlItem *>(controls_->Items(i)); item->Control() == AControl)
            return AControl ? item : nullptr;
    return nullptr;
}

void TGridPanelLayout::ChildrenChanged()
{
    TControl::ChildrenChanged();
    UpdateControlsLayout();
}

void TGridPanelLayout::Resize()
{
    TControl::Resize();
    UpdateControlsLayout();
}

void TGridPanelLayout::childGeometryChanged(TControl *child)
{
    TControl::childGeometryChanged(child);
    UpdateControlsLayout();
}

void TGridPanelLayout::takeCells()
{
    // Items of children that are gone go; children without an item take the
    // first free cell.
    for (int i = controls_->Count() - 1; i >= 0; --i) {
        // The loop runs backwards so Delete does not shift the items not yet visited.
        auto *item = static_cast<TGridPanelControlItem *>(controls_->Items(i));
        if (!item->Control() || item->Control()->Parent() != this)
            controls_->Delete(i);
    }
    for (TFmxObject *child : children()) {
        auto *control = qobject_cast<TControl *>(child);
        if (!control || control->IsDestroying() || ItemOf(control))
            continue;
        const auto taken = [&](int col, int row) {
            for (int i = 0; i < controls_->Count(); ++i) {
                auto *item = static_cast<TGridPanelControlItem *>(controls_->Items(i));
                if (col >= item->Column() && col < item->Column() + item->ColumnSpan() && row >= item->Row()
                    && row < item->Row() + item->RowSpan())
                    return true;
            }
            return false;
        };
        // Cells are numbered in reading order: column at % cols, row at / cols. With 2 columns and
        // cells 0 and 1 taken, at 2 gives column 0, row 1.
        int cell = -1;
        const int cols = columns_->Count(), rows = rows_->Count();
        for (int at = 0; at < cols * rows && cell < 0; ++at)
            if (!taken(at % cols, at / cols))
                cell = at;
        if (cell < 0) {
            // Under FixedSize the child gets no item, and since UpdateControlsLayout only moves
            // children that have items, it stays where it is.
            if (expandStyle_ == FixedSize)
                continue;
            if (expandStyle_ == AddRows || cols == 0) {
                rows_->Add();
                // With 2 full columns and 2 rows, the new row gives cell 4, which becomes column
                // 0, row 2. With no columns the search never runs and cell 0 maps to column 0, row
                // 0 through the max(1, …) below.
                cell = cols * rows;
            } else {
                columns_->Add();
                // A cell index in the old width cannot name the new column, hence the sentinel.
                cell = -2;  // the first cell of the new column
            }
        }
        auto *item = static_cast<TGridPanelControlItem *>(controls_->Add());
        item->SetControl(control);
        if (cell == -2) {
            item->SetColumn(columns_->Count() - 1);
            item->SetRow(0);
        } else {
            item->SetColumn(cell % std::max(1, columns_->Count()));
            item->SetRow(cell / std::max(1, columns_->Count()));
        }
    }
}

// Only children spanning exactly this one band count toward its Auto size, and that size includes
// their margins on both sides.
std::vector<double> TGridPanelLayout::bandSizes(const TCollection &bands, double total, bool columns) const
{
    std::vector<TGridBand> input;
    for (int i = 0; i < bands.Count(); ++i) {
        const auto *band = static_cast<const TGridPanelLayoutItem *>(bands.Items(i));
        TGridBand entry{band->SizeStyle(), band->Value(), 0};
        for (int c = 0; c < controls_->Count(); ++c) {
            const auto *item = static_cast<const TGridPanelControlItem *>(controls_->Items(c));
            const TControl *control = item->Control();
            if (!control || (columns ? item->Column() : item->Row()) != i
                || (columns ? item->ColumnSpan() : item->RowSpan()) != 1)
                continue;
            const TSideValues m = control->Margins()->sides();
            entry.ContentSize = std::max(entry.ContentSize, columns ? control->Width() + m.Left + m.Right
                                                                    : control->Height() + m.Top + m.Bottom);
        }
        input.push_back(entry);
    }
    return GridBandSizes(total, input);
}

// Padding is taken from both the available width and height before the bands share it, and it
// shifts the origin.
QRectF TGridPanelLayout::cellRect(int col, int row, int colSpan, int rowSpan) const
{
    const TSideValues padding = Padding()->sides();
    const std::vector<double> widths = bandSizes(*columns_, Width() - padding.Left - padding.Right, true);
    const std::vector<double> heights = bandSizes(*rows_, Height() - padding.Top - padding.Bottom, false);
    // The start is the sum of the bands before `first` and the length is the sum of those in the
    // span. Bands past the last one add nothing. Example: widths 100, 50, 150 with left padding
    // 10, col 1 and span 2 give x 110 and w 200.
    const auto span = [](const std::vector<double> &sizes, int first, int count, double origin) {
        double start = origin, length = 0;
        for (int i = 0; i < int(sizes.size()); ++i) {
            if (i < first)
                start += sizes[std::size_t(i)];
            else if (i < first + count)
                length += sizes[std::size_t(i)];
        }
        return std::pair{start, length};
    };
    const auto [x, w] = span(widths, col, colSpan, padding.Left);
    const auto [y, h] = span(heights, row, rowSpan, padding.Top);
    return QRectF(x, y, w, h);
}

void TGridPanelLayout::UpdateControlsLayout()
{
    if (placing_ || IsDestroying())
        return;
    placing_ = true;
    // Done clears placing_ on every exit, including an exception thrown while placing.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{placing_};
    takeCells();
    for (int i = 0; i < controls_->Count(); ++i) {
        const auto *item = static_cast<const TGridPanelControlItem *>(controls_->Items(i));
        TControl *control = item->Control();
        // Items with no control or a negative column or row are not placed.
        if (!control || item->Column() < 0 || item->Row() < 0)
            continue;
        const QRectF cell = cellRect(item->Column(), item->Row(), item->ColumnSpan(), item->RowSpan());
        const TSideValues m = control->Margins()->sides();
        // Only Client and Contents children are sized to the cell. Margins are not used when
        // centring the others.
        if (control->Align() == TAlignLayout::Client || control->Align() == TAlignLayout::Contents) {
            control->SetBounds(float(cell.left() + m.Left), float(cell.top() + m.Top),
                               float(std::max(0.0, cell.width() - m.Left - m.Right)),
                               float(std::max(0.0, cell.height() - m.Top - m.Bottom)));
        } else {
            control->SetBounds(float(cell.center().x() - control->Width() / 2),
                               float(cell.center().y() - control->Height() / 2), control->Width(), control->Height());
        }
    }
}

} // namespace toolkit
