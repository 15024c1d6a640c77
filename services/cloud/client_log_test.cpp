/*
 * Checks the client log through a recording console that the fixture installs, with the list
 * emptied before and after each test. The tests cover dropping of transport lines, shortening, the
 * threshold at more than three lines, delivery from pool tasks on the main thread, and the
 * capacity bound.
 */
#include "platform/tasks.h"
#include "services/cloud/client_log.h"
#include "services/cloud/testsupport/recording_hosts.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace services;

namespace {
class ClientLogTest : public ::testing::Test {
protected:
    ClientLogTest() { ClearClientLog(); }
    ~ClientLogTest() override { ClearClientLog(); }
    cloudtest::RecordingConsole console;
    ScriptConsoleHook::Scoped installed{console};
};
} // namespace

TEST_F(ClientLogTest, CommandsAreNeverKeptOtherLinesAreShortened)
{
    // Both lines mention SendQuery2Server, the second only in passing, and neither is kept.
    AddClientLogLine(QStringLiteral("AuthService.SendQuery2Server EXEC ZEVODUVA..[PrgProc_QD_Cloud_ListOfMemberInfo] ''"));
    AddClientLogLine(QStringLiteral("my SendQuery2Server note"));
    EXPECT_TRUE(ClientLogLines().isEmpty());

    AddClientLogLine(QStringLiteral("ERROR -> EXEC ZEVODUVA..[PrgProc_QD_Cloud_X] PrgProc_QD_Cloud_Y"));
    AddClientLogLine(QStringLiteral("script line"));
    EXPECT_EQ(ClientLogLines(), (QStringList{QStringLiteral("ERROR -> _[_X] _Y"), QStringLiteral("script line")}));
}

TEST_F(ClientLogTest, FromTheFourthLineEveryOfferShowsTheWholeList)
{
    for (int i = 1; i <= 3; ++i)
        AddClientLogLine(QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(console.appended.isEmpty());

    AddClientLogLine(QStringLiteral("line 4"));
    // This dropped line still shows the list again, so the console receives the same four-line
    // text twice.
    AddClientLogLine(QStringLiteral("AuthService.SendQuery2Server EXEC x"));
    const QString whole = QStringLiteral("line 1\r\nline 2\r\nline 3\r\nline 4");
    EXPECT_EQ(console.appended, (QStringList{whole, whole}));
}

TEST_F(ClientLogTest, OffersFromPoolTasksReachTheConsoleOnTheMainThread)
{
    for (int i = 1; i <= 3; ++i)
        AddClientLogLine(QStringLiteral("line %1").arg(i));
    bool consoleTouchedOffMain = false;
    // This console flags any AppendText call made off the main thread before recording it.
    struct MainThreadCheck final : cloudtest::RecordingConsole {
        bool *offMain = nullptr;
        void AppendText(const QString &text) override
        {
            if (!platform::isMainThread())
                *offMain = true;
            RecordingConsole::AppendText(text);
        }
    } checked;
    checked.offMain = &consoleTouchedOffMain;
    // Installs the checking console over the fixture's one for the rest of this test.
    ScriptConsoleHook::Scoped installChecked(checked);
    for (int i = 0; i < 4; ++i)
        platform::startTask([i] { AddClientLogLine(QStringLiteral("task %1").arg(i)); });
    platform::waitForTasks();
    // waitForTasks lets all four offers finish, and processEvents then runs the shows they posted
    // to the main thread. With three lines already kept, every task adds a line and shows the
    // list: four appends and 3 + 4 = 7 lines.
    QCoreApplication::processEvents();
    EXPECT_FALSE(consoleTouchedOffMain);
    EXPECT_EQ(checked.appended.size(), 4);
    EXPECT_EQ(ClientLogLines().size(), 7);
}

TEST_F(ClientLogTest, TheListKeepsTheNewestLines)
{
    // Offers "0" through "509"; the ten oldest are dropped, so the list runs from "10" to capacity
    // + 9.
    for (int i = 0; i < kClientLogCapacity + 10; ++i)
        AddClientLogLine(QString::number(i));
    const QStringList lines = ClientLogLines();
    ASSERT_EQ(lines.size(), kClientLogCapacity);
    EXPECT_EQ(lines.first(), QStringLiteral("10"));
    EXPECT_EQ(lines.last(), QString::number(kClientLogCapacity + 9));
}
