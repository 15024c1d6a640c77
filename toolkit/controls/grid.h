#pragma once
// Grids: rows of cells under the columns (TColumn children) of a TGrid,
// whose values come from its OnGetValue handler, or of a TStringGrid, which
// keeps them (Cells[Col, Row]). A Qt table model and view show them, so
// only the rows in sight are drawn. Bound to a dataset by a link, a grid
// gets one column per visible field and one row per record, follows the
// dataset's cursor, moves it when the user picks a row, and refreshes when
// rows change; unbound again it shows its own cells.
//
// Cells are drawn by the grid (when DefaultDrawing), then by the
// OnDrawColumnCell handler, which may call the column's DefaultDrawCell.

#include "toolkit/controls/styled_control.h"
#include "toolkit/data/data_bound_control.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/value_record.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <vector>

#include <QTableView>

namespace toolkit {

class TCustomGrid;
class TGridModel;

class TColumn : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(QString Header READ Header WRITE SetHeader)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Index READ Index STORED false)
    Q_PROPERTY(toolkit::TTextAlign HorzAlign READ HorzAlign WRITE SetHorzAlign)

public:
    Q_INVOKABLE explicit TColumn(toolkit::TComponent *AOwner = nullptr);
    ~TColumn() override;

    QString Header() const { return header_; }
    void SetHeader(const QString &value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The place among the grid's visible columns; -1 outside a grid.
    int Index() const;
    TTextAlign HorzAlign() const { return horzAlign_; }
    void SetHorzAlign(TTextAlign value);
    TCustomGrid *Grid() const { return qobject_cast<TCustomGrid *>(Parent()); }

    // Draws Value as the grid draws a cell.
    Q_INVOKABLE void DefaultDrawCell(toolkit::TCanvas *Canvas, const toolkit::TRectF &Bounds, int Row,
                                     const toolkit::TValue &Value, int State);

protected:
    void ParentChanged() override;
    void VisibleChanged() override;
    void Resize() override;

private:
    QString header_;
    bool readOnly_ = false;
    TTextAlign horzAlign_ = TTextAlign::Leading;
};

class TStringColumn : public TColumn {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TStringColumn(toolkit::TComponent *AOwner = nullptr);
};

// The colours a cell is filled and written in.
struct TGridCellLook {
    QColor fill;
    QColor font;
};

using TCellClick = THandler<TColumn *, int>;
using TSelectCellEvent = THandler<QObject *, int, int, bool &>;
using TDrawColumnCellEvent = THandler<QObject *, TCanvas *, TColumn *, const TRectF &, int, const TValue &, int>;
using TGetValueEvent = THandler<QObject *, int, int, TValue &>;
using TSetValueEvent = THandler<QObject *, int, int, const TValue &>;

class TCustomGrid : public TPresentedControl, public TDataBoundControl {
    Q_OBJECT
    Q_INTERFACES(toolkit::TDataBoundControl)
    Q_PROPERTY(int ColumnCount READ ColumnCount STORED false)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int Row READ Row WRITE SetRow STORED false)
    Q_PROPERTY(int Col READ Col WRITE SetCol STORED false)
    Q_PROPERTY(int Selected READ Row WRITE SetRow STORED false)
    Q_PROPERTY(float RowHeight READ RowHeight WRITE SetRowHeight)
    Q_PROPERTY(toolkit::TCustomGrid::TGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)

public:
    // Set bits as a script's set literal gives them.
    enum TGridOption {
        AlternatingRowBackground = 1 << 0, Editing = 1 << 1, AlwaysShowEditor = 1 << 2, ColumnResize = 1 << 3,
        ColumnMove = 1 << 4, ColLines = 1 << 5, RowLines = 1 << 6, RowSelect = 1 << 7,
        AlwaysShowSelection = 1 << 8, Tabs = 1 << 9, Header = 1 << 10, HeaderClick = 1 << 11,
        CancelEditingByDefault = 1 << 12, AutoDisplacement = 1 << 13
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)
    // The draw states a cell is drawn in (bits): selected, focused, row
    // selected.
    static constexpr int gdSelected = 1 << 0, gdFocused = 1 << 1, gdRowSelected = 1 << 2;

    explicit TCustomGrid(toolkit::TComponent *AOwner = nullptr);
    ~TCustomGrid() override;

    int ColumnCount() const { return int(columns().size()); }
    // Columns[Index] (indexed, through the binder); raises EListError.
    TColumn *Columns(int Index) const;
    Q_INVOKABLE toolkit::TColumn *ColumnByIndex(int Index) const { return Columns(Index); }
    Q_INVOKABLE void ClearColumns();
    int RowCount() const;
    void SetRowCount(int value);
    // The selected cell; -1 when none.
    int Row() const { return row_; }
    void SetRow(int value);
    int Col() const { return col_; }
    void SetCol(int value);
    float RowHeight() const { return rowHeight_; }
    void SetRowHeight(float value);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value) { defaultDrawing_ = value; }

    TEventSlot<TCellClick> OnCellClick{this, "OnCellClick"};
    TEventSlot<TCellClick> OnCellDblClick{this, "OnCellDblClick"};
    TEventSlot<TSelectCellEvent> OnSelectCell{this, "OnSelectCell"};
    TEventSlot<TNotifyEvent> OnSelChanged{this, "OnSelChanged"};
    TEventSlot<TDrawColumnCellEvent> OnDrawColumnCell{this, "OnDrawColumnCell"};

    void bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &fills) override;
    platform::DataSet *boundDataSet() const { return dataSet_.data(); }

    // ---- for the columns, the model and the view ----
    std::vector<TColumn *> columns() const;
    void columnsChanged();
    // The value a cell shows; `col` and `row` are in range.
    QVariant cellValue(int col, int row) const;
    void setCellValueFromUser(int col, int row, const QVariant &value);
    // A click and a double click on a cell, and the user moving the cell.
    void cellClicked(int col, int row, bool twice);
    bool userSelects(int col, int row);
    void paintCell(QPainter &painter, const QRectF &rect, int col, int row, int state);
    QTableView *table() const { return table_.data(); }
    // Columns are drawn by the table, not as views of their own.
    QWidget *childViewContainer() override { return nullptr; }

protected:
    QWidget *createView() override;
    // Storage of the kinds of grid.
    virtual QVariant ownValue(int col, int row) const = 0;
    virtual void setOwnValue(int col, int row, const QVariant &value) = 0;
    void checkCell(int col, int row) const;
    void dataChanged(int col, int row);
    void allCellsChanged();
    // The colours of a cell in the draw state `state`; kinds of grid with
    // colour schemes of their own override it.
    virtual TGridCellLook cellLook(int col, int row, int state) const;

private:
    void rebuildBoundColumns();
    void followDataSetCursor();
    void applyOptions();
    void applySelection();

    QPointer<QTableView> table_;
    std::unique_ptr<TGridModel> model_;
    int rowCount_ = 0;
    int row_ = -1;
    int col_ = -1;
    float rowHeight_ = 21;
    TGridOptions options_ = TGridOptions(ColumnResize | ColLines | RowLines | Tabs | Header | HeaderClick
                                         | AlwaysShowSelection | AutoDisplacement);
    bool readOnly_ = false;
    bool defaultDrawing_ = true;
    bool syncingSelection_ = false;

    QPointer<platform::DataSet> dataSet_;
    std::vector<QMetaObject::Connection> dataSetConnections_;
    // The columns the binding made, one per visible field of the dataset.
    std::vector<QPointer<TColumn>> boundColumns_;
    std::vector<int> boundFields_;
    bool movingCursor_ = false;
};

class TGrid : public TCustomGrid {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TGrid(toolkit::TComponent *AOwner = nullptr);

    TEventSlot<TGetValueEvent> OnGetValue{this, "OnGetValue"};
    TEventSlot<TSetValueEvent> OnSetValue{this, "OnSetValue"};

protected:
    QVariant ownValue(int col, int row) const override;
    void setOwnValue(int col, int row, const QVariant &value) override;
};

class TStringGrid : public TCustomGrid {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TStringGrid(toolkit::TComponent *AOwner = nullptr);

    // Cells[ACol, ARow] (indexed, through the binder); raise EListError
    // "List index out of bounds (%d)" naming the index out of range. A
    // bound grid reads and writes the dataset's fields.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Value);
    // Every own cell at once, as cells[col][row] (one refresh of the view).
    void assignCells(std::vector<std::vector<QString>> cells);

protected:
    QVariant ownValue(int col, int row) const override;
    void setOwnValue(int col, int row, const QVariant &value) override;

private:
    // cells_[col][row], grown as cells are written.
    std::vector<std::vector<QString>> cells_;
};

} // namespace toolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TCustomGrid::TGridOptions)
