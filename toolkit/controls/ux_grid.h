#pragma once
// Our stand-in for the component pack's data grid: a string grid whose
// cells take their colours from an appearance of layouts (fixed, normal,
// selected, focused and banded cells, and the group, summary and
// fixed-selected layouts the pack keeps), and the database adapter that
// copies a dataset into its cells.

#include "toolkit/controls/grid.h"
#include "toolkit/data/data_source.h"
#include "toolkit/graphics/alpha_color.h"

#include <memory>

namespace toolkit {

// The look of one kind of cell.
class TUxGridLayout : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(quint32 FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(float FontSize READ FontSize WRITE SetFontSize)

public:
    TUxGridLayout(TPersistent *whole, std::function<void()> onChange, TAlphaColor fill, TAlphaColor font);
    TAlphaColor FillColor() const { return fill_; }
    void SetFillColor(TAlphaColor value);
    TAlphaColor FontColor() const { return font_; }
    void SetFontColor(TAlphaColor value);
    // 0: the grid's own size.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float value);

private:
    TAlphaColor fill_;
    TAlphaColor font_;
    float fontSize_ = 0;
};

class TUxGridAppearance : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TUxGridLayout *FixedLayout READ FixedLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *NormalLayout READ NormalLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *SelectedLayout READ SelectedLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *FocusedLayout READ FocusedLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *BandLayout READ BandLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *GroupLayout READ GroupLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *SummaryLayout READ SummaryLayout)
    Q_PROPERTY(toolkit::TUxGridLayout *FixedSelectedLayout READ FixedSelectedLayout)

public:
    TUxGridAppearance(TPersistent *whole, std::function<void()> onChange);
    ~TUxGridAppearance() override;
    TUxGridLayout *FixedLayout() const { return fixed_.get(); }
    TUxGridLayout *NormalLayout() const { return normal_.get(); }
    TUxGridLayout *SelectedLayout() const { return selected_.get(); }
    TUxGridLayout *FocusedLayout() const { return focused_.get(); }
    TUxGridLayout *BandLayout() const { return band_.get(); }
    TUxGridLayout *GroupLayout() const { return group_.get(); }
    TUxGridLayout *SummaryLayout() const { return summary_.get(); }
    TUxGridLayout *FixedSelectedLayout() const { return fixedSelected_.get(); }

private:
    std::unique_ptr<TUxGridLayout> fixed_, normal_, selected_, focused_, band_, group_, summary_, fixedSelected_;
};

class TUxGrid : public TStringGrid {
    Q_OBJECT
    Q_PROPERTY(toolkit::TUxGridAppearance *Appearance READ Appearance)
    Q_PROPERTY(bool BandedRows READ BandedRows WRITE SetBandedRows)

public:
    Q_INVOKABLE explicit TUxGrid(toolkit::TComponent *AOwner = nullptr);
    ~TUxGrid() override;

    TUxGridAppearance *Appearance() const { return appearance_.get(); }
    // Odd rows (the second, fourth...) in the band layout.
    bool BandedRows() const { return bandedRows_; }
    void SetBandedRows(bool value);

    // Columns of these headers (read-only) in place of the grid's columns,
    // and that many empty rows.
    void resetCells(const QStringList &headers, int rowCount);

    void StyleThemeChanged() override { appearanceChanged(); }

protected:
    QWidget *createView() override;
    void ParentChanged() override;
    TGridCellLook cellLook(int col, int row, int state) const override;

private:
    void appearanceChanged();

    std::unique_ptr<TUxGridAppearance> appearance_;
    bool bandedRows_ = false;
};

// Copies the rows of its data source's dataset into its grid when it is
// made active; the grid then holds its own copy of the cells.
class TUxGridDatabaseAdapter : public TComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TUxGrid *Grid READ Grid WRITE SetGrid)
    Q_PROPERTY(toolkit::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    Q_INVOKABLE explicit TUxGridDatabaseAdapter(toolkit::TComponent *AOwner = nullptr);

    TUxGrid *Grid() const { return grid_.data(); }
    void SetGrid(TUxGrid *value) { grid_ = value; }
    TDataSource *DataSource() const { return dataSource_.data(); }
    void SetDataSource(TDataSource *value) { dataSource_ = value; }
    bool Active() const { return active_; }
    // Becoming active loads every row; nothing happens without a grid or an
    // open dataset.
    void SetActive(bool value);
    // One column per visible field (headed by its label), one row per
    // record, the field texts in the cells; the dataset's cursor stays.
    Q_INVOKABLE void LoadAll();

private:
    QPointer<TUxGrid> grid_;
    QPointer<TDataSource> dataSource_;
    bool active_ = false;
};

} // namespace toolkit
