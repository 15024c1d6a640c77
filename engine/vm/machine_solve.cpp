// Solving addresses: binding a compiled instruction list to the machine's
// handlers, jump targets, classes, host callbacks and fixed objects, once per
// compiled or loaded script, and again when the registry freed something the
// solved code points at.
//
// Three ways to find classes, members and default instances: by the
// positions compiled code names (fast solving, code compiled here); by
// position and name, an error when a name is gone (code loaded from an
// image, whose registry may differ); by position and name, nothing when a
// name is gone (relinking after the registry changed: a call of something
// that went is a run-time error when it runs, code that does not run it
// goes on working).

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/internal_object.h"
#include "engine/compiler/loaded_code_solving.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/parser/ascii.h"
#include "engine/vm/breakpoints.h"
#include "engine/vm/handlers.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/member_access.h"
#include "engine/vm/register_form.h"

#include <QScopeGuard>

#include <unordered_set>

void TseVirtualMachine::SolveAbsoluteAddressing()
{
    TseScript &script = Script();
    if (!script.Compiled())
        script.Compile();
    // The packed member references are replaced by callbacks in place, so a
    // list is solved only once.
    if (script.SolvedAddressing())
        return;
    // Patched instructions are solved as what they stand for.
    FBreakPoints->Unapply();

    TInstructionList &list = script.Instructions();
    TseClasses &classes = Owner().Classes();
    forgetSolvedCode();
    std::unordered_set<const TseClass *> referenced;
    auto reference = [&](TseClass *entry) {
        if (entry && referenced.insert(entry).second)
            FReferencedClasses.push_back(TReferencedClass{entry, entry->MemberRemovals()});
    };

    const int count = list.Count();
    for (int line = 0; line < count; ++line) {
        TSimplifiedCode &code = *list.At(line);
        code.Compute = IsForLoopStep(list, line) ? TMachineHandlers::forLoopStep : MachineHandler(code.OpCode);
        const std::uint32_t operands = InstructionOperands(code.OpCode);
        if (operands & (orJump | orCall)) {
            // A debug script's call into the running script carries its target
            // already (there is no code line of its own for it).
            if (!(operands & orCall) || code.vInteger >= 0 || !code.vPointer.Instruction)
                code.vPointer.Instruction = list.At(code.vInteger);
            continue;
        }
        if (operands & orBlock) {
            code.vPointer.Instruction = list.At(code.vInteger);
            code.vPointer2 = list.At(code.vInteger2);
            // The block's own code line: the protected part lies between it
            // and the handler part, which tells when a jump leaves it.
            code.vInteger3 = line;
            continue;
        }
        switch (code.OpCode) {
        case inBreakPoint:
            // A patched instruction keeps its breakpoint and stop procedure.
            break;
        case inPushClass:
        case inCastClass:
            code.vPointer.Class = solveClass(code);
            break;
        case inCallProc:
            keepMemberReference(code);
            code.vPointer.Object = code.vInteger == -1 ? nullptr : &fixedObjectFor(code);
            code.vProc = solveMember(code, true, reference);
            break;
        case inCallClassProc:
            keepMemberReference(code);
            code.vPointer.Class = solveClass(code);
            code.vProc = solveMember(code, false, reference);
            break;
        case inPushString:
            code.vPointer.Object = &FLiterals.emplace_back(engine::Value::makeUString(code.vString));
            break;
        case inPushInteger:
        case inStoreVarInteger:
            code.vPointer.Object = &FLiterals.emplace_back(
                code.vByte == 1 ? engine::Value::makeUInt64(code.valueUInt64) : engine::Value::makeInt(code.valueInt64));
            break;
        case inPushDouble:
            code.vPointer.Object = &FLiterals.emplace_back(engine::Value::makeDouble(code.vDouble));
            break;
        case inStoreVarString:
        case inStoreVarRefString:
            code.vPointer.Object =
                &FLiterals.emplace_back(engine::Value::makeUString(code.vString.left(code.vInteger3)));
            break;
        case inPushConst:
            // Out of range, the handler raises the error when it runs.
            code.vPointer.Object =
                code.vByte <= 4 ? &FLiterals.emplace_back(engine::ScriptConstant(code.vByte)) : nullptr;
            break;
        case inPrepare: {
            code.vPointer.Object = nullptr;
            const QString key = syntax_parser::asciiLowered(code.vString);
            if (!FEntryPoints.contains(key))
                FEntryPoints.insert(key, &code);
            break;
        }
        default:
            code.vPointer.Object = nullptr;
            break;
        }
    }
    script.SetSolvedAddressing(true);
    FFastSolving = true;
    FRegistryRemovals = &classes.Removals();
    FSeenRegistryRemovals = classes.Removals();
    FSeenLayoutRemovals = classes.LayoutRemovals();
    FBreakPoints->Reapply();
    ApplyBreaksAfterSolving(script);
}

void TseVirtualMachine::keepMemberReference(TSimplifiedCode &code)
{
    if (FRelinking) {
        // The callback went where the reference was; the variant part held
        // nothing else for a call.
        code.vInteger2 = 0;
        code.vInteger3 = code.vMemberReference;
    } else {
        code.vMemberReference = code.vInteger3;
    }
}

TseClass *TseVirtualMachine::solveClass(const TSimplifiedCode &code)
{
    if (FFastSolving) {
        TseClasses &classes = Owner().Classes();
        return code.vInteger >= 0 && code.vInteger < classes.Count() ? &classes.Items(code.vInteger) : nullptr;
    }
    if (!FRelinking)
        return SolveLoadedClassOperand(Script(), code);
    const bool memberCall = code.OpCode == inCallClassProc;
    // Unknown now: the handler looks the name up when it runs.
    if (!memberCall && code.vInteger == -1)
        return nullptr;
    return FindLoadedClass(Script(), code.vInteger, memberCall ? code.vString2 : code.vString);
}

void TseVirtualMachine::registryChanged()
{
    const TseClasses &classes = Owner().Classes();
    // Classes and default instances moved or went: every position may name
    // something else now. Otherwise only the classes whose members the code
    // holds matter (no class went, so they are all still there).
    bool stale = classes.LayoutRemovals() != FSeenLayoutRemovals;
    for (std::size_t i = 0; !stale && i < FReferencedClasses.size(); ++i)
        stale = FReferencedClasses[i].entry->MemberRemovals() != FReferencedClasses[i].memberRemovals;
    FSeenRegistryRemovals = classes.Removals();
    if (stale && Script().SolvedAddressing())
        relink();
}

void TseVirtualMachine::relink()
{
    TseScript &script = Script();
    script.SetSolvedAddressing(false);
    FFastSolving = false;
    FRelinking = true;
    const auto done = qScopeGuard([this] { FRelinking = false; });
    SolveAbsoluteAddressing();
}

namespace {

// The callback a solved member stands for: the method's, or the property's
// getter or setter; a member that is not there is an error when it runs.
const TMachineProc *accessorOf(TMemberRefKind kind, TseMethod *method, TseProperty *property)
{
    if (kind == mrMethodCall)
        return method ? &method->Proc : &vm_members::UnresolvedMember();
    if (!property)
        return &vm_members::UnresolvedMember();
    return kind == mrPropertyRead ? &property->Getter : &property->Setter;
}

} // namespace

const TMachineProc *TseVirtualMachine::solveMember(TSimplifiedCode &code, bool allowLateBound,
                                                    const TReference &referenceClass)
{
    const TMachineProc *unresolved = &vm_members::UnresolvedMember();
    if (!FFastSolving && !FRelinking) {
        const TLoadedMemberReference member = SolveLoadedMemberReference(Script(), code);
        if (!member.Class)
            return allowLateBound ? &vm_members::LateBound(member.Kind) : unresolved;
        referenceClass(member.Class);
        return accessorOf(member.Kind, member.Method, member.Property);
    }

    const std::int32_t reference = code.vInteger3;
    const auto kind = TMemberRefKind(reference & 3);
    // Relinked code that names its class was resolved when it was compiled.
    if (reference >= mrPropertyRead && reference <= mrMethodCall && (!FRelinking || code.vString2.isEmpty()))
        return allowLateBound ? &vm_members::LateBound(kind) : unresolved;
    const int memberIndex = (reference >> 2) & 0x7FFF;
    const int classIndex = (reference >> 17) & 0x3FFF;
    TseClasses &classes = Owner().Classes();
    TseClass *entry = nullptr;
    if (FRelinking)
        entry = FindLoadedClass(Script(), classIndex, code.vString2);
    else if (IsScriptInternalObjectClassName(code.vString2))
        // The script's own internal object: its class is the script's, not
        // the one the reference was packed with.
        entry = &Script().InternalClass();
    else if (classIndex < classes.Count())
        entry = &classes.Items(classIndex);
    if (!entry)
        return unresolved;
    referenceClass(entry);
    TseMethod *method = nullptr;
    TseProperty *property = nullptr;
    if (kind == mrMethodCall)
        method = FRelinking ? FindLoadedMethod(*entry, memberIndex, code.vString)
                 : memberIndex < entry->MethodCount() ? &entry->Method(memberIndex)
                                                      : nullptr;
    else if (FRelinking)
        property = FindLoadedProperty(*entry, memberIndex, code.vString);
    else if (kind != 0 && memberIndex < entry->PropertyCount()) // kind 0 names no accessor
        property = &entry->Property(memberIndex);
    return accessorOf(kind, method, property);
}

TseVirtualMachine::TFixedObject &TseVirtualMachine::fixedObjectFor(TSimplifiedCode &code)
{
    TFixedObject &fixed = FFixedObjects.emplace_back();
    fixed.name = code.vString;
    const TseObjects &instances =
        code.vInteger < -1 ? Script().DefInstances() : Owner().DefaultInstances();
    int index = code.vInteger < -1 ? -code.vInteger - 2 : code.vInteger;
    if (!FFastSolving && !code.vString2.isEmpty())
        // The instance whose class owns the member: positions may have moved
        // since the code was compiled.
        index = FindIndexOutward(instances.Count(), index, [&](int i) {
            const TseClass *entry = instances.Items(i).seClass;
            return entry
                   && (SameName(entry->Name(), code.vString2)
                       || (IsScriptInternalObjectClassName(code.vString2)
                           && IsScriptInternalObjectClassName(entry->Name())));
        });
    if (index < 0 || index >= instances.Count())
        return fixed;
    const TseObject &instance = instances.Items(index);
    if (!instance.Instance)
        return fixed;
    if (instance.Kind == engine::HandleKind::QtObject) {
        // A host object may go away while the code lives: keep its handle,
        // which reads as nil then.
        fixed.handle = engine::HandleTable::instance().handleOf(static_cast<QObject *>(instance.Instance));
    } else {
        // Internal objects belong to the script or the scripter, which outlive
        // the code.
        fixed.object = instance.Instance;
        fixed.kind = instance.Kind;
    }
    return fixed;
}

engine::ObjectRef TseVirtualMachine::fixedObject(const TSimplifiedCode &code)
{
    const auto *fixed = static_cast<const TFixedObject *>(code.vPointer.Object);
    if (fixed->handle) {
        const engine::ObjectRef object = engine::HandleTable::instance().lookup(fixed->handle);
        if (object)
            return object;
    } else if (fixed->object) {
        return engine::ObjectRef{fixed->object, fixed->kind};
    }
    RuntimeErrorWithPosition(vm_messages::DefaultInstanceNotAvailable(fixed->name));
}
