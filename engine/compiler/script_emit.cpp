// TseScript: the emission toolkit the code generators use.

#include "engine/compiler/script.h"

#include "engine/compiler/scripter_interface.h"
#include "engine/registry/conversions.h"

#include <cassert>

// Packs a member reference into one 32-bit word: the kind is added at bit 0, the member index
// starts at bit 2 and the class index at bit 17. With memberIndex 3 and classIndex 2 the word is
// 12 + 262144 + kind. The class assert caps the index at 0x3FFF, whose top bit lands on bit 30, so
// the result stays non-negative.
std::int32_t PackMemberReference(int memberIndex, int classIndex, TMemberRefKind kind)
{
    // 15 bits of member index, 15 of class index below the sign bit.
    assert(memberIndex >= 0 && memberIndex <= 0x7FFF);
    assert(classIndex >= 0 && classIndex <= 0x3FFF);
    return std::int32_t((std::uint32_t(memberIndex) << 2) + (std::uint32_t(classIndex) << 17) + std::uint32_t(kind));
}

// ---- instructions ----------------------------------------------------------

TSimplifiedCode *TseScript::AppendInstruction(TInstruction opCode)
{
    // Every instruction records the scanner's position at the moment it is emitted as its debug
    // info.
    TSimplifiedCode *code = instructions_.Append(opCode);
    code->vDebugInfo = parser_.ScanningInputPos();
    return code;
}

TSimplifiedCode *TseScript::DetachLastInstruction() { return instructions_.DetachLast(); }

void TseScript::AttachInstruction(TSimplifiedCode *code) { instructions_.Attach(code); }

// ---- compile-time stacks ---------------------------------------------------

void TseScript::PushStack(TStackType stack, const engine::Value &value) { stacks_.Push(stack, value); }

void TseScript::PushNullStack(TStackType stack) { stacks_.Push(stack, engine::NullValue()); }

// Every pop and peek goes through this empty-stack check; the error names the stack type.
TStackElement &TseScript::requireStackTop(TStackType stack)
{
    TStackElement *top = stacks_.Top(stack);
    if (!top)
        RuntimeError(QStringLiteral("Empty stack when trying to pop element ") + StackTypeName(stack));
    return *top;
}

engine::Value TseScript::PopStack(TStackType stack)
{
    requireStackTop(stack);
    return stacks_.Pop(stack);
}

QString TseScript::PopStackAsString(TStackType stack) { return engine::VariantToStr(PopStack(stack)); }

double TseScript::PopStackAsFloat(TStackType stack) { return engine::VariantToFloat(PopStack(stack)); }

int TseScript::PopStackAsInteger(TStackType stack) { return engine::VariantToInt(PopStack(stack)); }

bool TseScript::PopStackAsBoolean(TStackType stack) { return engine::VariantToBool(PopStack(stack)); }

// The peek helpers read the top element in place and leave the stack unchanged, unlike the Pop
// variants.
int TseScript::PeekStackAsInteger(TStackType stack) { return engine::VariantToInt(requireStackTop(stack).Element); }

bool TseScript::PeekStackIsNull(TStackType stack) { return requireStackTop(stack).Element.isNull(); }

// ---- labels ----------------------------------------------------------------

int TseScript::ReferenceLabel(const QString &name)
{
    TLabelSpec &label = labels_.FindOrCreate(name);
    // The reference patches the instruction emitted just before this call, so the jump must be
    // appended first; EmitVarTest keeps that order.
    TSimplifiedCode *code = instructions_.Last();
    assert(code && "a label is referenced by the instruction just emitted");
    if (label.Defined) {
        code->vInteger = label.Address + 1;
        return code->vInteger;
    }
    // Forward jump: the instruction is queued with the current code line, and 0 is returned until
    // DefineLabel patches it.
    label.References.push_back(TAddress{CodeLine(), code});
    return 0;
}

void TseScript::DefineLabel(const QString &name)
{
    TLabelSpec &label = labels_.FindOrCreate(name);
    // Defining a name again moves its address, but references patched earlier keep the old target.
    label.Address = CodeLine();
    label.Defined = true;
    // The highest label address so far lets EmitStoreVar see whether a jump target lies between a
    // push and its store.
    lastLabelAddress_ = std::max(lastLabelAddress_, label.Address);
    // Pending references get the same address-plus-one encoding that ReferenceLabel uses. The
    // queue is then emptied, so no reference is patched twice.
    for (const TAddress &reference : label.References)
        reference.Code->vInteger = label.Address + 1;
    label.References.clear();
}

// ---- member references -----------------------------------------------------

void TseScript::storeMemberRef(TSimplifiedCode *code, int memberIndex, const TseClass *owner, TMemberRefKind kind)
{
    // With no owner only the kind is stored, which equals PackMemberReference(0, 0, kind);
    // vString2 is left as it was.
    code->vInteger2 = 0;
    if (owner) {
        code->vInteger3 = PackMemberReference(memberIndex, owner->Index(), kind);
        code->vString2 = owner->Name();
    } else {
        code->vInteger3 = kind;
    }
}

void TseScript::StoreGetterRef(const TseProperty *property, TSimplifiedCode *code)
{
    // A null property is stored as member 0 of no class, keeping only the read kind.
    storeMemberRef(code, property ? property->Index() : 0, property ? &property->seClass() : nullptr,
                   mrPropertyRead);
}

void TseScript::StoreSetterRef(const TseProperty *property, TSimplifiedCode *code)
{
    storeMemberRef(code, property ? property->Index() : 0, property ? &property->seClass() : nullptr,
                   mrPropertyWrite);
}

void TseScript::StoreMethodRef(const TseMethod *method, TSimplifiedCode *code)
{
    storeMemberRef(code, method ? method->Index() : 0, method ? &method->seClass() : nullptr, mrMethodCall);
}

// ---- stores ----------------------------------------------------------------

namespace {

// The fused form of a push followed by a store into a local, plain or
// through a reference; inPrepare when the push has no fused form.
TInstruction fusedStore(TInstruction push, bool byRef)
{
    // Only the five push opcodes have fused forms; inPrepare is the marker for "no fusion".
    switch (push) {
    case inPushInteger:
        return byRef ? inStoreVarRefInteger : inStoreVarInteger;
    case inPushDouble:
        return byRef ? inStoreVarRefDouble : inStoreVarDouble;
    case inPushString:
        return byRef ? inStoreVarRefString : inStoreVarString;
    case inPushConst:
        return byRef ? inStoreVarRefConst : inStoreVarConst;
    case inPushVar:
        return byRef ? inCopyVarRef : inCopyVar;
    default:
        return inPrepare;
    }
}

} // namespace

void TseScript::EmitStoreVar(TseVariableInfo &variable, bool allowConst)
{
    // Assigning to a moConst variable is rejected unless allowConst is set.
    if (variable.Modifier == moConst && !allowConst)
        CompileErrorAt(QStringLiteral("Cannot assign a value to constant '%1'").arg(variable.VarName),
                       parser_.ScanningInputPos());

    const int slot = variable.VarIndex();
    if (variable.Global) {
        // Globals are never stored by reference. A var global reaching this point is reported as
        // an internal error; otherwise a plain inStoreGlobalVar is appended without trying fusion.
        if (variable.Modifier == moVar)
            CompileErrorAt(QStringLiteral("Internal error: Trying to generate StoreGlobalVarRef(%1)")
                               .arg(variable.VarName),
                           parser_.ScanningInputPos());
        TSimplifiedCode *store = AppendInstruction(inStoreGlobalVar);
        store->vInteger = slot;
        store->vString = variable.VarName;
        return;
    }

    // A local declared var holds a reference, so its store goes through the Ref opcodes.
    const bool byRef = variable.Modifier == moVar;
    TSimplifiedCode *last = instructions_.Last();
    // Fusion is tried only against the last emitted instruction. With no instructions yet, or with
    // anything other than a push, a plain store follows.
    const TInstruction fused = last ? fusedStore(last->OpCode, byRef) : inPrepare;
    // A label defined after the push is a jump target between push and store:
    // fusing would make jumps there skip the store, so store plainly then.
    const bool labelAfterPush = lastLabelAddress_ >= CodeLine();
    // Either condition appends a separate store that carries the slot and the variable name.
    if (fused == inPrepare || labelAfterPush) {
        TSimplifiedCode *store = AppendInstruction(byRef ? inStoreVarRef : inStoreVar);
        store->vInteger = slot;
        store->vString = variable.VarName;
        return;
    }

    // The push becomes the store and keeps its source position.
    const TInstruction push = last->OpCode;
    last->OpCode = fused;
    switch (push) {
    case inPushInteger:
    case inPushDouble:
        // Number pushes keep their value fields and take the slot in vInteger and the variable
        // name in vString.
        last->vInteger = slot;
        last->vString = variable.VarName;
        break;
    case inPushString:
    case inPushConst:
        // vString keeps the pushed text followed by the variable name, and vInteger3 marks the
        // split. Pushing "ab" into s gives vString "abs" and vInteger3 2.
        last->vInteger = slot;
        last->vInteger3 = std::int32_t(last->vString.size());
        last->vString += variable.VarName;
        break;
    case inPushVar:
        // The destination slot goes to vInteger2, leaving vInteger alone. The destination name is
        // appended after the source name, split at vInteger3.
        last->vInteger2 = slot;
        last->vInteger3 = std::int32_t(last->vString.size());
        last->vString += variable.VarName;
        break;
    default:
        break;
    }
}

TSimplifiedCode *TseScript::EmitVarTest(const QString &label, std::uint8_t expected, int slot, const QString &name)
{
    // inVarTest must be appended before ReferenceLabel, which patches the last instruction. The
    // jump target goes into vInteger, the expected value into vByte and the slot into vInteger2.
    TSimplifiedCode *test = AppendInstruction(inVarTest);
    ReferenceLabel(label);
    test->vByte = expected;
    test->vInteger2 = slot;
    test->vString = name;
    return test;
}

// ---- variables -------------------------------------------------------------

TseVariableInfo *TseScript::FindVariable(const QString &name) const
{
    // A local of the current routine hides a global of the same name.
    if (currentRoutine_)
        if (TseVariableInfo *local = currentRoutine_->VariableByName(name))
            return local;
    return scriptInfo_.Globals.VariableByName(name);
}

TseVariableInfo *TseScript::FindOrDeclareVariable(const QString &name)
{
    if (TseVariableInfo *variable = FindVariable(name))
        return variable;
    // Under the explicit-variables option an unknown name is an error and yields nullptr. A silent
    // compilation skips that error and declares the name implicitly.
    if (Owner().GetOptionExplicit() && !silentCompilation_) {
        CompileErrorAt(QStringLiteral("Undeclared variable '%1'").arg(name), parser_.ScanningInputPos());
        return nullptr;
    }
    // An implicit declaration becomes a local of the current routine, or a global when no routine
    // is being compiled.
    return &DeclareVariable(name, -1, -1, false, moNone);
}

TseVariableInfo &TseScript::StatementVariable(const QString &name)
{
    // Unlike FindVariable this looks only in the current scope, so inside a routine a name that
    // exists only as a global gets a new local.
    TseVariableInfo *existing =
        currentRoutine_ ? currentRoutine_->VariableByName(name) : scriptInfo_.Globals.VariableByName(name);
    return existing ? *existing : DeclareVariable(name, -1, -1, false, moNone);
}

TseVariableInfo &TseScript::DeclareVariable(const QString &name, int argIndex, int sourcePos, bool global,
                                            TseArgumentModifier modifier)
{
    // -1 means the parser's current position.
    if (sourcePos == -1)
        sourcePos = parser_.ScanningInputPos();
    if (global || !currentRoutine_) {
        // A global redeclaration is reported at the scanner position, a local one at sourcePos. If
        // the error returns, the name is added again and later lookups find the newest entry.
        if (scriptInfo_.Globals.VariableByName(name))
            CompileErrorAt(QStringLiteral("Redeclaration of global identifier '%1'").arg(name),
                           parser_.ScanningInputPos());
        TseVariableInfo &variable = scriptInfo_.Globals.Add(name);
        variable.ArgIndex = argIndex;
        variable.Modifier = modifier;
        variable.Global = true;
        variable.DeclarationSourcePos = sourcePos;
        return variable;
    }
    if (currentRoutine_->VariableByName(name))
        CompileErrorAt(QStringLiteral("Redeclaration of identifier '%1'").arg(name), sourcePos);
    return currentRoutine_->DeclareVariable(name, sourcePos, modifier, argIndex);
}
