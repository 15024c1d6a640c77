// Parsers set to one grammar text share its compiled form; what a language
// hooks on the rules, and the grammar each parser is set to, stay its own.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

namespace {

const QStringList kGrammar = {"<list>:<name>[( , <name>)]", "<name>:@[(@)]"};

TEST(SharedGrammar, RuleHandlersAndFlagsStayWithTheirParser)
{
    TseSyntaxParser refusing;
    TseSyntaxParser plain;
    refusing.SetGrammar(kGrammar);
    plain.SetGrammar(kGrammar);
    refusing.NoTerminals()[1].OnAcceptNode = [](TNoTerminalNode *node) { return node->InputToken() != "end"; };
    refusing.NoTerminals()[0].ReverseScanning = true;

    EXPECT_NE(check(refusing, "a, end").Result, srCorrect);
    EXPECT_EQ(check(plain, "a, end").Result, srCorrect);
    EXPECT_FALSE(plain.NoTerminals()[0].ReverseScanning);

    // A parser set to the text later starts from the rules as written.
    TseSyntaxParser later;
    later.SetGrammar(kGrammar);
    EXPECT_FALSE(later.NoTerminals()[1].OnAcceptNode);
    EXPECT_FALSE(later.NoTerminals()[0].ReverseScanning);
    EXPECT_EQ(check(later, "a, end").Result, srCorrect);
}

TEST(SharedGrammar, SettingAnotherGrammarLeavesTheOtherParsersAlone)
{
    TseSyntaxParser first;
    TseSyntaxParser second;
    first.SetGrammar(kGrammar);
    second.SetGrammar(kGrammar);
    first.SetGrammar({"<digits>:(#)"});
    EXPECT_EQ(check(first, "123").Result, srCorrect);
    EXPECT_EQ(check(second, "a, b").Result, srCorrect);
    EXPECT_EQ(second.NoTerminals().Count(), 2);

    // Setting the first text again, after many others, gives the same rules.
    for (int i = 0; i < 20; ++i)
        first.SetGrammar({QStringLiteral("<r>:\"x%1\"").arg(i)});
    first.SetGrammar(kGrammar);
    EXPECT_EQ(first.NoTerminals()[0].Syntax, "<1>[( , <1>)]");
    EXPECT_EQ(check(first, "a, b").Result, srCorrect);
}

// Grammar texts set in turn, some more than once and with either line
// break: each parser gets the rules of the text it was given.
TEST(SharedGrammar, TextsSetInTurnGiveTheirOwnRules)
{
    const QString list = QStringLiteral("<list>:<name>[( , <name>)]\r\n<name>:@[(@)]");
    const QString digits = QStringLiteral("<digits>:(#)");
    const QString listWithLineFeeds = QStringLiteral("<list>:<name>[( , <name>)]\n<name>:@[(@)]\n");
    for (const QString &text : {list, digits, list, listWithLineFeeds, digits}) {
        TseSyntaxParser parser;
        parser.SetGrammarText(text);
        if (text == digits) {
            ASSERT_EQ(parser.NoTerminals().Count(), 1);
            EXPECT_EQ(check(parser, "123").Result, srCorrect);
        } else {
            ASSERT_EQ(parser.NoTerminals().Count(), 2);
            EXPECT_EQ(parser.NoTerminals()[0].Syntax, "<1>[( , <1>)]");
            EXPECT_EQ(check(parser, "a, b").Result, srCorrect);
        }
        EXPECT_EQ(parser.Grammar(), text == digits ? QStringList{digits} : kGrammar);
    }
}

} // namespace
