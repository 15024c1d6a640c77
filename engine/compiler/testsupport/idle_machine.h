#pragma once
// A machine that never runs: compiling needs one to clear, and listings and
// compile timings need nothing more from it.

#include "engine/compiler/script_machine.h"

namespace testsupport {

class IdleMachine : public IScriptMachine {
public:
    bool Running() const override { return false; }
    void Clear() override {}
    void SolveAbsoluteAddressing() override {}
    const TSimplifiedCode *CurrentInstruction() const override { return nullptr; }
    const TSimplifiedCode *RunningPrepareInstruction() const override { return nullptr; }
    engine::Value &GlobalEntry(int) override { return scratch_; }
    engine::Value &LocalEntry(int) override { return scratch_; }
    void ReturnOutputArg(const engine::Value &) override {}

private:
    engine::Value scratch_;
};

} // namespace testsupport
