#pragma once
// Readable listings of instruction lists, one line per instruction:
//
//   StoreVarString int=0 int3=2 str='abx'
//
// The opcode's short name, then every operand field that is not zero, in a
// fixed order: byte, small, int, int1, the variant part as the opcode reads
// it (int2/int3, dbl, i64 or u64), str, str2. Strings are quoted with "'"
// doubled inside. Optionally the source position (pos=) and the expanded row
// and column (at=row,col). Compiler tests compare these listings.

#include <QString>
#include <QStringList>

struct TSimplifiedCode;

enum TListingOption : unsigned {
    loPlain = 0,
    loPositions = 1, // pos=<character position>
    loRowCol = 2,    // at=<row>,<col>
};

QString DisassembleInstruction(const TSimplifiedCode &code, unsigned options = loPlain);
// Every instruction from `first` on, following Next.
QStringList Disassemble(const TSimplifiedCode *first, unsigned options = loPlain);
