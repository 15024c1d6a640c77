// Compiled base-language code run on the virtual machine: what the main
// block returns, routines called by name from the host, and debug scripts
// compiled into a running routine's frame.

#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/testsupport/base_fixture.h"

#include <QObject>

using namespace baselang_test;

namespace {

// The fixture publishes one host object as the default instance Host; its class gives scripts Emit
// and Evaluate. Each test compiles source into the scripter's current script and runs it on a
// virtual machine.
class Running : public ::testing::Test {
protected:
    QObject host;
    // The factory makes each script run on a TseVirtualMachine, which the downcast in machine()
    // depends on.
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(),
        [](TseScript &script) -> std::unique_ptr<IScriptMachine> { return std::make_unique<TseVirtualMachine>(script); });
    // Declared after scripter because members initialise in declaration order, so the scripter
    // already exists when this reference binds.
    TseScript &script = *scripter->CurrentScript;
    // Holds the text of each value passed to Emit, in call order.
    QStringList emitted;

    void SetUp() override
    {
        TseClass &hostClass = scripter->Classes().Add(QStringLiteral("THost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        // Converts the single argument to text and appends it, so tests compare what scripts
        // emitted.
        emitMethod.Proc = [this](TseVirtualMachine &machine) {
            emitted << engine::VariantToStr(machine.GetInputArg(0));
        };
        TseMethod &watch = hostClass.AddMethod(QStringLiteral("Evaluate"));
        watch.ArgCount = 1;
        // Compiles and runs its string inside the machine's current frame, which is how a debug
        // script reaches a routine's locals.
        watch.Proc = [](TseVirtualMachine &machine) { machine.InProcessExecute(machine.GetInputArgAsString(0)); };
        scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    }

    // The static_cast holds only because the factory above builds a TseVirtualMachine.
    TseVirtualMachine &machine() { return static_cast<TseVirtualMachine &>(*script.VirtualMachine()); }

    engine::Value run(const QString &source)
    {
        script.SetSourceText(source);
        script.Compile();
        return machine().Execute();
    }
};

} // namespace

TEST_F(Running, TheMainBlockReturnsItsResult)
{
    EXPECT_EQ(engine::VariantToStr(run(QStringLiteral("begin Result := 6 * 7; end."))), QStringLiteral("42"));
    // Nothing assigns Result here, so the run returns a null value.
    EXPECT_TRUE(run(QStringLiteral("x := 1;")).isNull());
}

TEST_F(Running, HostCallsRoutinesByName)
{
    run(QStringLiteral("function Twice(a); begin Result := a * 2; end;\r\n"
                       "procedure Say(a, b); begin Emit(a + b); end;\r\n"
                       "begin end."));
    // A single argument is passed as a plain value: 21 * 2 gives 42.
    EXPECT_EQ(engine::VariantToInt(machine().ExecuteSubroutine(QStringLiteral("Twice"), engine::Value::makeInteger(21))),
              42);
    // Several arguments travel as one vector value; Say emits 'a' + 'b', which is "ab".
    machine().ExecuteSubroutine(QStringLiteral("Say"), engine::Value::makeVector({engine::Value::makeUString("a"),
                                                                                  engine::Value::makeUString("b")}));
    EXPECT_EQ(emitted, QStringList{QStringLiteral("ab")});
}

TEST_F(Running, DebugScriptsRunInTheFrameOfTheRunningRoutine)
{
    run(QStringLiteral("var g;\r\n"
                       "procedure P(a); var local; begin local := a; Evaluate('local := local * 10; g := a + 1'); "
                       "Emit(local); end;\r\n"
                       "begin g := 0; P(4); Emit(g); Evaluate('Emit(g * 2)'); end."));
    // P(4) sets local to 4. The debug script, run in P's frame, makes local 40 and g 5, so P emits
    // 40 and the main block emits 5. The last Evaluate runs in the main frame and emits 5 * 2,
    // which is 10.
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("40"), QStringLiteral("5"), QStringLiteral("10")}));
}
