#pragma once
// A stand-in for the virtual machine in compiler tests: it runs nothing, but
// reports whatever running state and frame a test gives it and counts what
// the script asks of it.

#include "engine/compiler/script_machine.h"
#include "engine/registry/conversions.h"

#include <memory>
#include <vector>

namespace testsupport {

class FakeMachine : public IScriptMachine {
public:
    bool running = false;
    int clearCount = 0;
    int solveCount = 0;
    const TSimplifiedCode *current = nullptr;
    // The prepare instruction of the "running" routine, and its stack base.
    const TSimplifiedCode *runningPrepare = nullptr;
    int stackBase = 10;
    std::vector<engine::Value> stack = std::vector<engine::Value>(64);
    std::vector<engine::Value> outputs;
    TseScript *script = nullptr;

    bool Running() const override { return running; }
    void Clear() override { ++clearCount; }
    void SolveAbsoluteAddressing() override;
    const TSimplifiedCode *CurrentInstruction() const override { return current; }
    const TSimplifiedCode *RunningPrepareInstruction() const override { return runningPrepare; }
    engine::Value &GlobalEntry(int slot) override { return stack.at(std::size_t(slot)); }
    engine::Value &LocalEntry(int slot) override { return stack.at(std::size_t(stackBase + slot)); }
    void ReturnOutputArg(const engine::Value &value) override { outputs.push_back(value); }
    // Whether the next solving may look references up by index alone.
    bool fastSolving = true;
    void SetFastSolving(bool value) override { fastSolving = value; }

    // A factory for scripters whose machines are fakes.
    static std::unique_ptr<IScriptMachine> Make(TseScript &script)
    {
        auto machine = std::make_unique<FakeMachine>();
        machine->script = &script;
        return machine;
    }
};

} // namespace testsupport
