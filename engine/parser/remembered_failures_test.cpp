// Failures remembered and replayed: a branch that fails on its first
// character fails the same way the next time it meets that character, and
// the replay must leave exactly what matching it again would have left: the
// effort, the result record with its furthest-failure bookkeeping, the tree
// and the callbacks.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

namespace {

TseSyntaxParser &withGrammar(TseSyntaxParser &parser, std::initializer_list<const char *> lines)
{
    QStringList grammar;
    for (const char *line : lines)
        grammar << QString::fromUtf8(line);
    parser.SetGrammar(grammar);
    return parser;
}

// Three passes over "c": each tries <a> and <b> before <c>; from the second
// pass on, their failures are replayed. The effort is that of matching them:
// the start syntax, per pass the body and two calls for each alternative,
// and the pass that meets the end of the input.
TEST(RememberedFailures, ReplayCountsTheEffortOfTheAttempt)
{
    TseSyntaxParser parser;
    withGrammar(parser, {"<s>:({<a>|<b>|<c>})", "<a>:a", "<b>:b", "<c>:c"});
    const TParsingResults result = check(parser, QStringLiteral("ccc"));
    EXPECT_EQ(result.Result, srCorrect);
    EXPECT_EQ(parser.Effort(), 1 + 3 * 7 + 1);
    EXPECT_EQ(dumpTree(parser.Node()), QStringLiteral("c[c] c[c] c[c]"));

    // The same again: a new check forgets what the last one remembered.
    check(parser, QStringLiteral("ccc"));
    EXPECT_EQ(parser.Effort(), 23);
}

// The failure of <a> on "c" is remembered at position 1, under an optional
// part, and replayed at position 2, where it is the furthest failure: the
// bookkeeping names rule a, as matching it there would have.
TEST(RememberedFailures, ReplayAtTheFurthestPositionRecordsItsRule)
{
    TseSyntaxParser parser;
    withGrammar(parser, {"<s>:[<a>]c<a>", "<a>:a"});
    const TParsingResults result = check(parser, QStringLiteral("cc"));
    EXPECT_EQ(result.Result, srIncorrect);
    EXPECT_EQ(result.InputPos, 2);
    EXPECT_EQ(result.MaxInputPos, 2);
    EXPECT_EQ(result.NoTerminalIndex, 1);
    EXPECT_EQ(result.LastResult, srIncorrect);
    EXPECT_EQ(parser.Effort(), 4);
}

// Node callbacks fire for every node a branch makes, replayed or not: a
// branch that makes nodes is never replayed, only what fails inside it.
TEST(RememberedFailures, NodeCallbacksFireForEveryAttempt)
{
    TseSyntaxParser parser;
    withGrammar(parser, {"<s>:({<a>|<b>|<c>})", "<a>:a", "<b>:b", "<c>:c"});
    int made = 0;
    int refused = 0;
    parser.OnNewNode = [&](TNoTerminalNode *) { ++made; };
    parser.OnRefuseNode = [&](TNoTerminalNode *) { ++refused; };
    check(parser, QStringLiteral("ccc"));
    EXPECT_EQ(made, 9);
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(parser.Effort(), 23);
}

// An accept handler decides on each node it is asked about; a reserved word
// refused once as an identifier is asked about again the next time.
TEST(RememberedFailures, AcceptHandlerIsAskedEachTime)
{
    TseSyntaxParser parser;
    withGrammar(parser, {"<s>:({<id>|<kw>};)", "<id>:@[(@)]", "<kw>:if"});
    int asked = 0;
    parser.NoTerminals()[1].OnAcceptNode = [&](TNoTerminalNode *node) {
        ++asked;
        return node->TokenView() != QLatin1String("if");
    };
    const TParsingResults result = check(parser, QStringLiteral("if;x;if;"));
    EXPECT_EQ(result.Result, srCorrect);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(dumpTree(parser.Node()), QStringLiteral("kw[if] id[x] kw[if]"));
}

// A remark handler that changes a setting a remembered failure depends on
// makes the matcher forget: "#a#" is no string while the delimiter is the
// quote, so it is a <q>; after the comment (and a word, which ends the
// remark's hold on the branches) it is one.
TEST(RememberedFailures, RemarkHandlerChangingASettingIsHonoured)
{
    TseSyntaxParser parser;
    withGrammar(parser, {"<s>:({$|<q>|<id>} )", "<q>:\"#\"@\"#\"", "<id>:@"});
    parser.OnExtractRemark = [&](TseSyntaxParser *, int, int) { parser.SetStringDelimitter(QLatin1Char('#')); };
    const TParsingResults result = check(parser, QStringLiteral("#a# #b# {x} z #c#"));
    EXPECT_EQ(result.Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), QStringLiteral("q[#a#] q[#b#] id[z]"));
}

} // namespace

namespace {

// A keyword that fails only on the character after it ("ifx" is a word, not
// "if" and "x") reads past its first character: its failure on "i" must not
// be replayed for the "if" that follows, nor the word's for the keyword.
TEST(RememberedFailures, WholeWordKeywordFailureIsNotReplayedForTheKeyword)
{
    TseSyntaxParser parser;
    parser.WholeWordKeywords = true;
    withGrammar(parser, {"<s>:({<kw>|<id>};)", "<kw>:if", "<id>:@[(@)]"});
    const TParsingResults result = check(parser, QStringLiteral("ifx;if;ifx;if;"));
    EXPECT_EQ(result.Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), QStringLiteral("id[ifx] kw[if] id[ifx] kw[if]"));
}

} // namespace
