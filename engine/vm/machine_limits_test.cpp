// The machine's bounds: value stack, temporary stack, native nesting,
// variable slots; each violation is a script error after which the machine
// works, and the stack is cleared after a run only as far as it was used.

#include "engine/vm/testsupport/machine_fixture.h"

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
