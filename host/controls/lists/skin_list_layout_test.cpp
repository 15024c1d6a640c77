// Where the skinned list puts its items in each layout.

#include "host/controls/lists/skin_list_layout.h"

#include "host/app/toolkit_binding.h"
#include "host/controls/control_classes.h"
#include "host/controls/lists/list_chart_classes.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using controls::lvtIcon;
using controls::lvtList;
using controls::lvtWaterfall;

// Geometry fields are given in declaration order: view type, horizontal, view size, item space,
// item width, item height, column count.
struct LayoutCase {
    const char *name;
    TSkinListGeometry geometry;
    std::vector<TSkinItemShape> items;
    std::vector<QRectF> expected;
};

TEST(SkinListLayout, ItemsGoWhereEachLayoutPutsThem)
{
    // A shape with no height and no picture of its own.
    const TSkinItemShape plain;
    // Traces: the list case stacks 40, the own 60 and 40 with 4 between, giving 0, 44 and 108. In
    // the waterfall case, aspect 2 at width 100 makes 200 in column 0; the next three go to column
    // 1 at 0, 60 and 100, since it keeps ending higher than 210.
    const LayoutCase cases[] = {
        {"list: full width, item height, spaced, own height kept",
         {lvtList, false, QSizeF(200, 300), 4, 0, 40, 1},
         {plain, {60, 0}, plain},
         {QRectF(0, 0, 200, 40), QRectF(0, 44, 200, 60), QRectF(0, 108, 200, 40)}},
        {"list: sizes of 0 take the defaults",
         {lvtList, false, QSizeF(200, 300), 0, 0, 0, 0},
         {plain, plain},
         {QRectF(0, 0, 200, kSkinDefaultItemHeight), QRectF(0, kSkinDefaultItemHeight, 200, kSkinDefaultItemHeight)}},
        {"list laid out horizontally: item width, full height",
         {lvtList, true, QSizeF(200, 80), 10, 70, 40, -1},
         {plain, plain},
         {QRectF(0, 0, 70, 80), QRectF(80, 0, 70, 80)}},
        {"icon: as many item-width columns as fit",
         {lvtIcon, false, QSizeF(230, 300), 10, 70, 50, 0},
         {plain, plain, plain, plain},
         {QRectF(0, 0, 70, 50), QRectF(80, 0, 70, 50), QRectF(160, 0, 70, 50), QRectF(0, 60, 70, 50)}},
        {"icon: a fixed column count shares the width",
         {lvtIcon, false, QSizeF(210, 300), 10, 70, 50, 2},
         {plain, plain, plain},
         {QRectF(0, 0, 100, 50), QRectF(110, 0, 100, 50), QRectF(0, 60, 100, 50)}},
        {"waterfall: each item under the column that ends highest, pictures at the column width",
         {lvtWaterfall, false, QSizeF(210, 300), 10, 0, 50, 2},
         {{0, 2.0}, plain, {30, 0}, plain},
         {QRectF(0, 0, 100, 200), QRectF(110, 0, 100, 50), QRectF(110, 60, 100, 30), QRectF(110, 100, 100, 50)}},
        {"waterfall: more columns than items leaves the rest empty",
         {lvtWaterfall, false, QSizeF(10000, 300), 0, 0, 50, kSkinMaxColumnCount},
         {plain, plain},
         {QRectF(0, 0, 1, 50), QRectF(1, 0, 1, 50)}},
        {"icon laid out horizontally: lines down, then the next column",
         {lvtIcon, true, QSizeF(300, 110), 10, 70, 50, -1},
         {plain, plain, plain},
         {QRectF(0, 0, 70, 50), QRectF(0, 60, 70, 50), QRectF(80, 0, 70, 50)}},
    };
    // Each case reports its name when its rectangles differ.
    for (const LayoutCase &c : cases) {
        EXPECT_EQ(LayoutSkinItems(c.geometry, c.items), c.expected) << c.name;
    }
}

// A script that asks a shown list for more columns than it lays out gets a
// script error at once, not a layout that never ends from the event loop;
// the settings object goes the same way. The list keeps its columns.
TEST(SkinListLayout, AScriptAskingForTooManyColumnsGetsAnError)
{
    // Every case starts a fresh scripter and form on a shown list that already has 3 columns and
    // view type 2. A rejected statement must leave those 3 columns, which the message's tail
    // shows.
    struct ColumnCase {
        const char *name;
        const char *statement;
        const char *expected;
    };
    const ColumnCase cases[] = {
        {"property, far too many", "list.ColCount := 2000000000;", "error: Column count 2000000000 is out of range"},
        {"property, one over the bound", "list.ColCount := 10001;", "error: Column count 10001 is out of range"},
        {"settings object",
         "settings := TMVProSettings.Create; try settings.ColCount := 50000; settings.ViewType := 2; "
         "list.SetmvProSettings(settings); finally settings.Free; end;",
         "error: Column count 50000 is out of range"},
        {"the bound itself", "list.ColCount := 10000;", "10000"},
        {"none fixed", "list.ColCount := -1;", "-1"},
    };
    for (const ColumnCase &c : cases) {
        KSTScripter scripter{slPascal};
        toolkit_binding::DefineToolkit(scripter);
        controls::RegisterStyledControlClasses(scripter);
        for (const QMetaObject *meta : ListAndChartClasses()) {
            ASSERT_NE(scripter.DefineClassByRTTI(meta), nullptr) << meta->className();
        }
        toolkit::TForm form;
        scripter.AddObject(QStringLiteral("Screen1"), &form);
        // %1 takes the statement under test. The except branch appends the list's column count
        // after the message.
        scripter.CurrentScript->SetSourceText(QStringLiteral(R"(
var
  list: TMvProListView;
  settings: TMVProSettings;
begin
  list := TMvProListView.Create(Screen1);
  list.Parent := Screen1;
  list.ColCount := 3;
  list.ViewType := 2;
  try
    %1
    Result := IntToStr(list.ColCount);
  except
    Result := 'error: ' + LastExceptionMessage + ' / ' + IntToStr(list.ColCount);
  end;
end.
)").arg(QString::fromUtf8(c.statement)));
        scripter.CurrentScript->Compile();
        const QString result = engine::VariantToStr(scripter.Execute());
        // startsWith, since a range error's message goes on to state the bound.
        EXPECT_TRUE(result.startsWith(QString::fromUtf8(c.expected))) << c.name << ": " << result.toStdString();
        // Only failed cases are checked for the kept column count.
        if (result.startsWith(QStringLiteral("error"))) {
            EXPECT_TRUE(result.endsWith(QStringLiteral(" / 3"))) << c.name << ": " << result.toStdString();
        }
    }
}

} // namespace
} // namespace host
