// Kestrel's grammar text and words, and what makes the base language's rule
// table fit it: the same rule at every number.

#include "languages/base/testsupport/base_fixture.h"
#include "languages/embedded_texts.h"
#include "languages/kestrel/kestrel_profile.h"

#include <QFile>

using namespace baselang_test;

namespace {

// Failing to open the file is a non-fatal expectation; readAll then gives an empty array, so the
// comparison that uses it fails as well.
QByteArray sourceFile(const QString &relativePath)
{
    QFile file(QStringLiteral(MORVANE_SOURCE_DIR "/") + relativePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return file.readAll();
}

// A scripter for the profile whose machine does nothing; these tests need only the parser that the
// script builds.
std::unique_ptr<TseCustomScripter> idleGrammarScripter(const TLanguageProfile &profile)
{
    return std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(profile),
        [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
}

} // namespace

// Each embedded text must equal, byte for byte, both the grammar file and the parser's test copy.
// The grammar text has 73 CRLF line ends and there are 32 reserved words.
TEST(KestrelGrammar, EmbeddedTextsAreTheExtractedFiles)
{
    for (const char *name : {"kestrel.grammar", "kestrel.reserved"}) {
        const QByteArray extracted = sourceFile(QStringLiteral("languages/grammars/") + QLatin1String(name));
        EXPECT_EQ(languages::EmbeddedText(name).toUtf8(), extracted) << name;
        // The parser's own tests extract the same texts with their own script.
        EXPECT_EQ(sourceFile(QStringLiteral("engine/parser/testdata/") + QLatin1String(name)), extracted) << name;
    }
    EXPECT_EQ(KestrelLanguageProfile().GrammarText.count(QStringLiteral("\r\n")), 73);
    EXPECT_EQ(KestrelLanguageProfile().ReservedWords.size(), 32);
    // Rule 44 keeps the blank that ends its line.
    EXPECT_TRUE(KestrelLanguageProfile().GrammarText.contains(QStringLiteral("<until>:while \"(\" <expression> \")\" \r\n")));
}

// Both counts are asserted first so the loop's indexing stays in range. Each rule must then match
// by name and by its reverse-scanning flag.
TEST(KestrelGrammar, EveryRuleNumberNamesTheBaseLanguagesRule)
{
    const auto base = idleGrammarScripter(BaseLanguageProfile());
    const auto kestrel = idleGrammarScripter(KestrelLanguageProfile());
    const TNoTerminals &baseRules = base->CurrentScript->Parser().NoTerminals();
    const TNoTerminals &kestrelRules = kestrel->CurrentScript->Parser().NoTerminals();
    ASSERT_EQ(kestrelRules.Count(), kBaseRuleCount);
    ASSERT_EQ(baseRules.Count(), kBaseRuleCount);
    for (int rule = 0; rule < kBaseRuleCount; ++rule) {
        EXPECT_EQ(kestrelRules[rule].IdS, baseRules[rule].IdS) << "rule " << rule;
        EXPECT_EQ(kestrelRules[rule].ReverseScanning, baseRules[rule].ReverseScanning) << "rule " << rule;
    }
}

// The same script is reused and its source replaced each time. SilentCompile must not throw for
// any source, while Compile must raise EseCompileError for all of them, including a lone "}".
TEST(KestrelGrammar, BrokenSourcesGiveCompileErrorsOrNothingWhenSilent)
{
    const auto scripter = idleGrammarScripter(KestrelLanguageProfile());
    TseScript &script = *scripter->CurrentScript;
    const char *sources[] = {"{ x = ; }", "{ for (i = 1 to ) x = 1; }", "void P(; { }", "{ case x of { 1: ; } }",
                             "{ a.b.c(1, 2 }", "{ with do x = 1; }", "{ try x = 1; }", "var a: array[; { }",
                             "{ x = [1, 2; }", "{ if () else; }", "{ do while (); }", "{ x = (1 + ; }",
                             "{ x = 'abc; }", "{ while (x x = 1; }", "{ x = 1", "}", "{ case x of 1: x = 2; }"};
    for (const char *source : sources) {
        script.SetSourceText(QString::fromUtf8(source));
        EXPECT_NO_THROW(script.SilentCompile()) << source;
        EXPECT_THROW(script.Compile(), EseCompileError) << source;
    }
}
