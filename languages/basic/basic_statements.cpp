// Basic's own statements: the exit tests of the Do loops, ElseIf, Exit and
// Return. The other statements run the base language's generators.

#include "languages/basic/basic_script.h"

#include "languages/basic/basic_rules.h"

namespace {

// A While or Until word leads the loop's condition.
bool testsWhile(const TNoTerminalNode *condition)
{
    return condition->Count() > 0 && condition->Items(0)->NoTerminalIndex() == bWhile;
}

} // namespace

void TseBasicScript::TestLoopExprAfter(TNoTerminalNode *node)
{
    // Do While/Until ... Loop: the test comes before the body.
    AppendInstruction(testsWhile(node) ? inJumpIfFalse : inJumpIfTrue);
    ReferenceLabel(QStringLiteral("@EndWhile%1").arg(FCurrentWhile));
}

void TseBasicScript::LoopTestExprAfter(TNoTerminalNode *node)
{
    // Do ... Loop While/Until: back to the start while the loop goes on.
    closeRepeat(testsWhile(node) ? inJumpIfTrue : inJumpIfFalse);
}

void TseBasicScript::ElseIfBefore(TNoTerminalNode *node)
{
    // The enclosing if's else part begins here and is an if of its own.
    ElseBefore(node);
    IfBefore(node);
}

// ---- leaving routines and loops -------------------------------------------------

void TseBasicScript::invalidExit() { CompileErrorAt(QStringLiteral("Invalid EXIT"), Parser().ScanningInputPos()); }

void TseBasicScript::exitRoutine(bool fromFunction)
{
    const TseRoutineInfo *routine = CurrentRoutine();
    if (!routine || routine->IsFunction != fromFunction) {
        invalidExit();
        return;
    }
    TSimplifiedCode *jump = AppendInstruction(inJump);
    ReferenceLabel(QStringLiteral("@EndSub%1").arg(routine->Index()));
    jump->vString = QStringLiteral("EXIT");
}

void TseBasicScript::ExitSubAfter(TNoTerminalNode *) { exitRoutine(false); }

void TseBasicScript::ExitFunctionAfter(TNoTerminalNode *) { exitRoutine(true); }

void TseBasicScript::ExitDoAfter(TNoTerminalNode *)
{
    if (FCurrentLoop == lsWhile)
        emitLoopJump(QStringLiteral("@EndWhile%1").arg(FCurrentWhile));
    else if (FCurrentLoop == lsRepeat)
        emitLoopJump(QStringLiteral("@EndRepeat%1").arg(FCurrentRepeat));
    else
        invalidExit();
}

void TseBasicScript::ExitForAfter(TNoTerminalNode *)
{
    if (FCurrentLoop == lsFor)
        emitLoopJump(QStringLiteral("@EndFor%1").arg(FCurrentFor));
    else
        invalidExit();
}

void TseBasicScript::ReturnAfter(TNoTerminalNode *node)
{
    TseRoutineInfo *routine = CurrentRoutine();
    if (!routine)
        return;
    const bool withValue = node->Nodes().IndexOf(bExpression) >= 0;
    if (withValue) {
        if (!routine->IsFunction) {
            CompileErrorAt(QStringLiteral("RETURN statement cannot return a value from SUB"), node->InputInitialPos());
            return;
        }
        if (routine->ResultIndex >= 0)
            EmitStoreVar(routine->Variables.Items(routine->ResultIndex), false);
    }
    TSimplifiedCode *jump = AppendInstruction(inJump);
    ReferenceLabel(QStringLiteral("@EndSub%1").arg(routine->Index()));
    jump->vString = QStringLiteral("EXIT");
}
