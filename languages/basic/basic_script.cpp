// TseBasicScript: construction, the table of generators and directives.

#include "languages/basic/basic_script.h"

#include "languages/basic/basic_profile.h"
#include "languages/basic/basic_rules.h"

// The base script is built with Basic's language profile. Only after that can Basic's editor be
// set and its rules hooked onto the parser the base provides.
TseBasicScript::TseBasicScript(TseScripts &collection)
    : TseKSTPascalScript(collection, BasicLanguageProfile(), OwnRules{})
{
    // Replaces the refactor with Basic's editor, which is what Refactor() returns from then on.
    SetRefactor(std::make_unique<TseBasicRefactor>(*this));
    hookBasicRules();
}

TseBasicScript::~TseBasicScript() = default;

TseCustomScripter::ScriptFactoryProc TseBasicScript::Factory()
{
    // Each call makes a new Basic script in the given collection and hands it back as a TseScript.
    return [](TseScripts &collection) -> std::unique_ptr<TseScript> {
        return std::make_unique<TseBasicScript>(collection);
    };
}

// Binds generators to parser rules by rule number. One generator pair can serve several rules,
// such as Sub and Function, or both While loop forms.
void TseBasicScript::hookBasicRules()
{
    using S = TseBasicScript;
    // The generator before and after each rule's node: the base language's
    // where the construct compiles the same, else Basic's own. Rules 21
    // (statement) and 32 (assign) have none: their parts do the work. Rule 33
    // (push_output) is referred to by no rule.
    struct Binding {
        int rule;
        BasicHandler before;
        BasicHandler after;
    };
    // This table is static, so it is built once for all scripts. Member-function pointers carry no
    // object, so the lambdas below bind `this`.
    static const Binding bindings[] = {
        {bProgram, &S::ProgramBefore, &S::ProgramAfter},
        {bMain, &S::MainBefore, &S::MainAfter},
        {bUses, nullptr, &S::UsesAfter},
        {bImports, nullptr, &S::ImportsAfter},
        {bSubroutine, &S::SubroutineBefore, &S::RoutineAfter},
        {bFunction, &S::SubroutineBefore, &S::RoutineAfter},
        {bExternal, nullptr, &S::ExternalAfter},
        {bInputArgs, nullptr, &S::InputArgsAfter},
        {bVarList, nullptr, &S::VarListAfter},
        {bConstDecl, nullptr, &S::ConstDeclAfter},
        {bCallCode, &S::CallCodeBefore, nullptr},
        {bDataValCode, &S::DataValCodeBefore, nullptr},
        {bDataRefCode, &S::DataRefCodeBefore, nullptr},
        {bNewCallCode, &S::NewCallCodeBefore, nullptr},
        {bArgList, &S::ArgListBefore, &S::ArgListAfter},
        {bIndexing, &S::IndexingBefore, &S::IndexingAfter},
        {bFor, &S::ForBefore, &S::ForAfter},
        {bForControl, nullptr, &S::ForControlAfter},
        {bStep, nullptr, &S::StepAfter},
        {bTestLoop, &S::WhileBefore, &S::WhileAfter},
        {bTestLoopExpr, &S::WhileControlBefore, &S::TestLoopExprAfter},
        {bLoopTest, &S::RepeatBefore, nullptr},
        {bLoopTestExpr, &S::UntilBefore, &S::LoopTestExprAfter},
        {bWhileEnd, &S::WhileBefore, &S::WhileAfter},
        {bWhileEndExpr, &S::WhileControlBefore, &S::WhileControlAfter},
        {bIf, &S::IfBefore, &S::IfAfter},
        {bThen, &S::ThenBefore, &S::ThenAfter},
        {bThenSingle, &S::ThenBefore, &S::ThenAfter},
        {bElseIf, &S::ElseIfBefore, &S::IfAfter},
        {bElse, &S::ElseBefore, nullptr},
        {bElseSingle, &S::ElseBefore, nullptr},
        {bExpression, &S::ExpressionBefore, &S::ExpressionAfter},
        {bOperator, nullptr, &S::OperatorAfter},
        {bUnary, nullptr, &S::UnaryAfter},
        {bLabel, nullptr, &S::LabelAfter},
        {bId, nullptr, &S::IdAfter},
        {bReal, nullptr, &S::RealAfter},
        {bHex, nullptr, &S::HexAfter},
        {bString, nullptr, &S::StringAfter},
        {bVector, nullptr, &S::VectorAfter},
        {bTry, &S::TryBefore, nullptr},
        {bTryStatements, nullptr, &S::TryStatementsAfter},
        {bTryUpshot, nullptr, &S::TryUpshotAfter},
        {bCase, &S::CaseBefore, &S::CaseAfter},
        {bCaseExpr, nullptr, &S::CaseExprAfter},
        {bCaseBranch, &S::CaseBranchBefore, &S::CaseBranchAfter},
        {bCaseTest, nullptr, &S::CaseTestAfter},
        {bCaseMatch, &S::CaseMatchBefore, &S::CaseMatchAfter},
        {bExitSub, nullptr, &S::ExitSubAfter},
        {bExitFunction, nullptr, &S::ExitFunctionAfter},
        {bExitDo, nullptr, &S::ExitDoAfter},
        {bExitFor, nullptr, &S::ExitForAfter},
        {bReturn, nullptr, &S::ReturnAfter},
        {bWith, nullptr, &S::WithAfter},
        {bWithObj, nullptr, &S::WithObjAfter},
    };
    TNoTerminals &rules = Parser().NoTerminals();
    for (const Binding &binding : bindings) {
        // binding.rule indexes the parser's rule list directly, so each b-constant must be a valid
        // index into it.
        TNoTerminal &rule = rules[binding.rule];
        // A null slot in the table assigns nothing, so any handler already on that rule event
        // stays in place.
        if (BasicHandler before = binding.before)
            rule.OnBeforeNodeScan = [this, before](TNoTerminalNode *node) { (this->*before)(node); };
        if (BasicHandler after = binding.after)
            rule.OnAfterNodeScan = [this, after](TNoTerminalNode *node) { (this->*after)(node); };
    }
}

void TseBasicScript::Clear()
{
    TseKSTPascalScript::Clear();
    // Reset after the base Clear so the next compile starts without a prepare instruction left
    // from before.
    globalPrepare_ = nullptr;
}

bool TseBasicScript::ifHasElse(const TNoTerminalNode *ifNode) const
{
    // Only the if node's direct children are checked, and the first else-like one returns true.
    // ElseIf counts because ElseIfBefore opens the else part.
    for (const TNoTerminalNode *child : ifNode->Nodes()) {
        const int rule = child->NoTerminalIndex();
        if (rule == bElseIf || rule == bElse || rule == bElseSingle)
            return true;
    }
    return false;
}

QString TseBasicScript::resultVariableName(const TseRoutineInfo &routine) const
{
    // A function's result is the variable named like the function; the main
    // block's is "Main".
    return &routine == ScriptInfo().MainRoutine || routine.Name == QLatin1String("___MAIN___")
               ? QStringLiteral("Main")
               : routine.Name;
}

void TseBasicScript::ExtractDirective(const QString &comment)
{
    // The keyword for the form comes first, then the one for the class, then the syntax message
    // for each, in the same order.
    applyDirective(comment, {QStringLiteral("#FORM"), QStringLiteral("#CLASS"),
                             QStringLiteral("Invalid FORM directive syntax. Correct syntax is: \"#FORM CLASSNAME, FILENAME\""),
                             QStringLiteral("Invalid CLASS directive syntax. Correct syntax is \"#CLASS CLASSNAME\"")});
}
