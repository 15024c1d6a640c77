// Host routines: the argument interface, nesting host -> script -> host,
// errors from host routines, halting, fixed objects and with blocks.

#include "engine/vm/testsupport/machine_fixture.h"

#include "engine/vm/handlers.h"
#include "rtl/exception.h"

#include <future>
#include <limits>
#include <thread>
#include <utility>


using namespace vmtest;
using engine::Value;

namespace {

// Fixture whose only addition is call(), which turns a THost method reference returned by
// hostMethod or hostProperty into a CallProc line for assemble(), so each test registers its
// callbacks first and then writes its listing.
class Host : public MachineFixture {
protected:
    // "CallProc ..." for a method of THost with `arguments` arguments on the
    // scripter's default instance 0.
    static QString call(const QString &name, std::int32_t reference, int arguments, const char *position = "")
    {
        // The name and position fill %3 and %4 in one arg() call, so a '%' inside the name is not
        // re-expanded; e.g. call("Swap", swap, 3) gives "CallProc byte=3 small=1 int=0 int3=<swap>
        // str='Swap' str2='THost' " with an empty position.
        return QStringLiteral("CallProc byte=%1 small=1 int=0 int3=%2 str='%3' str2='THost' %4")
            .arg(arguments)
            .arg(reference)
            .arg(name, QString::fromUtf8(position));
    }
};

TEST_F(Host, VarParametersArriveAsReferencesAndSetInputArgWritesThrough)
{
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw zero
    // arguments.
    int count = -1;
    QString refused;
    // Swaps the two by-reference arguments through SetInputArg, then tries to write the third,
    // which was pushed by value.
    const auto swap = hostMethod(QStringLiteral("Swap"), [&](TseVirtualMachine &vm) {
        count = vm.InputArgCount();
        const Value first = vm.GetInputArg(0);
        vm.SetInputArg(0, vm.GetInputArg(1));
        vm.SetInputArg(1, first);
        // Argument 2 came from PushInteger, so it is not a reference and SetInputArg must refuse
        // it; runtimeMessageOf catches that error so the callback and the run go on.
        refused = runtimeMessageOf([&] { vm.SetInputArg(2, Value::makeInteger(0)); });
    });
    // Variable 0 holds 1 and variable 1 holds text before the call; after the swap the
    // concatenation puts the text first and "1" last, giving "two1".
    assemble({
        "Prepare int=2 str='Main'",
        "StoreVarInteger int=0 i64=1 str='a'",
        "StoreVarString int=1 int3=3 str='twob'",
        "PushVarByRef int=0",
        "PushVarByRef int=1",
        "PushInteger i64=3",
        call(QStringLiteral("Swap"), swap, 3),
        "PushVar int=0",
        "PushVar int=1",
        "OperConcat",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:two1"));
    // The count includes the by-value third argument, so it is 3, not 2.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(refused, QStringLiteral("Method expects argument 2 as variable reference"));
}

TEST_F(Host, SetterSeesTheValueAsArgumentZeroAndCount255)
{
    Value stored;
    int count = -1;
    QString propertyName;
    // The getter hands back whatever the setter last stored, so the read that follows the write
    // proves the value arrived.
    const auto getter = [&](TseVirtualMachine &vm) { vm.ReturnOutputArg(stored); };
    const auto setter = [&](TseVirtualMachine &vm) {
        count = vm.InputArgCount();
        propertyName = vm.CurrentPropertyName();
        stored = vm.GetInputArg(0);
    };
    // The reference returned here is used for the write, with byte=255; the read uses a separate
    // reference packed with mrPropertyRead from the same property index and class index.
    const auto write = hostProperty(QStringLiteral("Caption"), getter, setter, true);
    const auto read = PackMemberReference(hostClass().IndexOfProperty(QStringLiteral("Caption")),
                                          hostClass().Index(), mrPropertyRead);
    // The pushed text is the only argument of the write; the read then takes no arguments and
    // leaves its result for PushOutput.
    assemble({
        "Prepare str='Main'",
        "PushString str='assigned'",
        QStringLiteral("CallProc byte=255 int=0 int3=%1 str='Caption' str2='THost'").arg(write),
        QStringLiteral("CallProc byte=0 int=0 int3=%1 str='Caption' str2='THost'").arg(read),
        "PushOutput",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:assigned"));
    // For a property write, InputArgCount reports the 255 from the instruction's byte operand
    // rather than the one argument actually passed.
    EXPECT_EQ(count, 255);
    EXPECT_EQ(propertyName, QStringLiteral("Caption"));
}

TEST_F(Host, HostCallsIntoTheRunningScriptAndReadsItsOwnArgumentsAfterwards)
{
    QString methodAfterNestedCall;
    // Returns its integer argument plus one, so 42 becomes 43 inside Twice.
    const auto plusOne = hostMethod(QStringLiteral("PlusOne"), [](TseVirtualMachine &vm) {
        vm.ReturnOutputArg(Value::makeInteger(vm.GetInputArgAsInteger(0) + 1));
    });
    const auto outer = hostMethod(QStringLiteral("Outer"), [&](TseVirtualMachine &vm) {
        // Twice doubles 21 to 42, and PlusOne makes that 43; Outer then returns 43 * 1000 + 21 =
        // 43021, and Main adds its local 7 to get 43028.
        const Value nested = vm.ExecuteSubroutine(QStringLiteral("Twice"), vm.GetInputArg(0));
        // Read after the nested run to show that the nested call restores the name of the routine
        // that was running before it.
        methodAfterNestedCall = vm.CurrentMethodName();
        // Its own argument is still there; its result is set after the call.
        vm.ReturnOutputArg(Value::makeInteger(nested.asInteger() * 1000 + vm.GetInputArgAsInteger(0)));
    });
    assemble({
        "Jump int=@MAIN",
        "TWICE:",
        "Prepare str='Twice'",
        "PushVar int=-1",
        "PushVar int=-1",
        "OperAdd",
        call(QStringLiteral("PlusOne"), plusOne, 1),
        "PushOutput",
        "Ret",
        "MAIN:",
        "Prepare int=1 str='Main'",
        "StoreVarInteger int=0 i64=7 str='kept'",
        "PushInteger i64=21",
        call(QStringLiteral("Outer"), outer, 1),
        "PushOutput",
        "PushVar int=0",
        "OperAdd",
        "Ret",
    });
    // Gives Twice its single parameter n, which the nested call fills with 21.
    declareArguments(QStringLiteral("Twice"), {QStringLiteral("n")});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:43028"));
    EXPECT_EQ(methodAfterNestedCall, QStringLiteral("Outer"));
}

TEST_F(Host, ErrorOfAHostRoutineIsDecoratedWithInstructionStackAndPosition)
{
    const auto fail = hostMethod(QStringLiteral("Fail"), [](TseVirtualMachine &) {
        throw rtl::EConvertError(QStringLiteral("bad input"));
    });
    // Five values are pushed but the call takes one argument, so 5 is consumed and the reported
    // stack lists 4, 3, two and one, top first.
    assemble({
        "Prepare str='Main'",
        "PushString str='one'",
        "PushString str='two'",
        "PushInteger i64=3",
        "PushInteger i64=4",
        "PushInteger i64=5",
        call(QStringLiteral("Fail"), fail, 1, "at=4,2"),
        "Ret",
    });
    try {
        machine().Execute();
        FAIL() << "no error";
    } catch (const EseScripterRuntime &error) {
        // OriginalMessage is the text before message() adds the "RUNTIME ERROR" header and the
        // position line, as checked below.
        const QString &text = error.OriginalMessage;
        // The operands as compiled: the member reference, not the callback's
        // address, which would change from run to run.
        EXPECT_TRUE(text.startsWith(QStringLiteral("bad input when evaluating instruction CallProc ($0,$1,$0,$%1,'Fail')")
                                        .arg(QString::number(std::uint32_t(fail), 16).toUpper())))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("'Fail').\r\nStack content is: [Integer:4,Integer:3,"
                                                 "UnicodeString:two,UnicodeString:one]")))
            << text.toStdString();
        // The source position comes from the at=4,2 operand of the CallProc line.
        EXPECT_TRUE(text.endsWith(QStringLiteral(".\r\nSource position: 4,2"))) << text.toStdString();
        EXPECT_EQ(error.message(), QStringLiteral("RUNTIME ERROR\r\n") + text + QStringLiteral("\r\nPosition: 4, 2"));
    }
    // The last-exception fields keep the host's own text and class, without the decoration, and
    // take the line from the same position.
    EXPECT_EQ(machine().LastExceptionMessage(), QStringLiteral("bad input"));
    EXPECT_EQ(machine().LastExceptionClassName(), QStringLiteral("EConvertError"));
    EXPECT_EQ(machine().LastExceptionLine(), 4);
}

TEST_F(Host, StackContentEndsWithDotsBeyondFourEntries)
{
    const auto fail = hostMethod(QStringLiteral("Fail"), [](TseVirtualMachine &) {
        throw rtl::EConvertError(QStringLiteral("bad"));
    });
    // Only the two integers are pushed; the deeper entries listed in the message are Null.
    assemble({
        "Prepare int=3 str='Main'",
        "PushInteger i64=1",
        "PushInteger i64=2",
        call(QStringLiteral("Fail"), fail, 0),
        "Ret",
    });
    const QString text = runtimeMessageOf([&] { machine().Execute(); });
    // At most four entries are listed, top first, and "..." marks that more remain below them.
    EXPECT_TRUE(text.contains(QStringLiteral("Stack content is: [Integer:2,Integer:1,Null,Null...]")))
        << text.toStdString();
}

TEST_F(Host, ExceptPartSeesTheErrorAsItWasRaised)
{
    const auto fail = hostMethod(QStringLiteral("Fail"), [](TseVirtualMachine &) {
        throw rtl::EConvertError(QStringLiteral("bad input"));
    });
    const auto message = hostMethod(QStringLiteral("ExceptionMessage"), [](TseVirtualMachine &vm) {
        vm.ReturnOutputArg(Value::makeUString(vm.LastExceptionClassName() + QStringLiteral(": ") +
                                              vm.LastExceptionMessage()));
    });
    // When Fail throws, TryExcept jumps to EXC, where the error is still readable; the except part
    // stores the text in local 0, and END returns it.
    assemble({
        "Prepare int=1 str='Main'",
        "TryExcept int=@EXC int2=@END",
        call(QStringLiteral("Fail"), fail, 0),
        "EXC:",
        call(QStringLiteral("ExceptionMessage"), message, 0),
        "PushOutput",
        "StoreVar int=0",
        "END:",
        "PushVar int=0",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:EConvertError: bad input"));
}

TEST_F(Host, HaltFromAHostRoutineEndsTheRunWithoutAnError)
{
    QString during;
    // Lets the second Execute below run the same listing through to its end once halting is
    // switched off.
    bool halting = true;
    const auto halt = hostMethod(QStringLiteral("Stop"), [&](TseVirtualMachine &vm) {
        if (!halting)
            return;
        vm.Halt();
        // A run started while a halt is pending is refused with an error, which is captured here
        // instead of ending the callback.
        during = runtimeMessageOf([&] { vm.Execute(); });
    });
    // Global 0 is set to 'before', then Main calls Inner, which calls Stop; after the halt neither
    // Inner's store nor its caller's store runs.
    assemble({
        "GlobalPrepare int=1",
        "PushString str='before'",
        "StoreGlobalVar int=0",
        "Jump int=@MAIN",
        "INNER:",
        "Prepare str='Inner'",
        call(QStringLiteral("Stop"), halt, 0),
        "PushString str='after the halt'",
        "StoreGlobalVar int=0",
        "Ret",
        "MAIN:",
        "Prepare str='Main'",
        "Call int=@INNER",
        "PushString str='caller went on'",
        "StoreGlobalVar int=0",
        "PushString str='main result'",
        "Ret",
    });
    // A halted run returns Null rather than Main's result.
    EXPECT_TRUE(machine().Execute().isNull());
    EXPECT_EQ(during, QStringLiteral("Script execution is being halted. A new execution can only start after the "
                                     "current execution finishes."));
    EXPECT_EQ(shown(machine().GlobalEntry(0)), QStringLiteral("UnicodeString:before"));
    // The halted flag is cleared once the run has ended, so the next Execute is allowed.
    EXPECT_FALSE(machine().Halted());
    halting = false;
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:main result"));
    // Without the halt, the caller's store is the last one made, so global 0 ends as 'caller went
    // on'.
    EXPECT_EQ(shown(machine().GlobalEntry(0)), QStringLiteral("UnicodeString:caller went on"));
}

// A watchdog or the UI stops a script that never ends: RequestHalt from
// another thread ends a loop of fused instructions at its next step, as
// Halt would, and the machine runs again afterwards.
TEST_F(Host, HaltRequestedFromAnotherThreadEndsALoopingRun)
{
    // The watchdog waits on this promise, so it calls RequestHalt only after the callback has
    // finished starting it.
    std::promise<void> looping;
    std::thread watchdog;
    bool firstRun = true;
    const auto started = hostMethod(QStringLiteral("Started"), [&](TseVirtualMachine &vm) {
        // Only the first call starts a watchdog; std::exchange reads the flag and clears it in one
        // step.
        if (!std::exchange(firstRun, false))
            return;
        // The thread holds the machine by reference and owns the future; it must be joined before
        // vm goes out of scope.
        watchdog = std::thread([&vm, ready = looping.get_future()]() mutable {
            ready.wait();
            vm.RequestHalt();
        });
        looping.set_value();
    });
    // The loop would need a billion turns to finish, so in practice it ends only because of the
    // halt request.
    assemble({
        "GlobalPrepare int=1",
        "Prepare int=1 str='Main'",
        "StoreVarInteger int=0 i64=0",
        call(QStringLiteral("Started"), started, 0),
        "L:",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "PushVar int=0",
        "PushInteger i64=1000000000",
        "OperLess",
        "JumpIfTrue int=@L",
        "PushString str='never'",
        "StoreGlobalVar int=0",
        "PushString str='ended'",
        "Ret",
    });
    // The run ends without an error, before the loop's end would store.
    EXPECT_NO_THROW(machine().Execute());
    // Joined before the checks, so the watchdog has made its request and no longer touches the
    // machine.
    watchdog.join();
    // Global 0 stays Null because the store after the loop never ran.
    EXPECT_TRUE(machine().GlobalEntry(0).isNull());
    EXPECT_FALSE(machine().Halted());
    // No request is left over for the next run.
    assemble({"Prepare str='Main'", "PushString str='again'", "Ret"});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:again"));
}

// x := f(...) runs the call, the fetch and the store in one step; the
// result lands in the variable as the single instructions would put it
// there, and a call that halts or fails stores nothing.
TEST_F(Host, ResultOfAHostFunctionStoredStraightAway)
{
    bool halting = false;
    bool failing = false;
    // Halt is requested before the result is set, and the throw happens before it, so both paths
    // leave no result behind.
    const auto twice = hostMethod(QStringLiteral("Twice"), [&](TseVirtualMachine &vm) {
        if (halting)
            vm.Halt();
        if (failing)
            throw rtl::EConvertError(QStringLiteral("no number"));
        // InputArgValue reads through a reference, so the second call sees the text held in global
        // 0.
        const Value &argument = vm.InputArgValue(0);
        vm.ReturnOutputArg(argument.isText() ? Value::makeUString(argument.asText() + argument.asText())
                                             : Value::makeInteger(engine::VariantToInt(argument) * 2));
    });
    // The first call stores Twice(21) = 42 in global 1; the second passes global 0 ('ab') by
    // reference, stores 'abab' in local 0, and the two are returned as an array.
    assemble({
        "GlobalPrepare int=2",
        "Prepare int=1 str='Main'",
        "PushString str='ab'",
        "StoreGlobalVar int=0",
        "PushInteger i64=21",
        call(QStringLiteral("Twice"), twice, 1),
        "PushOutput",
        "StoreGlobalVar int=1",
        "PushGlobalVarByRef int=0",
        call(QStringLiteral("Twice"), twice, 1),
        "PushOutput",
        "StoreVar int=0",
        "PushGlobalVar int=1",
        "PushVar int=0",
        "ArrayOf int=2",
        "Ret",
    });
    // Runs once with the exec hook event off and once with it on; both runs must produce the same
    // stored results.
    for (const bool single : {false, true}) {
        machine().OnExecHook = [](TseVirtualMachine &) {};
        machine().SetCallExecHookEvent(single);
        const Value result = machine().Execute();
        ASSERT_TRUE(result.isArray());
        EXPECT_EQ(shown(result.asArray().elements()[0]), QStringLiteral("Integer:42"));
        // The argument was a reference to the text: read where it is.
        EXPECT_EQ(shown(result.asArray().elements()[1]), QStringLiteral("UnicodeString:abab"));
    }
    // Switched off so that the halting and failing runs below use the same setting as the first
    // pass.
    machine().SetCallExecHookEvent(false);

    halting = true;
    // Preset to 7 so that a store made by a halted or failed call would be visible.
    machine().GlobalEntry(1) = Value::makeInteger(7);
    EXPECT_TRUE(machine().Execute().isNull());
    // The halted call stores nothing, so global 1 keeps its preset 7.
    EXPECT_EQ(shown(machine().GlobalEntry(1)), QStringLiteral("Integer:7"));
    halting = false;
    failing = true;
    EXPECT_NE(runtimeMessageOf([&] { machine().Execute(); }).indexOf(QStringLiteral("no number")), -1);
    EXPECT_EQ(shown(machine().GlobalEntry(1)), QStringLiteral("Integer:7"));
}

TEST_F(Host, FreedDefaultInstanceIsARuntimeErrorNotACrash)
{
    // Allocated on the heap so it can be deleted between the two runs below.
    auto *gone = new QObject;
    gone->setObjectName(QStringLiteral("gone"));
    const auto name = hostMethod(QStringLiteral("Name"), [](TseVirtualMachine &vm) {
        vm.ReturnOutputArg(Value::makeUString(vm.CurrentObject()->objectName()));
    });
    // Added after the instance at index 0, so the CallProc's int=1 selects this object.
    scripter->DefaultInstances().Add(QStringLiteral("Gone"), gone, &hostClass());
    assemble({
        "Prepare str='Main'",
        QStringLiteral("CallProc small=1 int=1 int3=%1 str='Name' str2='THost' at=2,3").arg(name),
        "PushOutput",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:gone"));
    delete gone;
    // After the delete, the call reports an error with its at=2,3 position instead of using the
    // freed object.
    EXPECT_EQ(runtimeMessageOf([&] { machine().Execute(); }),
              QStringLiteral("The object of 'Name' does not exist anymore.\r\nSource position: 2,3"));
}

// The with block's object waits in the machine for the call; a breakpoint
// patched over the call must neither lose it nor be overwritten by it.
TEST_F(Host, WithObjectSurvivesABreakpointOnTheCall)
{
    QObject target;
    target.setObjectName(QStringLiteral("with target"));
    const auto name = hostMethod(QStringLiteral("Name"), [](TseVirtualMachine &vm) {
        vm.ReturnOutputArg(Value::makeUString(vm.CurrentObject() ? vm.CurrentObject()->objectName() : QString()));
    });
    // The object's handle is stored as an integer in local 0; WithObject makes it the with object,
    // and the CallProc with int=-1 uses it as CurrentObject.
    const Value handle = engine::ObjectToVariant(&target);
    assemble({
        "Prepare int=1 str='Main'",
        QStringLiteral("StoreVarInteger int=0 i64=%1 str='obj'").arg(handle.asInteger()),
        "WithObject int=0 str='obj'",
        QStringLiteral("CallProc small=1 int=-1 int3=%1 str='Name' str2='THost'").arg(name),
        "PushOutput",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:with target"));

    // Patch the call the way a breakpoint does: the breakpoint instruction in
    // its place, followed by a saved copy of the call.
    TSimplifiedCode *patched = script.Instructions().At(3);
    PatchedBreakpoint breakpoint(machine(), *patched);
    int marker = 0;
    // A marker in the patched slot: if the with object were written into this instruction, the
    // check below would fail.
    patched->vPointer.Object = &marker;

    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:with target"));
    // The breakpoint was hit exactly once, and the call behind it still saw the with object.
    EXPECT_EQ(breakpoint.stops(), 1);
    EXPECT_EQ(patched->vPointer.Object, &marker);
}

// A host routine that runs a failing routine and swallows its error: the
// next error of the run is reported with its own text. (Errors were once
// told apart by the address of the exception, which the next one may reuse
// once the first is freed; the sanitizer build never reuses it at once, the
// release build does.)
TEST_F(Host, AnErrorSwallowedByAHostRoutineDoesNotStandInForTheNextOne)
{
    // Runs Fail, whose 1/0 raises an error, and swallows that error so the outer run continues.
    const auto swallow = hostMethod(QStringLiteral("Swallow"), [this](TseVirtualMachine &) {
        try {
            machine().ExecuteSubroutine(QStringLiteral("Fail"));
        } catch (const EseScripterRuntime &) {
        }
    });
    // Fail sits right after the Jump, and Main reaches it only through Swallow; Main's own 'x' * 2
    // then fails with a conversion error.
    assemble({
        "Jump int=@MAIN",
        "Prepare str='Fail'",
        "PushInteger i64=1",
        "PushInteger i64=0",
        "OperDiv",
        "Ret",
        "MAIN:",
        "Prepare str='Main'",
        call(QStringLiteral("Swallow"), swallow, 0),
        "PushString str='x'",
        "PushInteger i64=2",
        "OperMul",
        "Ret",
    });
    const QString message = runtimeMessageOf([&] { machine().Execute(); });
    // The reported text must be the conversion error of OperMul, not the division error that was
    // swallowed earlier.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not convert variant of type (UnicodeString) into type "
                                                  "(Double) when evaluating instruction OperMul")))
        << message.toStdString();
}

// Unsigned 64-bit host values above the signed range keep their value.
TEST_F(Host, UnsignedHostValuesDoNotWrapToNegative)
{
    const quint64 largest = std::numeric_limits<quint64>::max();
    const auto give = hostMethod(QStringLiteral("Give"), [&](TseVirtualMachine &vm) {
        // Written through the by-reference argument into local 0, while max - 1 becomes the
        // result.
        vm.SetInputArgValue(0, QVariant::fromValue(largest));
        vm.ReturnOutputArgValue(QVariant::fromValue(largest - 1));
    });
    assemble({
        "Prepare int=1 str='Main'",
        "PushVarByRef int=0",
        call(QStringLiteral("Give"), give, 1),
        "PushOutput",
        "PushVar int=0",
        "ArrayOf int=2",
        "Ret",
    });
    const Value result = machine().Execute();
    ASSERT_TRUE(result.isArray());
    // The result is max - 1 and the variable holds max, both printed unsigned rather than as
    // negative values.
    EXPECT_EQ(engine::VariantToStr(result.asArray().elements()[0]), QStringLiteral("18446744073709551614"));
    EXPECT_EQ(engine::VariantToStr(result.asArray().elements()[1]), QStringLiteral("18446744073709551615"));
    // What fits the signed range stays an Int64, as before.
    const auto small = hostMethod(QStringLiteral("Small"), [](TseVirtualMachine &vm) {
        vm.ReturnOutputArgValue(QVariant::fromValue(quint64(5)));
    });
    assemble({"Prepare str='Main'", call(QStringLiteral("Small"), small, 0), "PushOutput", "Ret"});
    // 5 fits the signed range, so it arrives as varInt64.
    EXPECT_EQ(machine().Execute().type(), engine::varInt64);
}

// ---- typed readers ------------------------------------------------------------------

struct ReaderCase {
    // Used as the test name and by PrintTo.
    const char *name;
    Value argument;
    // The seven readers' results joined with '|', in the order named here.
    const char *expected; // string, integer, int64, boolean, float, char, wide char
};

// Makes gtest print only the row name instead of the raw bytes of the row.
void PrintTo(const ReaderCase &row, std::ostream *out) { *out << row.name; }

class Readers : public Host, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(Readers, ConvertTheArgument)
{
    QString seen;
    const auto probe = hostMethod(QStringLiteral("Probe"), [&](TseVirtualMachine &vm) {
        // Each reader converts the same argument 0 on its own; Char and WideChar are shown as
        // integer codes.
        seen = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(vm.GetInputArgAsString(0))
                   .arg(vm.GetInputArgAsInteger(0))
                   .arg(vm.GetInputArgAsInt64(0))
                   .arg(vm.GetInputArgAsBoolean(0))
                   .arg(vm.GetInputArgAsFloat(0))
                   .arg(int(vm.GetInputArgAsChar(0)))
                   .arg(int(vm.GetInputArgAsWideChar(0)));
    });
    // The argument by reference, then by value: the readers see the same.
    for (const char *push : {"PushVarByRef int=-1", "PushVar int=-1"}) {
        // Reassembled on each pass, and ProbeIt's parameter is declared again, so only the push
        // differs between the two runs.
        assemble({"PROBE:", "Prepare str='ProbeIt'", push, call(QStringLiteral("Probe"), probe, 1), "Ret"});
        declareArguments(QStringLiteral("ProbeIt"), {QStringLiteral("x")});
        seen.clear();
        machine().ExecuteSubroutine(QStringLiteral("ProbeIt"), GetParam().argument);
        EXPECT_EQ(seen, QString::fromUtf8(GetParam().expected)) << push;
    }
}

// Halves go to the even integer in these rows, so -2.5 gives -2 and 321.5 gives 322; Char then
// wraps -2 to 254 and 322 to 66 (322 - 256), while WideChar keeps 322 and wraps -2 to 65534.
INSTANTIATE_TEST_SUITE_P(
    Cases, Readers,
    ::testing::Values(ReaderCase{"Integer", Value::makeInteger(66), "66|66|66|1|66|66|66"},
                      ReaderCase{"Int64", Value::makeInt64(77), "77|77|77|1|77|77|77"},
                      ReaderCase{"NegativeFloat", Value::makeDouble(-2.5), "-2.5|-2|-2|1|-2.5|254|65534"},
                      ReaderCase{"TextWithComma", Value::makeUString(QStringLiteral("2,5")), "2,5|2|2|1|2.5|50|50"},
                      ReaderCase{"True", Value::makeBoolean(true), "True|1|1|1|1|1|1"},
                      ReaderCase{"Null", engine::NullValue(), "|0|0|0|0|0|0"},
                      ReaderCase{"Float", Value::makeDouble(321.5), "321.5|322|322|1|321.5|66|322"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
