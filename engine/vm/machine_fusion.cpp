// Fused handlers: when the machine solves a script, the first instruction of
// a few common straight-line sequences gets a handler that does the whole
// sequence in one step:
//
//   push a; push b; compare; jump if false/true     (loop and if conditions)
//   push a; push b; + - * /; store into a local      (x := y + 1)
//     ... and a jump after the store                 (the end of a loop body)
//   push a; push b; + - * /                          (arguments, operands)
//   push value; push index; store into element       (a[i] := v)
//   push local; read element                         (a[i])
//     ... and a conditional jump                     (if a[i] then)
//   + - * /; store into a local                      (x := a + b * c)
//   call; fetch the result                           (f(x) in an expression)
//   push local; return                               (the end of a function)
//
// where a push is of a local or an integer literal (a stored value may also
// be a constant). Only the handler of the first instruction changes; the
// others keep their own, so a jump into the middle of a sequence runs it as
// usual.
//
// A fused handler takes its fast path only when nothing needs to look at the
// single instructions: no pause, stepping or exec hook (FAttention), no
// breakpoint patched into the rest of the sequence, and operands of the kinds
// it knows (integers, doubles; one-dimensional arrays with an integer index
// inside the bounds), on which nothing can fail. Otherwise it runs just the
// first instruction's own handler and the loop goes on with the second, which
// is exactly what would have happened without fusing. Sequences that run into
// a part boundary of a protected block are not fused.

#include "engine/vm/handlers.h"

#include "engine/compiler/instruction_list.h"
#include "engine/registry/value_ops.h"

#include <unordered_set>

using engine::Value;

struct TFusedHandlers {
    enum class Source : std::uint8_t { Var, Int, Const };

    template <Source S>
    static constexpr TInstruction opcodeOf()
    {
        if constexpr (S == Source::Var)
            return inPushVar;
        else if constexpr (S == Source::Int)
            return inPushInteger;
        else
            return inPushConst;
    }

    // The instruction's own handler, for the way without fusing.
    template <Source S>
    static void single(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if constexpr (S == Source::Var)
            TMachineHandlers::inPushVar(vm, code);
        else if constexpr (S == Source::Int)
            TMachineHandlers::inPushInteger(vm, code);
        else
            TMachineHandlers::inPushConst(vm, code);
    }

    // The value a push would push; nullptr when the push must run on its own
    // (a slot outside the frame, a reference to follow).
    template <Source S>
    static const Value *operand(const TseVirtualMachine &vm, const TSimplifiedCode &code)
    {
        if constexpr (S == Source::Var) {
            const int index = vm.FStackBase + code.vInteger;
            if (unsigned(index) >= unsigned(vm.FStackTop))
                return nullptr;
            const Value &value = vm.FProcStack[index];
            return value.isByRef() ? nullptr : &value;
        } else if constexpr (S == Source::Int) {
            return static_cast<const Value *>(code.vPointer.Object);
        } else {
            return &engine::ScriptConstant(code.vByte);
        }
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
    template <engine::ArithOp Op>
    [[gnu::always_inline]] static bool arithmetic(const Value &left, const Value &right, Value &result)
    {
        std::int64_t a, b;
        if (integer(left, a) && integer(right, b)) {
            if constexpr (Op == engine::ArithOp::Divide) {
                if (b == 0)
                    return false;
                result = Value::makeDouble(double(a) / double(b));
                return true;
            } else {
                std::int64_t r;
                bool overflow;
                if constexpr (Op == engine::ArithOp::Add)
                    overflow = __builtin_add_overflow(a, b, &r);
                else if constexpr (Op == engine::ArithOp::Sub)
                    overflow = __builtin_sub_overflow(a, b, &r);
                else
                    overflow = __builtin_mul_overflow(a, b, &r);
                if (overflow)
                    return false;
                result = left.isInteger() && right.isInteger() ? Value::makeInt(r) : Value::makeInt64(r);
                return true;
            }
        }
        double x, y;
        if (!floating(left, x) || !floating(right, y))
            return false;
        if constexpr (Op == engine::ArithOp::Add)
            result = Value::makeDouble(x + y);
        else if constexpr (Op == engine::ArithOp::Sub)
            result = Value::makeDouble(x - y);
        else if constexpr (Op == engine::ArithOp::Mul)
            result = Value::makeDouble(x * y);
        else {
            if (y == 0)
                return false;
            result = Value::makeDouble(x / y);
        }
        return true;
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

    // ---- the fused handlers -------------------------------------------------------

    template <Source A, Source B, engine::CompareOp Op, bool JumpWhen>
    [[gnu::flatten]] static void compareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *jump = compare->Next;
        constexpr TInstruction jumpOp = JumpWhen ? inJumpIfTrue : inJumpIfFalse;
        if (!vm.FAttention && second->OpCode == opcodeOf<B>() && compare->OpCode == compareOpcode<Op>()
            && jump->OpCode == jumpOp) {
            const Value *left = operand<A>(vm, code);
            const Value *right = operand<B>(vm, *second);
            bool holds;
            if (left && right && comparison<Op>(*left, *right, holds)) {
                vm.FNextInstruction = holds == JumpWhen ? jump->vPointer.Instruction : jump->Next;
                return;
            }
        }
        single<A>(vm, code);
    }

    // With JumpAfter the store is followed by an unconditional jump (the end
    // of a loop body), which is taken as well.
    template <Source A, Source B, engine::ArithOp Op, bool JumpAfter>
    [[gnu::flatten]] static void arithmeticStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *operation = second->Next;
        TSimplifiedCode *store = operation->Next;
        if (!vm.FAttention && second->OpCode == opcodeOf<B>() && operation->OpCode == arithmeticOpcode<Op>()
            && store->OpCode == inStoreVar && (!JumpAfter || store->Next->OpCode == inJump)) {
            const Value *left = operand<A>(vm, code);
            const Value *right = operand<B>(vm, *second);
            const int target = vm.FStackBase + store->vInteger;
            Value result;
            if (left && right && unsigned(target) < unsigned(vm.FStackTop) && arithmetic<Op>(*left, *right, result)) {
                vm.FProcStack[target] = std::move(result);
                if constexpr (JumpAfter)
                    vm.FNextInstruction = store->Next->vPointer.Instruction;
                else
                    vm.FNextInstruction = store->Next;
                return;
            }
        }
        single<A>(vm, code);
    }

    template <Source A, Source B, engine::ArithOp Op>
    [[gnu::flatten]] static void arithmeticPush(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *operation = second->Next;
        if (!vm.FAttention && second->OpCode == opcodeOf<B>() && operation->OpCode == arithmeticOpcode<Op>()) {
            const Value *left = operand<A>(vm, code);
            const Value *right = operand<B>(vm, *second);
            Value result;
            if (left && right && arithmetic<Op>(*left, *right, result)) {
                vm.push() = std::move(result);
                vm.FNextInstruction = operation->Next;
                return;
            }
        }
        single<A>(vm, code);
    }

    // The offset of an integer index inside the bounds of a one-dimensional
    // array; -1 otherwise.
    static std::ptrdiff_t offsetOf(const Value &variable, const Value &index)
    {
        if (!variable.isArray() || !index.isInteger())
            return -1;
        const engine::ValueArray &array = variable.asArray();
        if (array.dimensionCount() != 1)
            return -1;
        const engine::ArrayBound &bounds = array.allBounds().front();
        const std::int32_t i = index.asInteger();
        if (i < bounds.low || i > bounds.high)
            return -1;
        return std::ptrdiff_t(i) - bounds.low;
    }

    static const Value *readElement(const Value &variable, const Value &index)
    {
        const std::ptrdiff_t offset = offsetOf(variable, index);
        if (offset < 0)
            return nullptr;
        const Value &found = variable.asArray().elements()[std::size_t(offset)];
        return found.isByRef() ? nullptr : &found;
    }

    static Value *writeElement(Value &variable, const Value &index)
    {
        const std::ptrdiff_t offset = offsetOf(variable, index);
        if (offset < 0)
            return nullptr;
        // Detached when shared, so the write never shows in a copy.
        Value &found = variable.mutableArray().elements()[std::size_t(offset)];
        return found.isByRef() ? nullptr : &found;
    }

    // Loops that walk an array with a fixed step (a sieve) wait for memory
    // on every element; fetching the element one step ahead hides that.
    static void prefetchNext(TseVirtualMachine &vm, const Value *target)
    {
        const std::ptrdiff_t step = target - vm.FLastElementWrite;
        if (step == vm.FLastElementStep && step != 0)
            __builtin_prefetch(target + 8 * step, 1);
        vm.FLastElementStep = step;
        vm.FLastElementWrite = target;
    }

    template <Source A, Source B>
    [[gnu::flatten]] static void storeElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *store = second->Next;
        if (!vm.FAttention && second->OpCode == opcodeOf<B>() && store->OpCode == inStoreIdxVar && store->vByte == 1) {
            const Value *value = operand<A>(vm, code);
            const Value *index = operand<B>(vm, *second);
            const int slot = vm.FStackBase + store->vInteger;
            if (value && index && unsigned(slot) < unsigned(vm.FStackTop)
                && !vm.FProcStack[slot].isByRef()) {
                if (Value *target = writeElement(vm.FProcStack[slot], *index)) {
                    prefetchNext(vm, target);
                    *target = *value;
                    vm.FNextInstruction = store->Next;
                    return;
                }
            }
        }
        single<A>(vm, code);
    }

    // The element of a local array at a local index, pushed, or (with a
    // conditional jump after the read) tested.
    template <int JumpWhen>
    [[gnu::flatten]] static void pushElement(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *read = code.Next;
        constexpr TInstruction jumpOp = JumpWhen == 1 ? inJumpIfTrue : inJumpIfFalse;
        if (!vm.FAttention && read->OpCode == inPushIdxVar && read->vByte == 1
            && (JumpWhen < 0 || read->Next->OpCode == jumpOp)) {
            const Value *index = operand<Source::Var>(vm, code);
            const int slot = vm.FStackBase + read->vInteger;
            if (index && unsigned(slot) < unsigned(vm.FStackTop) && !vm.FProcStack[slot].isByRef()) {
                if (const Value *found = readElement(vm.FProcStack[slot], *index)) {
                    if constexpr (JumpWhen < 0) {
                        vm.push() = *found;
                        vm.FNextInstruction = read->Next;
                        return;
                    } else if (found->isBoolean()) {
                        const TSimplifiedCode *jump = read->Next;
                        vm.FNextInstruction = found->asBoolean() == (JumpWhen == 1) ? jump->vPointer.Instruction
                                                                                   : jump->Next;
                        return;
                    }
                }
            }
        }
        TMachineHandlers::inPushVar(vm, code);
    }

    // An operator whose result is stored into a local right away.
    template <engine::ArithOp Op>
    [[gnu::flatten]] static void operateAndStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *store = code.Next;
        const int top = vm.FStackTop;
        if (!vm.FAttention && store->OpCode == inStoreVar && top >= 2) {
            const int target = vm.FStackBase + store->vInteger;
            Value result;
            if (unsigned(target) < unsigned(top - 2)
                && arithmetic<Op>(vm.FProcStack[top - 2], vm.FProcStack[top - 1], result)) {
                vm.FProcStack[target] = std::move(result);
                vm.FStackTop = top - 2;
                vm.FNextInstruction = store->Next;
                return;
            }
        }
        if constexpr (Op == engine::ArithOp::Add)
            TMachineHandlers::inOperAdd(vm, code);
        else if constexpr (Op == engine::ArithOp::Sub)
            TMachineHandlers::inOperSub(vm, code);
        else if constexpr (Op == engine::ArithOp::Mul)
            TMachineHandlers::inOperMul(vm, code);
        else
            TMachineHandlers::inOperSlash(vm, code);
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

    template <engine::CompareOp Op>
    static constexpr TInstruction compareOpcode()
    {
        switch (Op) {
        case engine::CompareOp::Equal: return inOperEqual;
        case engine::CompareOp::NotEqual: return inOperNE;
        case engine::CompareOp::Less: return inOperLess;
        case engine::CompareOp::LessEqual: return inOperLE;
        case engine::CompareOp::Greater: return inOperGreater;
        case engine::CompareOp::GreaterEqual: return inOperGE;
        }
        return inOperEqual;
    }

    template <engine::ArithOp Op>
    static constexpr TInstruction arithmeticOpcode()
    {
        switch (Op) {
        case engine::ArithOp::Add: return inOperAdd;
        case engine::ArithOp::Sub: return inOperSub;
        case engine::ArithOp::Mul: return inOperMul;
        case engine::ArithOp::Divide: return inOperSlash;
        }
        return inOperAdd;
    }

    // ---- choosing a handler ---------------------------------------------------------

    template <Source A, Source B>
    static TComputeProc compareJumpFor(TInstruction compare, bool jumpWhen)
    {
        using engine::CompareOp;
#define MORVANE_COMPARE_CASE(opcode, op)                                                                  \
    case opcode:                                                                                          \
        return jumpWhen ? &compareJump<A, B, CompareOp::op, true> : &compareJump<A, B, CompareOp::op, false>;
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

    enum StoreKind { Push, Store, StoreAndJump };

    template <Source A, Source B>
    static TComputeProc arithmeticFor(TInstruction operation, StoreKind store)
    {
        using engine::ArithOp;
#define MORVANE_ARITH_CASE(opcode, op)                                                                      \
    case opcode:                                                                                            \
        return store == StoreAndJump ? &arithmeticStore<A, B, ArithOp::op, true>                            \
               : store == Store      ? &arithmeticStore<A, B, ArithOp::op, false>                           \
                                     : &arithmeticPush<A, B, ArithOp::op>;
        switch (operation) {
            MORVANE_ARITH_CASE(inOperAdd, Add)
            MORVANE_ARITH_CASE(inOperSub, Sub)
            MORVANE_ARITH_CASE(inOperMul, Mul)
            MORVANE_ARITH_CASE(inOperSlash, Divide)
        default:
            return nullptr;
        }
#undef MORVANE_ARITH_CASE
    }

    template <Source A, Source B>
    static TComputeProc fusedFor(const TSimplifiedCode &third, const TSimplifiedCode *fourth,
                                 const TSimplifiedCode *fifth, bool fourthIsBoundary, bool fifthIsBoundary)
    {
        if (fourth && !fourthIsBoundary && (fourth->OpCode == inJumpIfFalse || fourth->OpCode == inJumpIfTrue))
            if (TComputeProc proc = compareJumpFor<A, B>(third.OpCode, fourth->OpCode == inJumpIfTrue))
                return proc;
        StoreKind store = Push;
        if (fourth && !fourthIsBoundary && fourth->OpCode == inStoreVar)
            store = fifth && !fifthIsBoundary && fifth->OpCode == inJump ? StoreAndJump : Store;
        if (TComputeProc proc = arithmeticFor<A, B>(third.OpCode, store))
            return proc;
        if constexpr (B != Source::Const)
            if (third.OpCode == inStoreIdxVar && third.vByte == 1)
                return &storeElement<A, B>;
        return nullptr;
    }

    template <Source A>
    static TComputeProc fusedFor(const TSimplifiedCode &second, const TSimplifiedCode &third,
                                 const TSimplifiedCode *fourth, const TSimplifiedCode *fifth, bool fourthIsBoundary,
                                 bool fifthIsBoundary)
    {
        switch (second.OpCode) {
        case inPushVar:
            return fusedFor<A, Source::Var>(third, fourth, fifth, fourthIsBoundary, fifthIsBoundary);
        case inPushInteger:
            return fusedFor<A, Source::Int>(third, fourth, fifth, fourthIsBoundary, fifthIsBoundary);
        default:
            return nullptr;
        }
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
        auto inside = [&](const TSimplifiedCode *code) { return code && !boundaries.contains(code); };

        for (int i = 0; i < list.Count(); ++i) {
            TSimplifiedCode &code = *list.At(i);
            const TSimplifiedCode *second = code.Next;
            if (!inside(second))
                continue;
            switch (code.OpCode) {
            case inCall:
                if (second->OpCode == inPushOutput)
                    code.Compute = &callAndFetch;
                continue;
            case inOperAdd:
            case inOperSub:
            case inOperMul:
            case inOperSlash:
                if (second->OpCode == inStoreVar)
                    code.Compute = code.OpCode == inOperAdd   ? &operateAndStore<engine::ArithOp::Add>
                                   : code.OpCode == inOperSub ? &operateAndStore<engine::ArithOp::Sub>
                                   : code.OpCode == inOperMul ? &operateAndStore<engine::ArithOp::Mul>
                                                              : &operateAndStore<engine::ArithOp::Divide>;
                continue;
            case inPushVar:
                if (second->OpCode == inRet) {
                    code.Compute = &pushAndReturn;
                    continue;
                }
                break;
            default:
                break;
            }
            const TSimplifiedCode *third = second->Next;
            if (code.OpCode == inPushVar && second->OpCode == inPushIdxVar && second->vByte == 1) {
                if (inside(third) && third->OpCode == inJumpIfTrue)
                    code.Compute = &pushElement<1>;
                else if (inside(third) && third->OpCode == inJumpIfFalse)
                    code.Compute = &pushElement<0>;
                else
                    code.Compute = &pushElement<-1>;
                continue;
            }
            if (!inside(third))
                continue;
            const TSimplifiedCode *fourth = third->Next;
            const TSimplifiedCode *fifth = fourth ? fourth->Next : nullptr;
            const bool fourthIsBoundary = fourth && boundaries.contains(fourth);
            const bool fifthIsBoundary = fifth && boundaries.contains(fifth);
            TComputeProc proc = nullptr;
            switch (code.OpCode) {
            case inPushVar:
                proc = fusedFor<Source::Var>(*second, *third, fourth, fifth, fourthIsBoundary, fifthIsBoundary);
                break;
            case inPushInteger:
                proc = fusedFor<Source::Int>(*second, *third, fourth, fifth, fourthIsBoundary, fifthIsBoundary);
                break;
            case inPushConst:
                if (code.vByte <= 4 && third->OpCode == inStoreIdxVar && third->vByte == 1) {
                    if (second->OpCode == inPushVar)
                        proc = &storeElement<Source::Const, Source::Var>;
                    else if (second->OpCode == inPushInteger)
                        proc = &storeElement<Source::Const, Source::Int>;
                }
                break;
            default:
                break;
            }
            if (proc)
                code.Compute = proc;
        }
    }
};

void FuseInstructions(TInstructionList &list) { TFusedHandlers::fuse(list); }
