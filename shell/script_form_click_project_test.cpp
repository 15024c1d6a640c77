// An offline project whose main script is a script form: the button's click
// is bound by the form text's own event line, and a click through the
// window runs the script's routine. Scripts do not rebind control events
// themselves: an assignment to the button's OnClick finds no event adapter,
// a script error, and the form text's binding stays; the button freed in its own click takes
// its binding along, and so does the form.

#include "engine/events/event_broker.h"
#include "languages/app_scripter.h"
#include "shell/testsupport/in_process_offline_run.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/window_input.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace shell_test;

const QString kClickFormText = OneButtonFormText(QStringLiteral("ClickForm"), QStringLiteral("Clicks"), QStringLiteral("Button1Click"));

struct ClickProjectCase {
    const char *name;
    const char *main;
};

// Each click of Button1 counts itself in the button's Tag and tries one
// thing on the button: the first rebinds its OnClick, the second clears it,
// the third frees the button.
const ClickProjectCase kClickProjects[] = {
    {"BaseLanguage", R"({$FORM TClickForm, clicks.xfm}
var F;

procedure Button1Click(Sender);
begin
  Sender.Tag := Sender.Tag + 1;
  ShowMessage('Button1Click ' + IntToStr(Sender.Tag) + ' on ' + Sender.Name);
  try
    if Sender.Tag = 1 then
      Sender.OnClick := 'OtherClick'
    else if Sender.Tag = 2 then
      Sender.OnClick := nil
    else
      Sender.Free;
  except
    ShowMessage('refused: ' + LastExceptionMessage);
  end;
end;

procedure OtherClick(Sender);
begin
  ShowMessage('OtherClick');
end;

begin
  F := TClickForm.Create(Application);
  F.ShowModal;
  F.Free;
end.
)"},
    {"Kestrel", R"({$FORM TClickForm, clicks.xfm}
var F;

void Button1Click(Sender)
{
  Sender.Tag = Sender.Tag + 1;
  ShowMessage('Button1Click ' + IntToStr(Sender.Tag) + ' on ' + Sender.Name);
  try
    if (Sender.Tag == 1)
      Sender.OnClick = 'OtherClick';
    else if (Sender.Tag == 2)
      Sender.OnClick = nil;
    else
      Sender.Free;
  except
    ShowMessage('refused: ' + LastExceptionMessage);
  }
}

void OtherClick(Sender)
{
  ShowMessage('OtherClick');
}

{
  F = TClickForm.Create(Application);
  F.ShowModal;
  F.Free;
}
)"},
};

class ScriptFormClickProject : public InProcessOfflineRun, public ::testing::WithParamInterface<ClickProjectCase> {
protected:
    ScriptFormClickProject() : InProcessOfflineRun({QStringLiteral("ClickForm")}) {}

    // The messages shown so far, joined by "|"; a refusal reads "refused"
    // when it is the missing adapter of the event property the script tried
    // to write.
    std::string shownSoFar() const
    {
        QStringList shown;
        for (const QString &message : dialogs.messages())
            shown << (message.startsWith(QLatin1String("refused: "))
                              && message.contains(QLatin1String("Event adapter not defined for 'OnClick' property (TNotifyEvent)"))
                          ? QStringLiteral("refused")
                          : message);
        return shown.join(u'|').toStdString();
    }
    int dispatchers() const { return mainScripter ? mainScripter->EventBroker().DispatcherCount() : -1; }
};

TEST_P(ScriptFormClickProject, AClickRunsTheRoutineTheFormTextBindsAndScriptsCannotRebindIt)
{
    writeProjectFile(QStringLiteral("clicks.xfm"), kClickFormText);
    // What the test saw while the form was up, checked once the run is over.
    std::vector<std::string> afterEachClick;
    int dispatchersWhileShown = -1;
    int dispatchersAfterTheButtonWent = -1;
    bool buttonGone = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<toolkit::TCommonCustomForm *>(
            toolkit::Application()->FindComponent(QStringLiteral("ClickForm")));
        if (!form || !form->Visible()) {
            ADD_FAILURE() << "the project's form is not shown";
            if (form)
                form->Close();
            return;
        }
        dispatchersWhileShown = dispatchers();
        QPointer<toolkit::TButton> button =
            qobject_cast<toolkit::TButton *>(form->FindComponent(QStringLiteral("Button1")));
        for (int click = 0; click < 3 && button; ++click) {
            windowinput::Click(*button);
            afterEachClick.push_back(shownSoFar());
        }
        buttonGone = button.isNull() && !form->FindComponent(QStringLiteral("Button1"));
        dispatchersAfterTheButtonWent = dispatchers();
        form->Close();
    });
    const shell::TOfflineRunResult result = runMain(QString::fromUtf8(GetParam().main));
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();

    // The form text's line bound the click through the event broker.
    EXPECT_EQ(dispatchersWhileShown, 1);
    ASSERT_EQ(afterEachClick.size(), 3);
    EXPECT_EQ(afterEachClick[0], "Button1Click 1 on Button1|refused");
    // Neither the rebinding nor the clearing took: the same routine runs.
    EXPECT_EQ(afterEachClick[1], "Button1Click 1 on Button1|refused|Button1Click 2 on Button1|refused");
    EXPECT_EQ(afterEachClick[2],
              "Button1Click 1 on Button1|refused|Button1Click 2 on Button1|refused|Button1Click 3 on Button1");
    EXPECT_FALSE(dialogs.messages().contains(QStringLiteral("OtherClick")));
    // The button freed in its own click went, and its binding with it.
    EXPECT_TRUE(buttonGone);
    EXPECT_EQ(dispatchersAfterTheButtonWent, 0);
    // The script freed its form.
    EXPECT_EQ(toolkit::Application()->FindComponent(QStringLiteral("ClickForm")), nullptr);
    EXPECT_EQ(dispatchers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptFormClickProject, ::testing::ValuesIn(kClickProjects),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
