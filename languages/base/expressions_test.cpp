// Expressions: operator precedence, short-circuit evaluation and literals.

#include "languages/base/testsupport/base_fixture.h"

#include "rtl/exception.h"

#include <QLocale>

using namespace baselang_test;

namespace {

// Runs each ListingCase through the shared base-language fixture, so every case gets the fixture's
// scripter and compile helper while gtest supplies the case as its parameter.
class Expressions : public BaseLanguageTest, public ::testing::WithParamInterface<ListingCase> {};

// Compares the whole listing, so any change in instruction order, operand or global count fails
// the case. In the table, GlobalPrepare's int matches the number of names after var, for example 4
// for x, a, b, c.
TEST_P(Expressions, CompileToTheListing)
{
    const QString source = QString::fromUtf8(GetParam().source);
    // A source that starts with "//sb" is compiled with short-circuit evaluation.
    scripter->ShortBooleanEval = source.startsWith(QLatin1String("//sb"));
    // The flag is assigned for every case and is off when the marker is absent. In
    // ShortCircuitAndOr the jump operands match zero-based positions in the listing: TestIfFalse
    // int=6 lands on TestIfTrue, passing over b and OperAnd when a is false, and TestIfTrue int=9
    // lands on StoreGlobalVar, passing over the second a and OperOr.
    EXPECT_EQ(compile(source), GetParam().listing);
}

// Generated from the compiler's output and checked by hand against the
// operator table and the literal rules.
const ListingCase kExpressionCases[] = {
    {"PowerBindsTighterThanProductAndSum", "var x; begin x := 1 + 2 * 3 ^ 2; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=1", "PushInteger i64=2", "PushInteger i64=3", "PushInteger i64=2", "OperExp", "OperMul", "OperAdd", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"EqualPrecedenceAssociatesLeft", "var x; begin x := 2 ^ 3 ^ 2; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=2", "PushInteger i64=3", "OperExp", "PushInteger i64=2", "OperExp", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"ComparisonsBindLoosest", "var x, a, b, c; begin x := a = b or c; end",
     {"GlobalPrepare int=4", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "PushGlobalVar int=2 str='b'", "PushGlobalVar int=3 str='c'", "OperOr", "OperEqual", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"UnaryMinusBindsTightest", "var x, a, b; begin x := -a * b; end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "OperNeg", "PushGlobalVar int=2 str='b'", "OperMul", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"NotBindsTighterThanAnd", "var x, a, b; begin x := not a and b; end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "OperNot", "PushGlobalVar int=2 str='b'", "OperAnd", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"ParenthesesNestTheirOperators", "var x, a, b; begin x := (a - b) * (a + b) div 2 mod 3; end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "PushGlobalVar int=2 str='b'", "OperSub", "PushGlobalVar int=1 str='a'", "PushGlobalVar int=2 str='b'", "OperAdd", "OperMul", "PushInteger i64=2", "OperDiv", "PushInteger i64=3", "OperMod", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"SignWrittenBeforeDigitsBelongsToTheLiteral", "var x; begin x := -5; x := +2.5; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=-5", "StoreGlobalVar str='x'", "PushDouble dbl=2.5", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"WithoutShortCircuitBothOperandsAreEvaluated", "var x, a, b; begin x := a and b or a; end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "PushGlobalVar int=2 str='b'", "OperAnd", "PushGlobalVar int=1 str='a'", "OperOr", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"ShortCircuitAndOr", "//sb\r\nvar x, a, b; begin x := a and b or a; end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'", "TestIfFalse int=6", "PushGlobalVar int=2 str='b'", "OperAnd", "TestIfTrue int=9", "PushGlobalVar int=1 str='a'", "OperOr", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"HexLiteralsKeepTheirLastEightDigits", "var x; begin x := $FFFFFFFF; x := $1FFFFFFFF; x := $7fffffff; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=-1", "StoreGlobalVar str='x'", "PushInteger i64=-1", "StoreGlobalVar str='x'", "PushInteger i64=2147483647", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"FloatLiterals", "var x; begin x := 1.5; x := 2e3; x := 1.25E-2; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushDouble dbl=1.5", "StoreGlobalVar str='x'", "PushDouble dbl=2000", "StoreGlobalVar str='x'", "PushDouble dbl=0.012500000000000001", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"ArrayLiteral", "var x; begin x := [1, 'a', [2]]; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=1", "PushString str='a'", "PushInteger i64=2", "ArrayOf int=1", "ArrayOf int=3", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
    {"ValueWords", "var x; begin x := True; x := false; x := NULL; x := Unassigned; x := nil; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushConst str='TRUE'", "StoreGlobalVar str='x'", "PushConst byte=1 str='FALSE'", "StoreGlobalVar str='x'", "PushConst byte=2 str='NULL'", "StoreGlobalVar str='x'", "PushConst byte=3 str='UNASSIGNED'", "StoreGlobalVar str='x'", "PushConst byte=4 str='NIL'", "StoreGlobalVar str='x'", "PushVar str='Result'", "Ret"}},
};

// Names each instance after the case's name field, so a failure reports a name such as
// PowerBindsTighterThanProductAndSum. 1 + 2 * 3 ^ 2 pushes all four operands before OperExp,
// OperMul and OperAdd. 2 ^ 3 ^ 2 applies the first OperExp before pushing the last 2, which is (2
// ^ 3) ^ 2. $1FFFFFFFF gives -1 like $FFFFFFFF because only eight hex digits are kept.
INSTANTIATE_TEST_SUITE_P(BaseLanguage, Expressions, ::testing::ValuesIn(kExpressionCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST_F(BaseLanguageTest, TrueAndFalseAreConstantsCompiledAsLiterals)
{
    // Both names must exist as registered properties before the listing can show them compiled as
    // literal constants.
    ASSERT_TRUE(scripter->PropertyExists(QStringLiteral("True")));
    ASSERT_TRUE(scripter->PropertyExists(QStringLiteral("False")));
    // mid(2, 4) skips GlobalPrepare and Prepare. TRUE compiles to PushConst with no byte operand
    // and FALSE to PushConst with byte=1, whichever case the source spells them in.
    EXPECT_EQ(compile(QStringLiteral("var x; begin x := True; x := FALSE; end")).mid(2, 4),
              (QStringList{"PushConst str='TRUE'", "StoreGlobalVar str='x'", "PushConst byte=1 str='FALSE'",
                           "StoreGlobalVar str='x'"}));
    // A host that gives True another value is read at run time, like any
    // other global.
    scripter->AddConstant(QStringLiteral("True"), engine::Value::makeInteger(5));
    // Once the host adds True as an integer constant, the literal form no longer applies, and the
    // same source reaches the value through a call.
    const QStringList listing = compile(QStringLiteral("var x; begin x := True; end"));
    // The whole listing is joined into the failure message so that a mismatch shows every
    // instruction.
    EXPECT_TRUE(listing.filter(QStringLiteral("CallProc")).size() == 1) << listing.join('\n').toStdString();
    EXPECT_TRUE(listing.filter(QStringLiteral("PushConst")).isEmpty());
}

TEST_F(BaseLanguageTest, StringLiteralsJoinQuotedPartsAndCharacterCodes)
{
    // A comment opening inside the quotes is text, one after the literal is not.
    compile(QStringLiteral("var x; begin x := #65#66; x := 'it''s'#13#10; x := #$41'b'#$263A; x := '';\r\n"
                           "x := 'http://host/(*x*)' // a comment\r\n; end"));
    QStringList texts;
    // Walks the compiled instructions from the first through their Next links, keeping the text
    // operand of each inPushString in source order.
    for (const TSimplifiedCode *code = script.FirstInstruction(); code; code = code->Next)
        if (code->OpCode == inPushString)
            texts << code->vString;
    // Traced: #65#66 gives AB from two decimal codes. 'it''s' folds the doubled quote into one,
    // and #13#10 then add CR and LF. #$41 is the hex code of A, joined to the quoted b and the
    // code 263A. '' gives an empty text. The URL keeps its (*x*) as text, while the // after the
    // closing quote starts a comment.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("AB"), QStringLiteral("it's\r\n"), QStringLiteral("Ab\u263A"),
                                  QString(), QStringLiteral("http://host/(*x*)")}));
}

TEST_F(BaseLanguageTest, WordOperatorsAndTheIsTest)
{
    // Registers TObject so that the is test has a class to name.
    scripter->Classes().Add(QStringLiteral("TObject"));
    // In the listing, 1 shl 2 is computed, then shr 1, and only then xor with a, so the shifts
    // bind tighter than xor and associate left. a is TObject pushes the registered class with
    // PushClass before OperIs.
    EXPECT_EQ(compile(QStringLiteral("var x, a; begin x := a xor 1 shl 2 shr 1; x := a is TObject; end")),
              (QStringList{"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar int=1 str='a'",
                           "PushInteger i64=1", "PushInteger i64=2", "OperShl", "PushInteger i64=1", "OperShr",
                           "OperXor", "StoreGlobalVar str='x'", "PushGlobalVar int=1 str='a'",
                           "PushClass int=3 str='TObject'", "OperIs", "StoreGlobalVar str='x'", "PushVar str='Result'",
                           "Ret"}));
}

TEST_F(BaseLanguageTest, NumberLiteralsIgnoreTheLocale)
{
    // Copies the current default locale so it can be put back after the compile.
    const QLocale saved;
    // Turkish uses a comma rather than a dot as its decimal separator, yet the literals below must
    // still read with the dot.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QStringList listing = compile(QStringLiteral("var x; begin x := 1.5; x := 1234567.25; end"));
    // Restored before the checks, so later tests run under the saved locale.
    QLocale::setDefault(saved);
    // Position 2 follows the two prepare instructions and position 4 follows the first
    // StoreGlobalVar, so both literals are checked with their exact digits.
    EXPECT_EQ(listing.at(2), QStringLiteral("PushDouble dbl=1.5"));
    EXPECT_EQ(listing.at(4), QStringLiteral("PushDouble dbl=1234567.25"));
}

TEST_F(BaseLanguageTest, OutOfRangeIntegerLiteralRaisesTheConversionError)
{
    // 9223372036854775807 is the largest signed 64-bit value and compiles without error; the next
    // literal is one more.
    EXPECT_EQ(compileError(QStringLiteral("var x; begin x := 9223372036854775807; end")), QString());
    script.SetSourceText(QStringLiteral("var x; begin x := 9223372036854775808; end"));
    // The out-of-range integer leaves Compile as rtl::EConvertError from the literal conversion,
    // not as a compile error with a source position.
    EXPECT_THROW(script.Compile(), rtl::EConvertError);
}

TEST_F(BaseLanguageTest, FloatLiteralsBeyondTheDoubleRange)
{
    // Too large is an error of the literal itself, not a positioned compile error.
    script.SetSourceText(QStringLiteral("var x; begin x := 1e999; end"));
    try {
        script.Compile();
        // Reached only if Compile returns normally.
        ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError &error) {
        // The message quotes the literal's text as written. Below, 1e-999 compiles to PushDouble
        // with no dbl operand shown.
        EXPECT_EQ(error.message(), QStringLiteral("Invalid number \"1e999\""));
    }
    // Too small reads as zero.
    EXPECT_EQ(compile(QStringLiteral("var x; begin x := 1e-999; end")).at(2), QStringLiteral("PushDouble"));
}
