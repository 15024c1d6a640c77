#pragma once
// Fused sequences (machine_fusion.cpp): common runs of instructions that the
// machine runs in one step once it has solved a script.

#include "engine/vm/fused_expression.h"

#include <vector>

class TInstructionList;
struct TSimplifiedCode;

// Gives the first instruction of every fused sequence of the list the
// handler of the whole sequence; run after the handlers are in place. The
// forms it resolves (expressions, loop turns) go into `forms`.
void FuseInstructions(TInstructionList &list, TFusedForms &forms);
// The most instructions one fused sequence takes (a chain of two runs in
// one step only outside protected blocks).
int LongestFusedSequence();
// The name of the fused sequence an instruction begins (its row in the
// table of sequences, or the whole loop whose head it begins); nullptr when
// it runs alone.
const char *FusedSequenceName(const TSimplifiedCode &code);
// Every row of the table of sequences, in order.
std::vector<const char *> FusedSequenceNames();
