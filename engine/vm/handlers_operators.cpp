// Handlers of the operators, the jumps and the tests.
//
// A binary operator leaves its result in the left operand's entry. The
// common kind pairs are decided inline by the value operators; everything
// else goes through their rule table.

#include "engine/vm/handlers.h"

#include "engine/registry/value_ops.h"
#include "engine/vm/member_access.h"

using engine::Value;

#define MORVANE_BINARY(name, expression)                                               \
    void TMachineHandlers::name(TseVirtualMachine &vm, TSimplifiedCode &)               \
    {                                                                                    \
        vm.need(2);                                                                      \
        Value &left = vm.FProcStack[vm.FStackTop - 2];                                   \
        const Value &right = vm.FProcStack[vm.FStackTop - 1];                            \
        left = expression;                                                               \
        --vm.FStackTop;                                                                  \
    }

#define MORVANE_COMPARE(name, op) \
    MORVANE_BINARY(name, Value::makeBoolean(engine::VariantCompare(engine::CompareOp::op, left, right)))

MORVANE_COMPARE(inOperNE, NotEqual)
MORVANE_COMPARE(inOperGE, GreaterEqual)
MORVANE_COMPARE(inOperLE, LessEqual)
MORVANE_COMPARE(inOperEqual, Equal)
MORVANE_COMPARE(inOperGreater, Greater)
MORVANE_COMPARE(inOperLess, Less)

MORVANE_BINARY(inOperSub, engine::VariantSub(left, right))
MORVANE_BINARY(inOperMul, engine::VariantMul(left, right))
MORVANE_BINARY(inOperSlash, engine::VariantDivide(left, right))
MORVANE_BINARY(inOperOr, engine::VariantOr(left, right))
MORVANE_BINARY(inOperXor, engine::VariantXor(left, right))
MORVANE_BINARY(inOperDiv, engine::VariantIntDiv(left, right))
MORVANE_BINARY(inOperMod, engine::VariantMod(left, right))
MORVANE_BINARY(inOperAnd, engine::VariantAnd(left, right))
MORVANE_BINARY(inOperShl, engine::VariantShl(left, right))
MORVANE_BINARY(inOperShr, engine::VariantShr(left, right))
MORVANE_BINARY(inOperExp, engine::VariantPower(left, right))

#undef MORVANE_COMPARE
#undef MORVANE_BINARY

// ---- text that grows in place ---------------------------------------------------

namespace {

// `s := s + x` pushes a copy of s, so the text is shared and the addition
// would copy it. When the instruction after the operator stores the result
// into the very variable the left operand came from, that variable lets go of
// the text first, so an unshared text grows in place (amortised constant
// time per append). Nothing runs between the operator and the store, and the
// variable is only released once the right operand's text is known.
void releaseStoreTarget(Value *stack, int stackBase, int stackTop, const TSimplifiedCode &code, const Value &left)
{
    const TSimplifiedCode *store = code.Next;
    if (!store)
        return;
    // A store pops a value into a local or a global (maybe through a
    // reference), as the opcode table says.
    const std::uint32_t operands = InstructionOperands(store->OpCode);
    if (InstructionStackEffect(store->OpCode) != -1 || !(operands & (orLocal | orGlobal)))
        return;
    const int top = stackTop - 1; // the store pops the operator's result
    const int index = operands & orLocal ? stackBase + store->vInteger : store->vInteger;
    if (index < 0 || index >= top)
        return;
    Value *target = &stack[index];
    if ((operands & orByRef) && target->isByRef())
        target = &engine::VariantFinal(*target);
    if (target->isUString() && &target->asText() == &left.asText())
        *target = Value();
}

// A variable test jumps when the comparison comes out as its operand asks.
bool expected(const TSimplifiedCode &code, bool equal) { return equal == (code.vByte != 0); }

} // namespace

void TMachineHandlers::inOperAdd(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    vm.need(2);
    Value &left = vm.FProcStack[vm.FStackTop - 2];
    Value &right = vm.FProcStack[vm.FStackTop - 1];
    if (left.isUString() && right.isText()) {
        releaseStoreTarget(vm.FProcStack.get(), vm.FStackBase, vm.FStackTop, code, left);
        engine::VariantAddAssign(left, right);
        right = Value();
    } else {
        left = engine::VariantAdd(left, right);
    }
    --vm.FStackTop;
}

void TMachineHandlers::forLoopStep(TseVirtualMachine &vm, TSimplifiedCode &)
{
    vm.need(2);
    Value &step = vm.FProcStack[vm.FStackTop - 2];
    step = engine::ForLoopStep(step, vm.FProcStack[vm.FStackTop - 1]);
    --vm.FStackTop;
}

void TMachineHandlers::inOperConcat(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    vm.need(2);
    Value &left = vm.FProcStack[vm.FStackTop - 2];
    Value &right = vm.FProcStack[vm.FStackTop - 1];
    if (left.isUString()) {
        const Value piece = Value::makeUString(engine::VariantToStr(right));
        releaseStoreTarget(vm.FProcStack.get(), vm.FStackBase, vm.FStackTop, code, left);
        engine::VariantAddAssign(left, piece);
        right = Value();
    } else {
        left = engine::VariantConcat(left, right);
    }
    --vm.FStackTop;
}

// ---- unary and class operators ------------------------------------------------------

#define MORVANE_UNARY(name, operation)                                                   \
    void TMachineHandlers::name(TseVirtualMachine &vm, TSimplifiedCode &)                \
    {                                                                                    \
        vm.need(1);                                                                      \
        vm.top() = operation(vm.top());                                                  \
    }

MORVANE_UNARY(inOperNeg, engine::VariantNeg)
MORVANE_UNARY(inOperNot, engine::VariantNot)
#undef MORVANE_UNARY

void TMachineHandlers::inOperIs(TseVirtualMachine &vm, TSimplifiedCode &)
{
    vm.need(2);
    Value &left = vm.FProcStack[vm.FStackTop - 2];
    const Value &right = vm.FProcStack[vm.FStackTop - 1];
    const engine::ObjectRef object = objectOf(left);
    const TseClass *entry = engine::VariantToObjectRef(right).as<TseClass>(engine::HandleKind::ClassEntry);
    left = Value::makeBoolean(object && entry && vm_members::ObjectIsOfClass(vm, object, *entry));
    --vm.FStackTop;
}

// ---- jumps and tests ---------------------------------------------------------------------

void TMachineHandlers::inJump(TseVirtualMachine &vm, TSimplifiedCode &code) { jump(vm, code); }

// A conditional jump pops its condition; a test leaves it on the stack for
// the code it jumps to (the short-circuit Boolean operators).
#define MORVANE_CONDITIONAL_JUMP(name, pops, when)                                        \
    void TMachineHandlers::name(TseVirtualMachine &vm, TSimplifiedCode &code)            \
    {                                                                                    \
        if (pops)                                                                        \
            vm.pop(1);                                                                   \
        else                                                                             \
            vm.need(1);                                                                  \
        if (engine::VariantCondition(vm.FProcStack[vm.FStackTop - (pops ? 0 : 1)]) == when) \
            jump(vm, code);                                                              \
    }

MORVANE_CONDITIONAL_JUMP(inJumpIfFalse, true, false)
MORVANE_CONDITIONAL_JUMP(inJumpIfTrue, true, true)
MORVANE_CONDITIONAL_JUMP(inTestIfFalse, false, false)
MORVANE_CONDITIONAL_JUMP(inTestIfTrue, false, true)
#undef MORVANE_CONDITIONAL_JUMP

void TMachineHandlers::inVarTest(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    vm.pop(1);
    const Value &operand = vm.FProcStack[vm.FStackTop];
    if (expected(code, engine::VariantCompare(engine::CompareOp::Equal, vm.local(code.vInteger2), operand)))
        jump(vm, code);
}

void TMachineHandlers::inVarTestInteger(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const Value &variable = vm.local(code.vInteger2);
    const bool equal = variable.isInteger() ? variable.asInteger() == code.vInteger3
                                            : engine::VariantEquals(variable, Value::makeInteger(code.vInteger3));
    if (expected(code, equal))
        jump(vm, code);
}

void TMachineHandlers::inVarTestDouble(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const Value &variable = vm.local(code.vInteger1);
    if (expected(code, engine::VariantEquals(variable, Value::makeDouble(code.vDouble))))
        jump(vm, code);
}

void TMachineHandlers::inVarTestString(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    const Value &variable = engine::VariantFinal(vm.local(code.vInteger2));
    const QStringView literal = QStringView(code.vString).left(code.vInteger3);
    // Texts compare by character codes whatever their kind; anything else
    // goes through the value rules.
    const bool equal = variable.isText() ? QStringView(variable.asText()) == literal
                                         : engine::VariantEquals(variable, Value::makeUString(literal.toString()));
    if (expected(code, equal))
        jump(vm, code);
}

void TMachineHandlers::inVarTestVar(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    if (expected(code,
                 engine::VariantCompare(engine::CompareOp::Equal, vm.local(code.vInteger2), vm.local(code.vInteger3))))
        jump(vm, code);
}
