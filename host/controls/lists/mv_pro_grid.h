#pragma once
// TMVProGrid: the styled grid scripts fill from a dataset in one call. It
// copies the dataset into its cells (later changes to the dataset show only
// when it is connected again) and exposes the colours of its cell layouts
// as plain properties.

#include "toolkit/controls/ux_grid.h"

#include <memory>

namespace platform {
class DataSet;
}

namespace host {

class TMVProGrid : public toolkit::TUxGrid {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(toolkit::TUxGridDatabaseAdapter *DatabaseAdapter READ DatabaseAdapter)
    Q_PROPERTY(toolkit::TDataSource *DataSource READ DataSource)
    Q_PROPERTY(quint32 FixedLayoutFontColor READ FixedLayoutFontColor WRITE SetFixedLayoutFontColor)
    Q_PROPERTY(quint32 FixedLayoutFillColor READ FixedLayoutFillColor WRITE SetFixedLayoutFillColor)
    Q_PROPERTY(quint32 NormalLayoutFontColor READ NormalLayoutFontColor WRITE SetNormalLayoutFontColor)
    Q_PROPERTY(quint32 NormalLayoutFillColor READ NormalLayoutFillColor WRITE SetNormalLayoutFillColor)
    Q_PROPERTY(quint32 SelectedLayoutFontColor READ SelectedLayoutFontColor WRITE SetSelectedLayoutFontColor)
    Q_PROPERTY(quint32 SelectedLayoutFillColor READ SelectedLayoutFillColor WRITE SetSelectedLayoutFillColor)
    Q_PROPERTY(quint32 FocusedLayoutFontColor READ FocusedLayoutFontColor WRITE SetFocusedLayoutFontColor)
    Q_PROPERTY(quint32 FocusedLayoutFillColor READ FocusedLayoutFillColor WRITE SetFocusedLayoutFillColor)
    Q_PROPERTY(quint32 BandLayoutFontColor READ BandLayoutFontColor WRITE SetBandLayoutFontColor)
    Q_PROPERTY(quint32 BandLayoutFillColor READ BandLayoutFillColor WRITE SetBandLayoutFillColor)

public:
    Q_INVOKABLE explicit TMVProGrid(toolkit::TComponent *AOwner = nullptr);
    ~TMVProGrid() override;

    toolkit::TUxGridDatabaseAdapter *DatabaseAdapter() const { return adapter_.get(); }
    toolkit::TDataSource *DataSource() const { return dataSource_.get(); }

    // Opens the dataset and copies all its rows into the cells.
    Q_INVOKABLE void ConnectDataSet(platform::DataSet *ADataSet);
    // Raises EListError for a cell out of range.
    Q_INVOKABLE QString GetCellValue(int ACol, int ARow) const { return Cells(ACol, ARow); }

#define MV_PRO_GRID_COLOR(Name, Layout, Part)                                                                     \
    quint32 Name() const { return Appearance()->Layout()->Part(); }                                               \
    void Set##Name(quint32 value) { Appearance()->Layout()->Set##Part(value); }
    MV_PRO_GRID_COLOR(FixedLayoutFontColor, FixedLayout, FontColor)
    MV_PRO_GRID_COLOR(FixedLayoutFillColor, FixedLayout, FillColor)
    MV_PRO_GRID_COLOR(NormalLayoutFontColor, NormalLayout, FontColor)
    MV_PRO_GRID_COLOR(NormalLayoutFillColor, NormalLayout, FillColor)
    MV_PRO_GRID_COLOR(SelectedLayoutFontColor, SelectedLayout, FontColor)
    MV_PRO_GRID_COLOR(SelectedLayoutFillColor, SelectedLayout, FillColor)
    MV_PRO_GRID_COLOR(FocusedLayoutFontColor, FocusedLayout, FontColor)
    MV_PRO_GRID_COLOR(FocusedLayoutFillColor, FocusedLayout, FillColor)
    MV_PRO_GRID_COLOR(BandLayoutFontColor, BandLayout, FontColor)
    MV_PRO_GRID_COLOR(BandLayoutFillColor, BandLayout, FillColor)
#undef MV_PRO_GRID_COLOR

    int MvTagInt = 0;
    QString MvTagStr;

private:
    // Parts of the grid (scripts cannot free them): the adapter goes first,
    // then the source, before the grid itself.
    std::unique_ptr<toolkit::TDataSource> dataSource_;
    std::unique_ptr<toolkit::TUxGridDatabaseAdapter> adapter_;
};

} // namespace host
