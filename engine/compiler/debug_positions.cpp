#include "engine/compiler/debug_positions.h"

#include "engine/compiler/instruction_list.h"

#include <algorithm>
#include <vector>

void ExpandDebugPositions(TInstructionList &instructions, const QString &text)
{
    // Position (1-based) of every line feed; the row of a position is one more
    // than the number of line feeds before it.
    std::vector<int> lineFeeds;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n'))
            lineFeeds.push_back(int(i) + 1);

    for (TSimplifiedCode *code = instructions.First(); code; code = code->Next) {
        const int pos = code->vDebugInfo;
        const auto before = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), pos);
        const int row = int(before - lineFeeds.begin()) + 1;
        const int lineStart = before == lineFeeds.begin() ? 1 : *(before - 1) + 1;
        code->vRow = row;
        code->vCol = pos - lineStart + 1;
    }
}
