// Declarations and routines: uses clauses, globals, constants, variables and
// arrays, routines with forward and external declarations, and the main block.

#include "languages/base/pascal_script.h"
#include "languages/tree_children.h"

#include "engine/external/dll_library.h"
#include "engine/registry/errors.h"
#include "languages/base/literals.h"
#include "rtl/exception.h"

namespace {

// Every routine's implicit result variable takes this one name, since resultVariableName ignores
// its routine; the listings push it as 'Result' before each function's Ret.
const QString kResultName = QStringLiteral("Result");

// The type node of a declaration group: its last child when that is a type.
TNoTerminalNode *typeNodeOf(const TNoTerminalNode *node)
{
    if (node->Count() == 0)
        return nullptr;
    TNoTerminalNode *last = node->Items(node->Count() - 1);
    // Only the last child is checked because the type follows the names: in "a, b: Integer" the
    // group holds the two identifiers and then the type.
    return last->NoTerminalIndex() == rVarType ? last : nullptr;
}

// How many identifiers below `node` the identifier rule pushed.
int identifiersBelow(const TNoTerminalNode *node)
{
    // Counts rId nodes at any depth without looking inside an rId. In "a: array [0..10] of
    // Integer" the element type's name is counted along with 'a', so the count matches every push
    // IdAfter made for the list.
    int count = 0;
    for (const TNoTerminalNode *child : node->Nodes())
        count += child->NoTerminalIndex() == rId ? 1 : identifiersBelow(child);
    return count;
}

} // namespace

// ---- identifiers -------------------------------------------------------------

void TseKSTPascalScript::IdAfter(TNoTerminalNode *node)
{
    // Each identifier token lands on the identifier stack. The handlers that finish a rule
    // (loadUnits, BeginRoutine, InputArgsAfter, VarListAfter) pop what their identifiers pushed,
    // so pushes and pops must stay balanced.
    PushStack(stIdentifierList, engine::Value::makeUString(node->StrToken()));
}

// ---- uses and imports --------------------------------------------------------

void TseKSTPascalScript::UsesAfter(TNoTerminalNode *node) { loadUnits(node, true); }

// Imports load their units with isDefault false and uses with true; both the loader and the
// recorded unit carry the flag.
void TseKSTPascalScript::ImportsAfter(TNoTerminalNode *node) { loadUnits(node, false); }

void TseKSTPascalScript::loadUnits(TNoTerminalNode *node, bool isDefault)
{
    // The rule scans its children last first, so the names come off the
    // identifier stack in source order.
    for (TNoTerminalNode *identifier : languages::ChildrenOfRule(node, R(rId))) {
        // One pop per rId child, so each unit name is taken exactly once.
        const QString name = PopStackAsString(stIdentifierList);
        bool isScript = false;
        try {
            // The loader returns whether the unit turned out to be a script unit, and is told
            // whether compilation is silent.
            isScript = baselang::DefaultUnitLoader()(*this, name, isDefault, SilentCompilation());
        } catch (const EseCompileError &) {
            // A script unit that does not compile: its error already names
            // the unit and the place in it.
            if (!SilentCompilation())
                throw;
            continue;
        } catch (const EAbort &) {
            // An abort propagates whether or not compilation is silent.
            throw;
        } catch (const rtl::Exception &error) {
            // Any other failure is reported at the scanner's position; for "uses Nowhere;" that
            // gives @1,13. If CompileErrorAt returns, continue leaves the unit unrecorded.
            CompileErrorAt(error.message(), Parser().ScanningInputPos());
            continue;
        }
        // The recorded position is the unit's own identifier, not the start of the clause.
        UsedUnits().Add(name, isDefault, isScript, identifier->InputInitialPos());
    }
}

// ---- globals, constants and variables -----------------------------------------

void TseKSTPascalScript::GlobalDeclBefore(TNoTerminalNode *node)
{
    // Counts the slots the whole group needs before any of its code: one per constant expression
    // and one per identifier directly in a variable list. "const k = 5; var a, b;" gives 1 + 2 =
    // 3, so "GlobalPrepare int=3".
    int count = 0;
    for (TNoTerminalNode *child : node->Nodes()) {
        if (child->NoTerminalIndex() == rConstDecl)
            count += int(languages::ChildrenOfRule(child, rConstExpr).size());
        else if (child->NoTerminalIndex() == rVarDecl)
            for (TNoTerminalNode *list : languages::ChildrenOfRule(child, rVarList))
                count += int(languages::ChildrenOfRule(list, rId).size());
    }
    TSimplifiedCode *prepare = AppendInstruction(inGlobalPrepare);
    prepare->vInteger = count;
    prepare->vDebugInfo = node->InputInitialPos();
}

void TseKSTPascalScript::ConstExprAfter(TNoTerminalNode *node)
{
    TNoTerminalNode *nameNode = languages::ChildOfRule(node, rConstName);
    // A constant expression without a name node declares and stores nothing.
    if (!nameNode)
        return;
    // Global only outside any routine; moConst is what later refuses "k := 2" with "Cannot assign
    // a value to constant".
    TseVariableInfo &constant = DeclareVariable(nameNode->StrToken(), -1, nameNode->InputInitialPos(),
                                                CurrentRoutine() == nullptr, moConst);
    // Stores the value the constant's expression already left on the stack: "PushInteger i64=5"
    // then "StoreGlobalVar str='k'".
    EmitStoreVar(constant, true);
}

void TseKSTPascalScript::VarListAfter(TNoTerminalNode *node)
{
    TNoTerminalNode *typeNode = typeNodeOf(node);
    // The variables are arrays only when the type is a single array declaration; any other type
    // only sets type text.
    const bool isArray = typeNode && typeNode->Count() == 1 && typeNode->Items(0)->NoTerminalIndex() == rArrayDecl;
    const QString typeText = typeNode ? typeNode->StrToken().trimmed() : QString();
    const bool global = CurrentRoutine() == nullptr;
    for (TNoTerminalNode *identifier : languages::ChildrenOfRule(node, rId)) {
        // Names are declared in order, so in "var a, b" a takes slot 0 and b slot 1; a second
        // global of the same name is an error.
        TseVariableInfo &variable =
            DeclareVariable(identifier->StrToken(), -1, identifier->InputInitialPos(), global, moNone);
        if (typeNode) {
            variable.SetTypeDecl(typeText);
            variable.SetTypeFromString(typeText);
        }
        if (isArray) {
            // The bound lies on the stack (the array type's number pushed it)
            // and stays there, so every variable gets an array of its own.
            AppendInstruction(inInitArray)->vInteger = 1;
            // The new array goes into the variable's own slot by index, giving "StoreGlobalVar
            // str='a'" then "StoreGlobalVar int=1 str='b'".
            TSimplifiedCode *store = AppendInstruction(variable.Global ? inStoreGlobalVar : inStoreVar);
            store->vInteger = variable.VarIndex();
            store->vString = variable.VarName;
        }
    }
    // One Drop after the last variable removes the bound that every InitArray reused.
    if (isArray)
        AppendInstruction(inDrop)->vInteger = 1;
    // Take every name the list's identifiers pushed (the element type's too).
    for (int i = identifiersBelow(node); i > 0; --i)
        PopStack(stIdentifierList);
}

// ---- routines ------------------------------------------------------------------

void TseKSTPascalScript::SubroutineBefore(TNoTerminalNode *)
{
    // Only the first routine emits the jump; a script without routines starts directly at the main
    // block's Prepare.
    if (FThereIsAnySubrot)
        return;
    // Running from the first instruction must skip the routine bodies.
    FThereIsAnySubrot = true;
    AppendInstruction(inJump);
    // The label reference follows the jump just appended; in the listing "Jump int=6" lands on the
    // main block's Prepare, past both routine bodies.
    ReferenceLabel(languages::kMainRoutineName);
}

void TseKSTPascalScript::SubroutineAfter(TNoTerminalNode *) { EndRoutine(); }

// The routine opens once its name label is done, so that name is on top of the identifier stack
// for BeginRoutine.
void TseKSTPascalScript::LabelAfter(TNoTerminalNode *node) { BeginRoutine(node, false); }

void TseKSTPascalScript::MainBefore(TNoTerminalNode *node)
{
    // The main block has no name in the source, so its fixed name is pushed for BeginRoutine to
    // pop like any routine's.
    PushStack(stIdentifierList, engine::Value::makeUString(languages::kMainRoutineName));
    BeginRoutine(node, true);
}

void TseKSTPascalScript::MainAfter(TNoTerminalNode *) { EndRoutine(); }

void TseKSTPascalScript::BeginRoutine(TNoTerminalNode *node, bool isMain)
{
    const QString name = PopStackAsString(stIdentifierList);
    // label -> procedure or function -> subroutine
    TNoTerminalNode *header = isMain ? nullptr : node->ParentNode();
    TNoTerminalNode *subroutine = header ? header->ParentNode() : nullptr;
    // A forward or external clause makes the routine a prototype, which gets no label and no code.
    const bool prototype = subroutine
        && (languages::ChildOfRule(subroutine, rExternal) != nullptr || languages::ChildOfRule(subroutine, rForward) != nullptr);
    // The main block always counts as a function, which is why every main listing ends with
    // "PushVar str='Result'".
    const bool isFunction = isMain || (header && header->NoTerminalIndex() == rFunction);
    TseRoutineInfo &routine = openRoutine(name, node, prototype, isFunction, isMain);
    // The result type is the subroutine's rId child, e.g. TFoo for "function F(a): TFoo"; without
    // one, Result stays untyped.
    if (isFunction && subroutine)
        if (TNoTerminalNode *resultType = languages::ChildOfRule(subroutine, rId))
            routine.SetResultTypeDecl(resultType->StrToken());
    enterRoutine(routine, isMain);
}

TseRoutineInfo &TseKSTPascalScript::openRoutine(const QString &name, const TNoTerminalNode *node, bool prototype,
                                                bool isFunction, bool isMain)
{
    TSimplifiedCode *prepare = nullptr;
    // Only an implementation gets a label and a Prepare, whose vInteger EndRoutine fills later; a
    // prototype's DeclarationInstruction stays null.
    if (!prototype) {
        DefineLabel(name);
        prepare = AppendInstruction(inPrepare);
        prepare->vString = name;
        prepare->vDebugInfo = node->InputInitialPos();
    }
    // A debug script with a debug main routine reuses that object, marked as not a function,
    // instead of declaring a new routine.
    if (isMain && IsDebugScript() && DebugMainRoutine) {
        DebugMainRoutine->DeclarationInstruction = prepare;
        DebugMainRoutine->IsFunction = false;
        return *DebugMainRoutine;
    }
    return declareRoutine(name, prepare, node->InputInitialPos(), prototype, isFunction);
}

void TseKSTPascalScript::enterRoutine(TseRoutineInfo &routine, bool isMain)
{
    SetCurrentRoutine(&routine);
    if (isMain) {
        // Only the main block declares Result here; other functions get it from finishArguments,
        // after their arguments.
        ScriptInfo().MainRoutine = &routine;
        if (routine.IsFunction)
            declareResult(routine);
    }
}

TseRoutineInfo &TseKSTPascalScript::declareRoutine(const QString &name, TSimplifiedCode *prepare, int sourcePos,
                                                   bool prototype, bool isFunction)
{
    TseScriptInfo &info = ScriptInfo();
    TseRoutineInfo *existing = info.RoutineByName(name);
    // A second forward or external declaration of a known name, as in "procedure P; forward;"
    // twice, is refused.
    if (existing && prototype) {
        CompileErrorAt(QStringLiteral("Illegal redeclaration of routine '%1'").arg(name), sourcePos);
    } else if (existing && existing->DeclarationInstruction) {
        CompileErrorAt(QStringLiteral("Illegal reimplementation of routine '%1'.\r\nUse forward clause for prototyping")
                           .arg(name),
                       sourcePos);
    }
    // Implementing a forward declaration: the prototype is renamed with a leading '#' so the new
    // routine owns the name, and is linked through Prototype for checkAgainstPrototype.
    if (existing && !prototype && !existing->DeclarationInstruction) {
        existing->Name = QLatin1Char('#') + existing->Name;
        TseRoutineInfo &routine = info.DeclareRoutine(name, prepare, isFunction);
        routine.Prototype = existing;
        return routine;
    }
    // A silent compilation carries on after a refused declaration with a
    // routine of its own.
    return info.DeclareRoutine(name, prepare, isFunction);
}

QString TseKSTPascalScript::resultVariableName(const TseRoutineInfo &) const { return kResultName; }

void TseKSTPascalScript::declareResult(TseRoutineInfo &routine)
{
    TseVariableInfo &result = DeclareVariable(resultVariableName(routine), -1, -1, false, moNone);
    // EndRoutine finds the result through this index to push it.
    routine.ResultIndex = routine.Variables.IndexOf(&result);
    if (!routine.ResultTypeDecl().isEmpty()) {
        result.SetTypeDecl(routine.ResultTypeDecl());
        result.SetTypeFromString(routine.ResultTypeDecl());
    }
}

void TseKSTPascalScript::InputArgsAfter(TNoTerminalNode *node)
{
    TseRoutineInfo *routine = CurrentRoutine();
    if (!routine)
        return;
    // argIndex runs from 0 across all groups; the listing shows arguments as negative slots, so in
    // "F(a; var b, c)" a, b and c are read at -3, -2 and -1.
    int argIndex = 0;
    for (TNoTerminalNode *group : node->Nodes()) {
        const int kind = group->NoTerminalIndex();
        if (kind != rByRef && kind != rByVal)
            continue;
        // An array type on an argument gives only type text; no array is made for it.
        TNoTerminalNode *typeNode = typeNodeOf(group);
        const QString typeText = typeNode ? typeNode->StrToken().trimmed() : QString();
        for (TNoTerminalNode *nameNode : languages::ChildrenOfRule(group, rVarName)) {
            TNoTerminalNode *identifier = languages::ChildOfRule(nameNode, rId);
            const QString name = identifier ? identifier->StrToken() : nameNode->StrToken();
            // A var group declares moVar, which assignments turn into CopyVarRef in the listing.
            TseVariableInfo &argument = DeclareVariable(name, argIndex, nameNode->InputInitialPos(), false,
                                                        kind == rByRef ? moVar : moNone);
            if (typeNode) {
                argument.SetTypeDecl(typeText);
                argument.SetTypeFromString(typeText);
            }
            // Removes the name this argument's identifier pushed.
            PopStack(stIdentifierList);
            ++argIndex;
        }
    }
    finishArguments(*routine);
}

void TseKSTPascalScript::finishArguments(TseRoutineInfo &routine)
{
    if (routine.IsFunction)
        declareResult(routine);
    // Only an implementation linked to an earlier forward declaration is compared.
    if (routine.Prototype)
        checkAgainstPrototype(routine);
}

void TseKSTPascalScript::checkAgainstPrototype(TseRoutineInfo &routine)
{
    const TseRoutineInfo &prototype = *routine.Prototype;
    const QString message = QStringLiteral("Implementation of routine '%1' differs from previous declaration").arg(routine.Name);
    // Compares slot by slot over the shorter list, Result included; the first mismatch is reported
    // at that variable's declaration and ends the check. "P(a, b)" against "P(a, c)" reports at c,
    // @2,16.
    const int common = std::min(routine.Variables.Count(), prototype.Variables.Count());
    for (int i = 0; i < common; ++i) {
        const TseVariableInfo &mine = routine.Variables.Items(i);
        if (!mine.SameDeclaration(prototype.Variables.Items(i))) {
            CompileErrorAt(message, mine.DeclarationSourcePos);
            return;
        }
    }
    // When the common slots agree, differing counts are reported at the scanner's position, @2,17
    // for "P(a)" against "P(a, b)".
    if (routine.Variables.Count() != prototype.Variables.Count())
        CompileErrorAt(message, Parser().ScanningInputPos());
}

void TseKSTPascalScript::EndRoutine()
{
    TseRoutineInfo *routine = CurrentRoutine();
    SetCurrentRoutine(nullptr);
    // A prototype has no Prepare, so it gets no end code.
    if (!routine || !routine->DeclarationInstruction)
        return;
    // The target of exit: in "procedure P; begin exit; x := 1; end" the exit jumps to instruction
    // 4, the Ret, and the main block's Exit to its PushVar of Result.
    DefineLabel(QStringLiteral("@EndSub%1").arg(routine->Index()));
    if (routine->IsFunction && routine->ResultIndex >= 0) {
        TSimplifiedCode *push = AppendInstruction(inPushVar);
        push->vInteger = routine->Variables.Items(routine->ResultIndex).VarIndex();
        push->vString = resultVariableName(*routine);
    }
    // The local count is complete only now: "const k = 'a'; var v: array[2]" gives "Prepare int=2
    // str='P'".
    routine->DeclarationInstruction->vInteger = routine->LocalVarCount();
    AppendInstruction(inRet);
}

// ---- external routines ----------------------------------------------------------

void TseKSTPascalScript::ExternalAfter(TNoTerminalNode *node)
{
    TseRoutineInfo *routine = CurrentRoutine();
    if (!routine || node->Count() == 0)
        return;
    int next = 0;
    // Register applies when no convention word comes first.
    TseCallingConvention convention = ccRegister;
    if (node->Items(0)->NoTerminalIndex() == rCallingConvention) {
        convention = callingConventionOf(node->Items(0)->StrToken(), ccRegister);
        next = 1;
    }
    // After the convention come the library, a string literal decoded to its text, and then an
    // optional entry name.
    const QString dll = next < node->Count() ? baselang::DecodeStringLiteral(node->Items(next)->StrToken().trimmed())
                                             : QString();
    // Without a name clause the entry is the routine's name, as for "procedure Beep; cdecl;
    // external 'kernel32.dll';".
    const QString entry = next + 1 < node->Count() ? node->Items(next + 1)->StrToken().trimmed() : routine->Name;
    routine->CallingConvention = convention;
    routine->ExternalDll = dll;
    routine->ExternalName = entry;
    prepareExternal(*routine);
}

TseCallingConvention TseKSTPascalScript::callingConventionOf(const QString &word, TseCallingConvention fallback)
{
    static const QHash<QString, TseCallingConvention> conventions = {
        {QStringLiteral("stdcall"), ccStdCall}, {QStringLiteral("register"), ccRegister},
        {QStringLiteral("pascal"), ccPascal},   {QStringLiteral("cdecl"), ccCDecl},
        {QStringLiteral("safecall"), ccSafeCall},
    };
    // Trimmed and lower-cased before lookup, so 'StdCall' matches; an unknown word gives the
    // fallback.
    return conventions.value(word.trimmed().toLower(), fallback);
}

void TseKSTPascalScript::prepareExternal(TseRoutineInfo &routine)
{
    // Calls reach the routine's method on "_DLL_" by the plain name.
    PrepareExternalRoutine(*this, routine);
}
