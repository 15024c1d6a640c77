// Loaded code runs as the compiled code does: the same values come out and
// a run-time error names the same source position.

#include "engine/compiler/testsupport/code_stream_samples.h"
#include "engine/compiler/testsupport/qt_print.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Each scripter gets the routine test language and a real virtual machine, so both the compiled
// and the loaded script can execute.
std::unique_ptr<TseCustomScripter> makeRunningScripter()
{
    return MakeTestScripter(TTestText::Routines, [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TseVirtualMachine>(script);
    });
}

// The cast holds only for scripters from makeRunningScripter, whose factory creates a
// TseVirtualMachine.
TseVirtualMachine &machineOf(TseScript &script) { return *static_cast<TseVirtualMachine *>(script.VirtualMachine()); }

struct RunOutcome {
    QString acc;
    QString error;
    int errorRow = 0;
    int errorCol = 0;
};

// Runs Add with acc 5 and step 7 and reads acc back from the argument array, since it is passed by
// var; then runs Fail, whose adding of a text to a number is meant to raise the captured runtime
// error.
RunOutcome run(TseScript &script)
{
    RunOutcome outcome;
    engine::Value arguments = engine::Value::makeVector({engine::Value::makeInteger(5), engine::Value::makeInteger(7)});
    machineOf(script).ExecuteSubroutineWithArray(QStringLiteral("Add"), arguments);
    outcome.acc = engine::VariantToStr(arguments.asArray().elements().at(0));
    try {
        machineOf(script).ExecuteSubroutine(QStringLiteral("Fail"), engine::Value::makeInteger(1));
    } catch (const EseScripterRuntime &error) {
        outcome.error = error.message();
        outcome.errorRow = error.Row;
        outcome.errorCol = error.Col;
    }
    return outcome;
}

// Fail's error sits on row 3; the row and column must match after loading, which works because
// they stay below the packing limits.
TEST(CodeStreamRun, LoadedCodeGivesTheSameResultsAndErrorPositions)
{
    const QString source = QStringLiteral(
        "proc Add(var acc, step); local t; t := step; acc := (acc + t); endproc;\r\n"
        "proc Fail(x); local y; y := x;\r\n"
        "  y := (y + 'abc'); endproc");
    auto compiling = makeRunningScripter();
    TseScript &compiled = *compiling->CurrentScript;
    compiled.SetSourceText(source);
    compiled.Compile();

    auto loading = makeRunningScripter();
    TseScript &loaded = *loading->CurrentScript;
    loaded.LoadCodeFromStream(compiled.CodeStream());

    const RunOutcome expected = run(compiled);
    EXPECT_EQ(expected.acc, QStringLiteral("12"));
    EXPECT_EQ(expected.errorRow, 3);
    EXPECT_FALSE(expected.error.isEmpty());

    const RunOutcome actual = run(loaded);
    EXPECT_EQ(actual.acc, expected.acc);
    EXPECT_EQ(actual.error, expected.error);
    EXPECT_EQ(actual.errorRow, expected.errorRow);
    EXPECT_EQ(actual.errorCol, expected.errorCol);
}

} // namespace
