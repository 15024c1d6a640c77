/*
 * Builds the Basic language profile once, on the first call, and returns that same instance
 * afterwards. Grammar and reserved words come from embedded texts. It uses the base language's
 * operator table plus "&" for concatenation, three comment forms, double-quoted strings, the watch
 * template and the value words. basicRuleNumbers maps each shared rule slot to Basic's own rule
 * constant, so the shared generators find Basic's nodes.
 */
#include "languages/basic/basic_profile.h"

#include "languages/basic/basic_rules.h"
#include "languages/embedded_texts.h"

namespace {

TRuleNumbers basicRuleNumbers()
{
    TRuleNumbers rules{};
    // Every slot starts at -1, and only the slots Basic's grammar provides are filled below.
    rules.fill(-1);
    rules[rId] = bId;
    rules[rExpression] = bExpression;
    rules[rArgList] = bArgList;
    rules[rIndexing] = bIndexing;
    rules[rWithObj] = bWithObj;
    rules[rStep] = bStep;
    rules[rElse] = bElse;
    rules[rExcept] = bExcept;
    rules[rCaseBranch] = bCaseBranch;
    rules[rCaseTest] = bCaseTest;
    rules[rByRef] = bByRef;
    rules[rByVal] = bByVal;
    return rules;
}

} // namespace

const TLanguageProfile &BasicLanguageProfile()
{
    static const TLanguageProfile profile = [] {
        TLanguageProfile p;
        p.DisplayName = QStringLiteral("Basic Language");
        p.GrammarText = languages::EmbeddedText("basic.grammar");
        p.ReservedWords = languages::EmbeddedText("basic.reserved").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The base language's table, and "&" for joining texts.
        p.OperatorTexts = BaseLanguageProfile().OperatorTexts;
        p.OperatorTexts.insert(QStringLiteral("&"), inOperConcat);
        const QString priorDelims = QStringLiteral(" :\r\n");
        // A quote comment runs to the carriage return wherever it starts; "REM " and "#" open a
        // comment only after a blank, colon or line break, so "a#b" and "REMARK" stay code.
        p.Comments = {{QStringLiteral("'"), QStringLiteral("\r")},
                      {QStringLiteral("REM "), QStringLiteral("\r"), priorDelims},
                      {QStringLiteral("#"), QStringLiteral("\r"), priorDelims}};
        p.StringDelimiter = QLatin1Char('"');
        p.CharacterCodes = false;
        p.WatchTemplate = QStringLiteral("SUB ____Dummy____ END SUB\r\nDIM %1\r\n%1 = %2");
        p.Rules = basicRuleNumbers();
        p.ValueWords = {QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("NULL"),
                        QStringLiteral("EMPTY"), QStringLiteral("NOTHING")};
        p.StatementWords = false;
        p.PropertyNotReadable = QStringLiteral("Property '%1' cannot be readed");
        p.WithObjectRequired = QStringLiteral("Object or variable required in \"with\" clause");
        p.ProcedureWord = QStringLiteral("SUB");
        p.FunctionWord = QStringLiteral("FUNCTION");
        p.BodyOpen = QString();
        p.BodyClose = QString();
        return p;
    }();
    return profile;
}
