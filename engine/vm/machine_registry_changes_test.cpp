// Solved code and a registry that changes under it: members, libraries and
// default instances freed between runs or during one.

#include "engine/vm/testsupport/machine_fixture.h"

#include "engine/libraries/testsupport/test_libraries.h"

using namespace vmtest;
using engine::Value;

namespace {

// Fixture whose helpers register members on the host class and build CallProc lines that carry
// each member's packed reference (int3) together with its name and class name (str, str2), so
// relinking can look a member up by position and name.
class RegistryChanges : public MachineFixture {
protected:
    // A getter of THost that answers `value`.
    std::int32_t constantProperty(const QString &name, int value)
    {
        // The getter always answers the same integer; the packed reference returned is what the
        // code lines must carry.
        return hostProperty(
            name, [value](TseVirtualMachine &vm) { vm.ReturnOutputArg(Value::makeInteger(value)); }, {}, false);
    }
    static QString read(const QString &name, std::int32_t reference)
    {
        // int=0 picks the first default instance as the fixed object the call goes to.
        return QStringLiteral("CallProc byte=0 int=0 int3=%1 str='%2' str2='THost'").arg(reference).arg(name);
    }
    static QString callMethod(const QString &name, std::int32_t reference)
    {
        return QStringLiteral("CallProc byte=0 small=1 int=0 int3=%1 str='%2' str2='THost'").arg(reference).arg(name);
    }
};

TEST_F(RegistryChanges, APropertyFreedBetweenRunsIsAnErrorWhereItIsRead)
{
    const auto caption = constantProperty(QStringLiteral("Caption"), 7);
    // The first run solves the code by the positions it names.
    assemble({"Prepare str='Main'", read(QStringLiteral("Caption"), caption), "PushOutput", "Ret"});
    EXPECT_EQ(shown(run()), QStringLiteral("Integer:7"));

    // Freeing a member changes the class's removal count, so the next run relinks; the name no
    // longer resolves, and the read becomes a member that fails only when it runs. The source
    // position is 0,0 because no line gives an at= position.
    ASSERT_TRUE(hostClass().RemoveProperty(QStringLiteral("Caption")));
    EXPECT_EQ(runtimeMessageOf([&] { run(); }),
              QStringLiteral("Unknown property or method: 'Caption'.\r\nSource position: 0,0"));
}

TEST_F(RegistryChanges, MembersAfterAFreedOneAreStillFoundByName)
{
    constantProperty(QStringLiteral("First"), 1);
    const auto second = constantProperty(QStringLiteral("Second"), 2);
    assemble({"Prepare str='Main'", read(QStringLiteral("Second"), second), "PushOutput", "Ret"});
    EXPECT_EQ(shown(run()), QStringLiteral("Integer:2"));

    // "Second" moves to the first position, where the code's reference
    // names nothing any more.
    ASSERT_TRUE(hostClass().RemoveProperty(QStringLiteral("First")));
    // Relinking searches by name around the old position, so the shifted "Second" is still found.
    EXPECT_EQ(shown(run()), QStringLiteral("Integer:2"));
}

TEST_F(RegistryChanges, AMemberFreedByAHostCallIsNotCalledLaterInTheSameRun)
{
    const auto caption = constantProperty(QStringLiteral("Caption"), 7);
    const auto drop = hostMethod(QStringLiteral("Drop"), [this](TseVirtualMachine &) {
        hostClass().RemoveProperty(QStringLiteral("Caption"));
    });
    // Drop runs before the read, so the freed getter must be noticed within this run rather than
    // called.
    assemble({"Prepare str='Main'", callMethod(QStringLiteral("Drop"), drop), read(QStringLiteral("Caption"), caption),
              "PushOutput", "Ret"});
    EXPECT_EQ(runtimeMessageOf([&] { run(); }),
              QStringLiteral("Unknown property or method: 'Caption'.\r\nSource position: 0,0"));
}

TEST_F(RegistryChanges, ALibraryRemovedBetweenRunsIsNoLongerReached)
{
    auto *library = scripter->AddLibrary<libtest::TDoublerLibrary>(true);
    TseClass &globals = scripter->InternalClass();
    TseClass &own = *scripter->ClassByName(QStringLiteral("TDoublerLibrary"));
    // solveMember unpacks such a reference as the kind in the low two bits, the member index in
    // the next 15 bits and the class index in the 14 above.
    const auto doubler = PackMemberReference(globals.IndexOfMethod(QStringLiteral("Doubler")), globals.Index(),
                                             mrMethodCall);
    const auto twice = PackMemberReference(own.IndexOfMethod(QStringLiteral("Twice")), own.Index(), mrMethodCall);
    // Doubler.Twice(21); the machine tests' scripter has no default instance
    // for its global routines, so the call names no object.
    assemble({"Prepare str='Main'", "PushConst byte=4",
              QStringLiteral("CallProc byte=0 small=1 int=-1 int3=%1 str='Doubler' str2='%2'")
                  .arg(doubler)
                  .arg(globals.Name()),
              "PushOutput", "PushInteger i64=21",
              QStringLiteral("CallProc byte=1 small=1 int=-1 int3=%1 str='Twice' str2='TDoublerLibrary'").arg(twice),
              "PushOutput", "Ret"});
    // Twice doubles 21, so the run answers 42.
    EXPECT_EQ(shown(run()), QStringLiteral("Integer:42"));

    std::unique_ptr<TseScripterLibrary> removed = scripter->RemoveLibraryInstance(library, QStringLiteral("Doubler"));
    ASSERT_EQ(removed.get(), library);
    // The library object is freed before the second run, so relinking must not reach it; the first
    // call, Doubler, is the one that fails.
    removed.reset();
    EXPECT_EQ(runtimeMessageOf([&] { run(); }),
              QStringLiteral("Unknown property or method: 'Doubler'.\r\nSource position: 0,0"));
}

} // namespace
