// An offline project whose script form's button fails in its click: the
// error box tells the user what failed and where in the project's script,
// as a failing main script is told; the machine's account of it (the
// instruction, the stack) goes to the script console only.

#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "shell/testsupport/in_process_offline_run.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/window_input.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

const QString kFailingClickForm = OneButtonFormText(QStringLiteral("OopsForm"), QStringLiteral("Oops"), QStringLiteral("Button1Click"));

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

class ScriptEventError : public InProcessOfflineRun {
protected:
    ScriptEventError() : InProcessOfflineRun({QStringLiteral("OopsForm")}) {}
    void TearDown() override
    {
        InProcessOfflineRun::TearDown();
        toolkit::Application()->OnException = toolkit::TExceptionEvent();
    }
    static QString consoleText()
    {
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() ? console->ConsoleForm()->OutputText() : QString();
    }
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
    writeProjectFile(QStringLiteral("oops.xfm"), kFailingClickForm);
    const shell::TOfflineRunResult result = runMain(kFailingClickMain);
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();

    const QString told = QStringLiteral("Division by zero (line 8, column 14 of the main script)");
    EXPECT_EQ(errorsShown.join(u'|').toStdString(), QStringList({told, told}).join(u'|').toStdString());
    // The console keeps what the machine knows of it.
    EXPECT_TRUE(console.contains(QStringLiteral("Stack content"))) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("Division by zero"))) << console.toStdString();
}

} // namespace
