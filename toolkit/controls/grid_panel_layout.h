#pragma once
// TGridPanelLayout: a layout that puts its children into the cells of a
// grid of columns and rows. Each column and row is a fixed number of pixels
// (Absolute), as large as its largest child (Auto), or a share of what is
// left (Percent, the shares weighed against each other). A child takes the
// cell its control item names, or the first free cell in reading order when
// it is added; when every cell is taken the grid grows by a row (AddRows) or
// a column (AddColumns), or the child is left where it is (FixedSize). In
// its cell (or its span of cells) a child aligned Client or Contents fills
// the cell minus its margins; any other child keeps its size, centred.

#include "toolkit/collection.h"
#include "toolkit/control.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace toolkit {

class TGridPanelLayout;

class TGridPanelLayoutItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(toolkit::TGridPanelLayoutItem::TSizeStyle SizeStyle READ SizeStyle WRITE SetSizeStyle)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    enum TSizeStyle { Absolute, Percent, Auto };
    Q_ENUM(TSizeStyle)

    Q_INVOKABLE explicit TGridPanelLayoutItem(toolkit::TCollection *Collection = nullptr);
    TSizeStyle SizeStyle() const { return style_; }
    void SetSizeStyle(TSizeStyle value);
    double Value() const { return value_; }
    void SetValue(double value);

private:
    TSizeStyle style_ = Percent;
    double value_ = 50;
};

class TGridPanelControlItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(toolkit::TControl *Control READ Control WRITE SetControl)
    Q_PROPERTY(int Column READ Column WRITE SetColumn)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(int ColumnSpan READ ColumnSpan WRITE SetColumnSpan)
    Q_PROPERTY(int RowSpan READ RowSpan WRITE SetRowSpan)

public:
    Q_INVOKABLE explicit TGridPanelControlItem(toolkit::TCollection *Collection = nullptr);
    // Nil once the control is gone (or going).
    TControl *Control() const { return qobject_cast<TControl *>(control_.data()); }
    void SetControl(TControl *value);
    int Column() const { return column_; }
    void SetColumn(int value);
    int Row() const { return row_; }
    void SetRow(int value);
    // At least 1.
    int ColumnSpan() const { return columnSpan_; }
    void SetColumnSpan(int value);
    int RowSpan() const { return rowSpan_; }
    void SetRowSpan(int value);

private:
    QPointer<QObject> control_;
    int column_ = -1;
    int row_ = -1;
    int columnSpan_ = 1;
    int rowSpan_ = 1;
};

class TGridPanelLayout : public TControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCollection *ColumnCollection READ ColumnCollection)
    Q_PROPERTY(toolkit::TCollection *RowCollection READ RowCollection)
    Q_PROPERTY(toolkit::TCollection *ControlCollection READ ControlCollection)
    Q_PROPERTY(toolkit::TGridPanelLayout::TExpandStyle ExpandStyle READ ExpandStyle WRITE SetExpandStyle)

public:
    enum TExpandStyle { AddRows, AddColumns, FixedSize };
    Q_ENUM(TExpandStyle)

    // Two columns and two rows of 50 percent each.
    Q_INVOKABLE explicit TGridPanelLayout(toolkit::TComponent *AOwner = nullptr);
    ~TGridPanelLayout() override;

    TCollection *ColumnCollection() const { return columns_.get(); }
    TCollection *RowCollection() const { return rows_.get(); }
    TCollection *ControlCollection() const { return controls_.get(); }
    TExpandStyle ExpandStyle() const { return expandStyle_; }
    void SetExpandStyle(TExpandStyle value) { expandStyle_ = value; }
    // The control item of a child; nil when it has none.
    Q_INVOKABLE toolkit::TGridPanelControlItem *ItemOf(toolkit::TControl *AControl) const;
    // The cell rectangle of column `col` and row `row` (with spans).
    QRectF cellRect(int col, int row, int colSpan = 1, int rowSpan = 1) const;
    // Puts every child into its cell.
    Q_INVOKABLE void UpdateControlsLayout();

protected:
    void ChildrenChanged() override;
    void Resize() override;
    void childGeometryChanged(TControl *child) override;
    // Children are placed in cells, not aligned against the whole layout.
    QSizeF alignSize() const override { return QSizeF(); }

private:
    void takeCells();
    std::vector<double> bandSizes(const TCollection &bands, double total, bool columns) const;

    std::unique_ptr<TCollection> columns_;
    std::unique_ptr<TCollection> rows_;
    std::unique_ptr<TCollection> controls_;
    TExpandStyle expandStyle_ = AddRows;
    bool placing_ = false;
};

struct TGridBand {
    TGridPanelLayoutItem::TSizeStyle Style = TGridPanelLayoutItem::Percent;
    double Value = 0;
    // The largest extent of a child in the band (for Auto).
    double ContentSize = 0;
};

// The sizes of the bands sharing `total`: Absolute and Auto first, then the
// Percent bands share what is left in proportion to their values.
std::vector<double> GridBandSizes(double total, const std::vector<TGridBand> &bands);

} // namespace toolkit
