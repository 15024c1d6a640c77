// The application's scripter: the language of its scripts and its options.

#include "languages/app_scripter.h"

#include "engine/compiler/disassembler.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "languages/base/pascal_script.h"
#include "languages/basic/basic_script.h"

#include <gtest/gtest.h>

namespace {

const TLanguageProfile &profileOf(const TseScript &script)
{
    // The dynamic_cast on a reference throws std::bad_cast if the script is not a
    // TseKSTPascalScript, so a script of the wrong class fails the test.
    return dynamic_cast<const TseKSTPascalScript &>(script).Profile();
}

QStringList compiled(TseScript &script, const char *source)
{
    // When two sources give equal disassembly, they compiled to the same instructions.
    script.SetSourceText(QString::fromUtf8(source));
    script.Compile();
    return Disassemble(script.FirstInstruction());
}

class AppScripter : public ::testing::TestWithParam<TScriptLanguage> {};

TEST_P(AppScripter, StartsWithShortCircuitAndExplicitDeclarations)
{
    KSTScripter scripter(GetParam());
    EXPECT_TRUE(scripter.ShortBooleanEval);
    EXPECT_TRUE(scripter.OptionExplicit);
    EXPECT_EQ(scripter.DefaultLanguage(), GetParam());
    // slKSTPascal and slPascal both expect "Base Language". The script built by the constructor
    // and one made through DefaultScriptClass must agree.
    const QString expected = GetParam() == slKestrel ? QStringLiteral("Kestrel Language")
                             : GetParam() == slBasic ? QStringLiteral("Basic Language")
                                                     : QStringLiteral("Base Language");
    EXPECT_EQ(profileOf(*scripter.CurrentScript).DisplayName, expected);
    EXPECT_EQ(profileOf(*scripter.DefaultScriptClass()(scripter.Scripts())).DisplayName, expected);
}

// Each test is named by the enum's number, 0 to 3.
INSTANTIATE_TEST_SUITE_P(Languages, AppScripter, ::testing::Values(slKSTPascal, slPascal, slBasic, slKestrel),
                         [](const auto &info) { return std::to_string(int(info.param)); });

TEST(AppScripterTests, TheDefaultScriptCompilesInTheScriptersLanguage)
{
    KSTScripter kestrel(slKestrel);
    KSTScripter base(slPascal);
    // Explicit declarations and short-circuit evaluation are in force.
    EXPECT_EQ(compiled(*kestrel.CurrentScript, "var a, b; { a = a && b; }"),
              compiled(*base.CurrentScript, "var a, b; begin a := a and b; end"));
    EXPECT_THROW(compiled(*kestrel.CurrentScript, "{ undeclared = 1; }"), EseCompileError);
    EXPECT_THROW(compiled(*base.CurrentScript, "var a; { a = 1; }"), EseCompileError);
}

TEST(AppScripterTests, AddScriptMakesAScriptOfAnotherLanguageBesideTheDefault)
{
    KSTScripter scripter(slPascal);
    // AddScript adds a second script but leaves CurrentScript at item 0 and the default language
    // unchanged.
    TseScript &kestrel = scripter.AddScript(slKestrel);
    EXPECT_EQ(scripter.Scripts().Count(), 2);
    EXPECT_EQ(profileOf(kestrel).DisplayName, QStringLiteral("Kestrel Language"));
    EXPECT_EQ(scripter.DefaultLanguage(), slPascal);
    EXPECT_EQ(scripter.CurrentScript, &scripter.Scripts().Items(0));
    // Scripts added later (library, watch and debug scripts) follow the
    // default language again.
    EXPECT_EQ(profileOf(scripter.Scripts().Add()).DisplayName, QStringLiteral("Base Language"));
    scripter.SetDefaultLanguage(slKestrel);
    // Scripts().Add() asks the factory for the language each time, so a change of the default
    // applies to the next script added.
    EXPECT_EQ(profileOf(scripter.Scripts().Add()).DisplayName, QStringLiteral("Kestrel Language"));
}

TEST(AppScripterTests, ABasicScripterCompilesBasicAndAddsScriptsOfOtherLanguages)
{
    KSTScripter basic(slBasic);
    KSTScripter base(slPascal);
    EXPECT_TRUE(dynamic_cast<TseBasicScript *>(basic.CurrentScript) != nullptr);
    // The same code, but the main block's result is called "Main".
    EXPECT_EQ(compiled(*basic.CurrentScript, "Dim a, b\r\na = a And b"),
              compiled(*base.CurrentScript, "var a, b; begin a := a and b; end")
                  .replaceInStrings(QStringLiteral("'Result'"), QStringLiteral("'Main'")));
    TseScript &kestrel = basic.AddScript(slKestrel);
    EXPECT_EQ(profileOf(kestrel).DisplayName, QStringLiteral("Kestrel Language"));
    EXPECT_EQ(profileOf(basic.Scripts().Add()).DisplayName, QStringLiteral("Basic Language"));
}

} // namespace

// Generated scripts reach blocks of many thousand statements: neither the
// compile nor the run may bound how long a block is. A statement that keeps
// a hidden value of its own (a for loop's stop, a case's selector) shares
// it with the statements before and after it, not with those it encloses.
TEST(AppScripterTests, BlocksOfTwentyThousandStatementsCompileAndRun)
{
    constexpr int kStatements = 20000;
    struct Case {
        TScriptLanguage language;
        const char *head;
        const char *statement;
        const char *tail;
    };
    const Case cases[] = {
        {slPascal, "var s, i, j;\r\nbegin\r\n  s := 0;\r\n",
         "  for i := 1 to 2 do case s mod 3 of 0: s := s + 4; 1: for j := 1 to 1 do s := s + 2; else s := s + 1; end;\r\n",
         "  Result := s;\r\nend."},
        {slKestrel, "var s, i, j;\r\n{\r\n  s = 0;\r\n",
         "  for (i = 1 to 2) case s mod 3 of { 0: s = s + 4; 1: for (j = 1 to 1) s = s + 2; else s = s + 1; }\r\n",
         "  Result = s;\r\n}"},
    };
    qint64 expected = 0;
    for (int n = 0; n < 2 * kStatements; ++n)
        expected += expected % 3 == 0 ? 4 : expected % 3 == 1 ? 2 : 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.language));
        QString source = QString::fromUtf8(c.head);
        const QString statement = QString::fromUtf8(c.statement);
        for (int n = 0; n < kStatements; ++n)
            source += statement;
        source += QString::fromUtf8(c.tail);
        KSTScripter scripter(c.language);
        scripter.CurrentScript->SetSourceText(source);
        // An exception from the compile or the run becomes a failure carrying its message, and the
        // loop goes on to the next language.
        try {
            EXPECT_EQ(engine::VariantToStr(scripter.Execute()), QString::number(expected));
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
        }
    }
}
