// A machine's watches: evaluated in the routine the machine runs, with every
// failure a status; the result's change flag; the collection's rules.

#include "engine/compiler/script.h"
#include "engine/vm/testsupport/watch_fixture.h"

using namespace vmtest;
using engine::Value;

namespace {

// Each watch the fixture adds goes into the machine's own collection, and its debug script is a
// new script of the fixture's scripter.
class DebugWatches : public WatchFixture {
protected:
    TseDebugWatches &watches() { return machine().DebugWatches(); }
    // The reference stays valid while other watches are added, since the collection holds each
    // watch through a unique_ptr.
    TseDebugWatch &watchOf(const QString &expression)
    {
        TseDebugWatch &watch = watches().Add();
        watch.SetExpression(expression);
        return watch;
    }
};

// The result Integer:41 means x holds 40 at the point where runInspecting calls back.
TEST_F(DebugWatches, ReadTheRunningRoutinesVariables)
{
    TseDebugWatch &watch = watchOf(QStringLiteral("(x + 1)"));
    ASSERT_NE(watch.DebugScript(), nullptr);
    EXPECT_TRUE(watch.DebugScript()->IsDebugScript());
    // The watch text assigns the expression, unchanged and with its parentheses, to
    // kWatchVariable.
    EXPECT_EQ(watch.DebugScript()->SourceCode(), (QStringList{"_TseDebugWatch_expression_ := (x + 1)"}));
    runInspecting([&] { watch.FullEvaluate(); });
    EXPECT_EQ(watch.WatchStatus(), wsEvaluated);
    EXPECT_EQ(shown(watch.LastResult()), QStringLiteral("Integer:41"));
    // The first result differs from the empty value the watch starts with, so it counts as
    // changed.
    EXPECT_TRUE(watch.ResultChanged());
}

TEST_F(DebugWatches, FailuresAreStatuses)
{
    // Each row names a failure and the status it must give: a syntax error, an unknown routine, a
    // type clash found only when run, and a run without any compile.
    const struct {
        const char *expression;
        bool compileFirst;
        TWatchStatus status;
    } cases[] = {
        {"(x +", true, wsCompileError},
        {"call Missing", true, wsCompileError},
        {"(x + 'abc')", true, wsRuntimeError},
        // Never compiled: running it fails.
        {"(x + 1)", false, wsRuntimeError},
    };
    for (const auto &row : cases) {
        // Every row adds a fresh watch to the same collection, so an earlier row's status cannot
        // leak into a later one.
        TseDebugWatch &watch = watchOf(QString::fromLatin1(row.expression));
        runInspecting([&] {
            if (row.compileFirst)
                watch.CompileAndEvaluate();
            else
                watch.Evaluate();
        });
        EXPECT_EQ(watch.WatchStatus(), row.status) << row.expression;
        // A failed evaluation leaves the result empty and never raises an error out of the watch.
        EXPECT_TRUE(watch.LastResult().isEmpty()) << row.expression;
    }
    // The script still runs as before.
    runInspecting(nullptr);
}

// Outside runInspecting no routine runs. Compiling therefore reports wsCompileError, and running
// the uncompiled script reports wsRuntimeError.
TEST_F(DebugWatches, WithNoScriptRunningCompilingAndRunningFail)
{
    TseDebugWatch &watch = watchOf(QStringLiteral("(x + 1)"));
    watch.CompileAndEvaluate();
    EXPECT_EQ(watch.WatchStatus(), wsCompileError);
    watch.Evaluate();
    EXPECT_EQ(watch.WatchStatus(), wsRuntimeError);
}

// Integer 5 and Double 5 differ in kind, so the change counts. "5" and "6" differ in value. A
// repeated Null or repeated equal number does not count as a change.
TEST_F(DebugWatches, ResultChangesWithKindOrValue)
{
    TseDebugWatch &watch = watchOf(QStringLiteral("x"));
    const struct {
        Value value;
        bool changed;
    } steps[] = {
        {Value::makeInteger(5), true},    {Value::makeInteger(5), false},  {Value::makeDouble(5), true},
        {Value::makeDouble(5), false},    {Value::makeUString("5"), true}, {Value::makeUString("6"), true},
        {engine::NullValue(), true},      {engine::NullValue(), false},
    };
    for (const auto &step : steps) {
        watch.SetLastResult(step.value);
        EXPECT_EQ(watch.ResultChanged(), step.changed) << shown(step.value).toStdString();
    }
}

// EvaluateAll skips the disabled watch and the watch with no expression. The watch with
// AlwaysCompile off is still compiled on its first run, because it was never evaluated.
TEST_F(DebugWatches, TheCollectionSkipsDisabledAndEmptyWatchesAndCompilesOnlyWhenAsked)
{
    TseDebugWatch &disabled = watchOf(QStringLiteral("(x + 1)"));
    disabled.Enabled = false;
    TseDebugWatch &empty = watches().Add();
    TseDebugWatch &once = watchOf(QStringLiteral("(x + 2)"));
    once.AlwaysCompile = false;
    runInspecting([&] { watches().EvaluateAll(); });
    EXPECT_EQ(disabled.WatchStatus(), wsNotEvaluated);
    EXPECT_EQ(empty.WatchStatus(), wsNotEvaluated);
    EXPECT_EQ(once.WatchStatus(), wsEvaluated);
    EXPECT_EQ(shown(once.LastResult()), QStringLiteral("Integer:42"));

    // Compiled once, a watch is only run again; a second run of Main is
    // another frame, but the same layout.
    runInspecting([&] { watches().Evaluate(once); });
    EXPECT_EQ(once.WatchStatus(), wsEvaluated);
    // The second run gives 42 again, so the result is unchanged.
    EXPECT_FALSE(once.ResultChanged());

    // Reset drops the compiled code. CompileAndEvaluateAll then compiles afresh, yet it still
    // skips the disabled watch.
    watches().Reset();
    EXPECT_EQ(once.WatchStatus(), wsNotEvaluated);
    EXPECT_TRUE(once.LastResult().isNull());
    EXPECT_FALSE(once.DebugScript()->Compiled());
    runInspecting([&] { watches().CompileAndEvaluateAll(); });
    EXPECT_EQ(once.WatchStatus(), wsEvaluated);
    EXPECT_EQ(disabled.WatchStatus(), wsNotEvaluated);
}

// Removing the script from the scripter clears the watch's holder. FullEvaluate then reports a
// compile error rather than touching a freed script, and removing the watch frees no second
// script.
TEST_F(DebugWatches, AWatchWhoseScriptWasFreedFailsQuietly)
{
    TseDebugWatch &watch = watchOf(QStringLiteral("(x + 1)"));
    const int scripts = scripter->Scripts().Count();
    scripter->Scripts().Remove(watch.DebugScript());
    EXPECT_EQ(watch.DebugScript(), nullptr);
    EXPECT_EQ(scripter->Scripts().Count(), scripts - 1);
    runInspecting([&] { watch.FullEvaluate(); });
    EXPECT_EQ(watch.WatchStatus(), wsCompileError);
    watch.SetExpression(QStringLiteral("x"));
    watches().Remove(&watch);
    EXPECT_EQ(scripter->Scripts().Count(), scripts - 1);
}

// A watch adds exactly one script, and removing the watch frees it again. Resetting the scripter
// while a watch still exists must tear down cleanly.
TEST_F(DebugWatches, AWatchTakesItsScriptWithIt)
{
    const int scripts = scripter->Scripts().Count();
    TseDebugWatch &watch = watchOf(QStringLiteral("(x + 1)"));
    EXPECT_EQ(scripter->Scripts().Count(), scripts + 1);
    watches().Remove(&watch);
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
    // And a machine takes its watches with it.
    watchOf(QStringLiteral("x"));
    scripter.reset();
}

} // namespace
