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
//
// A push is of a local, a global, an integer or a floating literal (a stored
// element may also be a constant); a store and an element are of a local or a global;
// the operators are + - * / div mod and or xor.
//
// Only the handler of the first instruction changes; the others keep their
// own, so a jump into the middle of a sequence runs it as usual. A fused
// handler takes its fast path only when nothing needs to see the single
// instructions: no pause, stepping or exec hook (FAttention), no breakpoint
// patched into the sequence (a patched instruction is no push, operator or
// store any more), and operands of the kinds it knows (integers, doubles;
// one-dimensional arrays with an integer index inside the bounds), on which
// nothing can fail. Otherwise it runs just the first instruction's own
// handler and the loop goes on with the second: exactly what would have
// happened without fusing. Sequences that would run into a part boundary of
// a protected block are not fused.

#include "engine/vm/handlers.h"

#include "engine/compiler/instruction_list.h"
#include "engine/registry/value_ops.h"

#include <unordered_set>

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

constexpr TInstruction opcodeOf(engine::CompareOp op)
{
    switch (op) {
    case engine::CompareOp::Equal: return inOperEqual;
    case engine::CompareOp::NotEqual: return inOperNE;
    case engine::CompareOp::Less: return inOperLess;
    case engine::CompareOp::LessEqual: return inOperLE;
    case engine::CompareOp::Greater: return inOperGreater;
    case engine::CompareOp::GreaterEqual: return inOperGE;
    }
    return inOperEqual;
}

bool isPush(TInstruction op)
{
    return op == inPushVar || op == inPushGlobalVar || op == inPushInteger || op == inPushDouble;
}
bool isStore(TInstruction op) { return op == inStoreVar || op == inStoreGlobalVar; }

} // namespace

struct TFusedHandlers {
    // ---- operands ---------------------------------------------------------------

    // The value a push would push; nullptr when the push must run on its own
    // (a slot outside the frame, a reference to follow, or no push at all
    // because a breakpoint was patched in).
    [[gnu::always_inline]] static const Value *operand(const TseVirtualMachine &vm, const TSimplifiedCode &push)
    {
        int index;
        switch (push.OpCode) {
        case inPushVar:
            index = vm.FStackBase + push.vInteger;
            break;
        case inPushGlobalVar:
            index = push.vInteger;
            break;
        case inPushInteger:
        case inPushDouble:
            return static_cast<const Value *>(push.vPointer.Object);
        case inPushConst:
            return push.vByte <= 4 ? &engine::ScriptConstant(push.vByte) : nullptr;
        default:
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

    // The instruction's own handler, for the way without fusing.
    static void single(TseVirtualMachine &vm, TSimplifiedCode &code) { MachineHandler(code.OpCode)(vm, code); }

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
    template <Oper Op>
    [[gnu::always_inline]] static bool compute(const Value &left, const Value &right, Value &result)
    {
        std::int64_t a, b;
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
                    result = Value::makeInt(Op == Oper::Div ? -a : 0);
                } else if (bothInteger) {
                    // A 32-bit division is several times quicker than a 64-bit one.
                    const auto x = std::int32_t(a), y = std::int32_t(b);
                    result = Value::makeInteger(Op == Oper::Div ? x / y : x % y);
                } else {
                    result = Value::makeInt(Op == Oper::Div ? a / b : a % b);
                }
                return true;
            case Oper::And:
            case Oper::Or:
            case Oper::Xor: {
                // Of the low 32 bits, as the rules combine them.
                const auto x = std::uint32_t(std::uint64_t(a));
                const auto y = std::uint32_t(std::uint64_t(b));
                const std::uint32_t bits = Op == Oper::And ? x & y : Op == Oper::Or ? x | y : x ^ y;
                result = Value::makeInteger(std::int32_t(bits));
                return true;
            }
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

    template <engine::CompareOp Op>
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

    static TSimplifiedCode *jumpTarget(TSimplifiedCode &jump, bool holds, bool jumpWhen)
    {
        return holds == jumpWhen ? jump.vPointer.Instruction : jump.Next;
    }

    // ---- the fused handlers -------------------------------------------------------

    // push a; push b; compare; jump. With LeftOnStack a is the stack's top
    // already: push b; compare; jump.
    template <engine::CompareOp Op, bool JumpWhen, bool LeftOnStack>
    [[gnu::flatten]] static void compareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *jump = compare->Next;
        const int top = vm.FStackTop;
        if (!vm.FAttention && compare->OpCode == opcodeOf(Op)
            && jump->OpCode == (JumpWhen ? inJumpIfTrue : inJumpIfFalse) && (!LeftOnStack || top >= 1)) {
            const Value *left = LeftOnStack ? &vm.FProcStack[top - 1] : operand(vm, code);
            const Value *right = operand(vm, *second);
            bool holds;
            if (left && right && !left->isByRef() && comparison<Op>(*left, *right, holds)) {
                if constexpr (LeftOnStack)
                    vm.FStackTop = top - 1;
                vm.FNextInstruction = jumpTarget(*jump, holds, JumpWhen);
                return;
            }
        }
        single(vm, code);
    }

    // store x; push x; push limit; compare; jump if false/true.
    template <engine::CompareOp Op, bool JumpWhen>
    [[gnu::flatten]] static void storeCompareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *again = code.Next;
        TSimplifiedCode *limitPush = again->Next;
        TSimplifiedCode *compare = limitPush->Next;
        TSimplifiedCode *jump = compare->Next;
        const int top = vm.FStackTop - 1;
        if (!vm.FAttention && top >= 0 && isPush(again->OpCode) && compare->OpCode == opcodeOf(Op)
            && jump->OpCode == (JumpWhen ? inJumpIfTrue : inJumpIfFalse)) {
            Value &stored = vm.FProcStack[top];
            Value *target = variable(vm, code, top, inStoreVar, inStoreGlobalVar);
            const Value *limit = operand(vm, *limitPush);
            bool holds;
            if (target && limit && limit != target && !stored.isByRef() && comparison<Op>(stored, *limit, holds)) {
                *target = std::move(stored);
                vm.FStackTop = top;
                vm.FNextInstruction = jumpTarget(*jump, holds, JumpWhen);
                return;
            }
        }
        single(vm, code);
    }

    // push a; push b; operator; tail. With LeftOnStack the left operand is
    // the stack's top already: push b; operator; tail.
    template <Oper Op, Tail T, bool LeftOnStack>
    [[gnu::flatten]] static void operate(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *operation = second->Next;
        TSimplifiedCode *after = operation->Next;
        const int top = vm.FStackTop;
        if (!vm.FAttention && operation->OpCode == opcodeOf(Op) && (!LeftOnStack || top >= 1)) {
            const Value *left = LeftOnStack ? &vm.FProcStack[top - 1] : operand(vm, code);
            const Value *right = operand(vm, *second);
            // Where the result goes: a new entry, the left operand's, or a
            // variable below what the operands take.
            const int base = LeftOnStack ? top - 1 : top;
            Value result;
            if constexpr (T == Tail::Push || T == Tail::PushJump) {
                if (left && right && !left->isByRef() && (T == Tail::Push || after->OpCode == inJump)
                    && compute<Op>(*left, *right, result)) {
                    if constexpr (LeftOnStack)
                        vm.FProcStack[base] = std::move(result);
                    else
                        vm.push() = std::move(result);
                    vm.FNextInstruction = T == Tail::Push ? after : after->vPointer.Instruction;
                    return;
                }
            } else {
                Value *target = variable(vm, *after, base, inStoreVar, inStoreGlobalVar);
                if (left && right && target && !left->isByRef() && (T == Tail::Store || after->Next->OpCode == inJump)
                    && compute<Op>(*left, *right, result)) {
                    *target = std::move(result);
                    vm.FStackTop = base;
                    vm.FNextInstruction = T == Tail::Store ? after->Next : after->Next->vPointer.Instruction;
                    return;
                }
            }
        }
        single(vm, code);
    }

    // push a; store x: a copy, whatever the kind.
    [[gnu::flatten]] static void copy(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *store = code.Next;
        if (!vm.FAttention) {
            const Value *source = operand(vm, code);
            Value *target = variable(vm, *store, vm.FStackTop, inStoreVar, inStoreGlobalVar);
            if (source && target) {
                *target = *source;
                vm.FNextInstruction = store->Next;
                return;
            }
        }
        single(vm, code);
    }

    // push a; push b; compare; test: the Boolean stays on the stack, and the
    // test jumps when it is false (true).
    template <engine::CompareOp Op, bool JumpWhen>
    [[gnu::flatten]] static void compareTest(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *test = compare->Next;
        if (!vm.FAttention && compare->OpCode == opcodeOf(Op)
            && test->OpCode == (JumpWhen ? inTestIfTrue : inTestIfFalse)) {
            const Value *left = operand(vm, code);
            const Value *right = operand(vm, *second);
            bool holds;
            if (left && right && comparison<Op>(*left, *right, holds)) {
                vm.push() = Value::makeBoolean(holds);
                vm.FNextInstruction = jumpTarget(*test, holds, JumpWhen);
                return;
            }
        }
        single(vm, code);
    }

    // An operator whose result is stored into a variable right away.
    template <Oper Op>
    [[gnu::flatten]] static void operateAndStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *store = code.Next;
        const int top = vm.FStackTop;
        if (!vm.FAttention && top >= 2) {
            Value *target = variable(vm, *store, top - 2, inStoreVar, inStoreGlobalVar);
            Value result;
            if (target && compute<Op>(vm.FProcStack[top - 2], vm.FProcStack[top - 1], result)) {
                *target = std::move(result);
                vm.FStackTop = top - 2;
                vm.FNextInstruction = store->Next;
                return;
            }
        }
        single(vm, code);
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
    [[gnu::flatten]] static void storeElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *store = second->Next;
        if (!vm.FAttention && store->vByte == 1) {
            const Value *value = operand(vm, code);
            const Value *index = operand(vm, *second);
            Value *array = variable(vm, *store, vm.FStackTop, inStoreIdxVar, inStoreGlobalIdxVar);
            if (value && index && array && !array->isByRef()) {
                const std::ptrdiff_t offset = offsetOf(*array, *index);
                if (offset >= 0) {
                    // Detached when shared, so the write never shows in a copy.
                    Value &element = array->mutableArray().elements()[std::size_t(offset)];
                    if (!element.isByRef()) {
                        prefetchAhead(vm, &element);
                        element = *value;
                        vm.FNextInstruction = store->Next;
                        return;
                    }
                }
            }
        }
        single(vm, code);
    }

    // push index; read element [; jump if the element is false/true].
    template <int JumpWhen>
    [[gnu::flatten]] static void readElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *read = code.Next;
        TSimplifiedCode *jump = read->Next;
        if (!vm.FAttention && read->vByte == 1
            && (JumpWhen < 0 || jump->OpCode == (JumpWhen == 1 ? inJumpIfTrue : inJumpIfFalse))) {
            const Value *index = operand(vm, code);
            const Value *array = variable(vm, *read, vm.FStackTop, inPushIdxVar, inPushGlobalIdxVar);
            if (index && array && !array->isByRef()) {
                const std::ptrdiff_t offset = offsetOf(*array, *index);
                if (offset >= 0) {
                    const Value &element = array->asArray().elements()[std::size_t(offset)];
                    if constexpr (JumpWhen < 0) {
                        if (!element.isByRef()) {
                            vm.push() = element;
                            vm.FNextInstruction = jump;
                            return;
                        }
                    } else if (element.isBoolean()) {
                        vm.FNextInstruction = jumpTarget(*jump, element.asBoolean(), JumpWhen == 1);
                        return;
                    }
                }
            }
        }
        single(vm, code);
    }

    // A script call followed by the fetch of its result.
    static void callAndFetch(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *fetch = code.Next;
        TMachineHandlers::inCall(vm, code);
        if (!vm.FAttention && vm.FNextInstruction == fetch && fetch->OpCode == inPushOutput) {
            vm.FCurrentInstruction = fetch;
            TMachineHandlers::inPushOutput(vm, *fetch);
            vm.FNextInstruction = fetch->Next;
        }
    }

    // The push of a function's result followed by its return.
    static void pushAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TMachineHandlers::inPushVar(vm, code);
        if (!vm.FAttention && code.Next->OpCode == inRet)
            vm.FNextInstruction = nullptr;
    }

    // ---- choosing a handler ---------------------------------------------------------

    enum class CompareShape : std::uint8_t { Jump, JumpLeftOnStack, StoreFirst, Test };

    template <bool JumpWhen>
    static TComputeProc compareJumpFor(TInstruction compare, CompareShape shape)
    {
        using engine::CompareOp;
#define MORVANE_COMPARE_CASE(opcode, op)                                                            \
    case opcode:                                                                                    \
        return shape == CompareShape::StoreFirst        ? &storeCompareJump<CompareOp::op, JumpWhen>     \
               : shape == CompareShape::Test            ? &compareTest<CompareOp::op, JumpWhen>          \
               : shape == CompareShape::JumpLeftOnStack ? &compareJump<CompareOp::op, JumpWhen, true>    \
                                                        : &compareJump<CompareOp::op, JumpWhen, false>;
        switch (compare) {
            MORVANE_COMPARE_CASE(inOperEqual, Equal)
            MORVANE_COMPARE_CASE(inOperNE, NotEqual)
            MORVANE_COMPARE_CASE(inOperLess, Less)
            MORVANE_COMPARE_CASE(inOperLE, LessEqual)
            MORVANE_COMPARE_CASE(inOperGreater, Greater)
            MORVANE_COMPARE_CASE(inOperGE, GreaterEqual)
        default:
            return nullptr;
        }
#undef MORVANE_COMPARE_CASE
    }

    template <Oper Op, bool LeftOnStack>
    static TComputeProc operateFor(Tail tail)
    {
        switch (tail) {
        case Tail::Push: return &operate<Op, Tail::Push, LeftOnStack>;
        case Tail::PushJump: return &operate<Op, Tail::PushJump, LeftOnStack>;
        case Tail::Store: return &operate<Op, Tail::Store, LeftOnStack>;
        case Tail::StoreJump: return &operate<Op, Tail::StoreJump, LeftOnStack>;
        }
        return nullptr;
    }

    // The handler of `op` with both operands pushed first (`tail` given and
    // leftOnStack false), with the left one on the stack already (leftOnStack),
    // or of the operator itself followed by a store (no `tail`).
    static TComputeProc operatorFor(TInstruction op, const Tail *tail, bool leftOnStack = false)
    {
#define MORVANE_OPER_CASE(opcode, oper)                                                                    \
    case opcode:                                                                                           \
        return !tail ? &operateAndStore<Oper::oper>                                                        \
               : leftOnStack ? operateFor<Oper::oper, true>(*tail) : operateFor<Oper::oper, false>(*tail);
        switch (op) {
            MORVANE_OPER_CASE(inOperAdd, Add)
            MORVANE_OPER_CASE(inOperSub, Sub)
            MORVANE_OPER_CASE(inOperMul, Mul)
            MORVANE_OPER_CASE(inOperSlash, Slash)
            MORVANE_OPER_CASE(inOperDiv, Div)
            MORVANE_OPER_CASE(inOperMod, Mod)
            MORVANE_OPER_CASE(inOperAnd, And)
            MORVANE_OPER_CASE(inOperOr, Or)
            MORVANE_OPER_CASE(inOperXor, Xor)
        default:
            return nullptr;
        }
#undef MORVANE_OPER_CASE
    }

    static void fuse(TInstructionList &list)
    {
        // The parts of protected blocks begin and end at these; a fused
        // sequence must not run past one.
        std::unordered_set<const TSimplifiedCode *> boundaries;
        for (int i = 0; i < list.Count(); ++i) {
            const TSimplifiedCode &code = *list.At(i);
            if (code.OpCode == inTryFinally || code.OpCode == inTryExcept) {
                boundaries.insert(code.vPointer.Instruction);
                boundaries.insert(code.vPointer2);
            }
        }
        // The instructions after `code`, up to `count` of them, as long as
        // none is a boundary; fewer at a boundary or the end of the list.
        auto following = [&](const TSimplifiedCode &code, const TSimplifiedCode **out, int count) {
            int found = 0;
            for (const TSimplifiedCode *next = code.Next; next && found < count; next = next->Next) {
                if (boundaries.contains(next))
                    break;
                out[found++] = next;
            }
            return found;
        };
        auto opcodeAt = [](const TSimplifiedCode *const *next, int available, int at) {
            return at < available ? next[at]->OpCode : TInstruction(inPrepare);
        };

        for (int i = 0; i < list.Count(); ++i) {
            TSimplifiedCode &code = *list.At(i);
            const TSimplifiedCode *next[4] = {};
            const int available = following(code, next, 4);
            const TInstruction op1 = opcodeAt(next, available, 0);
            const TInstruction op2 = opcodeAt(next, available, 1);
            const TInstruction op3 = opcodeAt(next, available, 2);
            const TInstruction op4 = opcodeAt(next, available, 3);
            TComputeProc proc = nullptr;

            if (code.OpCode == inCall && op1 == inPushOutput) {
                proc = &callAndFetch;
            } else if (code.OpCode == inPushVar && op1 == inRet) {
                proc = &pushAndReturn;
            } else if (isStore(code.OpCode) && isPush(op1) && next[0]->OpCode != inPushInteger
                       && (next[0]->OpCode == inPushVar) == (code.OpCode == inStoreVar)
                       && next[0]->vInteger == code.vInteger && isPush(op2)
                       && (op4 == inJumpIfFalse || op4 == inJumpIfTrue)) {
                proc = op4 == inJumpIfTrue ? compareJumpFor<true>(op3, CompareShape::StoreFirst)
                                           : compareJumpFor<false>(op3, CompareShape::StoreFirst);
            } else if (isStore(op1)) {
                proc = isPush(code.OpCode) ? &copy : operatorFor(code.OpCode, nullptr);
            } else if ((code.OpCode == inPushVar || code.OpCode == inPushGlobalVar)
                       && (op1 == inPushIdxVar || op1 == inPushGlobalIdxVar) && next[0]->vByte == 1) {
                proc = op2 == inJumpIfTrue ? &readElement<1> : op2 == inJumpIfFalse ? &readElement<0> : &readElement<-1>;
            } else if ((isPush(code.OpCode) || code.OpCode == inPushConst) && isPush(op1)
                       && (op2 == inStoreIdxVar || op2 == inStoreGlobalIdxVar) && next[1]->vByte == 1) {
                proc = &storeElement;
            } else if (isPush(code.OpCode) && isPush(op1)) {
                if (op3 == inJumpIfFalse || op3 == inJumpIfTrue)
                    proc = op3 == inJumpIfTrue ? compareJumpFor<true>(op2, CompareShape::Jump)
                                               : compareJumpFor<false>(op2, CompareShape::Jump);
                else if (op3 == inTestIfFalse || op3 == inTestIfTrue)
                    proc = op3 == inTestIfTrue ? compareJumpFor<true>(op2, CompareShape::Test)
                                               : compareJumpFor<false>(op2, CompareShape::Test);
                if (!proc) {
                    const Tail tail = isStore(op3) ? (op4 == inJump ? Tail::StoreJump : Tail::Store)
                                                   : (op3 == inJump ? Tail::PushJump : Tail::Push);
                    proc = operatorFor(op2, &tail);
                }
            } else if (isPush(code.OpCode) && (op2 == inJumpIfFalse || op2 == inJumpIfTrue)) {
                // The left operand is on the stack already.
                proc = op2 == inJumpIfTrue ? compareJumpFor<true>(op1, CompareShape::JumpLeftOnStack)
                                           : compareJumpFor<false>(op1, CompareShape::JumpLeftOnStack);
            } else if (isPush(code.OpCode)) {
                // The left operand is on the stack already.
                const Tail tail = isStore(op2) ? (op3 == inJump ? Tail::StoreJump : Tail::Store)
                                               : (op2 == inJump ? Tail::PushJump : Tail::Push);
                proc = operatorFor(op1, &tail, true);
            }
            if (proc)
                code.Compute = proc;
        }
    }
};

void FuseInstructions(TInstructionList &list) { TFusedHandlers::fuse(list); }
