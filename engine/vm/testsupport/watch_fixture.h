#pragma once
// A script to watch: Main sets its local x to 40, calls the host method
// Inspect (the moment a debugger would look) and returns x. The machine runs
// the tiny language, whose watch text is "variable := expression".

#include "engine/vm/debug_watches.h"
#include "engine/vm/testsupport/machine_fixture.h"

#include <functional>

namespace vmtest {

class WatchFixture : public MachineFixture {
protected:
    // What Inspect does while Main runs.
    std::function<void()> inspect;

    void SetUp() override
    {
        const auto call = hostMethod(QStringLiteral("Inspect"), [this](TseVirtualMachine &) {
            if (inspect)
                inspect();
        });
        assemble({
            "Prepare int=1 str='Main' at=1,1",
            "StoreVarInteger int=0 i64=40 str='x' at=2,1",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Inspect' str2='THost' at=3,1").arg(call),
            "PushVar int=0 at=4,1",
            "Ret at=5,1",
        });
        script.ScriptInfo().RoutineByName(QStringLiteral("Main"))->DeclareVariable(QStringLiteral("x"), -1, moNone, -1);
    }

    // Runs Main with `during` as what Inspect does.
    void runInspecting(std::function<void()> during)
    {
        inspect = std::move(during);
        EXPECT_EQ(shown(machine().ExecuteSubroutine(QStringLiteral("Main"))), QStringLiteral("Integer:40"));
        inspect = nullptr;
    }
};

} // namespace vmtest
