// Character positions become rows and columns.

#include "engine/compiler/debug_positions.h"
#include "engine/compiler/instruction_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Position {
    int pos;
    int row;
    int col;
};

// Expands the positions, in this order, against the text.
std::vector<Position> expand(const QString &text, const std::vector<int> &positions)
{
    TInstructionList list;
    for (int pos : positions)
        list.Append(inRet)->vDebugInfo = pos;
    ExpandDebugPositions(list, text);
    std::vector<Position> result;
    for (const TSimplifiedCode *code = list.First(); code; code = code->Next)
        result.push_back({code->vDebugInfo, code->vRow, code->vCol});
    return result;
}

TEST(DebugPositions, RowsEndAtLineFeedsAndCarriageReturnsAreColumns)
{
    // "ab" CR LF "cd" LF LF "e"
    const QString text = QStringLiteral("ab\r\ncd\n\ne");
    const std::vector<Position> expected = {
        {1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 2, 1}, {6, 2, 2}, {7, 2, 3}, {8, 3, 1}, {9, 4, 1}, {10, 4, 2},
    };
    std::vector<int> positions;
    for (const Position &p : expected)
        positions.push_back(p.pos);
    const std::vector<Position> got = expand(text, positions);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].row, expected[i].row) << "position " << expected[i].pos;
        EXPECT_EQ(got[i].col, expected[i].col) << "position " << expected[i].pos;
    }
}

TEST(DebugPositions, OrderOfInstructionsDoesNotMatter)
{
    // Code is not emitted in source order (assignments store after their value).
    const std::vector<Position> got = expand(QStringLiteral("abc\r\nde"), {7, 2, 6, 1});
    EXPECT_EQ(got[0].row, 2);
    EXPECT_EQ(got[0].col, 2);
    EXPECT_EQ(got[1].row, 1);
    EXPECT_EQ(got[1].col, 2);
    EXPECT_EQ(got[2].row, 2);
    EXPECT_EQ(got[2].col, 1);
    EXPECT_EQ(got[3].col, 1);
}

TEST(DebugPositions, LongLinesAndManyRowsKeepExactPositions)
{
    // Columns beyond 4095 and rows beyond a million have no packing limit.
    QString text = QString(5000, QLatin1Char('x')) + QStringLiteral("\r\n");
    text += QString(1100000, QLatin1Char('\n'));
    text += QStringLiteral("end");
    const int lastPos = int(text.size());
    const std::vector<Position> got = expand(text, {4999, lastPos});
    EXPECT_EQ(got[0].row, 1);
    EXPECT_EQ(got[0].col, 4999);
    EXPECT_EQ(got[1].row, 1100002);
    EXPECT_EQ(got[1].col, 3);
}

TEST(DebugPositions, ForwardStepsLongJumpsAndReturnsAgreeWithCounting)
{
    // Forty lines of different lengths; the positions step on a line or two,
    // jump far ahead, fall back, repeat themselves and land on line feeds.
    QString text;
    for (int line = 0; line < 40; ++line)
        text += QString(line % 7, QLatin1Char('x')) + QStringLiteral("\n");
    const auto rowCol = [&text](int pos) {
        int row = 1;
        int lineStart = 1;
        for (int i = 1; i < pos && i <= int(text.size()); ++i)
            if (text[i - 1] == QLatin1Char('\n')) {
                ++row;
                lineStart = i + 1;
            }
        return std::pair{row, pos - lineStart + 1};
    };
    const std::vector<int> positions = {1, 2, 5, 9, 9, 14, 120, 121, 3, 60, 61, 62, 200, 40, 41, 7, 1, 160, 159, 161};
    const std::vector<Position> got = expand(text, positions);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto [row, col] = rowCol(positions[i]);
        EXPECT_EQ(got[i].row, row) << "position " << positions[i] << " at " << i;
        EXPECT_EQ(got[i].col, col) << "position " << positions[i] << " at " << i;
    }
}

TEST(DebugPositions, PositionsOutsideTheTextRunOnFromTheEdges)
{
    const std::vector<Position> got = expand(QStringLiteral("ab\r\nc"), {0, 9});
    EXPECT_EQ(got[0].row, 1);
    EXPECT_EQ(got[0].col, 0);
    EXPECT_EQ(got[1].row, 2);
    EXPECT_EQ(got[1].col, 5);
}

} // namespace
