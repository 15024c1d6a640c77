// Scripts building a styled list and grid: slots by the numbers scripts
// use, controls handed to the designer panel, items added and read back.

#include "host/app/toolkit_binding.h"
#include "host/controls/control_classes.h"
#include "host/controls/lists/list_chart_classes.h"
#include "host/controls/testsupport/table_dataset.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

namespace {

TEST(ProListScript, AScriptBindsSlotsAddsItemsAndReadsTheSelection)
{
    // Registers the toolkit, the styled controls and every list and chart class, then runs a
    // Pascal script that builds a list and a grid and returns one string of readings.
    KSTScripter scripter{slPascal};
    toolkit_binding::DefineToolkit(scripter);
    host::controls::RegisterStyledControlClasses(scripter);
    // Each class has to register; a failure names the class.
    for (const QMetaObject *meta : host::ListAndChartClasses())
        ASSERT_NE(scripter.DefineClassByRTTI(meta), nullptr) << meta->className();
    toolkit::TForm form;
    scripter.AddObject(QStringLiteral("Screen1"), &form);
    auto people = host::testing::TableDataSet({{"NAME", "RECORD_GUID"}, {"Ada", "G1"}, {"Linus", "G2"}});
    scripter.AddObject(QStringLiteral("People"), people.get());

    // The script binds the NAME label to slot 0, loads two rows, adds a third item by hand and
    // frees its source at once, then selects index 2. People is rewound before the grid connects,
    // since the list's load left it at its end.
    scripter.CurrentScript->SetSourceText(QStringLiteral(R"(
var
  list: TMvProListView;
  panel: TMvProListViewDesignerPanel;
  lbl: TMvProLabel;
  item: TMvProItems;
  grid: TMVProGrid;
begin
  list := TMvProListView.Create(Screen1);
  list.Parent := Screen1;
  list.ListType := 'Vertical';
  panel := TMvProListViewDesignerPanel.Create(list);
  lbl := TMvProLabel.Create(panel);
  lbl.Name := 'NAME';
  panel.AddPanelObject(lbl, 0);
  list.SetDesignerPanel(panel);
  list.mvLoadProListViewDataFromDataset(People);
  item := TMvProItems.Create;
  item.MvCaption := 'Grace';
  item.RECORD_GUID := 'G3';
  list.mvAddItem(item);
  item.Free;
  list.ItemIndex := 2;
  grid := TMVProGrid.Create(Screen1);
  People.First;
  grid.ConnectDataSet(People);
  Result := list.ListType + '|' + IntToStr(list.ItemCount) + '|' + list.mvSelectedItem.Caption + '|'
    + list.mvSelectedItemData(10) + '|' + list.mvSelectedItemData(8) + '|' + grid.GetCellValue(0, 1);
end.
)"));
    scripter.CurrentScript->Compile();
    // The stored list type is lower case. The hand-added item is selected, with slot 10 reading G3
    // and slot 8 empty, and the grid's cell reads Linus.
    EXPECT_EQ(engine::VariantToStr(scripter.Execute()), QStringLiteral("vertical|3|Grace|G3||Linus"));
}

} // namespace
