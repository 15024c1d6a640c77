#include "engine/compiler/debug_positions.h"

#include "engine/compiler/instruction_list.h"

#include <algorithm>
#include <vector>

void ExpandDebugPositions(TInstructionList &instructions, const QString &text)
{
    // Position (1-based) of every line feed; the row of a position is one more
    // than the number of line feeds before it.
    std::vector<int> lineFeeds;
    const QStringView view(text);
    for (qsizetype i = view.indexOf(u'\n'); i >= 0; i = view.indexOf(u'\n', i + 1))
        lineFeeds.push_back(int(i) + 1);

    // Instructions mostly follow the text: the search starts from the last
    // instruction's line and steps a few lines on before it searches.
    constexpr int kSteps = 8;
    auto before = lineFeeds.cbegin();
    for (TSimplifiedCode *code = instructions.First(); code; code = code->Next) {
        const int pos = code->vDebugInfo;
        if (before != lineFeeds.cbegin() && *(before - 1) >= pos) {
            before = std::lower_bound(lineFeeds.cbegin(), before, pos);
        } else {
            int steps = 0;
            while (before != lineFeeds.cend() && *before < pos && steps < kSteps) {
                ++before;
                ++steps;
            }
            if (steps == kSteps)
                before = std::lower_bound(before, lineFeeds.cend(), pos);
        }
        const int row = int(before - lineFeeds.cbegin()) + 1;
        const int lineStart = before == lineFeeds.cbegin() ? 1 : *(before - 1) + 1;
        code->vRow = row;
        code->vCol = pos - lineStart + 1;
    }
}
