/*
 * Tests the task helpers from the test's main thread: results and errors of pool tasks arrive on
 * the main thread, a waiting hand-over runs there and passes its error back to the task, tasks
 * stay off Qt's shared pool, and guard reports what it catches. waitForTasks keeps serving the
 * main thread's queue until every task has finished, so each test calls it before checking.
 */
#include "platform/tasks.h"

#include "rtl/exception.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Installs a handler that records each error's description and whether it was delivered on the
// main thread; TearDown removes it so later tests do not write into a destroyed fixture.
class TasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setErrorHandler([this](std::exception_ptr error) {
            handledOnMain.push_back(platform::isMainThread());
            handled.push_back(platform::describeError(error));
        });
    }
    void TearDown() override { platform::setErrorHandler(nullptr); }

    std::vector<QString> handled;
    std::vector<bool> handledOnMain;
};

} // namespace

TEST_F(TasksTest, TaskResultsAreHandedToTheMainThread)
{
    // Starts true, so the check passes only when the task really ran and found itself off the main
    // thread.
    std::atomic<bool> taskOnMain{true};
    bool resultOnMain = false;
    int result = 0;
    platform::startTask([&] {
        taskOnMain = platform::isMainThread();
        const int computed = 42;
        // computed is copied because the task's frame is gone when the hand-over runs; the test's
        // own locals outlive waitForTasks and are taken by reference.
        platform::runOnMain([&, computed] {
            resultOnMain = platform::isMainThread();
            result = computed;
        });
    });
    platform::waitForTasks();
    EXPECT_FALSE(taskOnMain);
    EXPECT_TRUE(resultOnMain);
    EXPECT_EQ(result, 42);
}

TEST_F(TasksTest, ErrorsOfTasksAndHandOversReachTheHandlerOnTheMainThread)
{
    platform::startTask([] { throw rtl::EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    platform::startTask([] { platform::runOnMain([] { throw std::runtime_error("late"); }); });
    platform::waitForTasks();
    ASSERT_EQ(handled.size(), 2u);
    // The two tasks run concurrently, so their errors arrive in either order; sorting gives a
    // fixed order to compare.
    std::sort(handled.begin(), handled.end());
    EXPECT_EQ(handled[0], QStringLiteral("EConvertError: 'x' is not a valid integer value"));
    EXPECT_EQ(handled[1], QStringLiteral("late"));
    EXPECT_EQ(handledOnMain, (std::vector<bool>{true, true}));
}

TEST_F(TasksTest, WaitingHandOverRunsOnMainAndPassesItsErrorBack)
{
    bool ranOnMain = false;
    QString caught;
    platform::startTask([&] {
        platform::runOnMainAndWait([&] { ranOnMain = platform::isMainThread(); });
        try {
            // The error is rethrown inside the task and caught there, so none reaches the handler.
            platform::runOnMainAndWait([] { throw rtl::Exception(QStringLiteral("box failed")); });
        } catch (const rtl::Exception &e) {
            caught = e.message();
        }
    });
    platform::waitForTasks();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(caught, QStringLiteral("box failed"));
    EXPECT_TRUE(handled.empty());
}

// The main thread waits on Qt's shared pool when it paints a large area; a
// task waiting on the main thread must never hold one of that pool's
// threads, or two such tasks hang a two-core machine.
TEST_F(TasksTest, ATaskLeavesQtsSharedPoolFree)
{
    QSemaphore started, release;
    platform::startTask([&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    // The task is running at this point, so a zero count on the shared pool shows that it holds
    // none of that pool's threads.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    release.release();
    platform::waitForTasks();
}

TEST_F(TasksTest, WaitingHandOverFromTheMainThreadRunsDirectly)
{
    int calls = 0;
    platform::runOnMainAndWait([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(TasksTest, GuardKeepsAnErrorFromEscaping)
{
    // On the main thread reportError delivers directly, so the handler has run before guard
    // returns.
    platform::guard([] { throw std::logic_error("slot failed"); });
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], QStringLiteral("slot failed"));
}
