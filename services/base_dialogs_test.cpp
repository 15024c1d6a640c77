/*
 * Checks the dialog helpers against a scripted dialog service installed for each test's scope. A
 * message from a pool task must show on the main thread, queued yes/no answers drive Ask and
 * AskAndDo, and Ask from a task must raise without showing anything.
 */
#include "services/base_dialogs.h"

#include "platform/errors.h"
#include "platform/scripted_dialogs.h"
#include "platform/tasks.h"

#include <gtest/gtest.h>

using namespace services;

TEST(BaseDialogsTest, BtMesFromAPoolTaskShowsOnTheMainThreadAndWaits)
{
    platform::ScriptedDialogs script;
    platform::ScopedDialogs installed(script);
    std::atomic<bool> returned{false};
    platform::startTask([&] {
        BtMes(QStringLiteral("Saved"));
        returned = true;
    });
    // Waits for the task to finish before anything it set is checked.
    platform::waitForTasks();
    EXPECT_TRUE(returned);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].onMainThread);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved")});

    BtMes(QStringLiteral("Direct"));  // on the main thread it runs at once
    EXPECT_EQ(script.messages().size(), 2);
}

TEST(BaseDialogsTest, AskAndAskAndDoFollowTheAnswer)
{
    platform::ScriptedDialogs script;
    platform::ScopedDialogs installed(script);
    // The answers are used in order, one per question; zero unused answers shows that each of the
    // four calls asked exactly once.
    script.answerYes();
    script.answerNo();
    script.answerYes();
    script.answerNo();
    EXPECT_TRUE(Ask(QStringLiteral("Delete?")));
    EXPECT_FALSE(Ask(QStringLiteral("Delete?")));
    QStringList ran;
    AskAndDo(QStringLiteral("Go?"), [&] { ran << "yes"; }, [&] { ran << "no"; });
    // This call gets No with no onNo, so nothing runs and the list keeps only "yes".
    AskAndDo(QStringLiteral("Go?"), [&] { ran << "yes"; }, nullptr);
    EXPECT_EQ(ran, QStringList{QStringLiteral("yes")});
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(BaseDialogsTest, AskOffTheMainThreadIsRefused)
{
    platform::ScriptedDialogs script;
    platform::ScopedDialogs installed(script);
    QString refused;
    platform::startTask([&] {
        try {
            Ask(QStringLiteral("Quit?"));
        } catch (const platform::EPlatformError &e) {
            refused = e.message();
        }
    });
    platform::waitForTasks();
    EXPECT_EQ(refused, QStringLiteral("Ask must be called on the main thread"));
    // Nothing was shown, so the main-thread check ran before the dialog was reached.
    EXPECT_TRUE(script.shown().empty());
}
