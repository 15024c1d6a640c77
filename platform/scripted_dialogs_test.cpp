/*
 * Tests the scripted dialog service: queued answers are consumed in order by the matching dialogs,
 * every dialog is recorded, an unscripted or mismatched question throws instead of blocking, and
 * the headless service answers no and cancels.
 */
#include "platform/scripted_dialogs.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

using platform::ScriptedDialogs;

TEST(ScriptedDialogsTest, AnswersComeFromTheScriptInOrder)
{
    ScriptedDialogs script;
    script.answerYes();
    script.answerTask(101);
    script.answerInput(QStringLiteral("typed"));
    // Four answers are queued in the order the dialogs below will ask for them: a question, a task
    // dialog and two inputs.
    script.cancelInput();

    // The calls below go through platform::dialogs(), which this test expects to reach the script
    // while installed is alive.
    platform::ScopedDialogs installed(script);
    // A message takes no answer, so the script's first answer is still the yes.
    platform::dialogs().showMessage(QStringLiteral("Saved"));
    EXPECT_TRUE(platform::dialogs().askYesNo(QStringLiteral("Delete?")));
    EXPECT_EQ(platform::dialogs().taskDialog(QStringLiteral("Leave"), QStringLiteral("Sure?"),
                                             {QStringLiteral("Yes"), QStringLiteral("No")}),
              101);
    QString value = QStringLiteral("old");
    EXPECT_TRUE(platform::dialogs().inputQuery(QStringLiteral("Code"), QStringLiteral("Enter"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    // The cancelled input leaves value at what the previous answer put there.
    EXPECT_FALSE(platform::dialogs().inputQuery(QStringLiteral("Code"), QStringLiteral("Enter"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));

    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved")});
    // There are five records: the message, the question, the task dialog and two inputs; index 2
    // is the task dialog with its buttons.
    ASSERT_EQ(script.shown().size(), 5u);
    EXPECT_EQ(script.shown()[2].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(ScriptedDialogsTest, AQuestionWithoutScriptedAnswerFailsInsteadOfBlocking)
{
    ScriptedDialogs script;
    EXPECT_THROW(script.askYesNo(QStringLiteral("Quit?")), platform::EPlatformError);
    // An answer of another kind is not taken either.
    script.answerTask(100);
    // The task answer stays queued at the front, so the question still throws and the answer is
    // still counted.
    EXPECT_THROW(script.askYesNo(QStringLiteral("Quit?")), platform::EPlatformError);
    EXPECT_EQ(script.unusedAnswers(), 1);
}

TEST(ScriptedDialogsTest, HeadlessServiceAnswersNoAndCancels)
{
    platform::HeadlessDialogs headless;
    EXPECT_FALSE(headless.askYesNo(QStringLiteral("Continue?")));
    EXPECT_EQ(headless.taskDialog(QString(), QStringLiteral("x"), {QStringLiteral("Yes")}),
              platform::kTaskDialogCancel);
    // The headless inputQuery must leave value as it was.
    QString value = QStringLiteral("keep");
    EXPECT_FALSE(headless.inputQuery(QString(), QString(), value));
    EXPECT_EQ(value, QStringLiteral("keep"));
}
