// Handlers that move values: literals, constants, variables, globals,
// indexed elements, the temporary stack and arrays.
//
// Popped values are moved out of the stack, so a stored string is not shared
// with a dead stack entry and can later grow in place.

#include "engine/vm/handlers.h"

#include "engine/registry/value_ops.h"
#include "engine/vm/element_access.h"

using engine::Value;

namespace {

// The literal (a number or a text) the machine made when it solved the code.
const Value &literal(const TSimplifiedCode &code) { return *static_cast<const Value *>(code.vPointer.Object); }

} // namespace

// ---- routine entry, globals ---------------------------------------------------

void TMachineHandlers::inPrepare(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // The count is the number of locals the routine starts with, each pushed as a fresh null above
    // the stack top. A count of zero skips the stack work, but the instruction is still recorded
    // below.
    const int count = code.vInteger;
    if (count != 0) {
        // Reserve runs only when the locals would pass FHighWater or the count is negative. A
        // negative count makes the fill loop do nothing.
        if (count < 0 || vm.FStackTop + count > vm.FHighWater)
            vm.reserve(count);
        for (int i = 0; i < count; ++i)
            vm.FProcStack[vm.FStackTop++] = Value::makeNull();
    }
    vm.FPrepareInstruction = &code;
}

void TMachineHandlers::inGlobalPrepare(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const int count = code.vInteger;
    // Unlike inPrepare, room is reserved every time, whatever FHighWater says.
    vm.reserve(count);
    const Value &null = engine::NullValue();
    for (int i = 0; i < count; ++i)
        vm.FProcStack[vm.FStackTop++] = null;
}

// ---- pushes ---------------------------------------------------------------------

void TMachineHandlers::inPushInteger(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.push() = literal(code); }

void TMachineHandlers::inPushDouble(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.push() = literal(code); }

void TMachineHandlers::inPushString(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.push() = literal(code); }

void TMachineHandlers::inPushConst(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // Solved code points at its constant; an index out of range is an error.
    const Value &constant = code.vPointer.Object ? literal(code) : engine::ScriptConstant(code.vByte);
    vm.push() = constant;
}

// Outputs are addressed from FOutputBase, which hostCall sets to the stack top before it pops the
// call's values. For example, with base 40 and operand 2 this reads slot 42. The bound is
// kStackSize rather than FStackTop, so an entry above the current top can still be read.
void TMachineHandlers::inPushOutput(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const int index = vm.FOutputBase + code.vInteger;
    if (index < 0 || index >= TseVirtualMachine::kStackSize)
        vm.badSlot(code.vInteger);
    Value &target = vm.push();
    target = vm.FProcStack[index];
}

void TMachineHandlers::inDuplicate(TseVirtualMachine &vm, TSimplifiedCode &)
{
    // The value is copied, not moved, so both entries hold it; a reference stays a reference.
    vm.need(1);
    Value &top = vm.top();
    vm.push() = top;
}

// Duplicates the top pair in order: [a b] becomes [a b a b]. need checks that the pair exists, and
// reserve checks room for the copies.
void TMachineHandlers::inDuplicate2(TseVirtualMachine &vm, TSimplifiedCode &)
{
    vm.need(2);
    vm.reserve(2);
    const int top = vm.FStackTop;
    vm.FProcStack[top] = vm.FProcStack[top - 2];
    vm.FProcStack[top + 1] = vm.FProcStack[top - 1];
    vm.FStackTop = top + 2;
}

void TMachineHandlers::inDrop(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const int count = code.vInteger;
    // A negative count is reported as an underflow before pop sees it.
    if (count < 0)
        vm.stackUnderflow();
    vm.pop(count);
    // The dropped entries are cleared at once, so their values do not linger above the top. For
    // example, with count 3 and top 10, the top becomes 7 and entries 7 to 9 are cleared.
    vm.clearEntries(vm.FStackTop, vm.FStackTop + count);
}

void TMachineHandlers::inSwap2(TseVirtualMachine &vm, TSimplifiedCode &)
{
    vm.need(2);
    std::swap(vm.FProcStack[vm.FStackTop - 1], vm.FProcStack[vm.FStackTop - 2]);
}

// ---- locals and globals ---------------------------------------------------------------

// Each handler of a local has a twin for a global: the same body, with
// `variable` naming the slot.
#define MORVANE_VARIABLE_TWINS(localName, globalName, ...)                                  \
    void TMachineHandlers::localName(TseVirtualMachine &vm, TSimplifiedCode &code)           \
    {                                                                                        \
        constexpr TVariable variable = &TseVirtualMachine::local;                            \
        __VA_ARGS__                                                                          \
    }                                                                                        \
    void TMachineHandlers::globalName(TseVirtualMachine &vm, TSimplifiedCode &code)          \
    {                                                                                        \
        constexpr TVariable variable = &TseVirtualMachine::global;                           \
        __VA_ARGS__                                                                          \
    }

// inStoreVar replaces the slot itself, even when the slot holds a reference. inPushVar pushes the
// final value, inPushVarByRef pushes a reference to the slot, and inCopyVar copies slot vInteger's
// final value into slot vInteger2.
MORVANE_VARIABLE_TWINS(inStoreVar, inStoreGlobalVar, vm.pop(1);
                       (vm.*variable)(code.vInteger) = std::move(vm.FProcStack[vm.FStackTop]);)
MORVANE_VARIABLE_TWINS(inPushVar, inPushGlobalVar, const Value &value = deref((vm.*variable)(code.vInteger));
                       vm.push() = value;)
MORVANE_VARIABLE_TWINS(inPushVarByRef, inPushGlobalVarByRef,
                       Value reference = engine::VariantMakeRef((vm.*variable)(code.vInteger));
                       vm.push() = reference;)
MORVANE_VARIABLE_TWINS(inCopyVar, inCopyGlobalVar, const Value &source = deref((vm.*variable)(code.vInteger));
                       (vm.*variable)(code.vInteger2) = source;)
MORVANE_VARIABLE_TWINS(inPushIdxVar, inPushGlobalIdxVar, pushElement(vm, code, variable);)
MORVANE_VARIABLE_TWINS(inStoreIdxVar, inStoreGlobalIdxVar, storeElement(vm, code, variable);)
#undef MORVANE_VARIABLE_TWINS

void TMachineHandlers::inStoreVarRef(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // Writes through the reference the local holds. A source that is itself a reference is copied
    // as its final value, so the target never receives a chain; a plain source is moved.
    vm.pop(1);
    Value &source = vm.FProcStack[vm.FStackTop];
    Value &target = deref(vm.local(code.vInteger));
    if (source.isByRef())
        target = engine::VariantFinal(source);
    else
        target = std::move(source);
}

// A literal stored into a local, or through the reference the local holds.
#define MORVANE_STORE_LITERAL(name, target, value)                                    \
    void TMachineHandlers::name(TseVirtualMachine &vm, TSimplifiedCode &code) { target = value; }

// The Integer and String forms read the solved literal, so they need code.vPointer.Object set. The
// Double forms build their value from vDouble, and the Const forms from the script constant table.
MORVANE_STORE_LITERAL(inStoreVarInteger, vm.local(code.vInteger), literal(code))
// Through a reference the literal is always taken as signed.
MORVANE_STORE_LITERAL(inStoreVarRefInteger, deref(vm.local(code.vInteger)), Value::makeInt(code.valueInt64))
MORVANE_STORE_LITERAL(inStoreVarDouble, vm.local(code.vInteger), Value::makeDouble(code.vDouble))
MORVANE_STORE_LITERAL(inStoreVarRefDouble, deref(vm.local(code.vInteger)), Value::makeDouble(code.vDouble))
MORVANE_STORE_LITERAL(inStoreVarString, vm.local(code.vInteger), literal(code))
MORVANE_STORE_LITERAL(inStoreVarRefString, deref(vm.local(code.vInteger)), literal(code))
MORVANE_STORE_LITERAL(inStoreVarConst, vm.local(code.vInteger), engine::ScriptConstant(code.vByte))
MORVANE_STORE_LITERAL(inStoreVarRefConst, deref(vm.local(code.vInteger)), engine::ScriptConstant(code.vByte))
#undef MORVANE_STORE_LITERAL

void TMachineHandlers::inCopyVarRef(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // Both ends are dereferenced: the source's final value is written through the target's
    // reference.
    const Value &source = deref(vm.local(code.vInteger));
    deref(vm.local(code.vInteger2)) = source;
}

void TMachineHandlers::inStoreInput(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // FInputOffset counts the arguments already taken, and each call advances it by one. For
    // example, with FInputBase 20 and offset 2 this reads slot 22, which must lie below FStackTop.
    // The unsigned compare also rejects a negative index.
    const int index = vm.FInputBase + vm.FInputOffset;
    if (unsigned(index) >= unsigned(vm.FStackTop))
        vm.badSlot(index - vm.FStackBase);
    // The local gets the argument's final value, never a reference.
    const Value &argument = deref(vm.FProcStack[index]);
    vm.local(code.vInteger) = argument;
    ++vm.FInputOffset;
}

// ---- indexed elements -----------------------------------------------------------------------

void TMachineHandlers::pushElement(TseVirtualMachine &vm, TSimplifiedCode &code, TVariable variable)
{
    // With count index values on top, the element replaces them in one entry. For example, with
    // count 2 and top 12, the indexes are slots 10 and 11, the element goes to 10, and the top
    // becomes 11. A count of 0 puts the element in a new entry, hence the reserve.
    const int count = code.vByte;
    vm.need(count);
    if (count == 0)
        vm.reserve(1);
    const int first = vm.FStackTop - count;
    Value &container = (vm.*variable)(code.vInteger);
    std::span<const Value> indexes(&vm.FProcStack[first], std::size_t(count));
    // Read into a temporary first, because the indexes span covers the entry the element then
    // overwrites.
    Value element = vm_elements::Read(vm, deref(container), indexes);
    vm.FProcStack[first] = std::move(element);
    vm.FStackTop = first + 1;
}

void TMachineHandlers::storeElement(TseVirtualMachine &vm, TSimplifiedCode &code, TVariable variable)
{
    // The layout is the value with count index values above it. For example, with count 2 and top
    // 12, the value is at 9, the indexes at 10 and 11, and the top drops to 9.
    const int count = code.vByte;
    vm.need(count + 1);
    const int first = vm.FStackTop - count - 1;
    vm.FStackTop = first;
    std::span<const Value> indexes(&vm.FProcStack[first + 1], std::size_t(count));
    vm_elements::Write(vm, deref((vm.*variable)(code.vInteger)), indexes, vm.FProcStack[first]);
    // Releases the stored value's entry after the write.
    vm.clearEntries(first, first + 1);
}

// Same as inStoreIdxVar, since storeElement already dereferences the variable.
void TMachineHandlers::inStoreIdxVarRef(TseVirtualMachine &vm, TSimplifiedCode &code) { inStoreIdxVar(vm, code); }

// ---- temporary stack -----------------------------------------------------------------------

void TMachineHandlers::inSaveStackValue(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // Values move top first, so the temp stack receives them reversed: [a b c] gives c, b, a.
    // inLoadStackValue reverses them again, which restores the original order.
    const int count = code.vInteger;
    if (count < 0)
        vm.stackUnderflow();
    vm.need(count);
    // Written as a subtraction so that top plus count is never formed; count is known to be
    // non-negative here.
    if (vm.FTempStackTop > TseVirtualMachine::kTempStackSize - count)
        vm.stackOverflow();
    for (int i = 0; i < count; ++i)
        vm.FTempStack[vm.FTempStackTop++] = std::move(vm.FProcStack[--vm.FStackTop]);
}

void TMachineHandlers::inLoadStackValue(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const int count = code.vInteger;
    // Fails unless the temp stack holds at least count saved values.
    if (count < 0 || vm.FTempStackTop < count)
        vm.stackUnderflow();
    vm.reserve(count);
    for (int i = 0; i < count; ++i)
        vm.FProcStack[vm.FStackTop++] = std::move(vm.FTempStack[--vm.FTempStackTop]);
}

// ---- arrays --------------------------------------------------------------------------------------

void TMachineHandlers::inArrayOf(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    // The top count values become one vector, in stack order from the bottom, and it replaces
    // them. For example, with count 3 and top 8, entries 5 to 7 become a vector at 5 and the top
    // becomes 6. With count 0, an empty vector is pushed, hence the reserve.
    const int count = code.vInteger;
    if (count < 0)
        vm.stackUnderflow();
    vm.need(count);
    if (count == 0)
        vm.reserve(1);
    const int first = vm.FStackTop - count;
    std::vector<Value> elements;
    elements.reserve(std::size_t(count));
    for (int i = first; i < first + count; ++i) {
        Value &entry = vm.FProcStack[i];
        // A reference contributes a copy of its final value; any other entry is moved out.
        if (entry.isByRef())
            elements.push_back(engine::VariantFinal(entry));
        else
            elements.push_back(std::move(entry));
    }
    vm.FProcStack[first] = Value::makeVector(std::move(elements));
    vm.FStackTop = first + 1;
}

void TMachineHandlers::inInitArray(TseVirtualMachine &vm, TSimplifiedCode &)
{
    // The array is built from the top value and pushed above it, leaving that value in place.
    vm.need(1);
    Value array = engine::VariantNewArray(vm.top());
    vm.push() = std::move(array);
}
