// Morvane.InputAndCall from a script: the input dialog's two buttons speak
// the user's language, the first keeps the entered text and runs the Yes
// routine, the second runs the No routine.

#include "host/app/testsupport/script_host_fixture.h"
#include "services/lang_texts.h"

namespace {

using InputAndCallScript = hosttest::ScriptHostTest;

TEST_F(InputAndCallScript, ButtonsInTheUserLanguageAnswerYesAndNo)
{
    const struct {
        const char *language;
        QStringList buttons;
    } cases[] = {
        {"en", {QStringLiteral("Yes"), QStringLiteral("No")}},
        {"tr", {QStringLiteral("Evet"), QStringLiteral("Hayır")}},
    };
    // The Yes routine sets the global integer to 1 and the No routine sets it to 2, so the integer
    // shows which branch ran. The dialog's text reaches GlobalVariableString through
    // InputAndCall's result.
    const QString script = QStringLiteral(
        "begin\r\n"
        "  Morvane.GlobalVariableString := Morvane.InputAndCall('Count', 'How many?', '', '3',\r\n"
        "    'begin Morvane.GlobalVariableInteger := 1; end;',\r\n"
        "    'begin Morvane.GlobalVariableInteger := 2; end;');\r\n"
        "end.\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Held for one loop step only: the dialog's button captions are picked for this language
        // while it lives.
        services::ScopedUILanguage language{QString::fromLatin1(c.language)};

        // The answer is queued before the script runs: the dialog returns 7 in place of the
        // default 3.
        dialogs.answerInput(QStringLiteral("7"));
        ASSERT_TRUE(app().ExecScriptInNewScripter(script)) << qPrintable(consoleText());
        ASSERT_FALSE(dialogs.shown().empty());
        const auto asked = dialogs.shown().back();
        EXPECT_EQ(asked.kind, platform::ScriptedDialogs::Kind::Input);
        EXPECT_EQ(asked.title, QStringLiteral("Count"));
        EXPECT_EQ(asked.buttons, c.buttons);
        EXPECT_EQ(app().fGlobalResult, QStringLiteral("7"));
        EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("7"));
        EXPECT_EQ(app().fGlobalVariableInteger, 1) << "the Yes routine ran";

        // Cancelling: the No routine sets the integer to 2, and both texts come back empty even
        // though the first pass left 7 in them.
        dialogs.cancelInput();
        ASSERT_TRUE(app().ExecScriptInNewScripter(script)) << qPrintable(consoleText());
        EXPECT_EQ(dialogs.shown().back().buttons, c.buttons);
        EXPECT_TRUE(app().fGlobalResult.isEmpty());
        EXPECT_TRUE(app().fGlobalVariableString.isEmpty()) << "No gives an empty result";
        EXPECT_EQ(app().fGlobalVariableInteger, 2) << "the No routine ran";
    }
}

} // namespace
