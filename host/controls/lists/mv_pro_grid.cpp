/*
 * Builds a read-only grid with a fixed colour scheme and copies a dataset's rows into its cells.
 * The constructor wires the adapter it owns to the grid and to the data source it also owns.
 * ConnectDataSet points that source at a dataset, opens the dataset, then switches the adapter on
 * and straight off again, so the copied cells remain and the dataset is no longer followed.
 */
#include "host/controls/lists/mv_pro_grid.h"

#include "host/app/script_held_objects.h"

#include "platform/dataset.h"

namespace host {

TMVProGrid::TMVProGrid(toolkit::TComponent *AOwner)
    : TUxGrid(AOwner), dataSource_(std::make_unique<HostPart<toolkit::TDataSource>>(this)),
      adapter_(std::make_unique<HostPart<toolkit::TUxGridDatabaseAdapter>>(this))
{
    // Read-only, one cell selected at a time, scrolled by pixels; odd rows
    // banded.
    SetOptions(Options() & ~(Editing | RowSelect));
    SetReadOnly(true);
    SetBandedRows(true);
    // Four empty column headers and no rows until a dataset is connected.
    resetCells(QStringList(4, QString()), 0);

    toolkit::TUxGridAppearance &look = *Appearance();
    look.FixedLayout()->SetFillColor(0xFFEEF2F9);
    look.FixedLayout()->SetFontColor(0xFF454545);
    look.FixedLayout()->SetFontSize(14);
    look.NormalLayout()->SetFillColor(0xFFF6F8FC);
    look.NormalLayout()->SetFontColor(0xFF7A7A7A);
    look.GroupLayout()->SetFillColor(0xFF6E93C3);
    look.SummaryLayout()->SetFillColor(0xFFB9C5D5);
    look.SelectedLayout()->SetFillColor(0xFFBBDEFA);
    look.SelectedLayout()->SetFontColor(0xFF454545);
    look.FocusedLayout()->SetFillColor(0xFF74BDF4);
    look.FocusedLayout()->SetFontColor(0xFF454545);
    look.FixedSelectedLayout()->SetFillColor(0xFFB0C4DE);
    look.BandLayout()->SetFillColor(0xFFFFFFFE);
    look.BandLayout()->SetFontColor(0xFF7A7A7A);

    adapter_->SetGrid(this);
    adapter_->SetDataSource(dataSource_.get());
}

TMVProGrid::~TMVProGrid()
{
    // The adapter refers to the data source, so it is destroyed first.
    adapter_.reset();
    dataSource_.reset();
}

void TMVProGrid::ConnectDataSet(platform::DataSet *ADataSet)
{
    dataSource_->SetDataSet(ADataSet);
    // A null dataset only detaches the source; nothing is copied.
    if (!ADataSet)
        return;
    ADataSet->open();
    // Switching on copies the visible fields and all rows into the cells.
    adapter_->SetActive(true);
    // The adapter lets go of the dataset: the cells are the grid's own copy.
    adapter_->SetActive(false);
}

} // namespace host
