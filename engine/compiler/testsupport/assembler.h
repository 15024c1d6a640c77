#pragma once
// A test-only assembler: builds instruction lists from listing lines in the
// format of the disassembler, so tests can write code by hand and compare
// what the compiler emits as text.
//
//   PushInteger i64=5 pos=3
//   StoreVarString int=0 int3=2 str='abx'
//
// Opcodes by short ("PushInteger") or full ("inPushInteger") name. Fields:
// byte, small, int, int1, int2, int3, dbl, i64, u64, str, str2, pos
// (character position) and at=row,col. Assemble also takes "name:" lines,
// which define a label, and "int=@name", which jumps to one; blank lines and
// lines starting with "#" are skipped.

#include "engine/compiler/instruction.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

class TseScript;

namespace testsupport {

struct AssemblyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One listing line without labels.
TSimplifiedCode ParseInstruction(const QString &line);

// Clears the script and fills it with the listing, as if loaded from a
// compiled image (see TseScript::MarkCodeLoaded).
void Assemble(TseScript &script, const QStringList &lines);

} // namespace testsupport
