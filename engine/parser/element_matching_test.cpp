// Matching semantics of the grammar elements, one small grammar per case:
// ordered choice, greedy repetition, rollback of failed branches, the
// character classes, literals, strings, white space and comments, and what
// the result record reports when matching fails.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <functional>
#include <vector>

using namespace parser_test;

namespace {

// Sentinel for the int fields of MatchCase. The Matches test skips any field left at -1, so a row
// states only the positions and effort it cares about.
constexpr int kUnchecked = -1;

// One parameterized case, written as a positional aggregate: name, grammar lines, input and
// expected result, then the optional checks in declaration order. A row may stop after any field
// and the rest keep their defaults. For example, {"digits", {"<s>:(#)"}, "12a", srOverFlow, 3}
// checks only the result and the input position.
struct MatchCase {
    const char *name;
    // Grammar lines in the form <name>:syntax, one rule per entry, passed to SetGrammar in this
    // order.
    std::vector<const char *> grammar;
    // Converted with QString::fromUtf8, so rows such as unicode_letters_refused can hold non-ASCII
    // letters.
    const char *input;
    TSyntaxResult result;
    // Compared with TParsingResults::InputPos, a 1-based position. When "ab" is matched in full it
    // is 3, one past the last character. On srOverFlow it is where the unmatched rest begins: 2
    // for "ab" against {a|ab}.
    int inputPos = kUnchecked;
    // Compared with MaxInputPos, the furthest position any attempt reached. For {abc|ad} on "abd",
    // the first alternative gets to 3 before failing, while InputPos reports 1.
    int maxInputPos = kUnchecked;
    // The tree below the root, as dumpTree writes it; nullptr: not checked.
    const char *tree = nullptr;
    // This check is made for every row. The default 0 becomes QChar(0), so a row that names no
    // character expects that no suggestion is given.
    char16_t suggestion = 0;
    // Expected value of TseSyntaxParser::Effort(). For {x|y} on "y" it is 3: one count for the
    // start syntax and one for each alternative tried.
    int effort = kUnchecked;
    // Runs after the grammar is loaded and before the input is checked, so it can change parser
    // settings and reach the loaded rules.
    std::function<void(TseSyntaxParser &)> setup = {};
};

// googletest uses this overload to print a MatchCase in test output, so each case shows up by its
// name.
void PrintTo(const MatchCase &c, std::ostream *out)
{
    *out << c.name;
}

class ElementMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(ElementMatching, Matches)
{
    const MatchCase &c = GetParam();
    TseSyntaxParser parser;
    QStringList grammar;
    for (const char *line : c.grammar)
        grammar << QString::fromUtf8(line);
    // The grammar must be set before setup runs, because the accepted_character setup indexes
    // NoTerminals()[0], which exists only once the rules are loaded.
    parser.SetGrammar(grammar);
    if (c.setup)
        c.setup(parser);

    // check comes from the parser fixture. Every expectation below reads either its result or the
    // state it leaves in the parser, such as the node tree and the effort count.
    const TParsingResults result = check(parser, QString::fromUtf8(c.input));
    EXPECT_EQ(result.Result, c.result);
    if (c.inputPos != kUnchecked) {
        EXPECT_EQ(result.InputPos, c.inputPos);
    }
    if (c.maxInputPos != kUnchecked) {
        EXPECT_EQ(result.MaxInputPos, c.maxInputPos);
    }
    // In the expected strings, name[text] is a rule node with the text it matched, and name(...)
    // is one whose child rule nodes are listed inside, as in "rep(id[Count])".
    if (c.tree) {
        EXPECT_EQ(dumpTree(parser.Node()), QString::fromUtf8(c.tree));
    }
    EXPECT_EQ(result.Suggestion, QChar(c.suggestion));
    if (c.effort != kUnchecked) {
        EXPECT_EQ(parser.Effort(), c.effort);
    }
}

// srOverFlow means a prefix matched and input remains. srIncomplete means the input ended while
// more was expected. srIncorrect means a character was refused. When the whole input is consumed
// with srCorrect, inputPos is the input length plus one, as in "ab" giving 3.
const MatchCase kMatchCases[] = {
    // Ordered choice: the first alternative that matches wins, even when a
    // later one would take more input.
    {"first_alternative_wins", {"<s>:{a|ab}"}, "ab", srOverFlow, 2},
    {"later_alternative_when_first_fails", {"<s>:{ab|a}"}, "ab", srCorrect, 3},
    // Repetition is greedy and never gives back what it took.
    {"repetition_is_greedy", {"<s>:(a)a"}, "aa", srIncomplete, 3},
    {"repetition_then_next_element", {"<s>:(a)b"}, "aab", srCorrect, 4},
    // A failed optional part restores the position.
    {"optional_rolls_back", {"<s>:[ab]a"}, "a", srCorrect, 2},
    {"optional_present", {"<s>:[a]b"}, "ab", srCorrect, 3},
    // A failed branch drops its nodes.
    {"failed_branch_drops_nodes", {"<s>:{<a>x|<a>y}", "<a>:a"}, "ay", srCorrect, 3, kUnchecked, "a[a]"},
    {"rule_nodes", {"<s>:<a> <b>", "<a>:@[(@)]", "<b>:(#)"}, "ab 12", srCorrect, 6, kUnchecked, "a[ab] b[12]"},
    // A comment after a token's last character belongs to the token's node.
    {"trailing_comment_in_node", {"<s>:<a> <b>", "<a>:@[(@)]", "<b>:(#)"}, "ab{c} 12", srCorrect, 9, kUnchecked,
     "a[ab{c}] b[12]"},

    // Literals and keywords.
    {"keyword_in_any_case", {"<s>:begin"}, "BeGiN", srCorrect},
    {"quoted_text_in_any_case", {"<s>:\"a b\""}, "A B", srCorrect},
    {"quoted_blank_is_one_blank", {"<s>:\"a b\""}, "a  b", srIncorrect, 3},
    {"quoted_meta_characters", {"<s>:\"[#]\""}, "[#]", srCorrect},
    {"quoted_meta_characters_are_literal", {"<s>:\"[#]\""}, "[5]", srIncorrect, 2},

    // Character classes.
    {"identifier", {"<s>:{@|_}[({@|#|_})]"}, "_a1", srCorrect},
    {"identifier_not_from_digit", {"<s>:{@|_}[({@|#|_})]"}, "1a", srIncorrect, 1},
    {"digits", {"<s>:(#)"}, "12a", srOverFlow, 3},
    {"any_character", {"<s>:%%"}, "#}", srCorrect},
    {"word_end_at_end_of_input", {"<s>:if~"}, "if", srIncomplete, 3},
    {"word_end_before_parenthesis", {"<s>:if~"}, "if(", srOverFlow, 3},
    {"word_end_before_semicolon", {"<s>:if~"}, "if;", srOverFlow, 3},
    {"word_end_takes_the_blank", {"<s>:if~"}, "if x", srOverFlow, 4},
    {"word_end_refuses_letter", {"<s>:if~"}, "ifx", srIncorrect, 3},

    // String literals.
    {"string_with_doubled_delimiter", {"<s>:$x"}, "'it''s'x", srCorrect},
    {"string_not_closed", {"<s>:$"}, "'abc", srIncomplete, 5},
    {"string_ending_in_doubled_delimiter", {"<s>:$"}, "'a''", srIncomplete},

    // White space and comments.
    {"blank_may_be_absent", {"<s>:a b"}, "ab", srCorrect},
    {"blank_skips_blanks_and_comments", {"<s>:a b"}, "a \t{x} b", srCorrect},
    {"comment_inside_keyword", {"<s>:abc"}, "a{x}bc", srCorrect},
    {"comment_at_start", {"<s>:abc"}, "{x}abc", srCorrect},
    {"line_break_blank", {"<s>:a \\b"}, "a\r\n b", srCorrect},
    {"line_break_blank_after_comment", {"<s>:a \\b"}, "a {c}\r\nb", srCorrect},
    {"line_break_blank_without_break", {"<s>:a \\b"}, "a b", srIncorrect, 1},
    {"line_break_blank_missing", {"<s>:a \\b"}, "ab", srIncorrect, 1},
    {"same_line_blank", {"<s>:a ^b"}, "a \tb", srCorrect},
    {"same_line_blank_meets_break", {"<s>:a ^b"}, "a \r\nb", srIncorrect, 1},

    // Faults mended: an unknown rule never matches, an empty repetition stops.
    {"unknown_rule_does_not_match", {"<s>:<nothere>"}, "x", srIncorrect, 1},
    {"unknown_rule_lets_next_alternative_try", {"<s>:{<nothere>|x}"}, "x", srCorrect},
    {"empty_repetition_body_stops", {"<s>:([a])b"}, "b", srCorrect},
    {"empty_rule_repeated_once", {"<s>:(<e>)x", "<e>:"}, "x", srCorrect, 2, kUnchecked, "e[]"},

    // Failure positions and suggestions.
    {"alternatives_failing_at_one_position", {"<s>:{ab|ac}"}, "ad", srIncorrect, 2, 2},
    {"alternatives_failing_at_different_positions", {"<s>:{abc|ad}"}, "abd", srIncorrect, 1, 3},
    {"missing_character_suggested", {"<s>:ab"}, "a", srIncomplete, 2, kUnchecked, nullptr, u'b'},
    {"missing_character_of_literal_after_rule", {"<s>:<a>\"xyz\"", "<a>:a"}, "axy", srIncomplete, 4, kUnchecked,
     nullptr, u'z'},
    {"no_suggestion_after_skipped_optional", {"<s>:[a]b"}, "", srIncomplete},
    {"no_suggestion_after_repetition", {"<s>:(a)b"}, "a", srIncomplete},
    {"different_suggestions_cancel", {"<s>:x{ab|ac}"}, "xa", srIncomplete},
    {"alternatives_at_end_of_input", {"<s>:x{a|[b]}"}, "x", srIncomplete, 2},

    // Effort counts the matcher's calls: the start syntax, then one for each
    // optional part, alternative, repetition pass, literal and rule tried.
    {"effort_of_optional", {"<s>:a[b]"}, "a", srCorrect, kUnchecked, kUnchecked, nullptr, 0, 2},
    {"effort_of_alternatives", {"<s>:{x|y}"}, "y", srCorrect, kUnchecked, kUnchecked, nullptr, 0, 3},

    // Parser settings.
    {"keyword_prefix_of_identifier",
     {"<s>:{<rep>|<id>}", "<rep>:repeat <id>", "<id>:@[(@)]"},
     "repeatCount", srCorrect, kUnchecked, kUnchecked, "rep(id[Count])"},
    {"whole_word_keyword_is_not_a_prefix",
     {"<s>:{<rep>|<id>}", "<rep>:repeat <id>", "<id>:@[(@)]"},
     "repeatCount", srCorrect, kUnchecked, kUnchecked, "id[repeatCount]", 0, kUnchecked,
     [](TseSyntaxParser &p) { p.WholeWordKeywords = true; }},
    {"whole_word_keyword_before_blank",
     {"<s>:{<rep>|<id>}", "<rep>:repeat <id>", "<id>:@[(@)]"},
     "REPEAT Count", srCorrect, kUnchecked, kUnchecked, "rep(id[Count])", 0, kUnchecked,
     [](TseSyntaxParser &p) { p.WholeWordKeywords = true; }},
    {"whole_word_keywords_leave_hex_and_exponent", {"<s>:\"0x\"(#)e(#)"}, "0x12e5", srCorrect, kUnchecked, kUnchecked,
     nullptr, 0, kUnchecked, [](TseSyntaxParser &p) { p.WholeWordKeywords = true; }},
    {"whole_word_keywords_in_quoted_text", {"<s>:\"end if\""}, "end iffy", srIncorrect, 7, kUnchecked, nullptr, 0,
     kUnchecked, [](TseSyntaxParser &p) { p.WholeWordKeywords = true; }},
    {"target_position_inside_rules", {"<s>:<kw> <id>", "<kw>:begin", "<id>:@[(@)]"}, "begin foo", srCorrect,
     kUnchecked, kUnchecked, "kw[begi] id[]", 0, kUnchecked, [](TseSyntaxParser &p) { p.TargetPos = 4; }},
    {"target_position_cuts_quoted_text", {"<s>:\"begin\""}, "begin", srIncomplete, kUnchecked, kUnchecked, nullptr, u'i',
     kUnchecked, [](TseSyntaxParser &p) { p.TargetPos = 3; }},
    {"target_position_ends_repetition", {"<s>:(<w> )", "<w>:@[(@)]"}, "ab cd ef", srCorrect, kUnchecked, kUnchecked,
     "w[ab] w[cd]", 0, kUnchecked, [](TseSyntaxParser &p) { p.TargetPos = 5; }},
    {"custom_lexeme", {"<s>:(&3)"}, "+-+*", srOverFlow, 4, kUnchecked, nullptr, 0, kUnchecked,
     [](TseSyntaxParser &p) { p.SetCustomLexeme(3, "+-"); }},
    {"accepted_character", {"<s>:(&)"}, "xxy", srOverFlow, 3, kUnchecked, nullptr, 0, kUnchecked,
     [](TseSyntaxParser &p) {
         // The handler receives the node that asks and a 1-based input position, hence pos - 1
         // when indexing Input(). It accepts only an 'x' asked for by the parser's Node(). On
         // "xxy" the repetition takes positions 1 and 2, refuses the y, and the result is
         // srOverFlow at 3.
         p.NoTerminals()[0].OnAcceptCharacter = [&p](TNoTerminalNode *owner, int pos) {
             return owner == p.Node() && p.Input()[pos - 1] == QLatin1Char('x');
         };
     }},
    {"accepted_character_without_handler", {"<s>:&"}, "x", srIncorrect, 1},
    {"unicode_letters_refused", {"<s>:(@)"}, "çalış", srIncorrect, 1},
    {"unicode_letters_allowed", {"<s>:(@)"}, "çalış", srCorrect, kUnchecked, kUnchecked, nullptr, 0, kUnchecked,
     [](TseSyntaxParser &p) { p.AllowUnicodeIds = true; }},
};

// This generator turns case names into test names, so each name must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Elements, ElementMatching, testing::ValuesIn(kMatchCases),
                         [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

} // namespace

// Malformed syntax loads without complaint, and each row then shows whether matching reaches the
// faulty element. The last two rows sit on either side of kMaxAlternatives. Twenty-six letters and
// four digits make 30 alternatives and load fine, while one more digit makes 31 and raises the
// error.
TEST(GrammarErrors, RaisedOnlyWhenTheFaultyElementIsMatched)
{
    struct Case {
        const char *syntax;
        const char *input;
        const char *message; // nullptr: matching ends without an error
    } cases[] = {
        {"<s>:\"abc", "abc", "Incorrect grammar. Literal string not terminated on 's'"},
        {"<s>:a[bc", "abc", "Incorrect grammar. Subexpression not terminated on 's'"},
        {"<s>:a(b", "ab", "Incorrect grammar. Subexpression not terminated on 's'"},
        {"<s>:a{b|c", "ab", "Incorrect grammar. Subexpression not terminated on 's'"},
        {"<s>:a[]", "a", "Incorrect grammar. Subexpression is empty on 's'"},
        // Bars are split only outside nested braces, so the bracket below is cut.
        {"<s>:{x[a|b]}", "x", "Incorrect grammar. Subexpression not terminated on 's'"},
        // Elements before the fault decide first.
        {"<s>:a[]", "x", nullptr},
        {"<s>:{x|(}", "x", nullptr},
        {"<s>:{x|(}", "y", "Incorrect grammar. Subexpression not terminated on 's'"},
        {"<s>:{a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z|0|1|2|3}", "3", nullptr},
        {"<s>:{a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z|0|1|2|3|4}", "a",
         "Incorrect grammar. More than 30 alternatives on 's'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.syntax);
        TseSyntaxParser parser;
        // The braces hand SetGrammar a single rule line, and no exception may escape it, even for
        // the malformed rows.
        ASSERT_NO_THROW(parser.SetGrammar({QString::fromLatin1(c.syntax)}));
        if (c.message) {
            try {
                check(parser, QString::fromLatin1(c.input));
                // Reached only if check returned normally, which counts as a failure for a row
                // that expects a message.
                ADD_FAILURE() << "no error raised";
            } catch (const EParserError &e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
            // After the error the parser must not stay in the parsing state, so it can be used
            // again.
            EXPECT_FALSE(parser.Parsing());
        } else {
            EXPECT_NO_THROW(check(parser, QString::fromLatin1(c.input)));
        }
    }
}

// The text splits at CRLF, LF and a lone CR alike, giving five lines. They are "<a>:<b> <c>", an
// empty line, "<B>R:x", the <c> line and "<a>:y", and each becomes one rule in that order.
TEST(GrammarLoading, RuleIndexesFollowLines)
{
    TseSyntaxParser parser;
    parser.SetGrammarText("<a>:<b> <c>\r\n\r\n<B>R:x\n<c>:\"<a>\" <zz>\r<a>:y");
    const TNoTerminals &rules = parser.NoTerminals();
    ASSERT_EQ(rules.Count(), 5);
    // An empty line is a rule too, with an empty name and syntax.
    EXPECT_EQ(rules[1].IdS, "");
    EXPECT_EQ(rules[1].Syntax, "");
    // References to later rules compile; names compare without case; the
    // first of two rules with one name answers; an unknown name is -1.
    EXPECT_EQ(rules[0].Syntax, "<2> <3>");
    // The quoted <a> is kept as written, because only unquoted references are replaced by indexes.
    EXPECT_EQ(rules[3].Syntax, "\"<a>\" <-1>");
    // SyntaxText keeps the line as it was before references were replaced.
    EXPECT_EQ(rules[3].SyntaxText, "\"<a>\" <zz>");
    EXPECT_EQ(rules.IndexOf("A"), 0);
    EXPECT_EQ(rules.IndexOf("missing"), -1);
    // Rule 2 was written <B>R: and reports reverse scanning. Rule 0, with nothing between its name
    // and the colon, does not.
    EXPECT_TRUE(rules[2].ReverseScanning);
    EXPECT_FALSE(rules[0].ReverseScanning);
}

// The opening quote left unclosed in rule a's line is still open at the start of b's line. The <a>
// there is therefore read as quoted text and kept, and the quote after it closes the string. Rule
// c's <a> is then replaced by rule a's index, 0.
TEST(GrammarLoading, QuoteStateRunsOnIntoTheNextRule)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<a>:\"x", "<b>:<a>\"", "<c>:<a>"});
    EXPECT_EQ(parser.NoTerminals()[1].Syntax, "<a>\"");
    EXPECT_EQ(parser.NoTerminals()[2].Syntax, "<0>");
}

// The expression nests one call of rule e per parenthesis, so 5000 levels run into
// kMaxNestingDepth. The limit ends in an ordinary srIncorrect, not an escaping exception, and the
// parser leaves the parsing state.
TEST(Matching, NestingDepthIsBoundedBySyntaxError)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<e>:{x|\"(\" <e> \")\"}"});
    const QString deep = QString(5000, QLatin1Char('(')) + QLatin1Char('x') + QString(5000, QLatin1Char(')'));
    const TParsingResults tooDeep = check(parser, deep);
    EXPECT_EQ(tooDeep.Result, srIncorrect);
    EXPECT_EQ(tooDeep.LastResult, srIncorrect);
    // The furthest position is expected at exactly kMaxNestingDepth / 2. This ties the stopping
    // point to the limit rather than to the input length.
    EXPECT_EQ(tooDeep.MaxInputPos, TseSyntaxParser::kMaxNestingDepth / 2);
    EXPECT_FALSE(parser.Parsing());

    const QString nested = QString(1000, QLatin1Char('(')) + QLatin1Char('x') + QString(1000, QLatin1Char(')'));
    // Here 1000 levels stay under the limit, so the same grammar still accepts deep but bounded
    // input.
    EXPECT_EQ(check(parser, nested).Result, srCorrect);
}

TEST(Matching, KeywordsFoldAsciiOnlyUnderATurkishLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::setlocale(LC_ALL, "tr_TR.UTF-8"); // not installed everywhere; Qt's default is set either way

    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:if~ begin~ finally"});
    EXPECT_EQ(check(parser, "IF BEGIN FINALLY").Result, srCorrect);
    EXPECT_EQ(check(parser, "if begin finally").Result, srCorrect);
    // The dotted capital and the dotless small i are other letters.
    EXPECT_EQ(check(parser, QString::fromUtf8("İF BEGIN FINALLY")).Result, srIncorrect);
    EXPECT_EQ(check(parser, QString::fromUtf8("ıf begin finally")).Result, srIncorrect);

    // Puts the C library locale back to "C" and Qt's default back to the one saved at the start.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

TEST(Matching, LinesSplitAtEveryKindOfLineEnd)
{
    TseSyntaxParser parser;
    parser.SetGrammar({"<s>:(<w> )", "<w>:@"});
    // The delimiter set is replaced by a single pair, // running to CR, so line comments are the
    // only comments. Each source must still give three lines and three w nodes, whichever line end
    // it uses.
    parser.Comments().Clear();
    parser.Comments().Add("//", "\r");
    // A comment that runs to CR must end at the line end of an LF-only or
    // CR-only source too.
    for (const char *source : {"a // one\nb // two\nc", "a // one\rb // two\rc", "a // one\r\nb // two\r\nc"}) {
        const TParsingResults result = check(parser, QString::fromLatin1(source));
        EXPECT_EQ(result.Result, srCorrect) << source;
        // Strings() holds the input split into lines, without their line ends.
        EXPECT_EQ(parser.Strings(), QStringList({"a // one", "b // two", "c"})) << source;
        EXPECT_EQ(dumpTree(parser.Node()), "w[a] w[b] w[c]") << source;
    }
}
