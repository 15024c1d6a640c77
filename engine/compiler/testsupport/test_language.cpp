/*
 * Builds the test language's parser and the code it emits. The grammar lines are loaded into the
 * script's parser. Each rule gets a handler run after its node is scanned; a main-block text also
 * gets one before the program is scanned. Together these emit instructions as the parse tree is
 * walked. Names travel through the identifier stack: the id rule pushes each identifier, and the
 * rule around it pops it. A routine begins at a prepare instruction, and its local count is
 * written into that instruction when the routine ends. The scripter factory pairs these scripts
 * with a machine maker.
 */
#include "engine/compiler/testsupport/test_language.h"

#include "engine/compiler/testsupport/fake_machine.h"

namespace testsupport {

namespace {

// Listed in the order of the grammar lines; handlers use these values as indexes into the parser's
// rules and compare them with a node's NoTerminalIndex.
enum Rule {
    rProgram, rStmt, rProc, rPName, rArg, rByRef, rEndProc, rLocal, rGlobal, rConst, rAssign, rExpr,
    rFloat, rInt, rStr, rLiteral, rSum, rCall, rRef, rLabelDef, rGoto, rRet, rId,
};

// Where the identifier of a declaration stands.
int identifierPos(TNoTerminalNode *node)
{
    // Only direct children are scanned, and the first id wins, so in "const k = x" the position is
    // that of k, not of the x inside the expression; -1 when no child is an id.
    for (int i = 0; i < node->Count(); ++i)
        if (node->Items(i)->NoTerminalIndex() == rId)
            return node->Items(i)->InputInitialPos();
    return -1;
}

// Drops the first and last characters (the quotes) and turns each doubled quote into one, so the
// token 'it''s' gives it's.
QString decodeString(const QString &literal)
{
    QString text = literal.mid(1, literal.size() - 2);
    text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

} // namespace

// Built on the first call and shared by every script afterwards; the line order is the order of
// the Rule values.
const QStringList &TestScript::GrammarLines()
{
    static const QStringList lines = {
        QStringLiteral("<program>: <stmt>[( \";\" <stmt>)]"),
        QStringLiteral("<stmt>:{<proc>|<endproc>|<local>|<global>|<const>|<assign>|<labeldef>|<goto>|<ret>}"),
        QStringLiteral("<proc>:proc~ <pname>[ \"(\" <arg>[( , <arg>)] \")\"]"),
        QStringLiteral("<pname>:<id>"),
        QStringLiteral("<arg>:[<byref>]<id>"),
        QStringLiteral("<byref>:var~ "),
        QStringLiteral("<endproc>:endproc"),
        QStringLiteral("<local>:local~ <id>"),
        QStringLiteral("<global>:global~ <id>"),
        QStringLiteral("<const>R:const~ <id> = <expr>"),
        QStringLiteral("<assign>R:<id> := <expr>"),
        QStringLiteral("<expr>:{<float>|<int>|<str>|<literal>|<sum>|<call>|<ref>}"),
        QStringLiteral("<float>:[-](#).(#)"),
        QStringLiteral("<int>:[-](#)"),
        QStringLiteral("<str>:$"),
        QStringLiteral("<literal>:{true|false|null}"),
        QStringLiteral("<sum>:\"(\" <expr> + <expr> \")\""),
        QStringLiteral("<call>:call~ <id>"),
        QStringLiteral("<ref>:<id>"),
        QStringLiteral("<labeldef>:label~ <id>"),
        QStringLiteral("<goto>:goto~ <id>"),
        QStringLiteral("<ret>:ret"),
        QStringLiteral("<id>:{@|_|\"#\"}[({@|#|_})]"),
    };
    return lines;
}

TestScript::TestScript(TseScripts &collection, TTestText text) : TseScript(collection)
{
    TseSyntaxParser &parser = Parser();
    parser.SetGrammar(GrammarLines());
    parser.WholeWordKeywords = true;
    TNoTerminals &rules = parser.NoTerminals();
    // Handlers run after a node's children, so a statement's expression code is already emitted
    // and its child id already pushed when the handler runs.
    auto after = [&rules](Rule rule, TNoTerminal::NodeHandler handler) {
        rules[rule].OnAfterNodeScan = std::move(handler);
    };

    // Only a main-block text gets a main routine; in a text of routines, statements outside proc
    // ... endproc are emitted with no current routine.
    if (text == TTestText::MainBlock) {
        // Opens the main routine before anything in the text is emitted: a debug script reuses the
        // debug main routine by pointing its declaration at the new prepare instruction, and any
        // other script declares ___MAIN___ and makes it the script's main routine.
        rules[rProgram].OnBeforeNodeScan = [this](TNoTerminalNode *) {
            mainPrepare_ = AppendInstruction(inPrepare);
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
        // At the end of the text the prepare instruction takes the number of locals the main
        // routine gathered, and a return closes it.
        after(rProgram, [this](TNoTerminalNode *) {
            if (TseRoutineInfo *main = CurrentRoutine())
                mainPrepare_->vInteger = main->LocalVarCount();
            AppendInstruction(inRet);
            SetCurrentRoutine(nullptr);
        });
    }
    // Every identifier is pushed here, and each rule that holds one id pops exactly one; a rule
    // that failed to pop would leave its name for the next statement to take.
    after(rId, [this](TNoTerminalNode *node) { PushStack(stIdentifierList, engine::Value::makeUString(node->StrToken())); });
    // The name is defined as a label before the prepare instruction is appended, then the routine
    // is declared at that prepare and made current, so the following arguments and locals attach
    // to it.
    after(rPName, [this](TNoTerminalNode *) {
        const QString name = PopStackAsString(stIdentifierList);
        DefineLabel(name);
        TSimplifiedCode *prepare = AppendInstruction(inPrepare);
        prepare->vString = name;
        SetCurrentRoutine(&ScriptInfo().DeclareRoutine(name, prepare, false));
    });
    // The current ArgCount is passed as the argument's index, and a byref child (var) makes it a
    // by-reference argument; the routine is always current here, because the pname handler ran
    // first.
    after(rArg, [this](TNoTerminalNode *node) {
        const QString name = PopStackAsString(stIdentifierList);
        const bool byRef = node->Nodes().IndexOf(rByRef) >= 0;
        DeclareVariable(name, CurrentRoutine()->ArgCount, identifierPos(node), false, byRef ? moVar : moNone);
    });
    // Writes the routine's local count into its prepare instruction, closes it with a return, and
    // leaves no routine current, so later statements are top-level code again.
    after(rEndProc, [this](TNoTerminalNode *) {
        if (TseRoutineInfo *routine = CurrentRoutine())
            routine->DeclarationInstruction->vInteger = routine->LocalVarCount();
        AppendInstruction(inRet);
        SetCurrentRoutine(nullptr);
    });
    // Index -1 marks a declaration that is not an argument; the fourth argument chooses local
    // (false) or global (true).
    after(rLocal, [this](TNoTerminalNode *node) {
        DeclareVariable(PopStackAsString(stIdentifierList), -1, identifierPos(node), false, moNone);
    });
    after(rGlobal, [this](TNoTerminalNode *node) {
        DeclareVariable(PopStackAsString(stIdentifierList), -1, identifierPos(node), true, moNone);
    });
    // A constant declared outside any routine is global, and one declared inside a routine is
    // local; its value has already been emitted by the expression before the store.
    after(rConst, [this](TNoTerminalNode *node) {
        TseVariableInfo &constant = DeclareVariable(PopStackAsString(stIdentifierList), -1, identifierPos(node),
                                                    CurrentRoutine() == nullptr, moConst);
        EmitStoreVar(constant, true);
    });
    // A name that is neither found nor declared emits no store.
    after(rAssign, [this](TNoTerminalNode *) {
        if (TseVariableInfo *variable = FindOrDeclareVariable(PopStackAsString(stIdentifierList)))
            EmitStoreVar(*variable, false);
    });
    after(rFloat, [this](TNoTerminalNode *node) { AppendInstruction(inPushDouble)->vDouble = node->StrToken().toDouble(); });
    after(rInt, [this](TNoTerminalNode *node) {
        AppendInstruction(inPushInteger)->valueInt64 = node->StrToken().toLongLong();
    });
    after(rStr, [this](TNoTerminalNode *node) { AppendInstruction(inPushString)->vString = decodeString(node->StrToken()); });
    // The constant's index is its place among TRUE, FALSE and NULL after upper-casing, so true,
    // True and TRUE all give 0, and null gives 2.
    after(rLiteral, [this](TNoTerminalNode *node) {
        static const QStringList words = {QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("NULL")};
        TSimplifiedCode *push = AppendInstruction(inPushConst);
        push->vString = node->StrToken().toUpper();
        push->vByte = std::uint8_t(words.indexOf(push->vString));
    });
    // Both operands were emitted by the inner expressions, so one add follows them: (x + 1) emits
    // push x, push 1, add.
    after(rSum, [this](TNoTerminalNode *) { AppendInstruction(inOperAdd); });
    // The call goes by the routine's label and is followed by a push of its output, so "y := call
    // P" stores the result of P.
    after(rCall, [this](TNoTerminalNode *) {
        const QString name = PopStackAsString(stIdentifierList);
        TSimplifiedCode *call = AppendInstruction(inCall);
        call->vString = name;
        ReferenceLabel(name);
        AppendInstruction(inPushOutput);
    });
    // A name not found is declared on use; a global is pushed with a global push, and anything
    // else, including a name that stays unresolved, with a local push (index 0 when unresolved).
    // The name is kept on the instruction.
    after(rRef, [this](TNoTerminalNode *) {
        const QString name = PopStackAsString(stIdentifierList);
        TseVariableInfo *variable = FindOrDeclareVariable(name);
        TSimplifiedCode *push = AppendInstruction(variable && variable->Global ? inPushGlobalVar : inPushVar);
        push->vInteger = variable ? variable->VarIndex() : 0;
        push->vString = name;
    });
    after(rLabelDef, [this](TNoTerminalNode *) { DefineLabel(PopStackAsString(stIdentifierList)); });
    // The label is referenced after the jump is appended, in the same order as call.
    after(rGoto, [this](TNoTerminalNode *) {
        AppendInstruction(inJump);
        ReferenceLabel(PopStackAsString(stIdentifierList));
    });
    after(rRet, [this](TNoTerminalNode *) { AppendInstruction(inRet); });
}

// Every script the scripter makes is a TestScript of the given kind; the machine maker is handed
// on unchanged.
std::unique_ptr<TseCustomScripter> MakeTestScripter(
    TTestText text, std::function<std::unique_ptr<IScriptMachine>(TseScript &)> machine)
{
    return std::make_unique<TseCustomScripter>(
        [text](TseScripts &collection) -> std::unique_ptr<TseScript> {
            return std::make_unique<TestScript>(collection, text);
        },
        std::move(machine));
}

// Texts of routines on FakeMachine::Make.
std::unique_ptr<TseCustomScripter> MakeMiniScripter()
{
    return MakeTestScripter(TTestText::Routines, &FakeMachine::Make);
}

} // namespace testsupport
