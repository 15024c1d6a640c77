// End to end: a script makes a chat component on a script form and gives it
// event texts; the answers and failures of the stand-in chat service run
// them through the form's event dispatch, after the script has ended.

#include "host/ai/chat_settings.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/testsupport/host_standin.h"
#include "toolkit/forms/form.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A routine of the script (the form's scripter) for new messages; a whole
// script, which sees the form as BasisForm, for failures of the service.
const QString kChatScript = QStringLiteral(
    "var\r\n"
    "  F: TFrmMorvaneBasisForm;\r\n"
    "  Chat: TmvOpenAIEngine;\r\n"
    "\r\n"
    "procedure ChatNewMessage;\r\n"
    "begin\r\n"
    "  Morvane.GlobalVariableString := Morvane.GlobalVariableString + '[' + Chat.NewMessageContent + ']';\r\n"
    "end;\r\n"
    "\r\n"
    "begin\r\n"
    "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
    "  F.Caption := 'Chat';\r\n"
    "  Chat := TmvOpenAIEngine.Create(F);\r\n"
    "  Chat.ParentForm := F;\r\n"
    "  Chat.OnNewMessageEvent := 'ChatNewMessage';\r\n"
    "  Chat.OnOpenAIExceptionEvent := 'begin Morvane.GlobalVariableString := "
    "Morvane.GlobalVariableString + ''<'' + BasisForm.Caption + ''>''; end.';\r\n"
    "  %1\r\n"
    "  Chat.SendAIMessage('Hello');\r\n"
    "  Morvane.GlobalVariableString := Morvane.GlobalVariableString + '{sent}';\r\n"
    "end.\r\n");

class ChatEventsOnScriptForms : public hosttest::ScriptHostTest {
protected:
    ChatEventsOnScriptForms()
    {
        cloud.reset();
        cloud.configure(settings);
        settings.setValue(QString::fromLatin1(host::kChatBaseURL.name),
                          QStringLiteral("https://localhost:%1/v1").arg(cloud.httpsPort()));
        settings.setValue(QString::fromLatin1(host::kChatApiKey.name), QStringLiteral("standin-chat-key"));
    }

    cloudtest::StandInCloud &cloud = hosttest::sharedStandIn();
    QTemporaryDir settingsDir;
    platform::Settings settings{settingsDir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
};

TEST_F(ChatEventsOnScriptForms, AnswersAndFailuresRunTheScriptsEventTextsOnItsForm)
{
    struct Case {
        const char *name;
        QString setup;
        QString expectedStart;
    };
    const Case cases[] = {
        {"answer", QString(), QStringLiteral("[Hello]{sent}[Echo: Hello]")},
        {"service error", QStringLiteral("Chat.SetToken('wrong');"),
         QStringLiteral("[Hello]{sent}<Chat>[Incorrect API key provided.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app().fGlobalVariableString.clear();
        ASSERT_TRUE(app().ExecScriptInNewScripter(kChatScript.arg(c.setup))) << qPrintable(consoleText());
        // The user's own message ran its event at once, inside the script.
        EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("[Hello]{sent}"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return app().fGlobalVariableString.count(QLatin1Char('[')) == 2; }, 20000))
            << qPrintable(app().fGlobalVariableString) << qPrintable(consoleText());
        EXPECT_TRUE(app().fGlobalVariableString.startsWith(c.expectedStart))
            << qPrintable(app().fGlobalVariableString) << qPrintable(consoleText());
        EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (form->Caption() == QStringLiteral("Chat"))
                form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
