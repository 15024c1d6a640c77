#include "rtl/string_routines.h"

#include "rtl/testsupport/oracle_table.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

using namespace testsupport;

int sign(int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

TEST(StringRoutines, MatchTheOracleInBothSettings)
{
    auto unary = [](QString (*f)(const QString &)) -> RoutineUnderTest {
        return [f](const OracleRow &r) { return textField(f(textArg(r.args[0]))); };
    };
    const std::map<QString, RoutineUnderTest> routines = {
        {u"Copy"_qs,
         [](const OracleRow &r) {
             return textField(Copy(textArg(r.args[0]), integerArg(r.args[1]), integerArg(r.args[2])));
         }},
        {u"Delete"_qs,
         [](const OracleRow &r) {
             QString s = textArg(r.args[0]);
             Delete(s, integerArg(r.args[1]), integerArg(r.args[2]));
             return textField(s);
         }},
        {u"Insert"_qs,
         [](const OracleRow &r) {
             QString dest = textArg(r.args[1]);
             Insert(textArg(r.args[0]), dest, integerArg(r.args[2]));
             return textField(dest);
         }},
        {u"Pos"_qs,
         [](const OracleRow &r) { return integerField(Pos(textArg(r.args[0]), textArg(r.args[1]))); }},
        {u"Length"_qs, [](const OracleRow &r) { return integerField(textArg(r.args[0]).size()); }},
        {u"Trim"_qs, unary(Trim)},
        {u"TrimLeft"_qs, unary(TrimLeft)},
        {u"TrimRight"_qs, unary(TrimRight)},
        {u"UpperCase"_qs, unary(UpperCase)},
        {u"LowerCase"_qs, unary(LowerCase)},
        {u"AnsiUpperCase"_qs,
         [](const OracleRow &r) { return textField(AnsiUpperCase(textArg(r.args[0]), r.formatSettings())); }},
        {u"AnsiLowerCase"_qs,
         [](const OracleRow &r) { return textField(AnsiLowerCase(textArg(r.args[0]), r.formatSettings())); }},
        {u"CompareStr"_qs,
         [](const OracleRow &r) {
             return integerField(sign(CompareStr(textArg(r.args[0]), textArg(r.args[1]))));
         }},
        {u"CompareText"_qs,
         [](const OracleRow &r) {
             return integerField(sign(CompareText(textArg(r.args[0]), textArg(r.args[1]))));
         }},
        {u"IsValidIdent"_qs,
         [](const OracleRow &r) { return integerField(IsValidIdent(textArg(r.args[0])) ? 1 : 0); }},
    };
    // The Ansi case routines' English rows are in "strings", their Turkish
    // rows in "case_tr", which fpc wrote under the Turkish locale.
    std::vector<OracleRow> rows = loadOracleTable(u"strings"_qs);
    for (OracleRow &row : loadOracleTable(u"case_tr"_qs))
        rows.push_back(std::move(row));
    checkOracleTable(rows, routines);
}

// fpc on this machine has only the C locale, so collation has no oracle:
// these rows are the platform's tr-TR and en-US orderings.
TEST(StringRoutines, AnsiComparisonsFollowTheSettingsCollation)
{
    struct Case {
        const char16_t *a, *b;
        int str, text;  // expected signs of AnsiCompareStr and AnsiCompareText
    };
    const Case common[] = {
        {u"a", u"b", -1, -1}, {u"a", u"A", -1, 0}, {u"ç", u"d", -1, -1}, {u"Z", u"a", 1, 1},
        {u"ö", u"p", -1, -1}, {u"", u"a", -1, -1}, {u"abc", u"abc", 0, 0},
    };
    for (const FormatSettings *fs : {&englishFormatSettings(), &turkishFormatSettings()})
        for (const Case &c : common) {
            const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
            EXPECT_EQ(AnsiCompareStr(a, b, *fs), c.str) << qPrintable(a + u' ' + b);
            EXPECT_EQ(AnsiCompareText(a, b, *fs), c.text) << qPrintable(a + u' ' + b);
        }
    // Dotless and dotted i are one letter pair in Turkish, two in English.
    const FormatSettings &tr = turkishFormatSettings();
    const FormatSettings &en = englishFormatSettings();
    EXPECT_EQ(AnsiCompareText(u"ı"_qs, u"I"_qs, tr), 0);
    EXPECT_EQ(AnsiCompareText(u"i"_qs, u"İ"_qs, tr), 0);
    EXPECT_NE(AnsiCompareText(u"i"_qs, u"I"_qs, tr), 0);
    EXPECT_EQ(AnsiCompareText(u"i"_qs, u"I"_qs, en), 0);
    EXPECT_EQ(AnsiCompareStr(u"ı"_qs, u"i"_qs, tr), -1);  // ı sorts before i
    EXPECT_EQ(AnsiCompareStr(u"ılık"_qs, u"ilik"_qs, tr), -1);
}

// Case follows the settings' locale, as comparison does: a text and its
// upper or lower case are the same text to AnsiCompareText.
TEST(StringRoutines, AnsiCaseFollowsTheSettingsLocaleAsComparisonDoes)
{
    const FormatSettings &tr = turkishFormatSettings();
    const FormatSettings &en = englishFormatSettings();
    EXPECT_EQ(AnsiUpperCase(u"istanbul ı"_qs, tr), u"İSTANBUL I"_qs);
    EXPECT_EQ(AnsiLowerCase(u"İI"_qs, tr), u"iı"_qs);
    EXPECT_EQ(AnsiUpperCase(u"iı"_qs, en), u"II"_qs);
    EXPECT_EQ(AnsiLowerCase(u"İI"_qs, en), u"ii"_qs);
    EXPECT_EQ(AnsiUpperCase(u"straße"_qs, tr), u"STRAßE"_qs);
    EXPECT_EQ(UpperCase(u"çiğ"_qs), u"çIğ"_qs);
    for (const QString &text : {u"istanbul ı"_qs, u"DİYARBAKIR"_qs, u"Işık"_qs, u"çöğüş"_qs}) {
        EXPECT_EQ(AnsiCompareText(AnsiUpperCase(text, tr), text, tr), 0) << qPrintable(text);
        EXPECT_EQ(AnsiCompareText(AnsiLowerCase(text, tr), text, tr), 0) << qPrintable(text);
    }
}

} // namespace
} // namespace rtl
