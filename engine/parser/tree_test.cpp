// The parse tree after a check: the walk with before/after handlers that the
// compiler relies on, node positions and texts, and lookups by position.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

namespace {

// "a = 1, b, c = 22": a list of items, each a name with an optional number.
class ListTree : public testing::Test {
protected:
    void SetUp() override
    {
        // Rules are numbered in the order listed: 0 list, 1 item, 2 name and 3 num. The tests
        // index NoTerminals() by these numbers.
        parser.SetGrammar({"<list>:<item>[( , <item>)]", "<item>:<name>[ = <num>]", "<name>:@[(@)]", "<num>:(#)"});
        ASSERT_EQ(check(parser, "a = 1, b, c = 22").Result, srCorrect);
    }

    // Puts before and after handlers on every rule that log each node's text with the scanning
    // position. A test that later assigns one rule's handler replaces the logging one for that
    // rule only.
    void recordWalk()
    {
        for (int rule = 0; rule < parser.NoTerminals().Count(); ++rule) {
            parser.NoTerminals()[rule].AssignNodeScanningEvents(
                [this](TNoTerminalNode *node) {
                    // In the before handler ScanningInputPos is the node's first input position,
                    // for example 1 for the root.
                    walk << QStringLiteral("<%1@%2").arg(node->InputToken()).arg(parser.ScanningInputPos());
                },
                [this](TNoTerminalNode *node) {
                    // In the after handler it is the node's last input position, for example 16
                    // for the root.
                    walk << QStringLiteral("%1@%2>").arg(node->InputToken()).arg(parser.ScanningInputPos());
                });
        }
    }

    TseSyntaxParser parser;
    QStringList walk;
};

TEST_F(ListTree, WalkFiresBeforeAndAfterHandlers)
{
    parser.NoTerminals()[1].AssignNodeScanningEvents(
        [this](TNoTerminalNode *node) { walk << "<" + node->InputToken() + "@" + QString::number(parser.ScanningInputPos()); },
        [this](TNoTerminalNode *node) { walk << node->InputToken() + "@" + QString::number(parser.ScanningInputPos()) + ">"; });
    // The number's entry lands between its item's before and after entries, so children are
    // scanned inside their parent's pair.
    parser.NoTerminals()[3].OnAfterNodeScan = [this](TNoTerminalNode *node) { walk << "#" + node->InputToken(); };
    EXPECT_TRUE(parser.ScanSyntaxTree());
    // "a = 1" spans positions 1 to 5 of the input, and "c = 22" spans 11 to 16. Names get no
    // handler, so they log nothing.
    EXPECT_EQ(walk, QStringList({"<a = 1@1", "#1", "a = 1@5>", "<b@8", "b@8>", "<c = 22@11", "#22", "c = 22@16>"}));
}

TEST_F(ListTree, ReverseScanningVisitsChildrenLastFirst)
{
    // Reversing only the root (rule 0) is enough to visit its three items last-first. The name
    // nodes below each item are logged in that order.
    parser.NoTerminals()[0].ReverseScanning = true;
    parser.NoTerminals()[2].OnAfterNodeScan = [this](TNoTerminalNode *node) { walk << node->InputToken(); };
    parser.ScanSyntaxTree();
    EXPECT_EQ(walk, QStringList({"c", "b", "a"}));
}

// The item's before handler sets DisableBranching on every item, so it is true only for "a = 1"
// and false again for b and c.
TEST_F(ListTree, DisableBranchingSkipsOnlyTheChildren)
{
    recordWalk();
    parser.NoTerminals()[1].OnBeforeNodeScan = [this](TNoTerminalNode *node) {
        walk << "<" + node->InputToken();
        parser.DisableBranching = node->InputToken() == "a = 1";
    };
    parser.ScanSyntaxTree();
    // "a = 1" shows no name or number entries, yet its after handler still runs. b and c are
    // walked fully.
    EXPECT_EQ(walk, QStringList({"<a = 1, b, c = 22@1", "<a = 1", "a = 1@5>", "<b", "<b@8", "b@8>", "b@8>",
                                 "<c = 22", "<c@11", "c@11>", "<22@15", "22@16>", "c = 22@16>",
                                 "a = 1, b, c = 22@16>"}));
}

TEST_F(ListTree, NodePositionsAndTexts)
{
    TNoTerminalNode *root = parser.Node();
    EXPECT_EQ(root->NoTerminalIndex(), 0);
    // Positions are 1-based and inclusive, so the 16-character input ends at 16.
    EXPECT_EQ(root->InputInitialPos(), 1);
    EXPECT_EQ(root->InputFinalPos(), 16);
    EXPECT_EQ(root->ParentNode(), nullptr);
    // The root belongs to no node list, so its owner list is empty.
    EXPECT_EQ(root->OwnerNodes().Count(), 0);
    ASSERT_EQ(root->Nodes().Count(), 3);

    TNoTerminalNode *third = root->Items(2);
    EXPECT_EQ(third->InputToken(), "c = 22");
    EXPECT_EQ(third->TokenView(), u"c = 22");
    EXPECT_EQ(third->TokenLenght(), 6);
    EXPECT_EQ(third->NoTerminal()->IdS, "item");
    EXPECT_EQ(third->ParentNode(), root);
    EXPECT_EQ(third->OwnerNodes().Owner(), root);
    // InputChar counts from 1 within the token: character 5 of "c = 22" is '2'. Character 7 is
    // past the 6 characters and gives a null QChar.
    EXPECT_EQ(third->InputChar(5), QLatin1Char('2'));
    EXPECT_EQ(third->InputChar(7), QChar());

    // "NUM" finds the rule named num, so the lookup ignores case.
    TNoTerminalNode *number = third->Nodes().FindByNoTerminalName("NUM");
    ASSERT_NE(number, nullptr);
    // IndexOf takes a rule number. Rule 3 is the item's second child, after the name. The list
    // rule is not a child, so the result is -1.
    EXPECT_EQ(third->Nodes().IndexOf(3), 1);
    EXPECT_EQ(third->Nodes().IndexOf(0), -1);
    EXPECT_EQ(third->Nodes().FindByNoTerminalName("list"), nullptr);
    EXPECT_EQ(number->InputInitialPos(), 15);
    // Relative to the parent: the item begins at 11.
    EXPECT_EQ(number->InitialPos(), 5);
    EXPECT_EQ(number->FinalPos(), 6);
    // Relative final position 5 maps back to absolute 11 + 5 - 1 = 15.
    number->SetFinalPos(5);
    EXPECT_EQ(number->InputFinalPos(), 15);
    number->SetTokenLenght(2);
    EXPECT_EQ(number->InputToken(), "22");

    QStringList names;
    for (TNoTerminalNode *item : root->Nodes())
        names << item->Items(0)->InputToken();
    EXPECT_EQ(names, QStringList({"a", "b", "c"}));
    // An index past the last child gives nullptr rather than throwing.
    EXPECT_EQ(root->Items(3), nullptr);
}

TEST_F(ListTree, FindNodeByPositionGivesTheDeepestNode)
{
    // Position 15 lies inside "22", the deepest node there. Position 13 is the '=', covered only
    // by its item. Position 6 is a comma, covered only by the root. Position 1 reaches the name
    // "a" inside the first item.
    EXPECT_EQ(parser.FindNodeByPosition(15)->InputToken(), "22");
    EXPECT_EQ(parser.FindNodeByPosition(13)->InputToken(), "c = 22");
    EXPECT_EQ(parser.FindNodeByPosition(6)->InputToken(), "a = 1, b, c = 22");
    EXPECT_EQ(parser.FindNodeByPosition(1)->InputToken(), "a");
    // Positions 0 and 17 fall outside the range 1 to 16 and must throw EParserError with the fixed
    // message checked below.
    for (int outside : {0, 17}) {
        try {
            parser.FindNodeByPosition(outside);
            ADD_FAILURE() << outside;
        } catch (const EParserError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Tentativa de acessar uma posição inexistente no fonte"));
        }
    }
}

TEST_F(ListTree, TestInputString)
{
    // "C = 2" is a prefix of the text at position 11, "c = 22". The default comparison ignores
    // case; with true it respects case, so the next line fails.
    EXPECT_TRUE(parser.TestInputString(11, "C = 2"));
    EXPECT_FALSE(parser.TestInputString(11, "C = 2", true));
    EXPECT_TRUE(parser.TestInputString(11, "c = 2", true));
    // Only "22" remains from position 15, so the longer "223" cannot match. Position 0 precedes
    // the input.
    EXPECT_FALSE(parser.TestInputString(15, "223"));
    EXPECT_FALSE(parser.TestInputString(0, "a"));
}

} // namespace

TEST(ParseTree, StrTokenStopsAtTheFirstComment)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:<w>", "<w>:(%)"});
    // The third argument holds the characters that must come before "--" inside a token.
    parser.Comments().Add("--", "\r", " ");
    ASSERT_EQ(check(parser, "abc {note}").Result, srCorrect);
    TNoTerminalNode *word = parser.Node()->Items(0);
    EXPECT_EQ(word->InputToken(), "abc {note}");
    // StrToken ends before the "{", so the parser's starting comment set already has a pair opened
    // by "{".
    EXPECT_EQ(word->StrToken(), "abc ");
    EXPECT_EQ(word->StrTokenView(), u"abc ");

    // A comment with prior delimiters opens inside a token only after one of them.
    ASSERT_EQ(check(parser, "ab--c --d").Result, srCorrect);
    EXPECT_EQ(parser.Node()->Items(0)->InputToken(), "ab--c --d");
    // The first "--" follows 'b', which is not a listed delimiter, so it stays text. The second
    // follows a space and opens the comment.
    EXPECT_EQ(parser.Node()->Items(0)->StrToken(), "ab--c ");
}

// The comments in force when the token is read decide where it stops: one
// added after the parse counts, a cleared one no longer does, and an
// opening letter matches in either case.
TEST(ParseTree, StrTokenFollowsTheCommentsOfTheMoment)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:<w>", "<w>:(%)"});
    ASSERT_EQ(check(parser, "ab{c}REMx").Result, srCorrect);
    TNoTerminalNode *word = parser.Node()->Items(0);
    EXPECT_EQ(word->StrToken(), "ab");

    // Clearing also removes the starting brace pair, so the whole token is returned.
    parser.Comments().Clear();
    EXPECT_EQ(word->StrToken(), "ab{c}REMx");
    // The lower-case "rem" stops at "REM", so comment openings match in either case.
    parser.Comments().Add("rem", "\r");
    EXPECT_EQ(word->StrToken(), "ab{c}");
    EXPECT_EQ(word->StrTokenView(), u"ab{c}");
}

TEST(ParseTree, ClearIsRefusedWhileParsing)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:<a>", "<a>:x"});
    // Calling Clear from a node event while a check runs must throw.
    parser.OnNewNode = [&parser](TNoTerminalNode *) { parser.Clear(); };
    try {
        check(parser, "x");
        ADD_FAILURE() << "Clear was allowed";
    } catch (const EParserError &e) {
        EXPECT_EQ(e.message(), "Cannot clear parser when parsing");
    }
    // After the throw the parser is no longer parsing and can check again once the handler is
    // removed.
    EXPECT_FALSE(parser.Parsing());
    parser.OnNewNode = nullptr;
    EXPECT_EQ(check(parser, "x").Result, srCorrect);
}

TEST(ParseTree, NodeEventsFollowMatching)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:{<a>x|<a>y}", "<a>:a"});
    QStringList events;
    parser.OnNewNode = [&](TNoTerminalNode *node) { events << "new@" + QString::number(node->InputInitialPos()); };
    parser.OnRefuseNode = [&](TNoTerminalNode *node) { events << "refuse:" + node->InputToken(); };
    ASSERT_EQ(check(parser, "ay").Result, srCorrect);
    // On "ay" the first alternative creates node a at 1, then fails on x and refuses it. The
    // second alternative creates a new node at 1.
    EXPECT_EQ(events, QStringList({"new@1", "refuse:a", "new@1"}));
}

TEST(ParseTree, AcceptNodeCanRefuseAMatch)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:{<kw>|<id>}", "<kw>:@[(@)]", "<id>:@[(@)]"});
    // A false result from OnAcceptNode rejects the kw match, so the id alternative takes "other".
    parser.NoTerminals()[1].OnAcceptNode = [](TNoTerminalNode *node) { return node->TokenView() == u"begin"; };
    ASSERT_EQ(check(parser, "begin").Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), "kw[begin]");
    ASSERT_EQ(check(parser, "other").Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), "id[other]");
}

TEST(ParseTree, CheckExpressionLeavesTheTree)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:<a>[(,<a>)]", "<a>:(#)"});
    ASSERT_EQ(check(parser, "1,2").Result, srCorrect);

    // Only the text changes. The tree still holds the nodes of the earlier "1,2" check.
    parser.SetStringsText("12,34,x");
    TParsingResults result;
    parser.CheckExpression(result);
    EXPECT_EQ(result.Result, srOverFlow);
    // Position 6 is the second comma of "12,34,x". No number follows it, and the check stops there
    // with srOverFlow.
    EXPECT_EQ(result.InputPos, 6);
    ASSERT_EQ(parser.Node()->Count(), 2);
    // These are the positions from "1,2": the second number at 3 and the root ending at 3.
    // CheckExpression therefore did not rebuild the tree.
    EXPECT_EQ(parser.Node()->Items(1)->InputInitialPos(), 3);
    EXPECT_EQ(parser.Node()->InputFinalPos(), 3);
}
