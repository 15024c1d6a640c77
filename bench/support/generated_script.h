#pragma once
// Generated base-language scripts for the compile benchmarks, and a machine
// that never runs, so that only compiling is measured.

#include "engine/compiler/script_machine.h"

#include <QString>
#include <QStringList>

namespace bench {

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

// A script of about `lines` lines: the `prologue` lines, then routines of
// 20 lines with the constructs scripts are made of, then a main block.
QString generatedScript(int lines, const QStringList &prologue = {});

} // namespace bench
