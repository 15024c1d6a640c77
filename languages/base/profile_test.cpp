// The script class takes everything language-specific from its profile, and
// the directives written in comments.

#include "languages/base/testsupport/base_fixture.h"

using namespace baselang_test;

namespace {

// The base language with C-like spellings in a few places, as another
// language of the family would have them.
const TLanguageProfile &variantProfile()
{
    // Built once, by the immediately invoked lambda, from a copy of the base profile, so the base
    // profile itself is left unchanged.
    static const TLanguageProfile profile = [] {
        TLanguageProfile p = BaseLanguageProfile();
        p.DisplayName = QStringLiteral("Variant");
        // Each replace changes the grammar only where that exact text appears. The reserved words
        // and operator texts below are changed to match, so the new spelling is both parsed and
        // reserved.
        p.GrammarText.replace(QStringLiteral("<procedure>:procedure <label>"), QStringLiteral("<procedure>:void <label>"));
        p.GrammarText.replace(QStringLiteral("|and~|"), QStringLiteral("|\"&&\"|"));
        // The operator texts map spellings to opcodes: "&&" now yields inOperAnd and "AND" no
        // longer does.
        p.OperatorTexts.remove(QStringLiteral("AND"));
        p.OperatorTexts.insert(QStringLiteral("&&"), inOperAnd);
        p.ReservedWords.removeAll(QStringLiteral("procedure"));
        p.ReservedWords.append(QStringLiteral("void"));
        // A single comment pair, from "#" to the carriage return, takes the place of every other
        // form.
        p.Comments = {{QStringLiteral("#"), QStringLiteral("\r")}};
        p.WatchTemplate = QStringLiteral("%1=%2");
        return p;
    }();
    return profile;
}

class ProfileTest : public BaseLanguageTest {
protected:
    void SetUp() override
    {
        // Scripts come from the variant's factory, and the machine factory supplies an
        // IdleMachine.
        scripter = std::make_unique<TseCustomScripter>(
            TseKSTPascalScript::Factory(variantProfile()),
            [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
    }
    // Compiles the scripter's current script and returns its code disassembled from the first
    // instruction.
    QStringList compileVariant(const QString &source)
    {
        TseScript &variant = *scripter->CurrentScript;
        variant.SetSourceText(source);
        variant.Compile();
        return Disassemble(variant.FirstInstruction());
    }
};

} // namespace

TEST_F(ProfileTest, GrammarOperatorsWordsAndCommentsComeFromTheProfile)
{
    // With short evaluation, && emits TestIfFalse before its right operand. Counting listing
    // entries from zero, its target 8 is the StoreVar, past PushInteger and OperAnd. Likewise Jump
    // int=3 lands on the main block's Prepare.
    scripter->ShortBooleanEval = true;
    // "procedure" is no longer reserved, so it names the routine that "void" declares. The #
    // comment ends at the \r.
    EXPECT_EQ(compileVariant(QStringLiteral("void procedure; begin end; # a comment\r\n"
                                            "var a; begin a := a && 1; end")),
              (QStringList{"Jump int=3", "Prepare str='procedure'", "Ret", "Prepare int=2 str='___MAIN___'",
                           "PushVar int=1 str='a'", "TestIfFalse int=8", "PushInteger i64=1", "OperAnd",
                           "StoreVar int=1 str='a'", "PushVar str='Result'", "Ret"}));
    EXPECT_EQ(static_cast<TseKSTPascalScript *>(scripter->CurrentScript)->WatchScriptText("v", "1"),
              QStringLiteral("v=1"));
    // "void" is reserved in this profile, so no variable may bear it.
    TseScript &variant = *scripter->CurrentScript;
    variant.SetSourceText(QStringLiteral("var void; begin end"));
    EXPECT_THROW(variant.Compile(), EseCompileError);
}

TEST_F(BaseLanguageTest, DirectivesNameTheScriptsClass)
{
    // The doubled and trailing blanks around the class name are trimmed off.
    script.ExtractDirective(QStringLiteral("{$CLASS  TMyThing }"));
    EXPECT_EQ(script.ScriptInfo().ScriptClassName, QStringLiteral("TMyThing"));
    EXPECT_TRUE(script.ScriptInfo().IsClass());
    // Other comments are no directives.
    script.ExtractDirective(QStringLiteral("// {$CLASS TOther}"));
    EXPECT_EQ(script.ScriptInfo().ScriptClassName, QStringLiteral("TMyThing"));

    // Gives the compile error's message, or an empty string when the directive is accepted.
    const auto errorOf = [this](const char *comment) {
        try {
            script.ExtractDirective(QLatin1String(comment));
        } catch (const EseCompileError &error) {
            return error.originalMessage();
        }
        return QString();
    };
    EXPECT_EQ(errorOf("{$CLASS }"), QStringLiteral("Invalid CLASS directive syntax. Correct syntax is \"$CLASS CLASSNAME\""));
    EXPECT_EQ(errorOf("{$FORM TForm1}"),
              QStringLiteral("Invalid FORM directive syntax. Correct syntax is: \"$FORM CLASSNAME, FILENAME\""));
    // The lower-case opening still counts, since matching is done on an upper-case copy; the class
    // name before the comma is empty.
    EXPECT_EQ(errorOf("{$form , unit1.xfm}"),
              QStringLiteral("Invalid FORM directive syntax. Correct syntax is: \"$FORM CLASSNAME, FILENAME\""));
    // There is no blank at all, so the argument and both names are empty.
    EXPECT_EQ(errorOf("{$FORM}"),
              QStringLiteral("Invalid FORM directive syntax. Correct syntax is: \"$FORM CLASSNAME, FILENAME\""));
}
