// The machine's bounds: value stack, temporary stack, native nesting,
// variable slots; each violation is a script error after which the machine
// works, and the stack is cleared after a run only as far as it was used.

#include "engine/vm/testsupport/machine_fixture.h"

#include "rtl/exception.h"

#include <new>

using namespace vmtest;
using engine::Value;

namespace {

class Limits : public MachineFixture {
protected:
    // Runs the listing, expects the run-time error and then a normal run.
    void expectErrorThenRecovery(const QStringList &listing, const QString &message)
    {
        assemble(listing);
        EXPECT_EQ(runtimeMessageOf([&] { machine().Execute(); }), message);
        EXPECT_FALSE(machine().Running());
        EXPECT_EQ(machine().DebugStackLevel(), 0);
        assemble({"Prepare int=1 str='Main'", "StoreVarString int=0 int3=2 str='okr'", "PushVar int=0", "Ret"});
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:ok"));
    }
};

TEST_F(Limits, DeepRecursionIsAStackOverflow)
{
    expectErrorThenRecovery({"Jump int=@MAIN", "R:", "Prepare int=1 str='R'", "Call int=@R", "Ret", "MAIN:",
                             "Prepare str='Main'", "Call int=@R", "Ret"},
                            QStringLiteral("Stack overflow"));
}

TEST_F(Limits, RecursionWithoutLocalsStopsAtTheNativeBudget)
{
    expectErrorThenRecovery({"Jump int=@MAIN", "R:", "Prepare str='R'", "Call int=@R", "Ret", "MAIN:",
                             "Prepare str='Main'", "Call int=@R", "Ret"},
                            QStringLiteral("Stack overflow"));
}

// Another script's routine that a host call of the running script enters
// measures its nesting from where the outer run began, like the running
// script's own calls.
TEST_F(Limits, RecursionOfAScriptEnteredFromAHostCallStopsAtTheNativeBudget)
{
    TseScript &other = scripter->Scripts().Add();
    assembleInto(other, {"Jump int=@MAIN", "R:", "Prepare str='R'", "Call int=@R", "Ret", "MAIN:",
                         "Prepare str='Main'", "Ret"});
    const auto enter = hostMethod(QStringLiteral("Enter"), [&other](TseVirtualMachine &) {
        machineOf(other).ExecuteSubroutine(QStringLiteral("R"));
    });
    expectErrorThenRecovery(
        {"Prepare str='Main'", QStringLiteral("CallProc byte=0 small=1 int=0 int3=%1 str='Enter' str2='THost'").arg(enter),
         "Ret"},
        QStringLiteral("Stack overflow"));
    EXPECT_FALSE(machineOf(other).Running());
}

TEST_F(Limits, EndlessPushes)
{
    expectErrorThenRecovery({"Prepare str='Main'", "L:", "PushString str='x'", "Jump int=@L"},
                            QStringLiteral("Stack overflow"));
}

TEST_F(Limits, TemporaryStackOverflow)
{
    QStringList listing{"Prepare str='Main'"};
    for (int i = 0; i < 51; ++i)
        listing << QStringLiteral("PushInteger i64=%1").arg(i);
    listing << "SaveStackValue int=51" << "Ret";
    expectErrorThenRecovery(listing, QStringLiteral("Stack overflow"));
}

TEST_F(Limits, TemporaryStackUnderflow)
{
    expectErrorThenRecovery({"Prepare str='Main'", "LoadStackValue int=1", "Ret"}, QStringLiteral("Stack underflow"));
}

TEST_F(Limits, OperatorOnAnEmptyStack)
{
    expectErrorThenRecovery({"Prepare str='Main'", "OperAdd", "Ret"}, QStringLiteral("Stack underflow"));
}

TEST_F(Limits, SlotOutsideTheFrame)
{
    expectErrorThenRecovery({"Prepare int=1 str='Main'", "PushVar int=7", "Ret"},
                            QStringLiteral("Invalid variable slot 7"));
    expectErrorThenRecovery({"Prepare int=1 str='Main'", "PushVar int=-3", "Ret"},
                            QStringLiteral("Invalid variable slot -3"));
}

TEST_F(Limits, StackIsClearedAfterARunUnlessPrevented)
{
    assemble({"Prepare int=1 str='Main'", "StoreVarString int=0 int3=4 str='leftx'", "PushString str='above'",
              "PushString str='above'", "Ret"});
    machine().Execute();
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(machine().GlobalEntry(slot).isNull()) << slot;

    scripter->PreventStackInitialization = true;
    machine().Execute();
    EXPECT_EQ(shown(machine().GlobalEntry(0)), QStringLiteral("UnicodeString:left"));
}

} // namespace

// An error text shows the first 100 characters of a long value on the stack:
// the whole of a huge one would make the text as large again, and after
// running out of memory its copy fails once more.
TEST_F(Limits, ErrorTextsShowAPrefixOfLongValues)
{
    const QString longText(5000, QLatin1Char('y'));
    const QString shownPrefix = QStringLiteral("UnicodeString:") + QString(100, QLatin1Char('y')) + QStringLiteral("...");
    for (const bool outOfMemory : {false, true}) {
        const auto fail = hostMethod(QStringLiteral("Fail"), [outOfMemory](TseVirtualMachine &) {
            if (outOfMemory)
                throw std::bad_alloc();
            throw rtl::EConvertError(QStringLiteral("bad value"));
        });
        assemble({"Prepare str='Main'", QStringLiteral("PushString str='%1'").arg(longText),
                  QStringLiteral("CallProc byte=0 small=1 int=0 int3=%1 str='Fail' str2='THost'").arg(fail), "Ret"});
        const QString message = runtimeMessageOf([&] { machine().Execute(); });
        EXPECT_TRUE(message.startsWith(outOfMemory ? QStringLiteral("Out of memory when evaluating")
                                                   : QStringLiteral("bad value when evaluating")))
            << qPrintable(message.left(200));
        EXPECT_TRUE(message.contains(shownPrefix)) << qPrintable(message.left(300));
        EXPECT_LT(message.size(), 400);
    }
}
