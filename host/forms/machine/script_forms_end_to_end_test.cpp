// Script forms end to end: a script of each language declares a form class
// whose form text names handlers the form has no methods for; "Create" makes
// the form through the factory, the loader binds the saved events to the
// form's script, and a simulated click, key and close run the script's
// routines.

#include "host/forms/machine/script_form.h"
#include "host/forms/machine/script_forms_binding.h"
#include "host/forms/machine/scripter_machine.h"

#include "engine/compiler/script.h"
#include "engine/events/event_broker.h"
#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"
#include "host/app/toolkit_binding.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// The saved "Caption=Loaded" overrides the designed 'Designed', which the first test checks. The
// four On... lines name routines found only in each case's class script, so they can bind only
// through the loader's event table.
const char *const kFormText = R"(object MyForm: TScriptForm
  Caption = 'Designed'
  ClientWidth = 240
  ClientHeight = 120
  SaveProps.Strings = (
    'Visible=False'
    'Caption=Loaded'
    'Position=ScreenCenter')
  OnShow = FormShow
  OnCloseQuery = FormCloseQuery
  object Button1: TButton
    Position.X = 10
    Position.Y = 10
    Width = 100
    Height = 30
    Text = 'Go'
    OnClick = Button1Click
  end
  object Edit1: TEdit
    Position.X = 10
    Position.Y = 50
    Width = 100
    OnKeyDown = Edit1KeyDown
  end
end
)";

// The form directive is applied to the compiled class script from here, so
// these cases try the factory and the loader alone; a main script that
// writes the directive itself runs in the shell's offline project tests.
struct LanguageCase {
    // Becomes the suffix of each test's name through the lambda in INSTANTIATE_TEST_SUITE_P, so it
    // must be a valid gtest name.
    const char *name;
    TScriptLanguage language;
    // The class name the form directive gives the compiled class script; mainScript must call
    // Create on this same name.
    const char *formClass;
    const char *classScript;
    const char *mainScript;
};

// Both languages carry the same four handlers. Key and KeyChar are overwritten so the by-reference
// write-back can be checked, CanClose is refused so Close leaves the form open, and Tag = 1 makes
// the click free the form and then note once more.
const LanguageCase kFormLanguageCases[] = {
    {"BaseLanguage", slPascal, "TMyForm", R"(
procedure FormShow(Sender: TObject);
begin
  Note('shown');
end;

procedure FormCloseQuery(Sender: TObject; var CanClose: Boolean);
begin
  Note('asked to close');
  CanClose := False;
end;

procedure Button1Click(Sender: TComponent);
begin
  Note('clicked ' + Sender.Name);
  if Sender.Tag = 1 then
  begin
    Sender.Owner.Free;
    Note('after the free');
  end;
end;

procedure Edit1KeyDown(Sender: TObject; var Key: Word; var KeyChar: Char; Shift: Integer);
begin
  Note('key ' + IntToStr(Key) + ' ' + KeyChar);
  Key := 0;
  KeyChar := 'x';
end;

begin
end.
)",
     "begin Keep(TMyForm.Create(nil)); end."},
    {"Kestrel", slKestrel, "TKestrelForm", R"(
void FormShow(Sender: TObject)
{
  Note('shown');
}

void FormCloseQuery(Sender: TObject; var CanClose: Boolean)
{
  Note('asked to close');
  CanClose = False;
}

void Button1Click(Sender: TComponent)
{
  Note('clicked ' + Sender.Name);
  if (Sender.Tag == 1)
  {
    Sender.Owner.Free;
    Note('after the free');
  }
}

void Edit1KeyDown(Sender: TObject; var Key: Word; var KeyChar: Char; Shift: Integer)
{
  Note('key ' + IntToStr(Key) + ' ' + KeyChar);
  Key = 0;
  KeyChar = 'x';
}

{
}
)",
     "{ Keep(TKestrelForm.Create(nil)); }"},
};

class ScriptFormsEndToEnd : public ::testing::TestWithParam<LanguageCase> {
protected:
    // Runs before any SetUp makes a scripter, as the binding must be installed first.
    static void SetUpTestSuite() { host::forms::InstallScriptFormsBinding(); }

    void SetUp() override
    {
        const LanguageCase &c = GetParam();
        scripter = std::make_unique<KSTScripter>(c.language);
        toolkit_binding::DefineToolkit(*scripter);
        // Lets the loader bind the form text's event names to script routines; the third test
        // turns it off.
        scripter->LoadFormEvents = true;
        scripter->DefineMethod(QStringLiteral("Note"), 1, engine::tkNone, nullptr,
                               [this](TseVirtualMachine &machine) { notes << machine.GetInputArgAsString(0); });
        scripter->DefineMethod(QStringLiteral("Keep"), 1, engine::tkNone, nullptr, [this](TseVirtualMachine &machine) {
            // The fixture takes the form over, and resetting also frees any earlier one. A value
            // that is not a TScriptForm gives nullptr, which create() reports.
            made.reset(qobject_cast<TScriptForm *>(engine::VariantToObject(machine.GetInputArg(0))));
        });

        // The class script is a separate script with the form text as its design resource; it is
        // compiled before ApplyFormDirective gives it the class name and file.
        TseScript &unit = scripter->AddScript(c.language);
        unit.DesignFormResource = QString::fromUtf8(kFormText);
        unit.SetSourceText(QString::fromUtf8(c.classScript));
        unit.Compile();
        unit.ApplyFormDirective(QString::fromUtf8(c.formClass), QStringLiteral("form.xfm"));
        // Kept so the tests can check that the form's own script came from this unit.
        classScript = &unit;
    }
    void TearDown() override
    {
        // The form goes before its scripter, since freeing a form takes its script and dispatchers
        // out of that scripter.
        made.reset();
        scripter.reset();
    }

    // Compiles and runs the main script, whose Keep call leaves the new form in made.
    TScriptForm &create()
    {
        scripter->CurrentScript->SetSourceText(QString::fromUtf8(GetParam().mainScript));
        scripter->CurrentScript->Compile();
        scripter->Execute();
        EXPECT_NE(made, nullptr);
        return *made;
    }

    std::unique_ptr<KSTScripter> scripter;
    TseScript *classScript = nullptr;
    std::unique_ptr<TScriptForm> made;
    QStringList notes;
};

TEST_P(ScriptFormsEndToEnd, TheFormIsMadeOfTheClassScriptAndItsFormText)
{
    TScriptForm &form = create();
    // The form is an instance of the host class; declaring TMyForm in a script makes no new Qt
    // class.
    EXPECT_EQ(QString::fromLatin1(form.metaObject()->className()), QStringLiteral("TScriptForm"));
    ASSERT_NE(form.FormScript(), nullptr);
    EXPECT_EQ(form.FormScript()->OriginalScript(), classScript);
    EXPECT_NE(dynamic_cast<TScripterMachine *>(&scripter->CurrentMachine()), nullptr);
    // The saved properties acted; the window stays hidden until shown.
    EXPECT_EQ(form.Caption(), QStringLiteral("Loaded"));
    EXPECT_EQ(form.Position(), toolkit::TFormPosition::ScreenCenter);
    EXPECT_FALSE(form.Visible());
    // Events are saved in the order of the form text, as Object.Event=Routine.
    EXPECT_EQ(form.SaveEvents()->toStringList(),
              QStringList({"MyForm.OnShow=FormShow", "MyForm.OnCloseQuery=FormCloseQuery", "Button1.OnClick=Button1Click",
                           "Edit1.OnKeyDown=Edit1KeyDown"}));
    // One dispatcher is expected for each of the four bound events.
    EXPECT_EQ(scripter->EventBroker().DispatcherCount(), 4);
    // Creating the form runs no script routine, since the form stays hidden and the form text
    // binds no OnCreate.
    EXPECT_TRUE(notes.isEmpty());
}

TEST_P(ScriptFormsEndToEnd, ClicksKeysAndClosingRunTheScriptsRoutines)
{
    TScriptForm &form = create();
    form.Show();
    EXPECT_EQ(notes, QStringList({"shown"}));

    auto *button = qobject_cast<toolkit::TButton *>(form.FindComponent(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    // The point (20, 10) lies inside the 100 by 30 button.
    QTest::mouseClick(button->view(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(notes.mid(1), QStringList({"clicked Button1"}));

    // The routine's answers come back through the by-reference arguments.
    auto *edit = qobject_cast<toolkit::TEdit *>(form.FindComponent(QStringLiteral("Edit1")));
    ASSERT_NE(edit, nullptr);
    quint16 key = 13;
    QChar keyChar(u'a');
    (void)edit->OnKeyDown.fire(edit, key, keyChar, toolkit::TShiftState());
    EXPECT_EQ(notes.mid(2), QStringList({"key 13 a"}));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(keyChar, QChar(u'x'));

    // Closing asks OnCloseQuery first, and CanClose set to False keeps the form visible.
    form.Close();
    EXPECT_EQ(notes.mid(3), QStringList({"asked to close"}));
    EXPECT_TRUE(form.Visible());
}

TEST_P(ScriptFormsEndToEnd, WithoutFormEventsTheHandlerNamesFailTheCreation)
{
    // Without the event table, the names must be methods of the form, which has none, so the first
    // event in the text fails.
    scripter->LoadFormEvents = false;
    scripter->CurrentScript->SetSourceText(QString::fromUtf8(GetParam().mainScript));
    scripter->CurrentScript->Compile();
    // Counted before Execute so the check below shows the form's own script was removed when
    // creation failed.
    const int scripts = scripter->Scripts().Count();
    try {
        scripter->Execute();
        ADD_FAILURE() << "the form was made";
    } catch (const rtl::Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Method FormShow not found"))) << qPrintable(error.message());
    }
    EXPECT_EQ(made, nullptr);
    // The half-made form went with its script.
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
}

TEST_P(ScriptFormsEndToEnd, AFreedFormTakesItsBindingsAlong)
{
    TScriptForm &form = create();
    auto *button = qobject_cast<toolkit::TButton *>(form.FindComponent(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    const int scripts = scripter->Scripts().Count();
    // Freeing the form removes its script and all four dispatchers.
    made.reset();
    EXPECT_EQ(scripter->Scripts().Count(), scripts - 1);
    EXPECT_EQ(scripter->EventBroker().DispatcherCount(), 0);
}

TEST_P(ScriptFormsEndToEnd, AFormFreedByItsOwnHandlerGoesOnceTheHandlerReturns)
{
    // The QPointer notices the deletion; release() drops the fixture's ownership, so the handler's
    // Free is the only deletion.
    QPointer<TScriptForm> form = &create();
    made.release();
    auto *button = qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    // A tag of 1 makes Button1Click free Sender.Owner, which is the form.
    button->SetTag(1);
    form->Show();
    const int scripts = scripter->Scripts().Count();
    QTest::mouseClick(button->view(), Qt::LeftButton, {}, QPoint(20, 10));
    // "after the free" shows the routine runs on after Free, so the deletion is deferred until the
    // handler returns.
    EXPECT_EQ(notes.mid(1), QStringList({"clicked Button1", "after the free"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    // The form's script, which ran the handler, goes from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(scripter->Scripts().Count(), scripts - 1);
    EXPECT_EQ(scripter->EventBroker().DispatcherCount(), 0);
}

// Test names end in each case's name field, such as BaseLanguage or Kestrel.
INSTANTIATE_TEST_SUITE_P(Languages, ScriptFormsEndToEnd, ::testing::ValuesIn(kFormLanguageCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
