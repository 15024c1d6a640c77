// Guessing a source's language, and the names of the languages.

#include "languages/app_scripter_language.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct DetectionCase {
    const char *name;
    const char *source;
    TScriptLanguage language;
};

void PrintTo(const DetectionCase &row, std::ostream *out) { *out << row.name; }

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, AnswersTheLanguage)
{
    EXPECT_EQ(DetectScriptLanguage(QString::fromUtf8(GetParam().source)), GetParam().language);
}

const DetectionCase kDetectionCases[] = {
    {"BraceLines", "var a;\r\n{\r\n  a = 1;\r\n}\r\n", slKestrel},
    {"BraceLinesWithBeginEndLines", "var a;\r\n{\r\nbegin\r\n  a := 1;\r\nend;\r\n}\r\n", slPascal},
    {"BeginEndLines", "var a;\r\nbegin\r\n  a := 1;\r\nend;\r\n", slPascal},
    // "end." closes a main block but is no "END;" line; with brace lines the
    // source reads as Kestrel.
    {"EndDotIsNoEndLine", "var a;\r\nbegin\r\n{\r\n}\r\nend.\r\n", slKestrel},
    {"EmptySource", "", slPascal},
    {"FirstLineNeverCounts", "{\r\n  a = 1;\r\n}", slPascal},
    {"FirstLineCountsNotEvenWhenRepeated", "{\r\n  a = 1;\r\n}\r\n{\r\n}", slPascal},
    {"OnlyAnOpeningBraceLine", "var a;\r\n{\r\n  a = 1; }", slPascal},
    {"BlanksAndTabsInsideALineVanish", "var a;\r\n\t{ \r\n  a = 1;\r\n  }  \r\n", slKestrel},
    {"LettersSpacedApartStillSpellBegin", "var a;\r\n{\r\nb e g i n\r\n a := 1;\r\nE N D ;\r\n}", slPascal},
    {"BraceWithACommentIsNoBraceLine", "void P;\r\n{ // body\r\n}\r\n", slPascal},
    {"LowerCaseBeginEnd", "var a;\r\n{\r\nbegin\r\nend;\r\n}", slPascal},
    {"LineFeedsOnly", "var a;\n{\n  a = 1;\n}\n", slKestrel},
    {"CarriageReturnsOnly", "var a;\r{\r  a = 1;\r}\r", slKestrel},
    // A Kestrel source written with the opening brace at the end of a line
    // has no "{" line, so it reads as the base language.
    {"OpeningBraceAtLineEnd", "void P() {\r\n  a = 1;\r\n}\r\n", slPascal},
};

INSTANTIATE_TEST_SUITE_P(AppScripter, Detection, ::testing::ValuesIn(kDetectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DetectionTests, BeginEndAndBracesEachNeedBothLinesBelowTheFirst)
{
    EXPECT_TRUE(SourceHasBeginEnd(QStringLiteral("x\r\nbegin\r\nend;")));
    EXPECT_FALSE(SourceHasBeginEnd(QStringLiteral("begin\r\nend;")));
    EXPECT_FALSE(SourceHasBeginEnd(QStringLiteral("x\r\nbegin\r\nend")));
    EXPECT_TRUE(SourceHasBeginEnd2(QStringLiteral("x\r\nbegin\r\nend;")));
    EXPECT_FALSE(SourceHasBeginEnd2(QStringLiteral("x\r\nend;")));
    EXPECT_TRUE(SourceHasBraces(QStringLiteral("x\r\n}\r\n{")));
    EXPECT_FALSE(SourceHasBraces(QStringLiteral("{\r\n}")));
}

TEST(DetectionTests, FoldingIgnoresTheLocale)
{
    // Under a Turkish fold "begin" would become "BEGİN" and stop matching.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_TRUE(SourceHasBeginEnd(QStringLiteral("var i;\r\nbegin\r\nend;")));
    // Only ASCII letters fold: a dotless ı is no i.
    EXPECT_FALSE(SourceHasBeginEnd(QStringLiteral("var i;\r\nbegın\r\nend;")));
    QLocale::setDefault(saved);
}

TEST(DetectionTests, LanguageNames)
{
    EXPECT_EQ(ScriptLanguageName(slKestrel), QStringLiteral("Kestrel Language"));
    EXPECT_EQ(ScriptLanguageName(slPascal), QStringLiteral("Base Language"));
    EXPECT_EQ(ScriptLanguageName(slKSTPascal), QStringLiteral("Base Language"));
    EXPECT_EQ(ScriptLanguageName(slBasic), QStringLiteral("Base Language"));
    EXPECT_EQ(ScriptLanguageName(TScriptLanguage(7)), QStringLiteral("Base Language"));
}

} // namespace
