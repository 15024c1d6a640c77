// TseKSTPascalScript: construction, the rule table, reset and directives.

#include "languages/base/pascal_script.h"

#include "engine/libraries/script_based_library.h"
#include "engine/registry/errors.h"

using Script = TseKSTPascalScript;

namespace baselang {

// Returns a reference to one function-local static, built on the first call, so a replacement
// assigned through that reference is what every later call gets.
UnitLoader &DefaultUnitLoader()
{
    // The scripter's library loading; it is silent when the compilation is.
    static UnitLoader loader = [](TseScript &script, const QString &name, bool isDefault, bool) {
        // True only when a library comes back and it is a TseScriptBasedLibrary; a loaded library
        // of any other kind gives false. This loader does not read its fourth (silent) argument.
        return qobject_cast<TseScriptBasedLibrary *>(script.LoadLibrary(name, isDefault)) != nullptr;
    };
    return loader;
}

} // namespace baselang

// Every generator, by the rule it serves. Rules 23 (statement), 24 (block)
// and 35 (assign) have none on purpose: their parts do the work. Rule 36
// (push_output) is referred to by no rule, so it gets none either.
const std::vector<Script::RuleBinding> &Script::ruleBindings()
{
    // Built once, on the first call, and shared by every script. The entries hold member-function
    // pointers, so hookRules binds them to its own instance. A null slot leaves that side of the
    // rule without a generator. Rules 38 and 39 share ForControlAfter.
    static const std::vector<RuleBinding> bindings = {
        {rGlobalDecl /* 1 */, &Script::GlobalDeclBefore, nullptr},
        {rMain /* 2 */, &Script::MainBefore, &Script::MainAfter},
        {rUses /* 4 */, nullptr, &Script::UsesAfter},
        {rImports /* 5 */, nullptr, &Script::ImportsAfter},
        {rSubroutine /* 6 */, &Script::SubroutineBefore, &Script::SubroutineAfter},
        {rExternal /* 8 */, nullptr, &Script::ExternalAfter},
        {rInputArgs /* 13 */, nullptr, &Script::InputArgsAfter},
        {rConstExpr /* 17 */, nullptr, &Script::ConstExprAfter},
        {rVarList /* 20 */, nullptr, &Script::VarListAfter},
        {rCallCode /* 26 */, &Script::CallCodeBefore, nullptr},
        {rCallPtrCode /* 28 */, &Script::CallPtrCodeBefore, nullptr},
        {rDataValCode /* 30 */, &Script::DataValCodeBefore, nullptr},
        {rDataRefCode /* 32 */, &Script::DataRefCodeBefore, nullptr},
        {rArgList /* 33 */, &Script::ArgListBefore, &Script::ArgListAfter},
        {rIndexing /* 34 */, &Script::IndexingBefore, &Script::IndexingAfter},
        {rFor /* 37 */, &Script::ForBefore, &Script::ForAfter},
        {rForControl /* 38 */, nullptr, &Script::ForControlAfter},
        {rForDowntoControl /* 39 */, nullptr, &Script::ForControlAfter},
        {rStep /* 40 */, nullptr, &Script::StepAfter},
        {rWhile /* 41 */, &Script::WhileBefore, &Script::WhileAfter},
        {rWhileControl /* 42 */, &Script::WhileControlBefore, &Script::WhileControlAfter},
        {rRepeat /* 43 */, &Script::RepeatBefore, nullptr},
        {rUntil /* 44 */, &Script::UntilBefore, &Script::UntilAfter},
        {rIf /* 45 */, &Script::IfBefore, &Script::IfAfter},
        {rThen /* 46 */, &Script::ThenBefore, &Script::ThenAfter},
        {rElse /* 47 */, &Script::ElseBefore, nullptr},
        {rExpression /* 48 */, &Script::ExpressionBefore, &Script::ExpressionAfter},
        {rOperator /* 49 */, nullptr, &Script::OperatorAfter},
        {rUnary /* 50 */, nullptr, &Script::UnaryAfter},
        {rLabel /* 51 */, nullptr, &Script::LabelAfter},
        {rId /* 52 */, nullptr, &Script::IdAfter},
        {rReal /* 53 */, nullptr, &Script::RealAfter},
        {rHex /* 54 */, nullptr, &Script::HexAfter},
        {rString /* 57 */, nullptr, &Script::StringAfter},
        {rVector /* 58 */, nullptr, &Script::VectorAfter},
        {rTry /* 59 */, &Script::TryBefore, nullptr},
        {rTryStatements /* 62 */, nullptr, &Script::TryStatementsAfter},
        {rTryUpshot /* 63 */, nullptr, &Script::TryUpshotAfter},
        {rCase /* 64 */, &Script::CaseBefore, &Script::CaseAfter},
        {rCaseExpr /* 65 */, nullptr, &Script::CaseExprAfter},
        {rCaseBranch /* 66 */, &Script::CaseBranchBefore, &Script::CaseBranchAfter},
        {rCaseTest /* 67 */, nullptr, &Script::CaseTestAfter},
        {rCaseMatch /* 68 */, &Script::CaseMatchBefore, &Script::CaseMatchAfter},
        {rWith /* 69 */, nullptr, &Script::WithAfter},
        {rWithObj /* 70 */, nullptr, &Script::WithObjAfter},
        {rAsClass /* 71 */, nullptr, &Script::AsClassAfter},
    };
    return bindings;
}

// Builds everything through the OwnRules constructor and then hooks the generators. A derived
// class that calls the OwnRules constructor directly gets the grammar and lexical settings but
// none of these hooks.
TseKSTPascalScript::TseKSTPascalScript(TseScripts &collection, const TLanguageProfile &profile)
    : TseKSTPascalScript(collection, profile, OwnRules{})
{
    hookRules();
}

// Members are made in declaration order, profile_ first. So reservedWords_ copies the profile's
// word list, and the refactor is built from this script and the profile. Only a pointer to the
// profile is kept, so the profile must outlive the script.
TseKSTPascalScript::TseKSTPascalScript(TseScripts &collection, const TLanguageProfile &profile, OwnRules)
    : TseScript(collection), profile_(&profile),
      reservedWords_(std::make_unique<TReservedWords>(profile.ReservedWords)),
      refactor_(std::make_unique<TseKSTPascalRefactor>(*this, profile))
{
    // applyProfile captures reservedWords_ in the identifier filter, so it may run only after that
    // member exists.
    applyProfile(profile);
}

void TseKSTPascalScript::applyProfile(const TLanguageProfile &profile)
{
    TseSyntaxParser &parser = Parser();
    // The grammar goes in first, because the rule entries below are looked up by number in the
    // grammar it sets.
    parser.SetGrammarText(profile.GrammarText);
    // A keyword must not swallow the start of an identifier ("repeatCount").
    parser.WholeWordKeywords = true;
    const TReservedWords *words = reservedWords_.get();
    // R maps the family rule to this grammar's number. The filter asks the reserved words whether
    // an identifier node is accepted, which is how a profile's reserved word ("void" in the
    // variant test) cannot be used as a variable name.
    parser.NoTerminals()[R(rId)].OnAcceptNode = [words](TNoTerminalNode *node) {
        return words->AcceptIdentifier(node);
    };
    parser.SetStringDelimitter(profile.StringDelimiter);
    // Cleared first, so the parser keeps no comment pair other than the profile's.
    parser.Comments().Clear();
    for (const TLanguageCommentPair &pair : profile.Comments)
        parser.Comments().Add(pair.Open, pair.Close, pair.PriorDelims);
    parser.OnExtractRemark = [this](TseSyntaxParser *source, int startPos, int finalPos) {
        // Positions are taken as 1-based and inclusive: startPos 3 and finalPos 7 give mid(2, 5),
        // the five characters from index 2. ExtractDirective is virtual, so a dialect's override
        // receives every comment.
        ExtractDirective(source->Input().mid(startPos - 1, finalPos - startPos + 1));
    };
}

TseKSTPascalScript::~TseKSTPascalScript() = default;

// The returned factory captures profile by reference, so the profile must outlive the factory and
// every script it makes. Each call builds a fresh script with the full rule hooks.
TseCustomScripter::ScriptFactoryProc TseKSTPascalScript::Factory(const TLanguageProfile &profile)
{
    return [&profile](TseScripts &collection) -> std::unique_ptr<TseScript> {
        return std::make_unique<TseKSTPascalScript>(collection, profile);
    };
}

void TseKSTPascalScript::hookRules()
{
    TNoTerminals &rules = Parser().NoTerminals();
    for (const RuleBinding &binding : ruleBindings()) {
        // The table's rule number is used as given, not mapped through R, so this indexing fits
        // only grammars numbered like the base family.
        TNoTerminal &rule = rules[binding.rule];
        // Only non-null handlers are installed, so a missing side keeps whatever callback the rule
        // already had. Each lambda captures this and the member pointer and calls the generator on
        // this script.
        if (Handler before = binding.before)
            rule.OnBeforeNodeScan = [this, before](TNoTerminalNode *node) { (this->*before)(node); };
        if (Handler after = binding.after)
            rule.OnAfterNodeScan = [this, after](TNoTerminalNode *node) { (this->*after)(node); };
    }
}

void TseKSTPascalScript::Clear()
{
    // The base reset runs first. Then every counter returns to CounterInit(), while the two
    // nesting depths restart at 0 and the loop kind at lsNone.
    TseScript::Clear();
    const int init = CounterInit();
    FForCount = FCurrentFor = FWhileCount = FCurrentWhile = FRepeatCount = FCurrentRepeat = init;
    FIfCount = FCurrentIf = FCaseCount = FCurrentCase = FWithCount = FCurrentWith = init;
    FOperatorCount = FCurrentOperator = FCaseVarIndex = FCaseBranchLevel = init;
    FForDepth = FCaseDepth = 0;
    FCurrentLoop = lsNone;
    FThereIsAnySubrot = false;
    FCurrentClass = nullptr;
    FIsClassReference = false;
    FByRefArgMask = FLastByRefArgMask = 0;
    // The owning vector is emptied together with the raw pointers into it. FPushVarList and
    // FLastPushVarList are nulled in the same step, so neither is left pointing at a freed list.
    FPushVarListObjects.clear();
    FPushVarList = FLastPushVarList = nullptr;
    // The saved-state stacks are emptied, so the next compile starts with no enclosing argument
    // list, index, try or with open.
    argListStates_.clear();
    indexStates_.clear();
    tryStates_.clear();
    withVariables_.clear();
}

QString TseKSTPascalScript::WatchScriptText(const QString &variable, const QString &expression) const
{
    // %1 takes the variable and %2 the expression. With the template "%1=%2", ("v", "1") gives
    // "v=1".
    return profile_->WatchTemplate.arg(variable, expression);
}

void TseKSTPascalScript::ExtractDirective(const QString &comment)
{
    // The base family's openings and messages; a dialect can call applyDirective with texts of its
    // own.
    applyDirective(comment, {QStringLiteral("{$FORM"), QStringLiteral("{$CLASS"),
                             QStringLiteral("Invalid FORM directive syntax. Correct syntax is: \"$FORM CLASSNAME, FILENAME\""),
                             QStringLiteral("Invalid CLASS directive syntax. Correct syntax is \"$CLASS CLASSNAME\"")});
}

void TseKSTPascalScript::applyDirective(const QString &comment, const DirectiveTexts &texts)
{
    // Only the openings are matched without case, on an upper-case copy. The argument is cut from
    // the original text, so "{$form TA, a.xfm}" keeps its class and file names as written.
    const QString upper = comment.toUpper();
    const bool isForm = upper.startsWith(texts.FormOpening);
    if (!isForm && !upper.startsWith(texts.ClassOpening))
        return;
    // Trace: "{$CLASS  TMyThing }" has its first blank at index 7. mid gives " TMyThing }", chop
    // drops the brace, and trimming leaves "TMyThing". With no blank, as in "{$FORM}", the
    // argument stays empty.
    const qsizetype blank = comment.indexOf(QLatin1Char(' '));
    // What follows the first blank, less the comment's last character (the
    // closing brace, or the line end).
    QString argument = blank < 0 ? QString() : comment.mid(blank + 1);
    if (!argument.isEmpty())
        argument.chop(1);
    argument = argument.trimmed();
    // Both directive errors are reported at the parser's current input position.
    const int position = Parser().CurrentInputPos();
    if (isForm) {
        // Only the first comma splits. "TForm1" alone gives an empty file name and ", unit1.xfm"
        // an empty class name; both are reported with FormError.
        const qsizetype comma = argument.indexOf(QLatin1Char(','));
        const QString className = comma < 0 ? argument.trimmed() : argument.left(comma).trimmed();
        const QString fileName = comma < 0 ? QString() : argument.mid(comma + 1).trimmed();
        if (className.isEmpty() || fileName.isEmpty()) {
            CompileErrorAt(texts.FormError, position);
            return;
        }
        ApplyFormDirective(className, fileName);
        return;
    }
    // Everything after the blank becomes the class argument, commas included.
    if (argument.isEmpty()) {
        CompileErrorAt(texts.ClassError, position);
        return;
    }
    ApplyClassDirective(argument);
}
