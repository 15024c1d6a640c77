// Source rewriting on the tree: replacing a node's text moves the nodes after
// it and grows the nodes around it.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

namespace {

// "x = y": a statement of two identifiers; the statement, its first
// identifier and the root all begin at position 1.
class AssignmentTree : public testing::Test {
protected:
    void SetUp() override
    {
        parser.SetGrammar({"<s>:(<stmt>[ ;] )", "<stmt>:<id> = <id>", "<id>:@[(@)]"});
        ASSERT_EQ(check(parser, "x = y; long = z").Result, srCorrect);
    }

    QString positions() const
    {
        QStringList out;
        std::function<void(const TNoTerminalNode *)> visit = [&](const TNoTerminalNode *node) {
            out << QStringLiteral("%1:%2").arg(node->InputInitialPos()).arg(node->InputFinalPos());
            for (const TNoTerminalNode *child : node->Nodes())
                visit(child);
        };
        visit(parser.Node());
        return out.join(QLatin1Char(' '));
    }

    TseSyntaxParser parser;
};

} // namespace

TEST_F(AssignmentTree, ChangingANodeShiftsTheOthers)
{
    EXPECT_EQ(positions(), "1:15 1:5 1:1 5:5 8:15 8:11 15:15");
    TNoTerminalNode *second = parser.Node()->Items(1);
    parser.ChangeNodeString(second->Items(0), "k");
    EXPECT_EQ(parser.Input(), "x = y; k = z");
    EXPECT_EQ(positions(), "1:12 1:5 1:1 5:5 8:12 8:8 12:12");
}

// A one-letter node shares its start with its ancestors; they must grow, not move.
TEST_F(AssignmentTree, AncestorsStartingAtTheSamePlaceGrow)
{
    TNoTerminalNode *first = parser.Node()->Items(0)->Items(0);
    parser.ChangeNodeString(first, "abc");
    EXPECT_EQ(parser.Input(), "abc = y; long = z");
    EXPECT_EQ(positions(), "1:17 1:7 1:3 7:7 10:17 10:13 17:17");
    EXPECT_EQ(parser.Node()->Items(0)->InputToken(), "abc = y");
}

TEST_F(AssignmentTree, ChangingANodeDropsItsChildren)
{
    TNoTerminalNode *statement = parser.Node()->Items(1);
    parser.ChangeNodeString(statement, "q = r");
    EXPECT_EQ(parser.Input(), "x = y; q = r");
    EXPECT_EQ(statement->Count(), 0);
    EXPECT_EQ(positions(), "1:12 1:5 1:1 5:5 8:12");
}

TEST_F(AssignmentTree, RebuildAppliesHandlersChildrenFirst)
{
    parser.NoTerminals()[2].OnNodeStringChange = [](TNoTerminalNode *node) {
        return QStringLiteral("<%1>").arg(node->InputToken());
    };
    // The statement's handler sees the text its children left.
    parser.NoTerminals()[1].OnNodeStringChange = [](TNoTerminalNode *node) { return node->InputToken().toUpper(); };
    EXPECT_EQ(parser.RebuildFromNodes(), "<X> = <Y>; <LONG> = <Z>");
    EXPECT_EQ(parser.Input(), "<X> = <Y>; <LONG> = <Z>");
    EXPECT_EQ(positions(), "1:23 1:9 12:23");
}
