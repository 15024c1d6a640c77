#include "engine/parser/text_lines.h"

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitAtEveryLineEnd)
{
    struct Case {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\r\n", {"", ""}},
        {"a\n\r", {"a", ""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
        EXPECT_EQ(JoinTextLines(c.lines), c.lines.join("\r\n"));
    }
}

TEST(TextLines, OffsetToRowAndColumn)
{
    const QStringList lines = {"begin", "", "  x := 1;", "end."};
    struct Case {
        int offset;
        int row;
        int col;
    } cases[] = {
        {0, 1, 1},  {4, 1, 5},
        // The CR and LF of a line clip to its last column.
        {5, 1, 5},  {6, 1, 5},
        // An empty line still has column 1.
        {7, 2, 1},  {9, 3, 1},  {11, 3, 3},
        {20, 4, 1}, {23, 4, 4},
        // At or past the end of the text: the row after the last one.
        {24, 5, 1}, {100, 5, 1},
        {-3, 1, 1},
    };
    for (const Case &c : cases) {
        int row = 0;
        int col = 0;
        StringsPosToRowCol(lines, c.offset, row, col);
        EXPECT_EQ(row, c.row) << c.offset;
        EXPECT_EQ(col, c.col) << c.offset;
    }
}
