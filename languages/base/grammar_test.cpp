// The grammar text, its rule numbers, the reserved words and the lexical
// settings of the base language.

#include "languages/base/testsupport/base_fixture.h"

#include "languages/embedded_texts.h"

#include <QFile>

using namespace baselang_test;

namespace {

// Reads a grammar file from the test data folder. A file that does not open records a failure
// naming it and returns what readAll gives, which is empty, so the comparison that uses it fails
// as well.
QByteArray fileBytes(const char *name)
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/grammars/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

TEST(BaseGrammar, EmbeddedTextsAreTheExtractedFilesByteForByte)
{
    // Both sides are compared as UTF-8 bytes, so line endings and any non-ASCII text must match
    // the files exactly.
    EXPECT_EQ(languages::EmbeddedText("base.grammar").toUtf8(), fileBytes("base.grammar"));
    EXPECT_EQ(languages::EmbeddedText("base.reserved").toUtf8(), fileBytes("base.reserved"));
    // 73 CRLF line breaks and 32 reserved words pin the size of the profile texts, so a truncated
    // or re-wrapped copy shows up here.
    EXPECT_EQ(BaseLanguageProfile().GrammarText.count(QStringLiteral("\r\n")), 73);
    EXPECT_EQ(BaseLanguageProfile().ReservedWords.size(), 32);
}

TEST_F(BaseLanguageTest, EveryHookedRuleNumberNamesItsRule)
{
    const TNoTerminals &rules = script.Parser().NoTerminals();
    // Asserted first because every rules[number] below indexes by the constants, and the test
    // stops here if the count differs.
    ASSERT_EQ(rules.Count(), kBaseRuleCount);
    // Pairs each rule constant with the name its grammar rule carries. If the grammar gains or
    // loses a rule before one of these, the names shift and the mismatch shows which constant no
    // longer fits. The first group is the hooked rules, and the second group is those the
    // generators read.
    const std::pair<int, const char *> hooked[] = {
        {rGlobalDecl, "globaldecl"},     {rMain, "main"},
        {rUses, "uses"},                 {rImports, "imports"},
        {rSubroutine, "subroutine"},     {rExternal, "external"},
        {rInputArgs, "inputargs"},       {rConstExpr, "constexpr"},
        {rVarList, "varlist"},           {rCallCode, "call_code"},
        {rCallPtrCode, "call_ptr_code"}, {rDataValCode, "data_val_code"},
        {rDataRefCode, "data_ref_code"}, {rArgList, "arg_list"},
        {rIndexing, "indexing"},         {rFor, "for"},
        {rForControl, "for_control"},    {rForDowntoControl, "for_downto_control"},
        {rStep, "step"},                 {rWhile, "while"},
        {rWhileControl, "while_control"}, {rRepeat, "repeat"},
        {rUntil, "until"},               {rIf, "if"},
        {rThen, "then"},                 {rElse, "else"},
        {rExpression, "expression"},     {rOperator, "operator"},
        {rUnary, "unary"},               {rLabel, "label"},
        {rId, "id"},                     {rReal, "real"},
        {rHex, "hex"},                   {rString, "string"},
        {rVector, "vector"},             {rTry, "try"},
        {rTryStatements, "try_statements"}, {rTryUpshot, "try_upshot"},
        {rCase, "case"},                 {rCaseExpr, "case_expr"},
        {rCaseBranch, "case_branch"},    {rCaseTest, "case_test"},
        {rCaseMatch, "case_match"},      {rWith, "with"},
        {rWithObj, "with_obj"},          {rAsClass, "as_class"},
        // read by the generators, hooked or not
        {rProgram, "program"},           {rCallingConvention, "callingConvention"},
        {rForward, "forward"},           {rProcedure, "procedure"},
        {rFunction, "function"},         {rByRef, "byref"},
        {rByVal, "byval"},               {rConstDecl, "constdecl"},
        {rConstName, "constname"},       {rVarDecl, "vardecl"},
        {rVarName, "varname"},           {rVarType, "vartype"},
        {rStatement, "statement"},       {rBlock, "block"},
        {rCall, "call"},                 {rCallPtr, "call_ptr"},
        {rDataVal, "data_val"},          {rDataRef, "data_ref"},
        {rAssign, "assign"},             {rPushOutput, "push_output"},
        {rFinally, "finally"},           {rExcept, "except"},
        {rArrayDecl, "arraydecl"},
    };
    // Each failure streams the rule number so that the mismatched constant can be found.
    for (const auto &[number, name] : hooked)
        EXPECT_EQ(rules[number].IdS, QLatin1String(name)) << "rule " << number;
    // Reverse scanning is what makes uses clauses and assignments work.
    EXPECT_TRUE(rules[rUses].ReverseScanning);
    // imports and assign need the same flag as uses, and a constant that points at another rule
    // fails here as well as in the loop above.
    EXPECT_TRUE(rules[rImports].ReverseScanning);
    EXPECT_TRUE(rules[rAssign].ReverseScanning);
}

// Passes only if the scanner matches whole words. repeatCount, doIt and endValue start with
// repeat, do and end but must stay identifiers, while downto, of, uses and array are not in the
// reserved list and may name variables.
TEST_F(BaseLanguageTest, ReservedWordsAndKeywordPrefixes)
{
    // An identifier that begins with a keyword is an identifier.
    EXPECT_EQ(compileError(QStringLiteral("var repeatCount, doIt, endValue, format;\r\n"
                                          "begin repeat repeatCount := 1; until repeatCount = 1; doIt := 2; end")),
              QString());
    // Words outside the list are ordinary names.
    EXPECT_EQ(compileError(QStringLiteral("var downto, of, uses, array;\r\nbegin of := 1; end")), QString());
    // A variable may not bear a reserved name.
    EXPECT_EQ(compileError(QStringLiteral("var repeat;\r\nbegin end")), QStringLiteral("Syntax error @1,11"));
    // until is reserved in statement position too, so assigning to it is a syntax error on the
    // second line.
    EXPECT_EQ(compileError(QStringLiteral("begin\r\n  until := 1;\r\nend")), QStringLiteral("Syntax error @2,8"));
}

TEST_F(BaseLanguageTest, CommentsOfEveryKindAndCaseInsensitiveKeywords)
{
    // With no var section, x becomes a local of the main routine: the listing has no GlobalPrepare
    // and stores x with StoreVarInteger int=1.
    const QStringList listing = compile(QStringLiteral("BEGIN /* a */ x := 1; (* b *)\r\n"
                                                       "  // c := 2;\r\n"
                                                       "  IF x = 1 THEN x := 3;\r\nEnD."));
    // Nothing comes from the // line. Constant assignments compile to StoreVarInteger with the
    // value inline, and JumpIfFalse int=7 lands on PushVar Result, passing over the then branch at
    // position 6.
    EXPECT_EQ(listing, (QStringList{"Prepare int=2 str='___MAIN___'", "StoreVarInteger int=1 i64=1 str='x'",
                                    "PushVar int=1 str='x'", "PushInteger i64=1", "OperEqual", "JumpIfFalse int=7",
                                    "StoreVarInteger int=1 i64=3 str='x'", "PushVar str='Result'", "Ret"}));
}

TEST_F(BaseLanguageTest, WatchScriptTextIsABaseLanguageScript)
{
    // The watch text puts an empty procedure first, declares the watch name as a global, and
    // assigns the expression to it in the main block, with each part joined by CRLF.
    EXPECT_EQ(script.WatchScriptText(QStringLiteral("W"), QStringLiteral("a + 1")),
              QStringLiteral("procedure ____Dummy; begin end;\r\nvar W;\r\nbegin\r\n  W := a + 1;\r\nend;"));
    // The watch text compiles in the language it was made for.
    EXPECT_EQ(compileError(script.WatchScriptText(QStringLiteral("W"), QStringLiteral("2 * 3"))), QString());
}

TEST_F(BaseLanguageTest, BrokenSourcesGiveCompileErrorsOrNothingWhenSilent)
{
    // Editors compile half-typed text silently; nothing of it may escape as
    // another kind of error, and a plain compile reports a compile error.
    const char *sources[] = {"begin x := ; end", "begin for i := 1 to do x := 1; end", "procedure P(; begin end;",
                             "begin case x of 1: ; end", "begin a.b.c(1, 2 end", "begin with do x := 1; end",
                             "begin try x := 1; end", "var a: array[; begin end", "begin x := [1, 2; end",
                             "begin if then else; end", "function F(a): ; begin end; begin F(1).; end",
                             "begin repeat until; end", "begin x := (1 + ; end", "uses ; begin end",
                             "begin x := 'abc; end", "begin x := #; end", "begin x := $; end", "begin x := 1"};
    // Each source stops partway through a construct: a missing operand, argument, type, closing
    // bracket or quote, or an empty character code after # or $.
    for (const char *source : sources) {
        script.SetSourceText(QString::fromUtf8(source));
        // SilentCompile must swallow the failure completely.
        EXPECT_NO_THROW(script.SilentCompile()) << source;
        // The same text through Compile must raise EseCompileError, not an exception of another
        // type.
        EXPECT_THROW(script.Compile(), EseCompileError) << source;
    }
}
