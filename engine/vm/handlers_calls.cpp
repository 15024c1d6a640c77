// Handlers of calls (script routines, host members), classes and the other
// instructions that leave the ordinary flow; and the handler table.

#include "engine/vm/handlers.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/errors.h"
#include "engine/registry/member_messages.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/member_access.h"

using engine::Value;

engine::ObjectRef TMachineHandlers::objectOf(const Value &in)
{
    const Value &value = deref(in);
    switch (value.type()) {
    case engine::varSmallint:
    case engine::varInteger:
    case engine::varShortInt:
    case engine::varByte:
    case engine::varWord:
    case engine::varLongWord:
    case engine::varInt64:
    case engine::varUInt64:
        return engine::VariantToObjectRef(value);
    default:
        return {};
    }
}

// ---- script routines ----------------------------------------------------------

void TMachineHandlers::inCall(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.RunCall(code); }

void TMachineHandlers::inRet(TseVirtualMachine &vm, TSimplifiedCode &) { vm.FNextInstruction = nullptr; }

void TMachineHandlers::inExecFun(TseVirtualMachine &vm, TSimplifiedCode &)
{
    vm.RuntimeError(vm_messages::ObsoleteUserFunctions());
}

// ---- host members -----------------------------------------------------------------

namespace {

[[noreturn]] void missingCallback(TseVirtualMachine &vm, const TSimplifiedCode &code)
{
    if (code.vSmallInt == 1)
        vm.RuntimeErrorWithPosition(vm_messages::MethodNotDefined(code.vString));
    if (code.vByte == 255)
        vm.RuntimeErrorWithPosition(member_messages::PropertyCannotBeWritten(code.vString));
    vm.RuntimeErrorWithPosition(member_messages::PropertyCannotBeRead(code.vString));
}

} // namespace

// The host routine of a member call, its output and its index values (above
// everything else the call takes) set up.
const TMachineProc &TMachineHandlers::hostCall(TseVirtualMachine &vm, const TSimplifiedCode &code)
{
    const TMachineProc *proc = code.vProc;
    if (!proc || !*proc)
        missingCallback(vm, code);
    vm.FCurrentOutputArgIndex = vm.FOutputBase = vm.FStackTop;
    vm.pop(code.vInteger1);
    vm.FCurrentArrayIndexBase = vm.FStackTop;
    return *proc;
}

void TMachineHandlers::inCallProc(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const TMachineProc &proc = hostCall(vm, code);

    // Below the arguments (or, for a property write, above the value) lies
    // the target, unless the call has a fixed object or a with block's.
    auto takeTarget = [&vm, &code] {
        if (code.vPointer.Object) {
            vm.FCurrentObject = vm.fixedObject(code);
        } else if (vm.FWithObjectSet) {
            vm.FWithObjectSet = false;
            vm.FCurrentOleObject = vm.FWithObject;
            vm.FCurrentObject = objectOf(vm.FWithObject);
        } else {
            vm.pop(1);
            Value &target = vm.FProcStack[vm.FStackTop];
            vm.FCurrentOleObject = deref(target);
            vm.FCurrentObject = objectOf(target);
        }
    };
    if (code.vByte == 255) {
        // A property write: value, target, index values.
        takeTarget();
        vm.pop(1);
        vm.FCurrentInputArgBase = vm.FStackTop;
    } else {
        vm.pop(code.vByte);
        vm.FCurrentInputArgBase = vm.FStackTop;
        takeTarget();
    }
    vm.FCurrentClass = nullptr;
    proc(vm);
    vm.noticeRegistryChanges();
}

void TMachineHandlers::inCallClassProc(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const TMachineProc &proc = hostCall(vm, code);
    vm.FCurrentObject = {};
    vm.FCurrentOleObject = engine::NullValue();
    vm.FCurrentClass = code.vPointer.Class;
    vm.pop(code.vByte == 255 ? 1 : code.vByte);
    vm.FCurrentInputArgBase = vm.FStackTop;
    proc(vm);
    vm.noticeRegistryChanges();
}

void TMachineHandlers::inWithObject(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // Kept in the machine, not written into the next instruction, which may
    // be a breakpoint's patch.
    vm.FWithObject = engine::VariantFinal(vm.local(code.vInteger));
    vm.FWithObjectSet = true;
}

// ---- classes ---------------------------------------------------------------------------

void TMachineHandlers::inPushClass(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    TseClass *entry = code.vPointer.Class;
    if (!entry) {
        entry = vm.Owner().Classes().ClassByName(code.vString);
        if (!entry)
            vm.RuntimeErrorWithPosition(vm_messages::InvalidClassReference(code.vString));
        code.vPointer.Class = entry;
    }
    vm.push() = engine::ObjectToVariant(static_cast<void *>(entry), engine::HandleKind::ClassEntry);
}

void TMachineHandlers::inCastClass(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    vm.need(1);
    const engine::ObjectRef object = objectOf(vm.top());
    if (!object)
        vm.RuntimeErrorWithPosition(vm_messages::InvalidCastOfNil());
    TseClass *entry = code.vPointer.Class;
    if (!entry)
        entry = vm.Owner().Classes().ClassByName(code.vString);
    if (!entry)
        vm.RuntimeErrorWithPosition(vm_messages::InvalidCastClass(code.vString));
    if (!vm_members::ObjectIsOfClass(vm, object, *entry))
        vm.RuntimeErrorWithPosition(vm_messages::ObjectIsNotOfExpectedClass(entry->Name()));
}

// ---- debugging and aborts ------------------------------------------------------------------

void TMachineHandlers::inBreakPoint(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // The stop procedure; the saved copy of the patched instruction follows.
    if (code.vProc && *code.vProc)
        (*code.vProc)(vm);
}

void TMachineHandlers::inAbort(TseVirtualMachine &, TSimplifiedCode &)
{
    seAbort();
}

// ---- the handler table ---------------------------------------------------------------------

TComputeProc MachineHandler(TInstruction op)
{
    static constexpr TComputeProc kHandlers[kInstructionCount] = {
#define MORVANE_HANDLER_ENTRY(name, effect, part, kind, operands, comment) &TMachineHandlers::name,
        MORVANE_OPCODES(MORVANE_HANDLER_ENTRY)
#undef MORVANE_HANDLER_ENTRY
    };
    return IsValidInstruction(op) ? kHandlers[op] : nullptr;
}
