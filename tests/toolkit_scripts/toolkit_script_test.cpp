// Base-language scripts building screens out of the toolkit: forms,
// layouts, buttons and edits made, aligned, restacked and read back; and
// what a script does wrong.

#include "host/app/toolkit_binding.h"
#include "tests/toolkit_scripts/script_fixture.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"

#include "toolkit/controls/button.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace {

using ToolkitScript = ToolkitScriptFixture;

TEST_F(ToolkitScript, BuildsAFormAlignsItAndReadsThePositionsBack)
{
    const engine::Value result = run(QStringLiteral(R"(
var F, Bar, Ok, Name;
begin
  F := TForm.Create(Application);
  F.Name := 'OrderForm';
  F.ClientWidth := 300;
  F.ClientHeight := 200;
  Bar := TLayout.Create(F);
  Bar.Parent := F;
  Bar.Height := 40;
  Bar.Align := alTop;
  Ok := TButton.Create(F);
  Ok.Name := 'OkButton';
  Ok.Text := 'OK';
  Ok.Parent := Bar;
  Ok.Width := 80;
  Ok.Align := alRight;
  Name := TEdit.Create(F);
  Name.Parent := Bar;
  Name.Align := alClient;
  Name.Margins.Right := 5;
  Name.Text := 'Customer';
  Result := Ok.Position.X;
end.)"));
    EXPECT_EQ(engine::VariantToFloat(result), 220.0);

    auto *form = qobject_cast<toolkit::TForm *>(toolkit::Application()->FindComponent(QStringLiteral("OrderForm")));
    ASSERT_NE(form, nullptr);
    auto *ok = qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("OkButton")));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->BoundsRect(), toolkit::TRectF(220, 0, 300, 40));
    EXPECT_EQ(ok->Text(), QStringLiteral("OK"));

    // Read back from the script: the edit fills what the button leaves,
    // less its margin; the tree answers by index.
    const engine::Value width = run(QStringLiteral(R"(
var F, Bar;
begin
  F := Application.FindComponent('OrderForm');
  Bar := F.Children[0];
  Result := Bar.Children[1].Width + Bar.ChildrenCount * 1000 + F.ComponentCount * 100000;
end.)"));
    EXPECT_EQ(engine::VariantToFloat(width), 215 + 2000 + 300000);
    delete form;
}

TEST_F(ToolkitScript, BringToFrontLiftsAFormsButtonAboveWhatCoveredIt)
{
    const engine::Value top = run(QStringLiteral(R"(
var F, Ok, Cover;
begin
  F := TForm.Create(Application);
  F.Name := 'StackForm';
  F.ClientWidth := 200;
  F.ClientHeight := 100;
  Ok := TButton.Create(F);
  Ok.Name := 'OkButton';
  Ok.Parent := F;
  Ok.SetBounds(20, 20, 80, 30);
  Cover := TRectangle.Create(F);
  Cover.Parent := F;
  Cover.Align := alClient;
  Ok.BringToFront;
  Result := F.Children[F.ChildrenCount - 1].Name;
end.)"));
    EXPECT_EQ(engine::VariantToStr(top), QStringLiteral("OkButton"));

    auto *form = qobject_cast<toolkit::TForm *>(toolkit::Application()->FindComponent(QStringLiteral("StackForm")));
    ASSERT_NE(form, nullptr);
    auto *ok = qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("OkButton")));
    ASSERT_NE(ok, nullptr);
    form->Show();
    // What a click on the button's middle would reach.
    const QWidget *hit = form->window()->childAt(60, 35);
    const QWidget *view = ok->existingView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(hit == view || view->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "nothing");
    delete form;
}

TEST_F(ToolkitScript, RecordsAndClassMethodsOfRecords)
{
    const engine::Value result = run(QStringLiteral(R"(
var B, R;
begin
  B := TButton.Create(nil);
  B.SetBounds(10, 20, 30, 40);
  R := B.BoundsRect;
  Result := R.Right + R.Bottom * 1000;
  B.Free;
end.)"));
    EXPECT_EQ(engine::VariantToFloat(result), 40 + 60 * 1000);
    EXPECT_EQ(engine::VariantToStr(run(QStringLiteral("begin Result := TPath.Combine('a\\b', 'c.txt'); end."))),
              QStringLiteral("a/b/c.txt"));
}

TEST_F(ToolkitScript, ColoursKeepAllThirtyTwoBits)
{
    // $FFFF0000 is a negative Integer literal; the colour keeps its bits and
    // reads back unsigned.
    const engine::Value result = run(QStringLiteral(R"(
var R;
begin
  R := TRectangle.Create(nil);
  try
    R.Fill.Color := $FFFF0000;
    Result := R.Fill.Color;
  finally
    R.Free;
  end;
end.)"));
    EXPECT_EQ(engine::VariantToInt64(result), 0xFFFF0000ll);
}

TEST_F(ToolkitScript, WhatAScriptDoesWrong)
{
    // A freed control is the handle error, not a crash.
    EXPECT_TRUE(failure(QStringLiteral("var B; begin B := TButton.Create(nil); B.Free; B.Width := 10; end."))
                    .startsWith(QStringLiteral("Object or Record required to access property: 'Width'.")));
    // One owner, one name.
    EXPECT_EQ(failure(QStringLiteral(R"(
var F, A, B;
begin
  F := TForm.Create(nil);
  try
    A := TButton.Create(F);
    A.Name := 'Same';
    B := TEdit.Create(F);
    B.Name := 'SAME';
  finally
    F.Free;
  end;
end.)")),
              QStringLiteral("A component named SAME already exists"));
    // A value of the wrong kind names both kinds.
    EXPECT_TRUE(failure(QStringLiteral("var B; begin B := TButton.Create(nil); try B.Width := 'wide'; finally B.Free; end; end."))
                    .contains(QStringLiteral("Could not convert")));
    // Members and classes that do not exist stop the compile when the
    // variable has a class, and the run when it is late bound.
    EXPECT_THROW(run(QStringLiteral("var B: TButton; begin B := TButton.Create(nil); B.Colour := 1; end.")),
                 EseCompileError);
    EXPECT_TRUE(failure(QStringLiteral("var B; begin B := TButton.Create(nil); try B.Colour := 1; finally B.Free; end; end."))
                    .contains(QStringLiteral("Colour")));
    EXPECT_THROW(run(QStringLiteral("var B; begin B := TNoSuchControl.Create(nil); end.")), EseCompileError);
    // The application object stays.
    EXPECT_EQ(failure(QStringLiteral("begin Application.Free; end.")),
              QStringLiteral("The application object cannot be freed"));
}


TEST_F(ToolkitScript, AssigningAControlEventIsTheMissingEventAdapterError)
{
    // Control events reach scripts through the script forms' event table: an
    // assignment of a routine, or of nothing (which binds an empty
    // dispatcher), finds no event adapter, through a typed variable or a
    // late-bound one, in either language; a read names the handler there.
    const struct {
        const char *name;
        QString source;
        QString error;
    } cases[] = {
        {"a routine name, typed", QStringLiteral("var B: TButton; begin B := TButton.Create(nil); try B.OnClick := 'Clicked'; finally B.Free; end; end."),
         QStringLiteral("Event adapter not defined for 'OnClick' property (TNotifyEvent)")},
        {"a routine name, late bound", QStringLiteral("var B; begin B := TButton.Create(nil); try B.OnClick := 'Clicked'; finally B.Free; end; end."),
         QStringLiteral("Event adapter not defined for 'OnClick' property (TNotifyEvent)")},
        {"an empty text", QStringLiteral("var E; begin E := TEdit.Create(nil); try E.OnChange := ''; finally E.Free; end; end."),
         QStringLiteral("Event adapter not defined for 'OnChange' property (TNotifyEvent)")},
        {"the integer 0", QStringLiteral("var E; begin E := TEdit.Create(nil); try E.OnKeyDown := 0; finally E.Free; end; end."),
         QStringLiteral("Event adapter not defined for 'OnKeyDown' property (TKeyEvent)")},
        {"a form's event", QStringLiteral("var F: TForm; begin F := TForm.Create(nil); try F.OnCloseQuery := 'CanClose'; finally F.Free; end; end."),
         QStringLiteral("Event adapter not defined for 'OnCloseQuery' property (TCloseQueryEvent)")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure(c.source), c.error) << c.name;
    EXPECT_EQ(engine::VariantToStr(run(QStringLiteral(
                  "var B; begin B := TButton.Create(nil); try Result := B.OnClick; finally B.Free; end; end."))),
              QStringLiteral("@0000-0000"));

    KSTScripter kestrel(slKestrel);
    toolkit_binding::DefineToolkit(kestrel);
    kestrel.CurrentScript->SetSourceText(
        QStringLiteral("var B: TButton;\r\n{\r\n  B = TButton.Create(nil);\r\n  try\r\n    B.OnClick = 'Clicked';\r\n"
                       "  finally\r\n    B.Free;\r\n  }\r\n}"));
    kestrel.CurrentScript->Compile();
    try {
        kestrel.Execute();
        ADD_FAILURE() << "the Kestrel assignment ran";
    } catch (const EseScripterRuntime &e) {
        EXPECT_TRUE(e.OriginalMessage.startsWith(
            QStringLiteral("Event adapter not defined for 'OnClick' property (TNotifyEvent)")))
            << e.OriginalMessage.toStdString();
    }
}

} // namespace
