#pragma once
// Source positions of instructions as rows and columns.

#include <QString>

class TInstructionList;

// Gives every linked instruction the 1-based row and column of its character
// position (vDebugInfo) in `text`. Rows end at line feeds; a carriage return
// counts as a column of its line. A position before the text or past its end
// is counted as if the first or last line ran on.
void ExpandDebugPositions(TInstructionList &instructions, const QString &text);
