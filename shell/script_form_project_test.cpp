// Offline projects whose scripts reach what the engine builds: a main script
// that is a script form (its form directive names a form text file beside
// the project file) shows the form; a project's library unit calls a routine
// of a native library, which a main script of its own may not; a script's
// Beep reaches the application.

#include "engine/compiler/script.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "languages/general/system_library.h"
#include "host/app/mrv_app.h"
#include "shell/opening/testsupport/shell_hooks.h"
#include "shell/testsupport/in_process_offline_run.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace shell_test;

const QString kPanelFormText = OneButtonFormText(QStringLiteral("PanelForm"), QStringLiteral("Panel"));

// Offline projects in a folder of their own, run in this process on the
// offline road from a working folder elsewhere.
class OfflineProjectRun : public InProcessOfflineRun {
protected:
    OfflineProjectRun() : InProcessOfflineRun({QStringLiteral("PanelForm")}) {}
};


// ---- a script form with its button's handler -----------------------------------

struct FormLanguageCase {
    const char *name;
    // What the road detects the main script to be written in.
    TScriptLanguage language;
    const char *main;
};

// The main script is the form's class: it makes the form of the form text
// beside the project file, shows it until it is closed and frees it.
const FormLanguageCase kFormLanguages[] = {
    {"BaseLanguage", slPascal, R"({$FORM TPanelForm, panel.xfm}
var F;

procedure Button1Click(Sender);
begin
end;

begin
  F := TPanelForm.Create(Application);
  F.ShowModal;
  F.Free;
end.
)"},
    {"Kestrel", slKestrel, R"({$FORM TPanelForm, panel.xfm}
var F;

void Button1Click(Sender)
{
}

{
  F = TPanelForm.Create(Application);
  F.ShowModal;
  F.Free;
}
)"},
};

class ScriptFormProject : public OfflineProjectRun, public ::testing::WithParamInterface<FormLanguageCase> {};

TEST_P(ScriptFormProject, TheMainScriptsFormComesFromTheFormFileBesideTheProject)
{
    writeProjectFile(QStringLiteral("panel.xfm"), kPanelFormText);
    QString caption;
    bool hasButton = false;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<toolkit::TCommonCustomForm *>(
            toolkit::Application()->FindComponent(QStringLiteral("PanelForm")));
        if (!form || !form->Visible()) {
            ADD_FAILURE() << "the project's form is not shown";
            if (form)
                form->Close();
            return;
        }
        shown = true;
        caption = form->Caption();
        hasButton = qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("Button1"))) != nullptr;
        form->Close();
    });
    const shell::TOfflineRunResult result = runProject({MainScriptParameter(QString::fromUtf8(GetParam().main))});
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    ASSERT_TRUE(shown);
    ASSERT_NE(mainScripter, nullptr);
    EXPECT_EQ(mainScripter->DefaultLanguage(), GetParam().language);
    EXPECT_EQ(caption, QStringLiteral("Panel"));
    EXPECT_TRUE(hasButton);
    // The script freed its form.
    EXPECT_EQ(toolkit::Application()->FindComponent(QStringLiteral("PanelForm")), nullptr);
    EXPECT_TRUE(mainScripter->CurrentScript->ScriptInfo().IsForm());
    EXPECT_EQ(mainScripter->CurrentScript->ScriptInfo().FormResource, kPanelFormText);
}

TEST_P(ScriptFormProject, AFormFileThatIsNotBesideTheProjectFailsTheMainScript)
{
    const shell::TOfflineRunResult result = runProject({MainScriptParameter(QString::fromUtf8(GetParam().main))});
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::ScriptFailed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("Cannot find form file \"panel.xfm\"."))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("(line 1, column "))) << result.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptFormProject, ::testing::ValuesIn(kFormLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- native calls from a library unit ---------------------------------------------

const QString kSampleLibrary = QStringLiteral(MORVANE_EXTERNAL_SAMPLE);

TParameter libraryUnit(const QString &name, const QString &text)
{
    // A unit is known by its "KESTREL" mark, whatever its module.
    return {QStringLiteral("PROJECT.SCRIPT.UNIT"), name, text, QStringLiteral("KESTREL")};
}

TEST_F(OfflineProjectRun, ALibraryUnitCallsANativeLibraryThatTheMainScriptMayNot)
{
    const QString unit = QStringLiteral("function add(a: SmallInt; b: Double): Integer; cdecl; external '%1';\r\n"
                                        "function Shout(t: PAnsiChar): PAnsiChar; external '%1' name 'shout';\r\n"
                                        "function AddInTheLibrary(a, b): Integer;\r\n"
                                        "begin\r\n"
                                        "  Result := add(a, b);\r\n"
                                        "end;\r\n"
                                        "begin\r\n"
                                        "end.")
                             .arg(kSampleLibrary);
    const QString main = QStringLiteral("uses NativeSums;\r\n"
                                        "begin\r\n"
                                        "  mvSaveToFile(Morvane.AppFilesPath + 'sum.txt', IntToStr(AddInTheLibrary(2, 3.5)) + ' ' + Shout('loud'));\r\n"
                                        "end.");
    const shell::TOfflineRunResult result =
        runProject({libraryUnit(QStringLiteral("NativeSums"), unit), MainScriptParameter(main)});
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    EXPECT_EQ(projectFilesText(QStringLiteral("sum.txt")).trimmed(), QStringLiteral("5 LOUD"));

    // The main script's own declaration is refused at the call.
    mainScripter.reset();
    host::ReleaseScriptHost();
    const shell::TOfflineRunResult refused = runProject(
        {MainScriptParameter(QStringLiteral("function add(a: SmallInt; b: Double): Integer; cdecl; external '%1';\r\n"
                                   "begin\r\n"
                                   "  add(2, 3.5);\r\n"
                                   "end.")
                        .arg(kSampleLibrary))});
    EXPECT_EQ(refused.outcome, shell::TOfflineRunResult::Outcome::ScriptFailed);
    EXPECT_TRUE(refused.message.contains(
        QStringLiteral("Cannot call external function \"add\". DLL calls not allowed in scripter.")))
        << refused.message.toStdString();
}

// ---- Beep --------------------------------------------------------------------------

TEST_F(OfflineProjectRun, AScriptsBeepIsTheApplicationsBeep)
{
    // The program's binding of the engine to the toolkit gives Beep its
    // sound (the application's beep); a script that beeps runs on.
    const shell::TOfflineRunResult result = runProject({MainScriptParameter(
        QStringLiteral("begin\r\n  Beep;\r\n  mvSaveToFile(Morvane.AppFilesPath + 'beeped.txt', 'yes');\r\nend."))});
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    EXPECT_TRUE(static_cast<bool>(general::BeepHandler()));
    EXPECT_EQ(projectFilesText(QStringLiteral("beeped.txt")).trimmed(), QStringLiteral("yes"));
}

// ---- the shell's hooks ------------------------------------------------------------

TEST_F(OfflineProjectRun, ThePreparedProjectHasEveryHookOfTheShell)
{
    // Each hook is a screen of the shell a script reaches through Morvane.
    const shell::TOfflineRunResult result =
        runProject({MainScriptParameter(QStringLiteral("begin\r\n  Morvane.GlobalVariableInteger := 1;\r\nend."))});
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    ASSERT_NE(host::MrvApp(), nullptr);
    EXPECT_EQ(shelltest::EmptyShellHooks(*host::MrvApp()), QStringList());
}

} // namespace
