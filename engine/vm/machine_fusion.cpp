// Fused handlers: when the machine solves a script, the first instruction of
// a few common straight-line sequences gets a handler that does the whole
// sequence in one step:
//
//   push a; push b; compare; jump if false/true      (loop and if conditions)
//   push b; compare; jump if false/true              (the left operand pushed before)
//   push a; push b; compare; test if false/true      (a and b, short-circuit)
//   store x; push x; push b; compare; jump if ...    (the head of a for loop)
//   push a; push b; operator                         (operands, arguments)
//   push a; push b; operator; jump                   (the step of a for loop)
//   push a; push b; operator; store x [; jump]       (x := a + b; loop bodies)
//   push b; operator [; store x [; jump]]            (the left operand pushed before)
//   push a; store x                                  (x := a)
//   operator; store x                                (x := a + b * c)
//   push value; push index; store element            (a[i] := v)
//   push index; read element [; jump if ...]         (a[i], if a[i] then)
//   call; fetch the result                           (f(x) in an expression)
//   push local; return                               (the end of a function)
//   operator [; jump if false/true]                  (a * b + c * d; (..) and (..))
//   push b; compare                                  (the left operand pushed before)
//
// A push is of a local, a global, an integer or a floating literal (a stored
// element may also be a constant); a store and an element are of a local or a global;
// the operators are + - * / div mod and or xor (and, or, xor of Booleans
// too, which count as -1 and 0).
//
// Loops. The step of a loop ends in a jump back to the loop's head: the step
// of a for loop (k + 1; jump) to the head that stores k and compares it with
// the limit, the last statement of a while loop (k := k + 1; jump) to the
// condition. Where the head is a fused sequence too, the step runs the head's
// fused sequence right after its own, so a loop turns in one step. A body
// whose last statement stores an array element (a sieve's a[j] := False)
// runs that store, the step and the head in one step.
//
// Only the handler of the first instruction changes; the others keep their
// own, so a jump into the middle of a sequence runs it as usual. A fused
// handler takes its fast path only when nothing needs to see the single
// instructions: no pause, stepping or exec hook (FAttention), no breakpoint
// patched into the sequence (a patched instruction is no push, operator or
// store any more), and operands of the kinds it knows (integers, doubles;
// one-dimensional arrays with an integer index inside the bounds; texts that
// grow in place), on which nothing can fail. Otherwise it runs just the first
// instruction's own handler and the loop goes on with the second: exactly
// what would have happened without fusing. Sequences that would run into a
// part boundary of a protected block are not fused, and a step runs its
// loop's head only outside protected blocks, so a part never ends inside a
// fused step.

#include "engine/vm/handlers.h"

#include "engine/compiler/instruction_list.h"
#include "engine/registry/value_ops.h"

#include <unordered_set>
#include <vector>

using engine::CompareOp;
using engine::Value;

namespace {

enum class Oper : std::uint8_t { Add, Sub, Mul, Slash, Div, Mod, And, Or, Xor };
// What follows an operator: its result stays on the stack, or is stored;
// then, maybe, an unconditional jump.
enum class Tail : std::uint8_t { Push, PushJump, Store, StoreJump };

constexpr TInstruction opcodeOf(Oper op)
{
    switch (op) {
    case Oper::Add: return inOperAdd;
    case Oper::Sub: return inOperSub;
    case Oper::Mul: return inOperMul;
    case Oper::Slash: return inOperSlash;
    case Oper::Div: return inOperDiv;
    case Oper::Mod: return inOperMod;
    case Oper::And: return inOperAnd;
    case Oper::Or: return inOperOr;
    case Oper::Xor: return inOperXor;
    }
    return inOperAdd;
}

constexpr TInstruction opcodeOf(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal: return inOperEqual;
    case CompareOp::NotEqual: return inOperNE;
    case CompareOp::Less: return inOperLess;
    case CompareOp::LessEqual: return inOperLE;
    case CompareOp::Greater: return inOperGreater;
    case CompareOp::GreaterEqual: return inOperGE;
    }
    return inOperEqual;
}

bool operatorOf(TInstruction op, Oper &out)
{
    for (Oper candidate : {Oper::Add, Oper::Sub, Oper::Mul, Oper::Slash, Oper::Div, Oper::Mod, Oper::And, Oper::Or,
                           Oper::Xor})
        if (opcodeOf(candidate) == op) {
            out = candidate;
            return true;
        }
    return false;
}

bool comparisonOf(TInstruction op, CompareOp &out)
{
    for (CompareOp candidate : {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less, CompareOp::LessEqual,
                                CompareOp::Greater, CompareOp::GreaterEqual})
        if (opcodeOf(candidate) == op) {
            out = candidate;
            return true;
        }
    return false;
}

bool isPush(TInstruction op)
{
    return op == inPushVar || op == inPushGlobalVar || op == inPushInteger || op == inPushDouble;
}
bool isStore(TInstruction op) { return op == inStoreVar || op == inStoreGlobalVar; }

// Which fused sequence begins at an instruction, with what it needs to pick
// the handler.
struct Plan {
    enum class Kind : std::uint8_t {
        None,
        CallAndFetch,
        HostCallAndFetch,
        CallFetchAndStore,
        PushAndReturn,
        StoreCompareJump, // the head of a for loop
        CompareJump,
        CompareTest,
        Operate,
        OperateAndStore,
        Copy,
        ReadElement,
        StoreElement,
        OperateOnStack,
        CompareOnStack,
    };
    Kind kind = Kind::None;
    CompareOp compare = CompareOp::Equal;
    bool jumpWhen = false;
    bool leftOnStack = false;
    Oper oper = Oper::Add;
    Tail tail = Tail::Push;
    // ReadElement, OperateOnStack: -1 no jump after the read or the
    // operator, else the jump's outcome.
    int readJump = -1;
    // HostCallAndFetch: a class member (inCallClassProc) rather than an
    // object's or a routine (inCallProc).
    bool classCall = false;
};

} // namespace

struct TFusedHandlers {
    // A fast path: true when it did the whole sequence, false (having
    // changed nothing) when the instructions must run one by one.
    using Fast = bool (*)(TseVirtualMachine &, TSimplifiedCode &);

    // ---- operands ---------------------------------------------------------------

    // The value a push would push; nullptr when the push must run on its own
    // (a slot outside the frame, a reference to follow, or no push at all
    // because a breakpoint was patched in).
    [[gnu::always_inline]] static const Value *operand(const TseVirtualMachine &vm, const TSimplifiedCode &push)
    {
        // Variables first, globals before locals: the order of the tests is
        // the cost of a push in the loops of a main block.
        const TInstruction op = push.OpCode;
        int index;
        if (op == inPushGlobalVar) {
            index = push.vInteger;
        } else if (op == inPushVar) {
            index = vm.FStackBase + push.vInteger;
        } else if (op == inPushInteger || op == inPushDouble || op == inPushConst) {
            // The literal the machine made when it solved the code (none for
            // a constant out of range, whose push raises the error).
            return static_cast<const Value *>(push.vPointer.Object);
        } else {
            return nullptr;
        }
        if (unsigned(index) >= unsigned(vm.FStackTop))
            return nullptr;
        const Value &value = vm.FProcStack[index];
        return value.isByRef() ? nullptr : &value;
    }

    // The variable a store (or an element instruction) names, when the
    // stack holds `top` entries at that moment; nullptr when it must run on
    // its own.
    [[gnu::always_inline]] static Value *variable(TseVirtualMachine &vm, const TSimplifiedCode &store, int top,
                                                  TInstruction localOp, TInstruction globalOp)
    {
        int index;
        if (store.OpCode == localOp)
            index = vm.FStackBase + store.vInteger;
        else if (store.OpCode == globalOp)
            index = store.vInteger;
        else
            return nullptr;
        return unsigned(index) < unsigned(top) ? &vm.FProcStack[index] : nullptr;
    }
    static Value *stored(TseVirtualMachine &vm, const TSimplifiedCode &store, int top)
    {
        return variable(vm, store, top, inStoreVar, inStoreGlobalVar);
    }

    // The instruction's own handler, for the way without fusing.
    [[gnu::noinline, gnu::cold]] static void single(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        MachineHandler(code.OpCode)(vm, code);
    }

    [[gnu::always_inline]] static bool integer(const Value &value, std::int64_t &out)
    {
        switch (value.type()) {
        case engine::varInteger:
            out = value.asInteger();
            return true;
        case engine::varInt64:
            out = value.asInt64();
            return true;
        default:
            return false;
        }
    }

    [[gnu::always_inline]] static bool floating(const Value &value, double &out)
    {
        switch (value.type()) {
        case engine::varInteger:
            out = value.asInteger();
            return true;
        case engine::varDouble:
            out = value.asDouble();
            return true;
        default:
            return false;
        }
    }

    // The value rules on the kinds the fast paths know; false for anything
    // else, and for results the rules reach another way (overflow, division
    // by zero).
    // The bits the logical operators combine: integers, and Booleans as -1
    // and 0, as True is -1 in operators.
    [[gnu::always_inline]] static bool bits(const Value &value, std::int64_t &out)
    {
        if (value.isBoolean()) {
            out = value.asBoolean() ? -1 : 0;
            return true;
        }
        return integer(value, out);
    }

    template <Oper Op>
    [[gnu::always_inline]] static bool compute(const Value &left, const Value &right, Value &result)
    {
        std::int64_t a, b;
        if constexpr (Op == Oper::And || Op == Oper::Or || Op == Oper::Xor) {
            if (!bits(left, a) || !bits(right, b))
                return false;
            // Of the low 32 bits, as the rules combine them.
            const auto x = std::uint32_t(std::uint64_t(a));
            const auto y = std::uint32_t(std::uint64_t(b));
            const std::uint32_t combined = Op == Oper::And ? x & y : Op == Oper::Or ? x | y : x ^ y;
            result = Value::makeInteger(std::int32_t(combined));
            return true;
        }
        if (integer(left, a) && integer(right, b)) {
            const bool bothInteger = left.isInteger() && right.isInteger();
            std::int64_t r = 0;
            switch (Op) {
            case Oper::Add:
            case Oper::Sub:
            case Oper::Mul: {
                const bool overflow = Op == Oper::Add   ? __builtin_add_overflow(a, b, &r)
                                      : Op == Oper::Sub ? __builtin_sub_overflow(a, b, &r)
                                                        : __builtin_mul_overflow(a, b, &r);
                if (overflow)
                    return false;
                result = bothInteger ? Value::makeInt(r) : Value::makeInt64(r);
                return true;
            }
            case Oper::Slash:
                if (b == 0)
                    return false;
                result = Value::makeDouble(double(a) / double(b));
                return true;
            case Oper::Div:
            case Oper::Mod:
                if (b == 0 || (a == INT64_MIN && b == -1))
                    return false;
                if (b == -1) {
                    r = Op == Oper::Div ? -a : 0;
                } else if (a == std::int32_t(a) && b == std::int32_t(b)) {
                    // A 32-bit division is several times quicker than a 64-bit one.
                    const auto x = std::int32_t(a), y = std::int32_t(b);
                    r = Op == Oper::Div ? x / y : x % y;
                } else {
                    r = Op == Oper::Div ? a / b : a % b;
                }
                // In 64 bits when either operand has them.
                result = bothInteger ? Value::makeInt(r) : Value::makeInt64(r);
                return true;
            case Oper::And:
            case Oper::Or:
            case Oper::Xor:
                break;
            }
            return false;
        }
        if constexpr (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul || Op == Oper::Slash) {
            double x, y;
            if (!floating(left, x) || !floating(right, y))
                return false;
            if constexpr (Op == Oper::Add)
                result = Value::makeDouble(x + y);
            else if constexpr (Op == Oper::Sub)
                result = Value::makeDouble(x - y);
            else if constexpr (Op == Oper::Mul)
                result = Value::makeDouble(x * y);
            else {
                if (y == 0)
                    return false;
                result = Value::makeDouble(x / y);
            }
            return true;
        }
        return false;
    }

    template <CompareOp Op>
    [[gnu::always_inline]] static bool comparison(const Value &left, const Value &right, bool &holds)
    {
        std::int64_t a, b;
        if (integer(left, a) && integer(right, b)) {
            holds = engine::detail::holds(Op, (a > b) - (a < b));
            return true;
        }
        double x, y;
        if (!floating(left, x) || !floating(right, y))
            return false;
        holds = engine::detail::holdsDouble(Op, x, y);
        return true;
    }

    // Writes a result (a number, no counted storage) into a slot that holds
    // no counted storage either, so the fast paths never free anything; false,
    // having written nothing, for a slot that does.
    [[gnu::always_inline]] static bool putScalar(Value &slot, const Value &scalar)
    {
        if (slot.isManaged())
            return false;
        slot = scalar;
        return true;
    }

    // Room for one more entry on the stack (the high water mark moves as a
    // push would move it, the only change a fast path makes before it may
    // still give up); false when the stack is full, which the push itself
    // reports.
    [[gnu::always_inline]] static bool roomForPush(TseVirtualMachine &vm, int top)
    {
        if (top < vm.FHighWater)
            return true;
        if (top >= TseVirtualMachine::kStackSize)
            return false;
        vm.FHighWater = top + 1;
        return true;
    }

    [[gnu::always_inline]] static TSimplifiedCode *jumpTarget(TSimplifiedCode &jump, bool holds, bool jumpWhen)
    {
        return holds == jumpWhen ? jump.vPointer.Instruction : jump.Next;
    }

    // ---- fast paths ---------------------------------------------------------------

    // push a; push b; compare; jump. With LeftOnStack a is the stack's top
    // already: push b; compare; jump.
    template <CompareOp Op, bool JumpWhen, bool LeftOnStack>
    [[gnu::always_inline]] static bool compareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *jump = compare->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || compare->OpCode != opcodeOf(Op)
            || jump->OpCode != (JumpWhen ? inJumpIfTrue : inJumpIfFalse) || (LeftOnStack && top < 1))
            return false;
        const Value *left = LeftOnStack ? &vm.FProcStack[top - 1] : operand(vm, code);
        const Value *right = operand(vm, *second);
        bool holds;
        if (!left || !right || left->isByRef() || !comparison<Op>(*left, *right, holds))
            return false;
        if constexpr (LeftOnStack)
            vm.FStackTop = top - 1;
        vm.FNextInstruction = jumpTarget(*jump, holds, JumpWhen);
        return true;
    }

    // store x; push x; push limit; compare; jump if false/true.
    template <CompareOp Op, bool JumpWhen>
    [[gnu::always_inline]] static bool storeCompareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *again = code.Next;
        TSimplifiedCode *limitPush = again->Next;
        TSimplifiedCode *compare = limitPush->Next;
        TSimplifiedCode *jump = compare->Next;
        const int top = vm.FStackTop - 1;
        if (vm.FAttention || top < 0 || !isPush(again->OpCode) || compare->OpCode != opcodeOf(Op)
            || jump->OpCode != (JumpWhen ? inJumpIfTrue : inJumpIfFalse))
            return false;
        Value &value = vm.FProcStack[top];
        Value *target = stored(vm, code, top);
        const Value *limit = operand(vm, *limitPush);
        bool holds;
        if (!target || !limit || limit == target || value.isByRef() || !comparison<Op>(value, *limit, holds)
            || !putScalar(*target, value))
            return false;
        vm.FStackTop = top;
        vm.FNextInstruction = jumpTarget(*jump, holds, JumpWhen);
        return true;
    }

    // x := x + text, where x holds an unshared text: appended in place.
    [[gnu::always_inline]] static bool appendText(const Value *left, const Value *right, Value *target)
    {
        if (left != target || right == target || !target->isUString() || !right->isText())
            return false;
        target->mutableText().append(right->asText());
        return true;
    }

    // push a; push b; operator; tail. With LeftOnStack the left operand is
    // the stack's top already: push b; operator; tail.
    template <Oper Op, Tail T, bool LeftOnStack>
    [[gnu::always_inline]] static bool operate(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *operation = second->Next;
        TSimplifiedCode *after = operation->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || operation->OpCode != opcodeOf(Op) || (LeftOnStack && top < 1))
            return false;
        const Value *left = LeftOnStack ? &vm.FProcStack[top - 1] : operand(vm, code);
        const Value *right = operand(vm, *second);
        if (!left || !right || left->isByRef())
            return false;
        // Where the result goes: a new entry, the left operand's, or a
        // variable below what the operands take.
        const int base = LeftOnStack ? top - 1 : top;
        Value result;
        if constexpr (T == Tail::Push || T == Tail::PushJump) {
            if ((T == Tail::PushJump && after->OpCode != inJump) || !compute<Op>(*left, *right, result)
                || (!LeftOnStack && !roomForPush(vm, top)) || !putScalar(vm.FProcStack[base], result))
                return false;
            vm.FStackTop = base + 1;
            vm.FNextInstruction = T == Tail::Push ? after : after->vPointer.Instruction;
        } else {
            Value *target = stored(vm, *after, base);
            if (!target || (T == Tail::StoreJump && after->Next->OpCode != inJump))
                return false;
            if (compute<Op>(*left, *right, result)) {
                if (!putScalar(*target, result))
                    return false;
            } else if (Op != Oper::Add || LeftOnStack || !appendText(left, right, target)) {
                return false;
            }
            vm.FStackTop = base;
            vm.FNextInstruction = T == Tail::Store ? after->Next : after->Next->vPointer.Instruction;
        }
        return true;
    }

    // push a; store x: a copy, whatever the kind.
    [[gnu::always_inline]] static bool copy(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (vm.FAttention)
            return false;
        TSimplifiedCode *store = code.Next;
        const Value *source = operand(vm, code);
        Value *target = stored(vm, *store, vm.FStackTop);
        if (!source || !target)
            return false;
        *target = *source;
        vm.FNextInstruction = store->Next;
        return true;
    }

    // push a; push b; compare; test: the Boolean stays on the stack, and the
    // test jumps when it is false (true).
    template <CompareOp Op, bool JumpWhen>
    [[gnu::always_inline]] static bool compareTest(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *test = compare->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || compare->OpCode != opcodeOf(Op)
            || test->OpCode != (JumpWhen ? inTestIfTrue : inTestIfFalse))
            return false;
        const Value *left = operand(vm, code);
        const Value *right = operand(vm, *second);
        bool holds;
        if (!left || !right || !comparison<Op>(*left, *right, holds) || !roomForPush(vm, top)
            || !putScalar(vm.FProcStack[top], Value::makeBoolean(holds)))
            return false;
        vm.FStackTop = top + 1;
        vm.FNextInstruction = jumpTarget(*test, holds, JumpWhen);
        return true;
    }

    // An operator whose result is stored into a variable right away.
    template <Oper Op>
    [[gnu::always_inline]] static bool operateAndStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *store = code.Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || top < 2)
            return false;
        Value *target = stored(vm, *store, top - 2);
        Value result;
        if (!target || !compute<Op>(vm.FProcStack[top - 2], vm.FProcStack[top - 1], result)
            || !putScalar(*target, result))
            return false;
        vm.FStackTop = top - 2;
        vm.FNextInstruction = store->Next;
        return true;
    }

    // An operator whose operands are both on the stack (a * b + c * d) [; for
    // and, or, xor: jump if the result is false/true].
    template <Oper Op, int JumpWhen>
    [[gnu::always_inline]] static bool operateOnStack(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *jump = code.Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || top < 2
            || (JumpWhen >= 0 && jump->OpCode != (JumpWhen == 1 ? inJumpIfTrue : inJumpIfFalse)))
            return false;
        Value &left = vm.FProcStack[top - 2];
        const Value &right = vm.FProcStack[top - 1];
        Value result;
        if (left.isByRef() || right.isByRef() || !compute<Op>(left, right, result) || !putScalar(left, result))
            return false;
        if constexpr (JumpWhen < 0) {
            vm.FStackTop = top - 1;
        } else {
            // The logical operators give an Integer, true when not 0.
            vm.FStackTop = top - 2;
            vm.FNextInstruction = jumpTarget(*jump, result.asInteger() != 0, JumpWhen == 1);
        }
        return true;
    }

    // push b; compare, the left operand on the stack already; the Boolean
    // stays on the stack ((a < b) and ...).
    template <CompareOp Op>
    [[gnu::always_inline]] static bool compareOnStack(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *compare = code.Next;
        const int top = vm.FStackTop;
        // The push must have room, or it reports the full stack itself.
        if (vm.FAttention || compare->OpCode != opcodeOf(Op) || top < 1 || top >= TseVirtualMachine::kStackSize)
            return false;
        Value &left = vm.FProcStack[top - 1];
        const Value *right = operand(vm, code);
        bool holds;
        if (!right || left.isByRef() || !comparison<Op>(left, *right, holds)
            || !putScalar(left, Value::makeBoolean(holds)))
            return false;
        vm.FNextInstruction = compare->Next;
        return true;
    }

    // The offset of an integer index inside the bounds of a one-dimensional
    // array; -1 otherwise.
    [[gnu::always_inline]] static std::ptrdiff_t offsetOf(const Value &array, const Value &index)
    {
        if (!array.isArray() || !index.isInteger())
            return -1;
        const engine::ValueArray &elements = array.asArray();
        if (elements.dimensionCount() != 1)
            return -1;
        const engine::ArrayBound &bounds = elements.allBounds().front();
        const std::int32_t i = index.asInteger();
        if (i < bounds.low || i > bounds.high)
            return -1;
        return std::ptrdiff_t(i) - bounds.low;
    }

    // Loops that walk an array with a fixed step (a sieve) wait for memory at
    // every element; fetching the element a few steps ahead hides that.
    [[gnu::always_inline]] static void prefetchAhead(TseVirtualMachine &vm, const Value *element)
    {
        const std::ptrdiff_t step = element - vm.FLastElementWrite;
        if (step == vm.FLastElementStep && step != 0)
            __builtin_prefetch(element + 8 * step, 1);
        vm.FLastElementStep = step;
        vm.FLastElementWrite = element;
    }

    // push value; push index; store element (of a local or a global).
    [[gnu::always_inline]] static bool storeElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *store = second->Next;
        if (vm.FAttention || store->vByte != 1)
            return false;
        const Value *value = operand(vm, code);
        const Value *index = operand(vm, *second);
        Value *array = variable(vm, *store, vm.FStackTop, inStoreIdxVar, inStoreGlobalIdxVar);
        if (!value || !index || !array || array->isByRef())
            return false;
        const std::ptrdiff_t offset = offsetOf(*array, *index);
        if (offset < 0)
            return false;
        // Detached when shared, so the write never shows in a copy.
        Value &element = array->mutableArray().elements()[std::size_t(offset)];
        if (element.isByRef())
            return false;
        prefetchAhead(vm, &element);
        element = *value;
        vm.FNextInstruction = store->Next;
        return true;
    }

    // push index; read element [; jump if the element is false/true].
    template <int JumpWhen>
    [[gnu::always_inline]] static bool readElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *read = code.Next;
        TSimplifiedCode *jump = read->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || read->vByte != 1
            || (JumpWhen >= 0 && jump->OpCode != (JumpWhen == 1 ? inJumpIfTrue : inJumpIfFalse)))
            return false;
        const Value *index = operand(vm, code);
        const Value *array = variable(vm, *read, top, inPushIdxVar, inPushGlobalIdxVar);
        if (!index || !array || array->isByRef())
            return false;
        const std::ptrdiff_t offset = offsetOf(*array, *index);
        if (offset < 0)
            return false;
        const Value &element = array->asArray().elements()[std::size_t(offset)];
        if constexpr (JumpWhen < 0) {
            if (element.isByRef() || !roomForPush(vm, top))
                return false;
            vm.FProcStack[top] = element;
            vm.FStackTop = top + 1;
            vm.FNextInstruction = jump;
        } else {
            if (!element.isBoolean())
                return false;
            vm.FNextInstruction = jumpTarget(*jump, element.asBoolean(), JumpWhen == 1);
        }
        return true;
    }

    // ---- handlers -------------------------------------------------------------------

    template <Fast F>
    [[gnu::flatten]] static void run(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!F(vm, code))
            single(vm, code);
    }

    // A loop's step, which jumps back to the head, and then the head. When
    // the head cannot take its fast path (or a breakpoint was patched into
    // it), the loop goes on at the head as usual.
    //
    // With AfterStore the step ends a loop body whose last statement stores
    // an array element (a[j] := v; j := j + i), and that store runs first in
    // the same step; when it takes its slow way, the loop goes on at the
    // step as usual.
    template <Fast Step, Fast Head, bool AfterStore = false>
    [[gnu::flatten]] static void runStepAndHead(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *step = &code;
        if constexpr (AfterStore) {
            if (!storeElement(vm, code)) {
                single(vm, code);
                return;
            }
            step = vm.FNextInstruction;
            vm.FCurrentInstruction = step;
            vm.FNextInstruction = step->Next;
        }
        if (!Step(vm, *step)) {
            single(vm, *step);
            return;
        }
        Head(vm, *vm.FNextInstruction);
    }

    // A script call (or a call of a host member) followed by the fetch of its
    // result. The fetch runs on its own when the call left the machine
    // paused, stepping or halted, or went elsewhere.
    template <TComputeProc Call = &TMachineHandlers::inCall>
    static void callAndFetch(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *fetch = code.Next;
        Call(vm, code);
        if (!vm.FAttention && vm.FNextInstruction == fetch && fetch->OpCode == inPushOutput) {
            vm.FCurrentInstruction = fetch;
            TMachineHandlers::inPushOutput(vm, *fetch);
            vm.FNextInstruction = fetch->Next;
        }
    }

    // x := f(...): a call (of a script routine or a host member), the fetch
    // of its result and its store into a variable. The result goes straight
    // into the variable; where the call left the machine paused, stepping,
    // halted or elsewhere, or a breakpoint was patched in, the fetch and the
    // store run as usual.
    template <TComputeProc Call>
    static void callFetchAndStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *fetch = code.Next;
        TSimplifiedCode *store = fetch->Next;
        Call(vm, code);
        if (vm.FAttention || vm.FNextInstruction != fetch || fetch->OpCode != inPushOutput)
            return;
        const int top = vm.FStackTop;
        const int index = vm.FOutputBase + fetch->vInteger;
        Value *target = stored(vm, *store, top);
        if (!target || index < 0 || index >= TseVirtualMachine::kStackSize || top >= TseVirtualMachine::kStackSize) {
            vm.FCurrentInstruction = fetch;
            TMachineHandlers::inPushOutput(vm, *fetch);
            vm.FNextInstruction = fetch->Next;
            return;
        }
        *target = vm.FProcStack[index];
        if (top >= vm.FHighWater)
            vm.FHighWater = top + 1;
        vm.FNextInstruction = store->Next;
    }

    // The push of a function's result followed by its return.
    static void pushAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TMachineHandlers::inPushVar(vm, code);
        if (!vm.FAttention && code.Next->OpCode == inRet)
            vm.FNextInstruction = nullptr;
    }

    // A sequence, then the call (or the return) that follows it, in one step:
    // push a; push b; operator; call f; fetch (an argument computed for a
    // call), and x := a + b; push x; return (the end of a function). When
    // the first part takes its slow way, or a breakpoint was patched into
    // the second, the loop runs the second as usual.
    template <Fast F>
    [[gnu::flatten]] static void runThenCall(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!F(vm, code)) {
            single(vm, code);
            return;
        }
        TSimplifiedCode *call = vm.FNextInstruction;
        if (call->OpCode != inCall)
            return;
        vm.FCurrentInstruction = call;
        vm.FNextInstruction = call->Next;
        callAndFetch<>(vm, *call);
    }

    template <Fast F>
    [[gnu::flatten]] static void runThenReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!F(vm, code)) {
            single(vm, code);
            return;
        }
        TSimplifiedCode *push = vm.FNextInstruction;
        if (push->OpCode != inPushVar)
            return;
        vm.FCurrentInstruction = push;
        vm.FNextInstruction = push->Next;
        pushAndReturn(vm, *push);
    }

    // ---- from plans to handlers --------------------------------------------------------

    // Stands for no step in the templates below.
    static bool noStep(TseVirtualMachine &, TSimplifiedCode &) { return false; }

    // With a step, the handler of a loop's step followed by the head `plan`;
    // without, the handler of `plan` itself.
    template <CompareOp Op, bool JumpWhen, bool WithStep = false, Fast Step = &noStep, bool AfterStore = false>
    static TComputeProc compareHandler(const Plan &plan)
    {
        switch (plan.kind) {
        case Plan::Kind::StoreCompareJump:
            if constexpr (WithStep)
                return &runStepAndHead<Step, &storeCompareJump<Op, JumpWhen>, AfterStore>;
            else
                return &run<&storeCompareJump<Op, JumpWhen>>;
        case Plan::Kind::CompareTest:
            if constexpr (WithStep)
                return &runStepAndHead<Step, &compareTest<Op, JumpWhen>, AfterStore>;
            else
                return &run<&compareTest<Op, JumpWhen>>;
        default:
            if (plan.leftOnStack) {
                if constexpr (WithStep)
                    return nullptr;
                else
                    return &run<&compareJump<Op, JumpWhen, true>>;
            }
            if constexpr (WithStep)
                return &runStepAndHead<Step, &compareJump<Op, JumpWhen, false>, AfterStore>;
            else
                return &run<&compareJump<Op, JumpWhen, false>>;
        }
    }

    template <bool WithStep = false, Fast Step = &noStep, bool AfterStore = false>
    static TComputeProc compareHandlerFor(const Plan &plan)
    {
#define MORVANE_COMPARE_CASE(op)                                                                                \
    case CompareOp::op:                                                                                          \
        return plan.jumpWhen ? compareHandler<CompareOp::op, true, WithStep, Step, AfterStore>(plan)            \
                             : compareHandler<CompareOp::op, false, WithStep, Step, AfterStore>(plan);
        switch (plan.compare) {
            MORVANE_COMPARE_CASE(Equal)
            MORVANE_COMPARE_CASE(NotEqual)
            MORVANE_COMPARE_CASE(Less)
            MORVANE_COMPARE_CASE(LessEqual)
            MORVANE_COMPARE_CASE(Greater)
            MORVANE_COMPARE_CASE(GreaterEqual)
        }
#undef MORVANE_COMPARE_CASE
        return nullptr;
    }

    template <Oper Op, bool LeftOnStack>
    static TComputeProc operateHandler(Tail tail)
    {
        switch (tail) {
        case Tail::Push: return &run<&operate<Op, Tail::Push, LeftOnStack>>;
        case Tail::PushJump: return &run<&operate<Op, Tail::PushJump, LeftOnStack>>;
        case Tail::Store: return &run<&operate<Op, Tail::Store, LeftOnStack>>;
        case Tail::StoreJump: return &run<&operate<Op, Tail::StoreJump, LeftOnStack>>;
        }
        return nullptr;
    }

    static TComputeProc operatorHandler(const Plan &plan)
    {
#define MORVANE_OPER_CASE(oper)                                                                                  \
    case Oper::oper:                                                                                             \
        if (plan.kind == Plan::Kind::OperateAndStore)                                                            \
            return &run<&operateAndStore<Oper::oper>>;                                                           \
        return plan.leftOnStack ? operateHandler<Oper::oper, true>(plan.tail)                                    \
                                : operateHandler<Oper::oper, false>(plan.tail);
        switch (plan.oper) {
            MORVANE_OPER_CASE(Add)
            MORVANE_OPER_CASE(Sub)
            MORVANE_OPER_CASE(Mul)
            MORVANE_OPER_CASE(Slash)
            MORVANE_OPER_CASE(Div)
            MORVANE_OPER_CASE(Mod)
            MORVANE_OPER_CASE(And)
            MORVANE_OPER_CASE(Or)
            MORVANE_OPER_CASE(Xor)
        }
#undef MORVANE_OPER_CASE
        return nullptr;
    }

    static TComputeProc handlerFor(const Plan &plan)
    {
        switch (plan.kind) {
        case Plan::Kind::None: return nullptr;
        case Plan::Kind::CallAndFetch: return &callAndFetch<>;
        case Plan::Kind::HostCallAndFetch:
            return plan.classCall ? &callAndFetch<&TMachineHandlers::inCallClassProc>
                                  : &callAndFetch<&TMachineHandlers::inCallProc>;
        case Plan::Kind::CallFetchAndStore:
            return plan.classCall            ? &callFetchAndStore<&TMachineHandlers::inCallClassProc>
                   : plan.tail == Tail::Push ? &callFetchAndStore<&TMachineHandlers::inCall>
                                             : &callFetchAndStore<&TMachineHandlers::inCallProc>;
        case Plan::Kind::PushAndReturn: return &pushAndReturn;
        case Plan::Kind::StoreCompareJump:
        case Plan::Kind::CompareJump:
        case Plan::Kind::CompareTest: return compareHandlerFor(plan);
        case Plan::Kind::Operate:
        case Plan::Kind::OperateAndStore: return operatorHandler(plan);
        case Plan::Kind::Copy: return &run<&copy>;
        case Plan::Kind::StoreElement: return &run<&storeElement>;
        case Plan::Kind::ReadElement:
            return plan.readJump == 1   ? &run<&readElement<1>>
                   : plan.readJump == 0 ? &run<&readElement<0>>
                                        : &run<&readElement<-1>>;
        case Plan::Kind::OperateOnStack: return onStackHandlerFor(plan);
        case Plan::Kind::CompareOnStack: return compareOnStackHandlerFor(plan);
        }
        return nullptr;
    }

    static TComputeProc onStackHandlerFor(const Plan &plan)
    {
#define MORVANE_ON_STACK_CASE(oper)                                                                              \
    case Oper::oper:                                                                                             \
        return &run<&operateOnStack<Oper::oper, -1>>;
#define MORVANE_LOGICAL_ON_STACK_CASE(oper)                                                                      \
    case Oper::oper:                                                                                             \
        return plan.readJump == 1   ? &run<&operateOnStack<Oper::oper, 1>>                                      \
               : plan.readJump == 0 ? &run<&operateOnStack<Oper::oper, 0>>                                      \
                                    : &run<&operateOnStack<Oper::oper, -1>>;
        switch (plan.oper) {
            MORVANE_ON_STACK_CASE(Add)
            MORVANE_ON_STACK_CASE(Sub)
            MORVANE_ON_STACK_CASE(Mul)
            MORVANE_ON_STACK_CASE(Slash)
            MORVANE_ON_STACK_CASE(Div)
            MORVANE_ON_STACK_CASE(Mod)
            MORVANE_LOGICAL_ON_STACK_CASE(And)
            MORVANE_LOGICAL_ON_STACK_CASE(Or)
            MORVANE_LOGICAL_ON_STACK_CASE(Xor)
        }
#undef MORVANE_ON_STACK_CASE
#undef MORVANE_LOGICAL_ON_STACK_CASE
        return nullptr;
    }

    static TComputeProc compareOnStackHandlerFor(const Plan &plan)
    {
        switch (plan.compare) {
        case CompareOp::Equal: return &run<&compareOnStack<CompareOp::Equal>>;
        case CompareOp::NotEqual: return &run<&compareOnStack<CompareOp::NotEqual>>;
        case CompareOp::Less: return &run<&compareOnStack<CompareOp::Less>>;
        case CompareOp::LessEqual: return &run<&compareOnStack<CompareOp::LessEqual>>;
        case CompareOp::Greater: return &run<&compareOnStack<CompareOp::Greater>>;
        case CompareOp::GreaterEqual: return &run<&compareOnStack<CompareOp::GreaterEqual>>;
        }
        return nullptr;
    }

    // The handler of `plan` followed by the call or return that `then` (the
    // plan of the instruction after the sequence) stands for; nullptr when
    // the pair has no fused handler.
    static TComputeProc thenHandlerFor(const Plan &plan, const Plan &then)
    {
        const bool call = then.kind == Plan::Kind::CallAndFetch && plan.kind == Plan::Kind::Operate
                          && plan.tail == Tail::Push;
        const bool ret = then.kind == Plan::Kind::PushAndReturn
                         && (plan.kind == Plan::Kind::OperateAndStore
                             || (plan.kind == Plan::Kind::Operate && plan.tail == Tail::Store && !plan.leftOnStack));
        if (!call && !ret)
            return nullptr;
#define MORVANE_THEN_CASE(oper)                                                                                  \
    case Oper::oper:                                                                                             \
        if (ret)                                                                                                 \
            return plan.kind == Plan::Kind::OperateAndStore                                                      \
                       ? &runThenReturn<&operateAndStore<Oper::oper>>                                            \
                       : &runThenReturn<&operate<Oper::oper, Tail::Store, false>>;                               \
        return plan.leftOnStack ? &runThenCall<&operate<Oper::oper, Tail::Push, true>>                           \
                                : &runThenCall<&operate<Oper::oper, Tail::Push, false>>;
        switch (plan.oper) {
            MORVANE_THEN_CASE(Add)
            MORVANE_THEN_CASE(Sub)
            MORVANE_THEN_CASE(Mul)
            MORVANE_THEN_CASE(Slash)
            MORVANE_THEN_CASE(Div)
            MORVANE_THEN_CASE(Mod)
            MORVANE_THEN_CASE(And)
            MORVANE_THEN_CASE(Or)
            MORVANE_THEN_CASE(Xor)
        }
#undef MORVANE_THEN_CASE
        return nullptr;
    }

    // The number of instructions the sequence of an Operate or
    // OperateAndStore plan takes.
    static int lengthOf(const Plan &plan)
    {
        if (plan.kind == Plan::Kind::OperateAndStore)
            return 2;
        const int tail = plan.tail == Tail::Push ? 0 : plan.tail == Tail::StoreJump ? 2 : 1;
        return (plan.leftOnStack ? 2 : 3) + tail;
    }

    // The handler of a loop's step (an addition or subtraction that jumps
    // back) followed by the loop's head; nullptr when the pair has no fused
    // handler: a for loop's step leaves the new value on the stack for the
    // head to store, a while loop's step stores it and the head compares.
    // With AfterStore, the store of an array element before the step too.
    template <bool AfterStore = false>
    static TComputeProc loopHandlerFor(const Plan &stepPlan, const Plan &head)
    {
        if (stepPlan.kind != Plan::Kind::Operate || stepPlan.leftOnStack
            || (stepPlan.oper != Oper::Add && stepPlan.oper != Oper::Sub))
            return nullptr;
        const bool add = stepPlan.oper == Oper::Add;
        if (stepPlan.tail == Tail::PushJump && head.kind == Plan::Kind::StoreCompareJump)
            return add ? compareHandlerFor<true, &operate<Oper::Add, Tail::PushJump, false>, AfterStore>(head)
                       : compareHandlerFor<true, &operate<Oper::Sub, Tail::PushJump, false>, AfterStore>(head);
        if (stepPlan.tail == Tail::StoreJump
            && (head.kind == Plan::Kind::CompareTest || (head.kind == Plan::Kind::CompareJump && !head.leftOnStack)))
            return add ? compareHandlerFor<true, &operate<Oper::Add, Tail::StoreJump, false>, AfterStore>(head)
                       : compareHandlerFor<true, &operate<Oper::Sub, Tail::StoreJump, false>, AfterStore>(head);
        return nullptr;
    }

    // ---- choosing the sequences ---------------------------------------------------------

    // The sequence that begins at `code`, given the (up to four) instructions
    // after it inside the same part.
    static Plan planFor(const TSimplifiedCode &code, const TSimplifiedCode *const *next, int available)
    {
        auto opcodeAt = [&](int at) { return at < available ? next[at]->OpCode : TInstruction(inPrepare); };
        const TInstruction op1 = opcodeAt(0), op2 = opcodeAt(1), op3 = opcodeAt(2), op4 = opcodeAt(3);
        Plan plan;
        auto compare = [&](TInstruction compareOp, TInstruction jumpOp, Plan::Kind kind, bool leftOnStack = false) {
            if (!comparisonOf(compareOp, plan.compare))
                return false;
            plan.kind = kind;
            plan.jumpWhen = jumpOp == inJumpIfTrue || jumpOp == inTestIfTrue;
            plan.leftOnStack = leftOnStack;
            return true;
        };
        auto operate = [&](TInstruction operatorOp, Tail tail, bool leftOnStack, Plan::Kind kind = Plan::Kind::Operate) {
            if (!operatorOf(operatorOp, plan.oper))
                return false;
            plan.kind = kind;
            plan.tail = tail;
            plan.leftOnStack = leftOnStack;
            return true;
        };
        const bool isJumpIf2 = op2 == inJumpIfFalse || op2 == inJumpIfTrue;
        const bool isJumpIf3 = op3 == inJumpIfFalse || op3 == inJumpIfTrue;
        const bool isTest3 = op3 == inTestIfFalse || op3 == inTestIfTrue;

        const bool isCall = code.OpCode == inCall || code.OpCode == inCallProc || code.OpCode == inCallClassProc;
        if (isCall && op1 == inPushOutput && isStore(op2)) {
            // Which call: a script routine (tail Push) or a host member.
            plan.kind = Plan::Kind::CallFetchAndStore;
            plan.classCall = code.OpCode == inCallClassProc;
            plan.tail = code.OpCode == inCall ? Tail::Push : Tail::Store;
        } else if (code.OpCode == inCall && op1 == inPushOutput) {
            plan.kind = Plan::Kind::CallAndFetch;
        } else if ((code.OpCode == inCallProc || code.OpCode == inCallClassProc) && op1 == inPushOutput) {
            plan.kind = Plan::Kind::HostCallAndFetch;
            plan.classCall = code.OpCode == inCallClassProc;
        } else if (code.OpCode == inPushVar && op1 == inRet) {
            plan.kind = Plan::Kind::PushAndReturn;
        } else if (isStore(code.OpCode) && isPush(op1) && next[0]->OpCode != inPushInteger
                   && (next[0]->OpCode == inPushVar) == (code.OpCode == inStoreVar)
                   && next[0]->vInteger == code.vInteger && isPush(op2)
                   && (op4 == inJumpIfFalse || op4 == inJumpIfTrue)) {
            compare(op3, op4, Plan::Kind::StoreCompareJump);
        } else if (isStore(op1)) {
            if (isPush(code.OpCode))
                plan.kind = Plan::Kind::Copy;
            else
                operate(code.OpCode, Tail::Store, false, Plan::Kind::OperateAndStore);
        } else if ((code.OpCode == inPushVar || code.OpCode == inPushGlobalVar)
                   && (op1 == inPushIdxVar || op1 == inPushGlobalIdxVar) && next[0]->vByte == 1) {
            plan.kind = Plan::Kind::ReadElement;
            plan.readJump = op2 == inJumpIfTrue ? 1 : op2 == inJumpIfFalse ? 0 : -1;
        } else if ((isPush(code.OpCode) || code.OpCode == inPushConst) && isPush(op1)
                   && (op2 == inStoreIdxVar || op2 == inStoreGlobalIdxVar) && next[1]->vByte == 1) {
            plan.kind = Plan::Kind::StoreElement;
        } else if (isPush(code.OpCode) && isPush(op1)) {
            if (!(isJumpIf3 && compare(op2, op3, Plan::Kind::CompareJump))
                && !(isTest3 && compare(op2, op3, Plan::Kind::CompareTest))) {
                const Tail tail = isStore(op3) ? (op4 == inJump ? Tail::StoreJump : Tail::Store)
                                               : (op3 == inJump ? Tail::PushJump : Tail::Push);
                operate(op2, tail, false);
            }
        } else if (isPush(code.OpCode) && isJumpIf2) {
            // The left operand is on the stack already.
            compare(op1, op2, Plan::Kind::CompareJump, true);
        } else if (isPush(code.OpCode)) {
            // The left operand is on the stack already.
            const Tail tail = isStore(op2) ? (op3 == inJump ? Tail::StoreJump : Tail::Store)
                                           : (op2 == inJump ? Tail::PushJump : Tail::Push);
            if (!operate(op1, tail, true) && comparisonOf(op1, plan.compare)) {
                plan.kind = Plan::Kind::CompareOnStack;
                plan.leftOnStack = true;
            }
        } else if (operatorOf(code.OpCode, plan.oper)) {
            // Both operands are on the stack already.
            plan.kind = Plan::Kind::OperateOnStack;
            const bool logical = plan.oper == Oper::And || plan.oper == Oper::Or || plan.oper == Oper::Xor;
            plan.readJump = !logical ? -1 : op1 == inJumpIfTrue ? 1 : op1 == inJumpIfFalse ? 0 : -1;
        }
        return plan;
    }

    static void fuse(TInstructionList &list)
    {
        const int count = list.Count();
        // The parts of protected blocks begin and end at these; a fused
        // sequence must not run past one. Inside a block no step runs its
        // loop's head, so a jump that leaves a part is always seen.
        std::unordered_set<const TSimplifiedCode *> boundaries;
        std::vector<bool> inBlock(static_cast<std::size_t>(count), false);
        for (int i = 0; i < count; ++i) {
            const TSimplifiedCode &code = *list.At(i);
            if (code.OpCode == inTryFinally || code.OpCode == inTryExcept) {
                boundaries.insert(code.vPointer.Instruction);
                boundaries.insert(code.vPointer2);
                for (int line = i + 1; line < code.vInteger2 && line < count; ++line)
                    inBlock[std::size_t(line)] = true;
            }
        }
        // Most scripts have no protected block: no set look-up per instruction then.
        const bool anyBoundary = !boundaries.empty();
        auto isBoundary = [&](const TSimplifiedCode *code) { return anyBoundary && boundaries.contains(code); };
        // The instructions after `code`, up to `count` of them, as long as
        // none is a boundary; fewer at a boundary or the end of the list.
        auto following = [&](const TSimplifiedCode &code, const TSimplifiedCode **out, int wanted) {
            int found = 0;
            for (const TSimplifiedCode *next = code.Next; next && found < wanted; next = next->Next) {
                if (isBoundary(next))
                    break;
                out[found++] = next;
            }
            return found;
        };

        std::vector<Plan> plans(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const TSimplifiedCode *next[4] = {};
            const int available = following(*list.At(i), next, 4);
            plans[std::size_t(i)] = planFor(*list.At(i), next, available);
        }
        // The head of the loop whose step begins at `step`; -1 for no step,
        // and for a step or head inside a protected block.
        auto headOf = [&](int step) {
            const Plan &plan = plans[std::size_t(step)];
            if (plan.kind != Plan::Kind::Operate || (plan.tail != Tail::PushJump && plan.tail != Tail::StoreJump)
                || inBlock[std::size_t(step)])
                return -1;
            // The jump that ends the step, and the head it goes back to.
            const TSimplifiedCode *jump = list.At(step)->Next->Next->Next;
            if (plan.tail == Tail::StoreJump)
                jump = jump->Next;
            const int head = jump->vInteger;
            return head >= 0 && head < count && !inBlock[std::size_t(head)] ? head : -1;
        };
        for (int i = 0; i < count; ++i) {
            const Plan &plan = plans[std::size_t(i)];
            TSimplifiedCode &code = *list.At(i);
            TComputeProc proc = nullptr;
            if (const int head = headOf(i); head >= 0)
                proc = loopHandlerFor(plan, plans[std::size_t(head)]);
            if (plan.kind == Plan::Kind::StoreElement && !inBlock[std::size_t(i)] && i + 3 < count
                && !isBoundary(list.At(i + 3))) {
                // The store ends a loop's body: the step and the head follow.
                if (const int head = headOf(i + 3); head >= 0)
                    proc = loopHandlerFor<true>(plans[std::size_t(i + 3)], plans[std::size_t(head)]);
            }
            if (!proc && (plan.kind == Plan::Kind::Operate || plan.kind == Plan::Kind::OperateAndStore)) {
                // The instruction after the sequence, run in the same step
                // unless a part of a protected block begins there.
                const int then = i + lengthOf(plan);
                if (then < count && !isBoundary(list.At(then)))
                    proc = thenHandlerFor(plan, plans[std::size_t(then)]);
            }
            if (!proc)
                proc = handlerFor(plan);
            if (proc)
                code.Compute = proc;
        }
    }
};

void FuseInstructions(TInstructionList &list) { TFusedHandlers::fuse(list); }
