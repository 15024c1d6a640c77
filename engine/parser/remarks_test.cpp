// Remarks (comments) as the matcher skips them: extraction, remark-only
// visits, refusal of remarks met in failed branches, and included texts.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

// The parser's constructor already adds the "{" "}" pair, so "{one}" is extracted without being
// added here; the two pairs added below make three in all.
TEST(Remarks, EveryCommentPairIsExtracted)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:(@ )"});
    parser.Comments().Add("(*", "*)");
    // The third argument lists the characters that must come right before "#"; the closing string
    // "\r" is part of the remark, as "#three\r" shows.
    parser.Comments().Add("#", "\r", " \r\n");
    QStringList remarks;
    parser.OnExtractRemark = [&remarks](TseSyntaxParser *p, int first, int last) {
        EXPECT_TRUE(p->ProcessingRemarks());
        // The handler is called with the position already moved to just past the remark, e.g.
        // "{one}" at 3..7 leaves it at 8.
        EXPECT_EQ(p->CurrentInputPos(), last + 1);
        // The first and last positions are 1-based and inclusive, so "{one}" at 3..7 becomes
        // mid(2, 5).
        remarks << p->Input().mid(first - 1, last - first + 1);
    };
    // "#" opens a comment only after a blank or a line end; unclosed, a
    // comment runs to the end.
    ASSERT_EQ(check(parser, "a {one} b(*two*)c #three\r\nd (*four").Result, srCorrect);
    // "(*" has no prior characters, so it opens right after "b"; "(*four" is never closed and runs
    // to the end of the input.
    EXPECT_EQ(remarks, QStringList({"{one}", "(*two*)", "#three\r", "(*four"}));
    // Once the check is over, remark processing is off again.
    EXPECT_FALSE(parser.ProcessingRemarks());

    remarks.clear();
    parser.SetGrammar({"<s>:(%)"});
    // The "#" in "a#b" follows a letter, so it opens no comment; "#x" opens at the very start of
    // the text, which qualifies.
    ASSERT_EQ(check(parser, "#x\r\na#b c #y").Result, srCorrect);
    EXPECT_EQ(remarks, QStringList({"#x\r", "#y"}));
}

TEST(Remarks, ContinueOnRemarksVisitsOnlyRemarks)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:(@ )"});
    QStringList remarks;
    parser.OnExtractRemark = [&remarks](TseSyntaxParser *p, int first, int last) {
        remarks << p->Input().mid(first - 1, last - first + 1);
        // This call is allowed here only because a remark handler is running; outside one it
        // throws, as RemarkStateIsOnlyWritableInsideTheHandler checks.
        p->SetContinueOnRemarks(true);
    };
    EXPECT_EQ(check(parser, "x {a} y {b} z").Result, srCorrect);
    EXPECT_EQ(remarks, QStringList({"{a}", "{b}"}));
    EXPECT_EQ(dumpTree(parser.Node()), "");

    // A new check starts without it.
    parser.OnExtractRemark = nullptr;
    // Clear resets the flag at the start of every check, so the flag set by the previous check
    // does not carry over.
    EXPECT_EQ(check(parser, "x y").Result, srCorrect);
    EXPECT_FALSE(parser.ContinueOnRemarks());
}

TEST(Remarks, HandlerMayMoveTheInputPosition)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:(<w> )", "<w>:@"});
    // In "a {skip} b c" the remark ends at 8, so the position is 9; moving it by 2 to 11 passes
    // over " b", which leaves "b" out of the tree.
    parser.OnExtractRemark = [](TseSyntaxParser *p, int, int) { p->SetCurrentInputPos(p->CurrentInputPos() + 2); };
    ASSERT_EQ(check(parser, "a {skip} b c").Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), "w[a] w[c]");
}

TEST(Remarks, FailedBranchRefusesItsRemarks)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:{xz|xy}"});
    QStringList events;
    parser.OnExtractRemark = [&events](TseSyntaxParser *p, int first, int last) {
        events << p->Input().mid(first - 1, last - first + 1);
    };
    // The refusal is reported with no include because the remark lies in the main input.
    parser.OnRefuseRemarks = [&events](TInclude *include, int inputPos) {
        EXPECT_EQ(include, nullptr);
        events << "refused from " + QString::number(inputPos);
    };
    ASSERT_EQ(check(parser, "x{c}y").Result, srCorrect);
    // The branch "xz" extracts {c} and then fails on "y"; the expected events show its remark
    // refused from 1, where the branch began, and then extracted again by "xy".
    EXPECT_EQ(events, QStringList({"{c}", "refused from 1", "{c}"}));
}

TEST(Remarks, RemarkStateIsOnlyWritableInsideTheHandler)
{
    TseSyntaxParser parser;
    const std::pair<const char *, std::function<void()>> calls[] = {
        {"SetContinueOnRemarks should only be called when processing input remarks",
         [&] { parser.SetContinueOnRemarks(true); }},
        {"SetCurrentInputPos should only be called when processing input remarks",
         [&] { parser.SetCurrentInputPos(3); }},
        {"SetCurrentMaxInputPos should only be called when processing input remarks",
         [&] { parser.SetCurrentMaxInputPos(3); }},
        {"IncludeInput should only be called when processing input remarks", [&] { parser.IncludeInput("x"); }},
        {"SetInput should only be called when processing input remarks", [&] { parser.SetInput("x"); }},
    };
    for (const auto &[message, call] : calls) {
        try {
            call();
            // This is reached only when the call did not throw.
            ADD_FAILURE() << message;
        } catch (const EParserError &e) {
            // requireProcessingRemarks builds each message from the operation's name, so each
            // call's text must match exactly.
            EXPECT_EQ(e.message(), QString::fromLatin1(message));
        }
    }
}

TEST(Includes, IncludedTextIsMatchedInPlaceOfTheDirective)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:( <w>)", "<w>:@"});
    int supplied = 0;
    parser.OnExtractRemark = [](TseSyntaxParser *p, int first, int last) {
        // Taking mid(first, last - first - 1) drops both braces: "{inc}" at 3..7 gives mid(3, 3),
        // which is "inc".
        p->IncludeInput(p->Input().mid(first, last - first - 1));
    };
    parser.OnIncludeInput = [&supplied](TseSyntaxParser *, const QString &name, QVariant &info, QString &text) {
        ++supplied;
        info = name.toUpper();
        text = QStringLiteral("b c ");
    };
    ASSERT_EQ(check(parser, "a {inc}d {INC}e").Result, srCorrect);
    EXPECT_EQ(dumpTree(parser.Node()), "w[a] w[b] w[c] w[d] w[b] w[c] w[e]");
    // Include names are compared without regard to case, so "{INC}" reuses the text supplied for
    // "inc" and the handler runs only once.
    EXPECT_EQ(supplied, 1);
    // After the check the main text is back in place, not the included one.
    EXPECT_EQ(parser.Input(), "a {inc}d {INC}e");

    TNoTerminalNode *fromInclude = parser.Node()->Items(2);
    ASSERT_NE(fromInclude->Include(), nullptr);
    // The name kept is the one from the first request, not "INC".
    EXPECT_EQ(fromInclude->Include()->Name, "inc");
    EXPECT_EQ(fromInclude->Include()->InfoObject.toString(), "INC");
    // Items(2) is w[c], and its position 3 counts within the included "b c ", not within the main
    // input.
    EXPECT_EQ(fromInclude->InputInitialPos(), 3);
    EXPECT_EQ(parser.Node()->Items(3)->Include(), nullptr);
    // w[d] lies in the main input, at position 8 of "a {inc}d".
    EXPECT_EQ(parser.Node()->Items(3)->InputInitialPos(), 8);
}

TEST(Includes, CheckEndingInsideAnIncludeRestoresTheMainInput)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:( <w>)", "<w>:@"});
    parser.OnExtractRemark = [](TseSyntaxParser *p, int, int) { p->IncludeInput("bad"); };
    parser.OnIncludeInput = [](TseSyntaxParser *, const QString &, QVariant &, QString &text) { text = "b 1"; };
    // The check stops inside the included "b 1".
    EXPECT_EQ(check(parser, "a {x} c").Result, srOverFlow);
    EXPECT_EQ(parser.Input(), "a {x} c");
    // The finish step restores the main input and leaves no include current, even though the check
    // ended inside one.
    EXPECT_EQ(parser.CurrentInclude(), nullptr);
}
