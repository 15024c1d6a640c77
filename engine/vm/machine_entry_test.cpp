// Entering a script from the host: arguments in, results out, globals,
// missing and extra arguments, routine lookup, "[id]" labels.

#include "engine/vm/testsupport/machine_fixture.h"

#include "engine/vm/live_scripts.h"

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <stdexcept>
#include <thread>

using namespace vmtest;
using engine::Value;

namespace {

// Fixture script: one global 'calls' starting at 0, four routines, then a main block that the
// first jump skips to; each routine begins with a Prepare whose int is its count of locals.
class Entry : public MachineFixture {
protected:
    void SetUp() override
    {
        // Sum reads its arguments at offsets -3 to -1 below its frame, so the first argument
        // pushed is the deepest; the main block's local 0 is 'Result', pushed once above the
        // single local.
        assemble({
            "GlobalPrepare int=1",
            "PushInteger i64=0",
            "StoreGlobalVar int=0 str='calls'",
            "Jump int=@___MAIN___",
            "# Sum(a, b, c): a + b + c, Null arguments counting as absent",
            "SUM:",
            "Prepare int=0 str='Sum'",
            "PushVar int=-3 str='a'",
            "PushVar int=-2 str='b'",
            "OperConcat",
            "PushVar int=-1 str='c'",
            "OperConcat",
            "Ret",
            "# Two(): leaves two values",
            "TWO:",
            "Prepare int=0 str='Two'",
            "PushInteger i64=1",
            "PushInteger i64=2",
            "Ret",
            "# Nothing(): a procedure with a local",
            "NOTHING:",
            "Prepare int=1 str='Nothing'",
            "StoreVarInteger int=0 i64=9 str='x'",
            "Ret",
            "# Counter(): counts its calls in the global",
            "COUNTER:",
            "Prepare int=0 str='Counter'",
            "PushGlobalVar int=0 str='calls'",
            "PushInteger i64=1",
            "OperAdd",
            "StoreGlobalVar int=0 str='calls'",
            "PushGlobalVar int=0 str='calls'",
            "Ret",
            "___MAIN___:",
            "Prepare int=1 str='___MAIN___'",
            "StoreVarString int=0 int3=4 str='mainResult'",
            "PushVar int=0 str='Result'",
            "Ret",
        });
        // Sum declares three parameters, so argumentsToPush pads fewer arguments with Null up to 3
        // and rejects a fourth.
        declareArguments(QStringLiteral("Sum"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }
};

// Main has one local and leaves one value above it: left is 2, which is locals + 1, so runEntry
// returns that value alone; leaveOutermost has cleared FRunning by the time Execute returns.
TEST_F(Entry, MainBlockReturnsItsResult)
{
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:main"));
    EXPECT_FALSE(machine().Running());
}

// One row of the parameterised test: a name for the test's suffix, the input value and the
// expected shown result.
struct InputCase {
    const char *name;
    Value input;
    const char *expected;
};

// Lets gtest print a row by its name instead of dumping the Value.
void PrintTo(const InputCase &row, std::ostream *out) { *out << row.name; }

class EntryInput : public Entry, public ::testing::WithParamInterface<InputCase> {};

// An array becomes one argument per element, a single value one argument, and Null none; Sum's
// three slots are then filled with Null where nothing was given.
TEST_P(EntryInput, PassesTheArgumentsTheInputStandsFor)
{
    EXPECT_EQ(shown(run(QStringLiteral("sum"), GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// An array of UnicodeStrings, the input shape that is spread into separate arguments.
Value strings(std::initializer_list<const char *> texts)
{
    std::vector<Value> values;
    for (const char *text : texts)
        values.push_back(Value::makeUString(QString::fromUtf8(text)));
    return Value::makeVector(std::move(values));
}

// Missing arguments are Null, which concatenates as empty text.
std::vector<InputCase> entryInputCases()
{
    // Integer 7 gives a = 7 with b and c Null, so the concatenation shows as the text 7; Null
    // gives three Nulls and empty text.
    return {InputCase{"ThreeElementArray", strings({"a", "b", "c"}), "UnicodeString:abc"},
            InputCase{"OneElementArray", strings({"a"}), "UnicodeString:a"},
            InputCase{"Integer", Value::makeInteger(7), "UnicodeString:7"},
            InputCase{"Null", engine::NullValue(), "UnicodeString:"}};
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryInput, ::testing::ValuesIn(entryInputCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Two has no locals and leaves two values, which is more than locals + 1, so they come back as an
// array; Nothing has one local and leaves only it (left equals locals), so the result is Null.
TEST_F(Entry, ResultsFollowTheValuesLeftAboveTheLocals)
{
    const Value two = run(QStringLiteral("Two"));
    ASSERT_TRUE(two.isArray());
    ASSERT_EQ(two.asArray().elementCount(), 2u);
    EXPECT_EQ(shown(two.asArray().elements()[0]), QStringLiteral("Integer:1"));
    EXPECT_EQ(shown(two.asArray().elements()[1]), QStringLiteral("Integer:2"));
    EXPECT_TRUE(run(QStringLiteral("Nothing")).isNull());
}

// The too-many check runs in argumentsToPush before beginEntry, so the error leaves no run state
// behind and the next call with three arguments still works.
TEST_F(Entry, TooManyArgumentsAreAnErrorAndTheMachineGoesOn)
{
    EXPECT_EQ(runtimeMessageOf([&] { run(QStringLiteral("Sum"), strings({"a", "b", "c", "d"})); }),
              QStringLiteral("Too many parameters for subroutine 'Sum'. Expected 3 parameters"));
    EXPECT_FALSE(machine().Running());
    EXPECT_EQ(shown(run(QStringLiteral("Sum"), strings({"x", "y", "z"}))), QStringLiteral("UnicodeString:xyz"));
}

// With no arguments given, argumentsToPush returns 3, so runEntry pushes three Nulls for offsets
// -3 to -1.
TEST_F(Entry, MissingArgumentsNeverReachBelowTheFrame)
{
    // Without the padding the routine would read the global below its frame.
    EXPECT_EQ(shown(run(QStringLiteral("Sum"))), QStringLiteral("UnicodeString:"));
}

// EntryPoint looks the lowered label up in the entry table and raises SubroutineDoesNotExist when
// it is absent.
TEST_F(Entry, UnknownRoutine)
{
    EXPECT_EQ(runtimeMessageOf([&] { run(QStringLiteral("Missing")); }),
              QStringLiteral("Subroutine 'Missing' does not exist in script"));
    // Place markers in a name are text like any other.
    EXPECT_EQ(messageOf<EseScripterRuntime>([&] { run(QStringLiteral("Price%1")); }),
              QStringLiteral("RUNTIME ERROR\r\nSubroutine 'Price%1' does not exist in script\r\nPosition: 0, 0"));
}

// The first run initialises the global to 0 and Counter makes it 1; the upper-case label reaches
// the same routine because the lookup lowers it, and the global keeps its 1 because startFrame
// initialises globals only while the machine is not yet initialised.
TEST_F(Entry, GlobalsAreInitialisedOnceAndKeptBetweenRuns)
{
    EXPECT_EQ(shown(run(QStringLiteral("Counter"))), QStringLiteral("Integer:1"));
    EXPECT_EQ(shown(run(QStringLiteral("COUNTER"))), QStringLiteral("Integer:2"));
    EXPECT_TRUE(machine().Initialized());
    script.Clear();
    EXPECT_FALSE(machine().Initialized());
}

TEST_F(Entry, ArrayOfConstCopiesByReferenceResultsBack)
{
    assemble({
        "SWAP:",
        "Prepare int=1 str='Swap'",
        "CopyVar int=-2 int2=0 str='ab'",
        "CopyVarRef int=-1 int2=-2 str='ba'",
        "PushVar int=0 str='t'",
        "StoreVarRef int=-1 str='b'",
        "Ret",
    });
    // The var prefix makes both parameters by-reference, so runEntry pushes references into the
    // copied argument list instead of copies.
    declareArguments(QStringLiteral("Swap"), {QStringLiteral("var a"), QStringLiteral("var b")});
    Value first = Value::makeUString(QStringLiteral("first"));
    Value second = Value::makeInteger(2);
    // The ConstArgs point at the test's own Values, which the by-reference overload of
    // ExecuteSubroutine overwrites after the run with the final values of its list.
    engine::ConstArg args[] = {engine::ConstArg::ofVariant(&first), engine::ConstArg::ofVariant(&second)};
    scripter->ExecuteSubroutine(QStringLiteral("Swap"), args);
    EXPECT_EQ(shown(first), QStringLiteral("Integer:2"));
    EXPECT_EQ(shown(second), QStringLiteral("UnicodeString:first"));
}

// A routine called by name begins with its locals Null, whatever an earlier
// run left on a stack that is not cleared between runs, and a frame too
// large for the stack is an error at the routine's entry; the same whether
// the loop sees the entry (the exec hook on) or not.
TEST_F(Entry, EntryOfARoutineCalledByNameAsWithTheExecHook)
{
    assemble({
        "FILL:",
        "Prepare int=2 str='Fill'",
        "StoreVarString int=0 int3=1 str='a' at=2,3",
        "StoreVarString int=1 int3=1 str='b' at=2,9",
        "Ret",
        "READ:",
        "Prepare int=2 str='Read' at=4,1",
        "PushVar int=0",
        "PushVar int=1",
        "Ret",
        "HUGE:",
        "Prepare int=3001 str='Huge' at=7,1",
        "Ret",
    });
    // With stack initialisation prevented, startFrame and leaveOutermost skip clearEntries, so
    // Fill's values stay in the stack entries Read's frame reuses.
    scripter->PreventStackInitialization = true;
    // Each pass runs the same checks once with the exec hook off and once with it on.
    for (const bool hook : {false, true}) {
        SCOPED_TRACE(hook ? "with the exec hook" : "without");
        int hooked = 0;
        machine().OnExecHook = [&hooked](TseVirtualMachine &) { ++hooked; };
        machine().SetCallExecHookEvent(hook);
        run(QStringLiteral("Fill"));
        const Value read = run(QStringLiteral("Read"));
        ASSERT_TRUE(read.isArray());
        EXPECT_EQ(shown(read.asArray().elements()[0]), QStringLiteral("Null"));
        EXPECT_EQ(shown(read.asArray().elements()[1]), QStringLiteral("Null"));
        run(QStringLiteral("Fill"));
        // Huge asks for 3001 locals; the stack overflow is reported at Huge's own position (7, 1).
        EXPECT_EQ(messageOf<EseScripterRuntime>([&] { run(QStringLiteral("Huge")); }),
                  QStringLiteral("RUNTIME ERROR\r\nStack overflow\r\nPosition: 7, 1"));
        EXPECT_FALSE(machine().Running());
        // The hook counter moves only in the pass where the exec hook event is enabled.
        EXPECT_EQ(hooked > 0, hook);
    }
}

// A QCoreApplication must exist, or requireMainThread returns at once without checking.
TEST_F(Entry, ScriptsRunOnTheMainThreadOnly)
{
    int argc = 1;
    char name[] = "engine_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QString message;
    // The worker's thread is not the application's, so Execute raises the fatal error; the main
    // thread's thread_local cache is its own, so the later run on it still succeeds.
    std::thread worker([&] { message = messageOf<EseScripterFatal>([&] { machine().Execute(); }); });
    worker.join();
    EXPECT_EQ(message, QStringLiteral("Scripts can only run on the main thread"));
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:main"));
}

namespace {

// Runs `action` about `levels` quarter megabytes further down the native
// stack.
void runDeeper(int levels, const std::function<void()> &action)
{
    // About a quarter megabyte of native stack per level; the volatile writes keep the array from
    // being dropped.
    volatile char pad[256 * 1024];
    pad[0] = char(levels);
    if (levels == 0)
        action();
    else
        runDeeper(levels - 1, action);
    pad[1] = pad[0];
}

} // namespace

// The end of a run tells the running-changed handlers; one that fails must
// not leave the run's measure of the native stack behind for the next runs
// (a run far below the failed one's frame then counted as a stack overflow).
TEST_F(Entry, AFailingRunningChangedHandlerLeavesNothingOfItsRunBehind)
{
    // The handler throws only at the end of the first run, when Running has turned false inside
    // leaveOutermost's RunningChanged.
    QString outcome;
    bool failing = true;
    auto body = [&] {
        machine().OnRunningChanged = [&](TseVirtualMachine &vm) {
            if (failing && !vm.Running())
                throw std::runtime_error("handler failed");
        };
        try {
            // The scope guard in enter still runs endEntry, resetting the native stack anchor and
            // limit despite the throw.
            run();
        } catch (const std::runtime_error &) {
        }
        failing = false;
        // 6 MB below: beyond the native budget of a run, measured from the
        // failed run's frame.
        runDeeper(24, [&] {
            try {
                outcome = shown(run());
            } catch (const EseScripterRuntime &error) {
                outcome = error.OriginalMessage;
            }
        });
    };
    // On a thread of its own, whose stack has room for the deep frames.
    std::unique_ptr<QThread> thread(QThread::create(body));
    // 64 MB leaves room for the 6 MB of padding plus the run itself.
    thread->setStackSize(64u << 20);
    thread->start();
    thread->wait();
    EXPECT_EQ(outcome, QStringLiteral("UnicodeString:main"));
    // endEntry also puts the scripter's current script back after the failed run.
    EXPECT_EQ(scripter->CurrentScript, &script);
}

// ---- "[id]name" labels --------------------------------------------------------------------

class Labels : public MachineFixture {
protected:
    // A second script in the same scripter, whose routine Name returns a different text.
    TseScript &other = scripter->Scripts().Add();

    void SetUp() override
    {
        assembleInto(other, {"NAME:", "Prepare str='Name'", "PushString str='other'", "Ret"});
        assemble({"NAME:", "Prepare str='Name'", "PushString str='current'", "Ret"});
    }
};

TEST_F(Labels, BracketedIdRunsTheRoutineOfThatScript)
{
    // A plain label finds Name in the machine's own script.
    EXPECT_EQ(shown(scripter->ExecuteSubroutine(QStringLiteral("Name"))), QStringLiteral("UnicodeString:current"));
    // The label carries the other script's id in brackets, so the call runs that script's Name.
    const QString label = LiveScripts::RoutineLabel(other, QStringLiteral("Name"));
    EXPECT_EQ(shown(scripter->ExecuteSubroutine(label)), QStringLiteral("UnicodeString:other"));
}

// After removal the other script's id is stale; the other labels carry a zero, out-of-range,
// negative, non-numeric or empty id.
TEST_F(Labels, ZeroForgedAndStaleIdsRunNothing)
{
    const QString stale = LiveScripts::RoutineLabel(other, QStringLiteral("Name"));
    scripter->Scripts().Remove(&other);
    for (const QString &label : {QStringLiteral("[0]Name"), stale, QStringLiteral("[12345678901]Name"),
                                 QStringLiteral("[-1]Name"), QStringLiteral("[x]Name"), QStringLiteral("[]Name")}) {
        SCOPED_TRACE(label.toStdString());
        QString name = label;
        TseVirtualMachine *target = &machine();
        // Each bracketed label still parses: the prefix is stripped and the target is set to
        // nullptr, and the call then returns Null without running anything.
        EXPECT_TRUE(scripter->GetInfoFromRoutineName(name, target));
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(name, QStringLiteral("Name"));
        EXPECT_TRUE(scripter->ExecuteSubroutine(label).isNull());
    }
}

} // namespace
