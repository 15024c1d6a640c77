// Statements: if, case, for, while, repeat, try, and the statement words.

#include "languages/base/pascal_script.h"
#include "languages/tree_children.h"

#include "languages/base/literals.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Context-stack entries are values, so saved counters and indices are wrapped as 64-bit integers.
engine::Value intValue(std::int64_t value) { return engine::Value::makeInt64(value); }

// A generated label or variable name: prefix and number in one allocation
// (thousands per script, so neither a concatenation nor a locale lookup).
QString numbered(const char *prefix, int n)
{
    // Eleven characters already fit any int with its sign, so to_chars cannot run out of room.
    char digits[12];
    const char *digitsEnd = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const std::size_t prefixLength = std::strlen(prefix);
    // numbered("@ForLoop", 12) gives "@ForLoop12", sized exactly 8 + 2 = 10 characters before it
    // is filled.
    QString text(qsizetype(prefixLength + std::size_t(digitsEnd - digits)), Qt::Uninitialized);
    QChar *out = text.data();
    for (std::size_t i = 0; i < prefixLength; ++i)
        *out++ = QLatin1Char(prefix[i]);
    for (const char *digit = digits; digit != digitsEnd; ++digit)
        *out++ = QLatin1Char(*digit);
    return text;
}

// The step of a step clause: a signed literal, read the same in every locale.
double stepValue(const TNoTerminalNode *stepNode)
{
    // The literal helpers keep locale out of the conversion: "0.5" takes the float path, and "-3"
    // the integer path, becoming -3.0.
    const QString text = stepNode->StrToken().trimmed();
    return baselang::IsFloatLiteral(text) ? baselang::FloatLiteralValue(text)
                                          : double(baselang::IntegerLiteralValue(text));
}

} // namespace

// ---- loops ---------------------------------------------------------------------

void TseKSTPascalScript::enterLoop(TLoopStatement kind)
{
    // The enclosing loop kind is saved so leaveLoop can restore it. break and continue therefore
    // act on the innermost loop only.
    PushStack(stContext, intValue(FCurrentLoop));
    FCurrentLoop = kind;
}

void TseKSTPascalScript::leaveLoop()
{
    // Must be paired with enterLoop in last-in-first-out order, after every later stContext push
    // has been popped.
    FCurrentLoop = TLoopStatement(PopStackAsInteger(stContext));
}

void TseKSTPascalScript::emitLoopJump(const QString &label)
{
    // The label may not be defined yet; break in a for names @EndFor before ForAfter defines it.
    AppendInstruction(inJump);
    ReferenceLabel(label);
}

// ---- for -----------------------------------------------------------------------

namespace {

// The source position of a loop's head: of the first instruction after the
// label the loop jumps back to.
int headPosition(const TseScript &script, const QString &label)
{
    // Falls back to the scanner's position when the label is unknown or no instruction follows it.
    const TLabelSpec *head = script.Labels().Find(label);
    // A label's Address is the instruction just before it, so Address + 1 is the first instruction
    // of the loop head.
    const TSimplifiedCode *first = head ? script.Instructions().At(head->Address + 1) : nullptr;
    return first ? first->vDebugInfo : script.Parser().ScanningInputPos();
}

} // namespace

void TseKSTPascalScript::ForBefore(TNoTerminalNode *)
{
    // FForCount gives each for a unique number for its labels. FForDepth names the stop variable,
    // so sibling loops reuse one #ForStop while nested loops get separate ones.
    PushStack(stContext, intValue(FCurrentFor));
    // Pre-increment: the first for in a script is number 1, so its labels are @ForLoop1, @ForStep1
    // and @EndFor1.
    FCurrentFor = ++FForCount;
    ++FForDepth;
    enterLoop(lsFor);
}

void TseKSTPascalScript::ForControlAfter(TNoTerminalNode *node)
{
    const int n = FCurrentFor;
    // The stop value is on top, the start value below it.
    TseVariableInfo &stop = StatementVariable(numbered("#ForStop", FForDepth));
    // The stop value is stored before the loop label, so it is evaluated once rather than on every
    // pass.
    EmitStoreVar(stop, false);
    // The label comes before the store of the loop variable. On entry the start value is on the
    // stack, and after each jump back the incremented value is, so one store serves both cases.
    DefineLabel(numbered("@ForLoop", n));

    const QString name = PopStackAsString(stIdentifierList);
    // When no variable comes back, index 0 and a plain local store are used.
    TseVariableInfo *variable = FindOrDeclareVariable(name);
    const bool global = variable && variable->Global;
    const int index = variable ? variable->VarIndex() : 0;
    // A var parameter (moVar) is stored through its reference; globals and plain locals have their
    // own store instructions.
    TSimplifiedCode *store = AppendInstruction(global                                 ? inStoreGlobalVar
                                               : variable && variable->Modifier == moVar ? inStoreVarRef
                                                                                          : inStoreVar);
    store->vInteger = index;
    store->vString = name;
    // Name, index and global flag are saved for ForAfter, which pops them in reverse after taking
    // the step.
    PushStack(stContext, engine::Value::makeUString(name));
    PushStack(stContext, intValue(index));
    PushStack(stContext, engine::Value::makeBoolean(global));

    // The variable is pushed first and the stop second, so the comparison reads variable <= stop,
    // or >= for a negative step.
    TSimplifiedCode *push = AppendInstruction(global ? inPushGlobalVar : inPushVar);
    push->vInteger = index;
    push->vString = name;
    TSimplifiedCode *pushStop = AppendInstruction(inPushVar);
    pushStop->vInteger = stop.VarIndex();
    pushStop->vString = stop.VarName;

    double step = 1;
    // downto fixes the step at -1, and without a step clause it is 1; a step clause leaves the
    // push to StepAfter. Either way, one step value ends up above the saved flag.
    if (node->NoTerminalIndex() == R(rForDowntoControl)) {
        step = -1;
        PushStack(stContext, engine::Value::makeDouble(step));
    } else if (TNoTerminalNode *stepNode = languages::ChildOfRule(node->ParentNode(), R(rStep))) {
        // The step rule, walked next, keeps the value for the increment.
        step = stepValue(stepNode);
    } else {
        PushStack(stContext, engine::Value::makeDouble(step));
    }
    // The direction is fixed at compile time from the literal. For "10 to 1 step -3" the >= test
    // admits 10, 7, 4 and 1, then 4 - 3 = -2 fails and the loop exits.
    AppendInstruction(step < 0 ? inOperGE : inOperLE);
    AppendInstruction(inJumpIfFalse);
    ReferenceLabel(numbered("@EndFor", n));
}

void TseKSTPascalScript::StepAfter(TNoTerminalNode *node)
{
    // Pushes the step clause's value for ForAfter to pop.
    PushStack(stContext, engine::Value::makeDouble(stepValue(node)));
}

void TseKSTPascalScript::ForAfter(TNoTerminalNode *)
{
    const int n = FCurrentFor;
    // continue jumps here, so it runs the increment and then the test.
    DefineLabel(numbered("@ForStep", n));
    // The step sits on top of the context stack, above the flag, index and name pushed by
    // ForControlAfter.
    const double step = PopStackAsFloat(stContext);
    // A whole step such as -3 becomes an integer push, keeping an integer loop variable integer;
    // 0.5 stays a double, which is why that loop's sum is Double:1.5.
    if (step != std::trunc(step)) {
        AppendInstruction(inPushDouble)->vDouble = step;
    } else {
        AppendInstruction(inPushInteger)->valueInt64 = std::int64_t(step);
    }
    const bool global = PopStackAsBoolean(stContext);
    const int index = PopStackAsInteger(stContext);
    const QString name = PopStackAsString(stContext);
    // This is the step push just appended; it is kept so its debug position can be set below.
    TSimplifiedCode *pushStep = Instructions().Last();
    TSimplifiedCode *push = AppendInstruction(global ? inPushGlobalVar : inPushVar);
    push->vInteger = index;
    push->vString = name;
    // The add leaves variable + step on the stack, and the jump to @ForLoop stores that sum before
    // the next test.
    TSimplifiedCode *add = AppendInstruction(inOperAdd);
    TSimplifiedCode *jump = AppendInstruction(inJump);
    ReferenceLabel(numbered("@ForLoop", n));
    // The loop's step belongs to its head, not to the statement after the
    // loop, where the scanner is when the step is emitted.
    for (TSimplifiedCode *code : {pushStep, push, add, jump})
        code->vDebugInfo = headPosition(*this, numbered("@ForLoop", n));
    // @EndFor follows the jump back, so break and a failed test both leave without incrementing.
    DefineLabel(numbered("@EndFor", n));
    leaveLoop();
    --FForDepth;
    // The enclosing for's number is popped last because ForBefore pushed it first.
    FCurrentFor = PopStackAsInteger(stContext);
}

// ---- while ---------------------------------------------------------------------

void TseKSTPascalScript::WhileBefore(TNoTerminalNode *)
{
    PushStack(stContext, intValue(FCurrentWhile));
    // Post-increment: unlike for and repeat, the first while is numbered 0.
    FCurrentWhile = FWhileCount++;
    enterLoop(lsWhile);
}

// The label precedes the condition's code, so each jump back re-evaluates it; continue in a while
// goes here too.
void TseKSTPascalScript::WhileControlBefore(TNoTerminalNode *) { DefineLabel(numbered("@WhileLoop", FCurrentWhile)); }

void TseKSTPascalScript::WhileControlAfter(TNoTerminalNode *)
{
    // The condition's value is on top; false leaves the loop.
    AppendInstruction(inJumpIfFalse);
    ReferenceLabel(numbered("@EndWhile", FCurrentWhile));
}

void TseKSTPascalScript::WhileAfter(TNoTerminalNode *)
{
    // The jump back belongs to the loop's head, as a for loop's step does.
    AppendInstruction(inJump)->vDebugInfo = headPosition(*this, numbered("@WhileLoop", FCurrentWhile));
    ReferenceLabel(numbered("@WhileLoop", FCurrentWhile));
    // After the jump back: the target of a failed test and of break.
    DefineLabel(numbered("@EndWhile", FCurrentWhile));
    leaveLoop();
    FCurrentWhile = PopStackAsInteger(stContext);
}

// ---- repeat --------------------------------------------------------------------

void TseKSTPascalScript::RepeatBefore(TNoTerminalNode *)
{
    PushStack(stContext, intValue(FCurrentRepeat));
    // Pre-increment, so repeat labels start at 1.
    FCurrentRepeat = ++FRepeatCount;
    enterLoop(lsRepeat);
    // The label comes before the body, which is the target when until's condition is false.
    DefineLabel(numbered("@RepeatLoop", FCurrentRepeat));
}

// continue jumps to the until condition rather than to the body, so the condition can end the
// loop, as it does when x reaches 3 in the tests.
void TseKSTPascalScript::UntilBefore(TNoTerminalNode *) { DefineLabel(numbered("@RepeatTest", FCurrentRepeat)); }

// until leaves on true, so the jump back is taken when the condition is false.
void TseKSTPascalScript::UntilAfter(TNoTerminalNode *) { closeRepeat(inJumpIfFalse); }

void TseKSTPascalScript::closeRepeat(TInstruction jump)
{
    AppendInstruction(jump);
    ReferenceLabel(numbered("@RepeatLoop", FCurrentRepeat));
    // After the backward jump, as break's target.
    DefineLabel(numbered("@EndRepeat", FCurrentRepeat));
    leaveLoop();
    FCurrentRepeat = PopStackAsInteger(stContext);
}

// ---- if ------------------------------------------------------------------------

void TseKSTPascalScript::IfBefore(TNoTerminalNode *)
{
    PushStack(stContext, intValue(FCurrentIf));
    // Pre-increment: the first if gets @Else1 and @EndIf1; nested ifs get larger numbers and
    // restore this one in IfAfter.
    FCurrentIf = ++FIfCount;
}

void TseKSTPascalScript::ThenBefore(TNoTerminalNode *node)
{
    // Without an else, a false condition skips the then part straight to @EndIf.
    const bool hasElse = ifHasElse(node->ParentNode());
    AppendInstruction(inJumpIfFalse);
    ReferenceLabel(numbered(hasElse ? "@Else" : "@EndIf", FCurrentIf));
}

void TseKSTPascalScript::ThenAfter(TNoTerminalNode *node)
{
    // Only with an else does the then part need a jump over it.
    if (!ifHasElse(node->ParentNode()))
        return;
    AppendInstruction(inJump);
    ReferenceLabel(numbered("@EndIf", FCurrentIf));
}

bool TseKSTPascalScript::ifHasElse(const TNoTerminalNode *ifNode) const
{
    return languages::ChildOfRule(ifNode, R(rElse)) != nullptr;
}

void TseKSTPascalScript::ElseBefore(TNoTerminalNode *) { DefineLabel(numbered("@Else", FCurrentIf)); }

void TseKSTPascalScript::IfAfter(TNoTerminalNode *)
{
    DefineLabel(numbered("@EndIf", FCurrentIf));
    // Restores the enclosing if's number so its @EndIf is defined correctly.
    FCurrentIf = PopStackAsInteger(stContext);
}

// ---- case ----------------------------------------------------------------------

namespace {

QString caseLabel(int n, const char *part, int level)
{
    // caseLabel(2, "Branch", 3) gives "@Case2Branch3".
    return QStringLiteral("@Case%1%2%3").arg(n).arg(QLatin1String(part)).arg(level);
}

} // namespace

void TseKSTPascalScript::CaseBefore(TNoTerminalNode *)
{
    PushStack(stContext, intValue(FCurrentCase));
    // The outer case's number and its selector variable index are both saved. CaseAfter pops them
    // in reverse, so a case nested in a branch leaves the outer one intact.
    PushStack(stContext, intValue(FCaseVarIndex));
    FCurrentCase = ++FCaseCount;
    // The depth names the selector variable, so nested cases get separate storage.
    ++FCaseDepth;
}

void TseKSTPascalScript::CaseExprAfter(TNoTerminalNode *)
{
    // The selector is evaluated once and stored; every test then reads this variable.
    TseVariableInfo &value = StatementVariable(numbered("#Case", FCaseDepth));
    FCaseVarIndex = value.VarIndex();
    EmitStoreVar(value, false);
}

void TseKSTPascalScript::CaseBranchBefore(TNoTerminalNode *)
{
    // A branch may hold the next branch as its last child, so the level rises by one for each
    // later branch and falls again in CaseBranchAfter. Branch k of case N is labelled
    // @CaseNBranchk.
    ++FCaseBranchLevel;
    DefineLabel(caseLabel(FCurrentCase, "Branch", FCaseBranchLevel));
}

void TseKSTPascalScript::CaseTestAfter(TNoTerminalNode *node)
{
    // Finds this test among its siblings to learn whether another test follows, as in "1, 2:".
    const TNoTerminalNodes siblings = node->OwnerNodes();
    int position = 0;
    while (position < siblings.Count() && siblings[position] != node)
        ++position;
    const bool anotherTest = position + 1 < siblings.Count() && siblings[position + 1]->NoTerminalIndex() == R(rCaseTest);
    const QString variable = numbered("#Case", FCaseDepth);
    // A test that is not the last names this branch's Match label, while the last names the next
    // branch's label. With "1, 2:" in the first branch, the test for 1 names Match1 and the test
    // for 2 names Branch2.
    if (anotherTest)
        EmitVarTest(caseLabel(FCurrentCase, "Match", FCaseBranchLevel), 1, FCaseVarIndex, variable);
    else
        EmitVarTest(caseLabel(FCurrentCase, "Branch", FCaseBranchLevel + 1), 0, FCaseVarIndex, variable);
}

void TseKSTPascalScript::CaseMatchBefore(TNoTerminalNode *)
{
    DefineLabel(caseLabel(FCurrentCase, "Match", FCaseBranchLevel));
}

void TseKSTPascalScript::CaseMatchAfter(TNoTerminalNode *node)
{
    const TNoTerminalNode *branch = node->ParentNode();
    // Only a match followed by a nested next branch needs a jump over it to @EndCase.
    if (branch->Count() == 0 || branch->Items(branch->Count() - 1)->NoTerminalIndex() != R(rCaseBranch))
        return;
    AppendInstruction(inJump);
    ReferenceLabel(numbered("@EndCase", FCurrentCase));
}

void TseKSTPascalScript::CaseBranchAfter(TNoTerminalNode *) { --FCaseBranchLevel; }

void TseKSTPascalScript::CaseAfter(TNoTerminalNode *)
{
    DefineLabel(numbered("@EndCase", FCurrentCase));
    // Popped in the reverse of CaseBefore's pushes.
    FCaseVarIndex = PopStackAsInteger(stContext);
    FCurrentCase = PopStackAsInteger(stContext);
    --FCaseDepth;
}

// ---- try -----------------------------------------------------------------------

void TseKSTPascalScript::TryBefore(TNoTerminalNode *node)
{
    // The second child decides: rExcept makes a try-except, and anything else a try-finally.
    const bool isExcept = node->Count() > 1 && node->Items(1)->NoTerminalIndex() == R(rExcept);
    TSimplifiedCode *code = AppendInstruction(isExcept ? inTryExcept : inTryFinally);
    // Two entries: the protected part's end and the handler's end each take one.
    tryStates_.push_back(code);
    tryStates_.push_back(code);
}

void TseKSTPascalScript::TryStatementsAfter(TNoTerminalNode *)
{
    // Nested trys push and pop their own pair inside the protected part, so back() here is this
    // try's instruction; its vInteger records where the protected part ends.
    TSimplifiedCode *code = tryStates_.back();
    tryStates_.pop_back();
    code->vInteger = CodeLine() + 1;
}

void TseKSTPascalScript::TryUpshotAfter(TNoTerminalNode *)
{
    TSimplifiedCode *code = tryStates_.back();
    tryStates_.pop_back();
    // The second entry records the handler's end in vInteger2.
    code->vInteger2 = CodeLine() + 1;
}

// ---- statement words -------------------------------------------------------------

bool TseKSTPascalScript::emitStatementWord(const QString &upperName)
{
    // false tells the caller that the name is not a statement word.
    if (!Profile().StatementWords)
        return false;
    if (upperName == QLatin1String("EXIT")) {
        const TseRoutineInfo *routine = CurrentRoutine();
        TSimplifiedCode *jump = AppendInstruction(inJump);
        // Exit jumps to the current routine's @EndSub label, or to @EndSub0 outside any routine.
        ReferenceLabel(numbered("@EndSub", routine ? routine->Index() : 0));
        jump->vString = QStringLiteral("EXIT");
        return true;
    }
    if (upperName == QLatin1String("BREAK") || upperName == QLatin1String("CONTINUE")) {
        const bool isBreak = upperName == QLatin1String("BREAK");
        // Only loops change FCurrentLoop. A case or an if inside a while leaves lsWhile in place,
        // so continue there acts on the while.
        switch (FCurrentLoop) {
        case lsFor:
            // continue targets @ForStep in a for so the increment runs, the head in a while, and
            // the test in a repeat.
            emitLoopJump(numbered(isBreak ? "@EndFor" : "@ForStep", FCurrentFor));
            break;
        case lsWhile:
            emitLoopJump(numbered(isBreak ? "@EndWhile" : "@WhileLoop", FCurrentWhile));
            break;
        case lsRepeat:
            emitLoopJump(numbered(isBreak ? "@EndRepeat" : "@RepeatTest", FCurrentRepeat));
            break;
        case lsNone:
            // The error path still returns true, so the word is consumed as a statement.
            CompileErrorAt(isBreak ? QStringLiteral("BREAK allowed only inside FOR, WHILE or REPEAT")
                                   : QStringLiteral("CONTINUE allowed only inside FOR, WHILE or REPEAT"),
                           Parser().ScanningInputPos());
            break;
        }
        return true;
    }
    if (upperName == QLatin1String("ABORT")) {
        AppendInstruction(inAbort);
        return true;
    }
    // NOTHING emits no code but still counts as a statement word; any other name gives false.
    return upperName == QLatin1String("NOTHING");
}
