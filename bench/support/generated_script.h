#pragma once
// Generated base-language scripts for the compile benchmarks, and a machine
// that never runs, so that only compiling is measured.

#include "engine/compiler/testsupport/idle_machine.h"

#include <QString>
#include <QStringList>

namespace bench {

using testsupport::IdleMachine;

// A script of about `lines` lines: the `prologue` lines, then routines of
// 20 lines with the constructs scripts are made of, then a main block.
QString generatedScript(int lines, const QStringList &prologue = {});

} // namespace bench
