// An offline project whose script form's button fails in its click: the
// error box tells the user what failed and where in the project's script,
// as a failing main script is told; the machine's account of it (the
// instruction, the stack) goes to the script console only.

#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "platform/scripted_dialogs.h"
#include "services/cloud/startup_init.h"
#include "services/session_globals.h"
#include "shell/offline_road.h"
#include "shell/testsupport/offline_project.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/window_input.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

const QString kFailingClickForm = QStringLiteral(R"(object OopsForm: TScriptForm
  Caption = 'Oops'
  ClientWidth = 240
  ClientHeight = 120
  object Button1: TButton
    Position.X = 10
    Position.Y = 10
    Width = 100
    Height = 30
    Text = 'Go'
    OnClick = Button1Click
  end
end
)");

// The click divides by zero on line 8, at column 14.
const QString kFailingClickMain = QStringLiteral(R"({$FORM TOopsForm, oops.xfm}
var F;

procedure Button1Click(Sender);
var x;
begin
  x := 0;
  x := 1 div x;
end;

begin
  F := TOopsForm.Create(Application);
  F.ShowModal;
  F.Free;
end.
)");

class ScriptEventError : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(projectDir.isValid() && workDir.isValid());
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(workDir.path());
    }
    void TearDown() override
    {
        delete toolkit::Application()->FindComponent(QStringLiteral("OopsForm"));
        toolkit::Application()->OnException = toolkit::TExceptionEvent();
        mainScripter.reset();
        host::ReleaseScriptHost();
        services::AppInfo = services::TAppInfo();
        QDir::setCurrent(previousDirectory);
    }
    void writeFile(const QString &name, const QString &text)
    {
        QFile file(QDir(projectDir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    shell::TOfflineRunResult runProject()
    {
        writeFile(QStringLiteral("oops.xfm"), kFailingClickForm);
        writeFile(QStringLiteral("project.json"),
                  ProjectFileText({{QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"), kFailingClickMain, {}}}));
        writeFile(QStringLiteral("run.cfg"), ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
        services::TStartupEnvironment environment;
        environment.workingDirectory = workDir.path();
        environment.offlineConfigPath = QDir(projectDir.path()).filePath(QStringLiteral("run.cfg"));
        services::InitCloudMobileLib(environment);
        return shell::RunOfflineProject(reportObject, mainScripter);
    }
    static QString consoleText()
    {
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() ? console->ConsoleForm()->MemConsole()->toPlainText() : QString();
    }

    QTemporaryDir projectDir;
    QTemporaryDir workDir;
    QString previousDirectory;
    QObject reportObject;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs dialogsInPlace{dialogs};
    std::unique_ptr<KSTScripter> mainScripter;
};

TEST_F(ScriptEventError, AFailingClickIsToldByWhatFailedAndWhereWithTheDetailsInTheConsole)
{
    QStringList errorsShown;
    QString console;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<toolkit::TCommonCustomForm *>(
            toolkit::Application()->FindComponent(QStringLiteral("OopsForm")));
        if (!form || !form->Visible()) {
            ADD_FAILURE() << "the project's form is not shown";
            if (form)
                form->Close();
            return;
        }
        auto *button = qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("Button1")));
        // Twice: the form stays usable after the first failure.
        for (int click = 0; click < 2; ++click)
            windowinput::Click(*button);
        for (const auto &shown : dialogs.shown())
            if (shown.kind == platform::ScriptedDialogs::Kind::Error)
                errorsShown << shown.text;
        console = consoleText();
        form->Close();
    });
    const shell::TOfflineRunResult result = runProject();
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();

    const QString told = QStringLiteral("Division by zero (line 8, column 14 of the main script)");
    EXPECT_EQ(errorsShown, (QStringList{told, told}));
    // The console keeps what the machine knows of it.
    EXPECT_TRUE(console.contains(QStringLiteral("Stack content"))) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("Division by zero"))) << console.toStdString();
}

} // namespace
