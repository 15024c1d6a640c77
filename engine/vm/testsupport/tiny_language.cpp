/*
 * Compiles a small assignment language into virtual machine instructions through callbacks on the
 * parser's grammar rules. Each rule's after-scan callback emits code once its parts are done, so
 * operands come before their operator: in "(x + 1)" both pushes precede inOperAdd. Identifiers
 * travel on the stIdentifierList stack: rId pushes each name and the assign, call and ref rules
 * pop it. The program rule opens the main routine with an inPrepare and closes it with inRet.
 */
#include "engine/vm/testsupport/tiny_language.h"

namespace vmtest {

namespace {

// The enumerators follow the order of the lines in GrammarLines and index the parser's rule table.
enum Rule { rProgram, rStmt, rAssign, rExpr, rSum, rInt, rStr, rCall, rRef, rId };

} // namespace

const QStringList &TinyScript::GrammarLines()
{
    static const QStringList lines = {
        QStringLiteral("<program>: <stmt>[( \";\" <stmt>)]"),
        QStringLiteral("<stmt>:<assign>"),
        QStringLiteral("<assign>R:<id> := <expr>"),
        QStringLiteral("<expr>:{<sum>|<int>|<str>|<call>|<ref>}"),
        QStringLiteral("<sum>:\"(\" <expr> + <expr> \")\""),
        QStringLiteral("<int>:[-](#)"),
        QStringLiteral("<str>:$"),
        QStringLiteral("<call>:call~ <id>"),
        QStringLiteral("<ref>:<id>"),
        QStringLiteral("<id>:{@|_|\"#\"}[({@|#|_})]"),
    };
    return lines;
}

TinyScript::TinyScript(TseScripts &collection) : TseScript(collection)
{
    TseSyntaxParser &parser = Parser();
    parser.SetGrammar(GrammarLines());
    parser.WholeWordKeywords = true;
    TNoTerminals &rules = parser.NoTerminals();

    rules[rProgram].OnBeforeNodeScan = [this](TNoTerminalNode *) {
        mainPrepare_ = AppendInstruction(inPrepare);
        // A debug script reuses the main routine the machine prepared, so its locals are the
        // paused routine's; otherwise a new main routine is declared.
        TseRoutineInfo *main = IsDebugScript() ? DebugMainRoutine : nullptr;
        if (main) {
            main->DeclarationInstruction = mainPrepare_;
            main->IsFunction = false;
        } else {
            main = &ScriptInfo().DeclareRoutine(QStringLiteral("___MAIN___"), mainPrepare_, false);
            ScriptInfo().MainRoutine = main;
        }
        mainPrepare_->vString = main->Name;
        SetCurrentRoutine(main);
    };
    rules[rProgram].OnAfterNodeScan = [this](TNoTerminalNode *) {
        // The local count is only known once every assignment has declared its variables, so the
        // inPrepare emitted at the start is filled in here.
        if (TseRoutineInfo *main = CurrentRoutine())
            mainPrepare_->vInteger = main->LocalVarCount();
        AppendInstruction(inRet);
        SetCurrentRoutine(nullptr);
    };
    rules[rId].OnAfterNodeScan = [this](TNoTerminalNode *node) {
        PushStack(stIdentifierList, engine::Value::makeUString(node->StrToken()));
    };
    rules[rAssign].OnAfterNodeScan = [this](TNoTerminalNode *) {
        // The assignment's own name is still on top here, because every reference inside the
        // expression pushed and popped its own name first.
        if (TseVariableInfo *variable = FindOrDeclareVariable(PopStackAsString(stIdentifierList)))
            EmitStoreVar(*variable, false);
    };
    rules[rInt].OnAfterNodeScan = [this](TNoTerminalNode *node) {
        AppendInstruction(inPushInteger)->valueInt64 = node->StrToken().toLongLong();
    };
    rules[rStr].OnAfterNodeScan = [this](TNoTerminalNode *node) {
        const QString literal = node->StrToken();
        // Strips the enclosing quotes: "'text'" has 6 characters, and mid(1, 4) gives "text".
        AppendInstruction(inPushString)->vString = literal.mid(1, literal.size() - 2);
    };
    rules[rSum].OnAfterNodeScan = [this](TNoTerminalNode *) { AppendInstruction(inOperAdd); };
    rules[rCall].OnAfterNodeScan = [this](TNoTerminalNode *) {
        const QString name = PopStackAsString(stIdentifierList);
        TSimplifiedCode *call = AppendInstruction(inCall);
        call->vString = name;
        ReferenceLabel(name);
        AppendInstruction(inPushOutput);
    };
    rules[rRef].OnAfterNodeScan = [this](TNoTerminalNode *) {
        const QString name = PopStackAsString(stIdentifierList);
        TseVariableInfo *variable = FindOrDeclareVariable(name);
        TSimplifiedCode *push = AppendInstruction(variable && variable->Global ? inPushGlobalVar : inPushVar);
        // Slot 0 when no variable could be found or declared.
        push->vInteger = variable ? variable->VarIndex() : 0;
        push->vString = name;
    };
}

std::unique_ptr<TseCustomScripter> MakeTinyScripter()
{
    auto scripter = std::make_unique<TseCustomScripter>(
        [](TseScripts &collection) -> std::unique_ptr<TseScript> { return std::make_unique<TinyScript>(collection); });
    // The machine tests' listings number the default instances they add from
    // 0; the scripter's own (its internal object) are not theirs to call.
    scripter->DefaultInstances().Clear();
    return scripter;
}

} // namespace vmtest
