// The scripter's watches: evaluated in whatever routine the current script
// runs, every failure a status.

#include "engine/compiler/script.h"
#include "engine/scripter/scripter_watches.h"
#include "engine/vm/testsupport/watch_fixture.h"

using namespace vmtest;

namespace {

class ScripterWatches : public WatchFixture {
protected:
    // Each call adds one watch, and with it one debug script, to the fixture's scripter.
    TseScripterWatch &watchOf(const QString &expression)
    {
        TseScripterWatch &watch = scripter->Watches().Add();
        watch.SetExpression(expression);
        return watch;
    }
};

TEST_F(ScripterWatches, StatusesWhileTheScriptRuns)
{
    // Integer:42 from this text means x holds 40 where runInspecting evaluates.
    TseScripterWatch &sum = watchOf(QStringLiteral("(x + 2)"));
    TseScripterWatch &broken = watchOf(QStringLiteral("(x +"));
    TseScripterWatch &raising = watchOf(QStringLiteral("(x + 'abc')"));
    TseScripterWatch &disabled = watchOf(QStringLiteral("x"));
    // A disabled watch returns before compiling, so it keeps the status and null result of its
    // reset.
    disabled.Enabled = false;
    runInspecting([&] { scripter->Watches().EvaluateAll(); });
    EXPECT_EQ(sum.WatchStatus(), wsEvaluated);
    EXPECT_EQ(shown(sum.LastResult()), QStringLiteral("Integer:42"));
    EXPECT_EQ(broken.WatchStatus(), wsCompileError);
    EXPECT_EQ(raising.WatchStatus(), wsRuntimeError);
    EXPECT_EQ(disabled.WatchStatus(), wsNotEvaluated);
    EXPECT_TRUE(disabled.LastResult().isNull());
}

TEST_F(ScripterWatches, WithNoScriptRunningTheProcessIsNotAvailable)
{
    TseScripterWatch &watch = watchOf(QStringLiteral("(x + 2)"));
    // Outside runInspecting the current script's machine is not running.
    watch.Evaluate();
    EXPECT_EQ(watch.WatchStatus(), wsProcessNotAvailable);
    // A new expression resets what was found.
    runInspecting([&] { watch.Evaluate(); });
    EXPECT_EQ(watch.WatchStatus(), wsEvaluated);
    watch.SetExpression(QStringLiteral("x"));
    EXPECT_EQ(watch.WatchStatus(), wsNotEvaluated);
    EXPECT_TRUE(watch.LastResult().isNull());
    // The watch text assigns the expression to the watch variable that RunWatchScript reads back.
    EXPECT_EQ(watch.DebugScript()->SourceCode(), (QStringList{"_TseDebugWatch_expression_ := x"}));
}

TEST_F(ScripterWatches, EachWatchOwnsADebugScriptOfTheScripter)
{
    const int scripts = scripter->Scripts().Count();
    TseScripterWatch &watch = watchOf(QStringLiteral("x"));
    EXPECT_EQ(scripter->Scripts().Count(), scripts + 1);
    EXPECT_TRUE(watch.DebugScript()->IsDebugScript());
    // Removing the watch destroys it, and its destructor removes the debug script.
    scripter->Watches().Remove(&watch);
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
    // Destroying the scripter with this watch still added frees the debug script once, whichever
    // goes first: OnDestroy nulls the watch's pointer, and FreeWatchScript clears OnDestroy before
    // removing the script.
    watchOf(QStringLiteral("x"));
    scripter.reset();
}

} // namespace
