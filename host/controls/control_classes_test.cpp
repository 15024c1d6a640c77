// Scripts building screens out of the component library: the classes and
// "mvComponent" as a prepared scripter has them, driven by base-language
// scripts.

#include "host/controls/control_classes.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/wrappers/layout_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "toolkit/streaming/class_table.h"
#include "host/app/toolkit_binding.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "languages/app_scripter.h"
#include "rtl/conversions.h"
#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh Pascal scripter, prepared the way the application prepares one, and a
// form that scripts see as "Screen1".
class ControlScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toolkit goes in first so that the styled classes, imported next, already find their
        // toolkit ancestors defined.
        toolkit_binding::DefineToolkit(scripter);
        host::controls::RegisterStyledControlClasses(scripter);
        // Scripts use the form as owner and parent, and the tests later look for the script-made
        // controls among its children.
        scripter.AddObject(QStringLiteral("Screen1"), &form);
    }

    // Returns whatever the script assigned to Result. A second call replaces the source of the
    // same current script.
    engine::Value run(const char *source)
    {
        scripter.CurrentScript->SetSourceText(QString::fromUtf8(source));
        scripter.CurrentScript->Compile();
        return scripter.Execute();
    }

    KSTScripter scripter{slPascal};
    toolkit::TForm form;
};

} // namespace

// A nil definition for any listed class fails the test, and the failure message prints that
// class's name.
TEST_F(ControlScript, EveryClassImports)
{
    for (const QMetaObject *meta : host::controls::StyledControlClasses())
        EXPECT_NE(scripter.DefineClassByRTTI(meta), nullptr) << meta->className();
}

// The script goes through the JSON setup, the settings record, the typed edit, auto-resize, the
// text wrappers and the math helper, and returns all of their results in one '|'-joined text.
TEST_F(ControlScript, ScriptsStyleAndReadTheControls)
{
    const engine::Value result = run(R"(
var
  lbl: TMvProLabel;
  edt: TMvProEdit;
  lay: TMvLayout;
  btn: TMvButton;
  ctl: TmvControl;
begin
  lbl := TMvProLabel.Create(Screen1);
  lbl.Parent := Screen1;
  lbl.Name := 'Title';
  mvComponent.SetupComponent(lbl, '[{"caption": "Selam [1]", "Width": 140, "Align": "top"}]');
  lbl.mvProSettings.FontSize := 20;
  lbl.mvProSettings.FontHorzAlign := salCenter;
  lbl.mvProSettings.IsFill := True;
  lbl.mvProSettings.BackgroundColor := $FF3366CC;
  lbl.SetmvProSettings(lbl.mvProSettings);
  lbl.MvTagInt := 7;

  edt := TMvProEdit.Create(Screen1);
  edt.MvTypeOfField := taFloat;
  edt.Text := '2.5';

  lay := TMvLayout.Create(Screen1);
  lay.Parent := Screen1;
  btn := TMvButton.Create(Screen1);
  btn.Parent := lay;
  btn.SetBounds(0, 10, 80, 30);
  lay.AutoResize := vertical;
  btn.Text := 'Tamam';

  ctl := TmvControl.Create(Screen1);
  if mvMath.GenerateRandom(3, 4) <> 3 then
    ctl.Name := 'wrong';
  Result := lbl.Caption + '|' + IntToStr(lbl.MvTagInt) + '|' + FloatToStr(edt.GetAsFloat * 2) + '|'
    + FloatToStr(lay.Height) + '|' + btn.Caption + '|' + ctl.GetVersionNumber(1, 0, 2, 5);
end.
)");
    EXPECT_EQ(engine::VariantToStr(result),
              QStringLiteral("Selam [1]|7|") + rtl::FloatToStr(5) + QStringLiteral("|30|Tamam|1.0.2.5"));
    // The C++ side must see what the script set: "Align": "top" as Top, and the values written
    // back by SetmvProSettings in the skin material, with salCenter read as skaCenter.
    auto *label = form.findChild<host::controls::TMvProLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Align(), toolkit::TAlignLayout::Top);
    EXPECT_EQ(label->SelfOwnMaterial()->BackColor()->FillColor(), 0xFF3366CCu);
    EXPECT_EQ(label->SelfOwnMaterial()->DrawCaptionParam()->FontHorzAlign(), host::controls::TSkinAlign::skaCenter);
}

// The buttons are given positions, yet the grid places them in its cells, so b ends at 130,15. The
// animation is parented to the grid too, but the collection still counts 2.
TEST_F(ControlScript, AGridPanelLayoutPutsControlsIntoItsCells)
{
    const engine::Value result = run(R"(
var
  grid: TMvGridPanelLayout;
  a, b: TMvButton;
  anim: TMvBitMapListAnimation;
begin
  grid := TMvGridPanelLayout.Create(Screen1);
  grid.Parent := Screen1;
  grid.SetBounds(0, 0, 200, 100);
  a := TMvButton.Create(Screen1);
  a.Parent := grid;
  a.SetBounds(0, 0, 40, 20);
  b := TMvButton.Create(Screen1);
  b.Parent := grid;
  b.SetBounds(0, 0, 40, 20);
  anim := TMvBitMapListAnimation.Create(Screen1);
  anim.Parent := grid;
  anim.PropertyName := 'Fill.Bitmap.Bitmap';
  anim.AnimationCount := 4;
  anim.MvTagStr := 'frames';
  Result := FloatToStr(b.Position.X) + '|' + FloatToStr(b.Position.Y) + '|' + IntToStr(grid.ControlCollection.Count)
    + '|' + IntToStr(anim.AnimationCount) + anim.MvTagStr;
end.
)");
    EXPECT_EQ(engine::VariantToStr(result), QStringLiteral("130|15|2|4frames"));
}

// The second lookup uses lower case, so the class table must find names regardless of case.
TEST(ControlStreaming, FormTextsNameTheEditAndButtonWrappers)
{
    host::controls::RegisterStreamedControlClasses();
    EXPECT_EQ(toolkit::FindClass(QStringLiteral("TMvEdit")), &host::controls::TMvEdit::staticMetaObject);
    EXPECT_EQ(toolkit::FindClass(QStringLiteral("tmvbutton")), &host::controls::TMvButton::staticMetaObject);
}
