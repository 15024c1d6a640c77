// Fused sequences: when the machine solves a script, the first instruction of
// a common straight-line sequence gets a handler that runs the whole sequence
// in one step. The sequences are the rows of kSequences below, the one place
// that names them; each row says which instructions it is made of, what else
// they must fulfil, and which handler runs it. kChains says which sequences
// run the next one in the same step (a loop's step and its head, an operator
// and the call after it).
//
// Only the handler of the first instruction changes; the others keep their
// own, so a jump into the middle of a sequence runs it as usual. A fused
// handler takes its fast path only when nothing needs to see the single
// instructions: no pause, stepping or exec hook (FAttention), no breakpoint
// patched into the sequence (a patched instruction is of another kind), and
// operands of the kinds it knows (integers, doubles; one-dimensional arrays
// with an integer index inside the bounds; texts that grow in place), on
// which nothing can fail. Otherwise it runs just the first instruction's own
// handler and the loop goes on with the second: exactly what would have
// happened without fusing. Sequences that would run into a part boundary of a
// protected block are not fused, and chains are made only outside protected
// blocks, so a part never ends inside a fused step.
//
// A computation stored into a variable (pushes and arithmetic operators, then
// the store) is resolved further when the script is solved: its operands name
// slots and constants directly and its intermediate results go to registers
// (fused_expression.h), so the run never touches the stack. Where every
// variable holds an Integer, or every one a Double, it runs on plain numbers.
// It does not look at its single instructions, so it runs only while no
// breakpoint is patched into the machine's code.
//
// A while loop whose head and body are made of such resolved computations
// (and copies) runs whole from its head, turn after turn, in one step: the
// slots are checked against the frame once, the machine's attention at
// every turn, and a part that cannot take its resolved form leaves the
// machine at that part's first instruction.

#include "engine/vm/machine_fusion.h"

#include "engine/compiler/instruction_list.h"
#include "engine/registry/value_ops.h"
#include "engine/vm/for_loop_turns.h"
#include "engine/vm/handlers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

using engine::CompareOp;
using engine::Value;

namespace {

// ---- the instructions a sequence is made of -----------------------------------------------

// The kinds of instruction that may stand at a place of a pattern.
using TKinds = std::uint32_t;
constexpr TKinds kindBit(TOpKind kind) { return 1u << unsigned(kind); }
constexpr TKinds kPush = kindBit(TOpKind::PushVariable) | kindBit(TOpKind::PushNumber);
constexpr TKinds kPushVariable = kindBit(TOpKind::PushVariable);
constexpr TKinds kValue = kPush | kindBit(TOpKind::PushConstant);
constexpr TKinds kStore = kindBit(TOpKind::Store);
constexpr TKinds kCompare = kindBit(TOpKind::Compare);
constexpr TKinds kOperator = kindBit(TOpKind::Arithmetic) | kindBit(TOpKind::Logical);
constexpr TKinds kJump = kindBit(TOpKind::Jump);
constexpr TKinds kJumpIf = kindBit(TOpKind::JumpIf);
constexpr TKinds kTestIf = kindBit(TOpKind::TestIf);
constexpr TKinds kCall = kindBit(TOpKind::Call);
constexpr TKinds kAnyCall = kCall | kindBit(TOpKind::HostCall);
constexpr TKinds kFetch = kindBit(TOpKind::Fetch);
constexpr TKinds kReturn = kindBit(TOpKind::Return);
constexpr TKinds kReadElement = kindBit(TOpKind::ReadElement);
constexpr TKinds kStoreElement = kindBit(TOpKind::StoreElement);
constexpr TKinds kOther = kindBit(TOpKind::Other);

constexpr int kMaxPattern = 5;

// The instructions a row matched, first to last.
struct TMatch {
    std::array<const TSimplifiedCode *, kMaxPattern> code{};
    int length = 0;
    // Where the parts of protected blocks begin and end, for rows that look
    // further than their pattern; nullptr when there are none.
    const std::unordered_set<const TSimplifiedCode *> *boundaries = nullptr;
    // What the computation beginning here ends in, once a row has looked
    // (TComputation); shared by the rows tried at one instruction.
    std::int8_t *computation = nullptr;
    TInstruction op(int at) const { return code[std::size_t(at)]->OpCode; }
};

// The value operators the machine's operator instructions stand for.
enum class Oper : std::uint8_t { Add, Sub, Mul, Slash, Div, Mod, And, Or, Xor };
constexpr Oper kOpers[] = {Oper::Add, Oper::Sub, Oper::Mul, Oper::Slash, Oper::Div,
                           Oper::Mod, Oper::And, Oper::Or,  Oper::Xor};
constexpr CompareOp kCompares[] = {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less,
                                   CompareOp::LessEqual, CompareOp::Greater, CompareOp::GreaterEqual};

constexpr bool whenTrue(TInstruction op) { return (InstructionOperands(op) & orWhenTrue) != 0; }
constexpr bool namesLocal(TInstruction op) { return (InstructionOperands(op) & orLocal) != 0; }

// The instruction of a kind whose operands have the given roles (among
// orLocal, orGlobal and orWhenTrue), found in the opcode table: the fast
// paths compare opcodes with these constants.
constexpr TInstruction opcodeOf(TOpKind kind, std::uint32_t roles)
{
    constexpr std::uint32_t telling = orLocal | orGlobal | orWhenTrue;
    for (int op = 0; op < kInstructionCount; ++op)
        if (InstructionKind(TInstruction(op)) == kind && (InstructionOperands(TInstruction(op)) & telling) == roles)
            return TInstruction(op);
    return inPrepare;
}
constexpr TInstruction kStoreLocal = opcodeOf(TOpKind::Store, orLocal);
constexpr TInstruction kStoreGlobal = opcodeOf(TOpKind::Store, orGlobal);
constexpr TInstruction kReadLocalElement = opcodeOf(TOpKind::ReadElement, orLocal);
constexpr TInstruction kReadGlobalElement = opcodeOf(TOpKind::ReadElement, orGlobal);
constexpr TInstruction kStoreLocalElement = opcodeOf(TOpKind::StoreElement, orLocal);
constexpr TInstruction kStoreGlobalElement = opcodeOf(TOpKind::StoreElement, orGlobal);
constexpr TInstruction kPushLocal = opcodeOf(TOpKind::PushVariable, orLocal);
constexpr TInstruction kPushGlobal = opcodeOf(TOpKind::PushVariable, orGlobal);
constexpr TInstruction conditionalJump(TOpKind kind, bool when)
{
    return opcodeOf(kind, when ? std::uint32_t(orWhenTrue) : 0u);
}
static_assert(kStoreLocal == inStoreVar && kPushGlobal == inPushGlobalVar && conditionalJump(TOpKind::JumpIf, true) == inJumpIfTrue,
              "the opcode table says which instructions the fast paths meet");

// The opcodes of the value operators, in the order of kOpers and kCompares.
constexpr TInstruction kOperOpcodes[] = {inOperAdd, inOperSub, inOperMul, inOperSlash, inOperDiv,
                                         inOperMod, inOperAnd, inOperOr,  inOperXor};
constexpr TInstruction kCompareOpcodes[] = {inOperEqual, inOperNE, inOperLess, inOperLE, inOperGreater, inOperGE};

// Positions in kOpers and kCompares; -1 for another instruction.
template <std::size_t N>
constexpr int positionIn(const TInstruction (&opcodes)[N], TInstruction op)
{
    for (std::size_t i = 0; i < N; ++i)
        if (opcodes[i] == op)
            return int(i);
    return -1;
}
constexpr int operIndex(TInstruction op) { return positionIn(kOperOpcodes, op); }
constexpr int compareIndex(TInstruction op) { return positionIn(kCompareOpcodes, op); }
template <Oper Op>
constexpr TInstruction kOpcodeOf = kOperOpcodes[int(Op)];
// The Integer operation of +, - and *.
template <Oper Op>
constexpr engine::IntegerOp kIntegerOpOf = Op == Oper::Add   ? engine::IntegerOp::Add
                                           : Op == Oper::Sub ? engine::IntegerOp::Sub
                                                             : engine::IntegerOp::Mul;
template <CompareOp Op>
constexpr TInstruction kCompareOpcodeOf = [] {
    for (std::size_t i = 0; i < std::size(kCompares); ++i)
        if (kCompares[i] == Op)
            return kCompareOpcodes[i];
    return inPrepare;
}();

// What follows an operator: its result stays on the stack, or is stored;
// then, maybe, an unconditional jump.
enum class Tail : std::uint8_t { Push, PushJump, Store, StoreJump };

} // namespace

struct TFusedHandlers {
    // A fast path: true when it did the whole sequence, false (having
    // changed nothing) when the instructions must run one by one.
    using Fast = bool (*)(TseVirtualMachine &, TSimplifiedCode &);
    // How the last statement of a loop's body ran, where the loop's turn
    // follows in the same step: not at all (nothing changed), in its
    // resolved form (whose checks of the machine's state hold for the turn
    // too), or the general way.
    enum class TBodyWay : std::uint8_t { None, Resolved, General };
    using Body = TBodyWay (*)(TseVirtualMachine &, TSimplifiedCode &);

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
    template <TInstruction LocalOp, TInstruction GlobalOp>
    [[gnu::always_inline]] static Value *variable(TseVirtualMachine &vm, const TSimplifiedCode &store, int top)
    {
        int index;
        if (store.OpCode == LocalOp)
            index = vm.FStackBase + store.vInteger;
        else if (store.OpCode == GlobalOp)
            index = store.vInteger;
        else
            return nullptr;
        return unsigned(index) < unsigned(top) ? &vm.FProcStack[index] : nullptr;
    }
    static Value *stored(TseVirtualMachine &vm, const TSimplifiedCode &store, int top)
    {
        return variable<kStoreLocal, kStoreGlobal>(vm, store, top);
    }

    // The instruction's own handler, for the way without fusing.
    [[gnu::noinline, gnu::cold]] static void single(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        MachineHandler(code.OpCode)(vm, code);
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

    // The bits the logical operators combine: integers, and Booleans as -1
    // and 0, as True is -1 in operators.
    [[gnu::always_inline]] static bool bits(const Value &value, std::int64_t &out)
    {
        if (value.isBoolean()) {
            out = value.asBoolean() ? -1 : 0;
            return true;
        }
        return engine::WideInteger(value, out);
    }

    // The value rules on the kinds the fast paths know; false for anything
    // else, and for results the rules reach another way (overflow, division
    // by zero).
    template <Oper Op>
    [[gnu::always_inline]] static bool compute(const Value &left, const Value &right, Value &result)
    {
        if constexpr (Op == Oper::And || Op == Oper::Or || Op == Oper::Xor) {
            std::int64_t a, b;
            if (!bits(left, a) || !bits(right, b))
                return false;
            // Of the low 32 bits, as the rules combine them.
            const auto x = std::uint32_t(std::uint64_t(a));
            const auto y = std::uint32_t(std::uint64_t(b));
            const std::uint32_t combined = Op == Oper::And ? x & y : Op == Oper::Or ? x | y : x ^ y;
            result = Value::makeInteger(std::int32_t(combined));
            return true;
        } else if constexpr (Op == Oper::Slash) {
            double x, y;
            std::int64_t a, b;
            if (engine::WideInteger(left, a) && engine::WideInteger(right, b)) {
                x = double(a);
                y = double(b);
            } else if (!floating(left, x) || !floating(right, y)) {
                return false;
            }
            const double quotient = x / y;
            // Infinities and NaNs go the rules' way, which obey the
            // machine's exception mask.
            if (!std::isfinite(quotient)) [[unlikely]]
                return false;
            result = Value::makeDouble(quotient);
            return true;
        } else {
            constexpr engine::IntegerOp integerOp = Op == Oper::Add   ? engine::IntegerOp::Add
                                                    : Op == Oper::Sub ? engine::IntegerOp::Sub
                                                    : Op == Oper::Mul ? engine::IntegerOp::Mul
                                                    : Op == Oper::Div ? engine::IntegerOp::Div
                                                                      : engine::IntegerOp::Mod;
            if (engine::IntegerFastPath(integerOp, left, right, result))
                return true;
            if constexpr (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul) {
                // An overflow goes the rules' way; doubles and mixed pairs here.
                std::int64_t a, b;
                if (engine::WideInteger(left, a) && engine::WideInteger(right, b))
                    return false;
                double x, y;
                if (!floating(left, x) || !floating(right, y))
                    return false;
                const double r = Op == Oper::Add ? x + y : Op == Oper::Sub ? x - y : x * y;
                if (!std::isfinite(r)) [[unlikely]]
                    return false;
                result = Value::makeDouble(r);
                return true;
            }
            return false;
        }
    }

    // The comparison of two numbers as the single instructions make it;
    // false for anything else.
    [[gnu::always_inline]] static bool compareWide(CompareOp op, const Value &left, const Value &right, bool &holds)
    {
        std::int64_t a, b;
        if (engine::WideInteger(left, a) && engine::WideInteger(right, b)) {
            holds = engine::detail::holds(op, (a > b) - (a < b));
            return true;
        }
        double x, y;
        if (!floating(left, x) || !floating(right, y))
            return false;
        holds = engine::detail::holdsDouble(op, x, y);
        return true;
    }
    template <CompareOp Op>
    [[gnu::always_inline]] static bool comparison(const Value &left, const Value &right, bool &holds)
    {
        return compareWide(Op, left, right, holds);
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

    // Where a conditional jump goes: its target when the condition is what it
    // jumps on, else the instruction after it.
    [[gnu::always_inline]] static TSimplifiedCode *jumpTarget(TSimplifiedCode &jump, bool holds, bool jumpWhen)
    {
        return holds == jumpWhen ? jump.vPointer.Instruction : jump.Next;
    }

    // ---- fast paths, one per family of sequences ----------------------------------

    // push a; push b; compare; jump. With LeftOnStack a is the stack's top
    // already: push b; compare; jump.
    template <CompareOp Op, bool JumpWhen, bool LeftOnStack>
    [[gnu::always_inline]] static bool compareJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *compare = second->Next;
        TSimplifiedCode *jump = compare->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || compare->OpCode != kCompareOpcodeOf<Op>
            || jump->OpCode != conditionalJump(TOpKind::JumpIf, JumpWhen) || (LeftOnStack && top < 1))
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

    // push a local; push an Integer literal; compare; jump (if n < 2 then):
    // the local read straight from its slot when it holds an Integer. False,
    // having changed nothing, for anything else, which compareJump takes.
    template <CompareOp Op, bool JumpWhen>
    [[gnu::always_inline]] static bool compareLocalWithInteger(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *literalPush = code.Next;
        TSimplifiedCode *compare = literalPush->Next;
        TSimplifiedCode *jump = compare->Next;
        if (vm.FAttention || literalPush->OpCode != inPushInteger || compare->OpCode != kCompareOpcodeOf<Op>
            || jump->OpCode != conditionalJump(TOpKind::JumpIf, JumpWhen))
            return false;
        const int index = vm.FStackBase + code.vInteger;
        const auto *literal = static_cast<const Value *>(literalPush->vPointer.Object);
        if (unsigned(index) >= unsigned(vm.FStackTop) || !literal || !literal->isInteger())
            return false;
        const Value &value = vm.FProcStack[index];
        if (!value.isInteger())
            return false;
        const std::int32_t a = value.asInteger(), b = literal->asInteger();
        vm.FNextInstruction = jumpTarget(*jump, ordered<Op>(a, b), JumpWhen);
        return true;
    }
    template <CompareOp Op, bool JumpWhen>
    [[gnu::always_inline]] static bool compareLocalJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        return compareLocalWithInteger<Op, JumpWhen>(vm, code) || compareJump<Op, JumpWhen, false>(vm, code);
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
        if (vm.FAttention || top < 0 || (again->OpCode != kPushLocal && again->OpCode != kPushGlobal)
            || compare->OpCode != kCompareOpcodeOf<Op> || jump->OpCode != conditionalJump(TOpKind::JumpIf, JumpWhen))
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

    // Whether `a op b` holds, on numbers of one kind.
    template <CompareOp Op, class T>
    [[gnu::always_inline]] static bool ordered(T a, T b)
    {
        if constexpr (Op == CompareOp::Equal)
            return a == b;
        else if constexpr (Op == CompareOp::NotEqual)
            return a != b;
        else if constexpr (Op == CompareOp::Less)
            return a < b;
        else if constexpr (Op == CompareOp::LessEqual)
            return a <= b;
        else if constexpr (Op == CompareOp::Greater)
            return a > b;
        else
            return a >= b;
    }

    // A for loop's turn where the counter, the step and the limit are
    // Integers: step + counter, stored back by the head, compared with the
    // limit, and the jump, without the stack, in the form resolved when the
    // script was solved. The counter's and the limit's places (a local or a
    // global; a slot or a constant) were settled then and are part of the
    // handler. False, having changed nothing, for anything else (a Double,
    // a counter that would leave the Integer range, a breakpoint patched
    // into the step or the head), which the general way takes.
    //
    // With Checked a resolved computation just run made the checks of the
    // machine's state that this makes (no attention, no breakpoint, room
    // for two pushes), and left the stack as it was.
    template <CompareOp Op, bool When, bool CounterLocal, std::uint8_t LimitFrom, bool Checked = false>
    [[gnu::always_inline]] static bool integerForTurn(TseVirtualMachine &vm, TSimplifiedCode &step)
    {
        const TFusedForTurn *turn = step.vForTurn;
        const int top = vm.FStackTop;
        // The instructions push two values at most: where they would not
        // fit, the push reports the full stack.
        if (!turn
            || (!Checked
                && (vm.FAttention || vm.FScript->PatchedInstructions() != 0 || top > TseVirtualMachine::kStackSize - 2)))
            return false;
        const int frame = vm.FStackBase;
        Value *stack = vm.FProcStack.get();
        const int index = CounterLocal ? frame + turn->counterSlot : turn->counterSlot;
        if (unsigned(index) >= unsigned(top))
            return false;
        Value &counter = stack[index];
        std::int32_t next;
        if (!counter.isInteger() || __builtin_add_overflow(counter.asInteger(), turn->increment, &next))
            return false;
        std::int32_t bound = turn->limit;
        if constexpr (LimitFrom != TExpressionStep::Constant) {
            // Never the counter itself (that loop takes the general way).
            const int at = LimitFrom == TExpressionStep::Local ? frame + turn->limit : turn->limit;
            if (unsigned(at) >= unsigned(top) || !stack[at].isInteger())
                return false;
            bound = stack[at].asInteger();
        }
        // An Integer owns nothing: the new one is made over it.
        new (&counter) Value(Value::makeInteger(next));
        vm.FNextInstruction = jumpTarget(*turn->exit, ordered<Op>(next, bound), When);
        return true;
    }

    // The resolved form of a for loop's turn on Integers, from the matches
    // of its step (push step; push counter; add; jump back) and its head
    // (store counter; push counter; push limit; compare; jump out); false
    // for a loop of another shape, whose turn always goes the general way.
    static bool resolveForTurn(const TMatch &step, const TMatch &head, TFusedForTurn &turn)
    {
        const TSimplifiedCode &increment = *step.code[0];
        const TSimplifiedCode &counterPush = *step.code[1];
        const TSimplifiedCode &again = *head.code[1];
        const TSimplifiedCode &limitPush = *head.code[2];
        const auto *incrementValue = static_cast<const Value *>(increment.vPointer.Object);
        const bool local = counterPush.OpCode == kPushLocal;
        if (increment.OpCode != inPushInteger || !incrementValue || !incrementValue->isInteger()
            || step.op(2) != inOperAdd || step.op(3) != inJump || step.code[3]->vPointer.Instruction != head.code[0]
            || (!local && counterPush.OpCode != kPushGlobal) || head.op(0) != (local ? kStoreLocal : kStoreGlobal)
            || again.OpCode != counterPush.OpCode || head.code[0]->vInteger != counterPush.vInteger
            || again.vInteger != counterPush.vInteger)
            return false;
        turn.increment = incrementValue->asInteger();
        turn.counterSlot = counterPush.vInteger;
        turn.counterLocal = local;
        if (limitPush.OpCode == kPushLocal || limitPush.OpCode == kPushGlobal) {
            turn.limitFrom = limitPush.OpCode == kPushLocal ? TExpressionStep::Local : TExpressionStep::Global;
            turn.limit = limitPush.vInteger;
            // A loop whose limit is its own counter reads the stored value;
            // it takes the general way.
            if (limitPush.OpCode == counterPush.OpCode && turn.limit == turn.counterSlot)
                return false;
        } else {
            const auto *limit = static_cast<const Value *>(limitPush.vPointer.Object);
            if ((limitPush.OpCode != inPushInteger && limitPush.OpCode != inPushConst) || !limit || !limit->isInteger())
                return false;
            turn.limitFrom = TExpressionStep::Constant;
            turn.limit = limit->asInteger();
        }
        turn.exit = const_cast<TSimplifiedCode *>(head.code[4]);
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
        if (vm.FAttention || operation->OpCode != kOpcodeOf<Op> || (LeftOnStack && top < 1))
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
                || (!LeftOnStack && !roomForPush(vm, top)) || stalledForStep(*operation, result, *right)
                || !putScalar(vm.FProcStack[base], result))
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

    // push a; push b; push c; operator 1; operator 2: a op2 (b op1 c), pushed
    // (s + i * 7, zr * zr - zi * zi). With LeftOnStack a is the stack's top
    // already: push b; push c; operator 1; operator 2. The inner result never
    // touches the stack.
    template <Oper Inner, Oper Outer, bool LeftOnStack>
    [[gnu::always_inline]] static bool operateNested(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = LeftOnStack ? &code : code.Next;
        TSimplifiedCode *third = second->Next;
        TSimplifiedCode *inner = third->Next;
        TSimplifiedCode *outer = inner->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || inner->OpCode != kOpcodeOf<Inner> || outer->OpCode != kOpcodeOf<Outer>
            || (LeftOnStack && top < 1))
            return false;
        const Value *left = LeftOnStack ? &vm.FProcStack[top - 1] : operand(vm, code);
        const Value *b = operand(vm, *second);
        const Value *c = operand(vm, *third);
        if (!left || !b || !c || left->isByRef())
            return false;
        const int base = LeftOnStack ? top - 1 : top;
        Value middle, result;
        if (!compute<Inner>(*b, *c, middle) || !compute<Outer>(*left, middle, result)
            || (!LeftOnStack && !roomForPush(vm, top)) || !putScalar(vm.FProcStack[base], result))
            return false;
        vm.FStackTop = base + 1;
        vm.FNextInstruction = outer->Next;
        return true;
    }

    // A for loop's step whose Double sum left the variable where it was: its
    // own handler moves it on.
    [[gnu::always_inline]] static bool stalledForStep(const TSimplifiedCode &operation, const Value &result,
                                                      const Value &current)
    {
        double now;
        return operation.vByte == kForLoopStep && result.isDouble() && floating(current, now)
            && result.asDouble() == now;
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
        if (vm.FAttention || compare->OpCode != kCompareOpcodeOf<Op>
            || test->OpCode != conditionalJump(TOpKind::TestIf, JumpWhen))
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
            || (JumpWhen >= 0 && jump->OpCode != conditionalJump(TOpKind::JumpIf, JumpWhen == 1)))
            return false;
        Value &left = vm.FProcStack[top - 2];
        const Value &right = vm.FProcStack[top - 1];
        Value result;
        if (left.isByRef() || right.isByRef() || !compute<Op>(left, right, result)
            || stalledForStep(code, result, right) || !putScalar(left, result))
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
        if (vm.FAttention || compare->OpCode != kCompareOpcodeOf<Op> || top < 1
            || top >= TseVirtualMachine::kStackSize)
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
        Value *array = variable<kStoreLocalElement, kStoreGlobalElement>(vm, *store, vm.FStackTop);
        // a[i] := a stores a copy of the array as it was; the instruction's
        // own handler takes that copy.
        if (!value || !index || !array || array->isByRef() || value == array)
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
            || (JumpWhen >= 0 && jump->OpCode != conditionalJump(TOpKind::JumpIf, JumpWhen == 1)))
            return false;
        const Value *index = operand(vm, code);
        const Value *array = variable<kReadLocalElement, kReadGlobalElement>(vm, *read, top);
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

    // A for loop's turn on Integers (the step's resolved TFusedForTurn) with
    // the counter's and the limit's slots looked up once, for loops that turn
    // inside one step: on each turn the checks of integerForTurn that the
    // turns before it could have changed.
    struct THoistedForTurn {
        Value *counter = nullptr;
        // the limit's slot; nullptr for a constant limit
        const Value *limit = nullptr;
        std::int64_t constantLimit = 0;
        std::int32_t increment = 0;
        // bit (order + 1) set where the loop goes on into its body
        std::uint8_t goesOn = 0;
        TSimplifiedCode *exit = nullptr;

        // False where the turn goes the general way (no resolved turn, a
        // breakpoint patched in, a slot outside the frame).
        [[gnu::always_inline]] bool resolve(TseVirtualMachine &vm, const TSimplifiedCode &step, std::uint8_t mask)
        {
            const TFusedForTurn *turn = step.vForTurn;
            const int top = vm.FStackTop;
            if (!turn || vm.FScript->PatchedInstructions() != 0 || top > TseVirtualMachine::kStackSize - 2)
                return false;
            const int frame = vm.FStackBase;
            const int index = turn->counterLocal ? frame + turn->counterSlot : turn->counterSlot;
            if (unsigned(index) >= unsigned(top))
                return false;
            counter = &vm.FProcStack[index];
            constantLimit = turn->limit;
            if (turn->limitFrom != TExpressionStep::Constant) {
                const int at = turn->limitFrom == TExpressionStep::Local ? frame + turn->limit : turn->limit;
                if (unsigned(at) >= unsigned(top))
                    return false;
                limit = &vm.FProcStack[at];
            }
            increment = turn->increment;
            goesOn = mask;
            exit = turn->exit;
            return true;
        }
        // One turn, into `next`; false, having changed nothing, where the
        // general way takes it.
        [[gnu::always_inline]] bool run(TSimplifiedCode *&next) const
        {
            if (!counter->isInteger())
                return false;
            const std::int64_t moved = std::int64_t(counter->asInteger()) + increment;
            if (moved != std::int32_t(moved))
                return false;
            std::int64_t bound = constantLimit;
            if (limit) {
                // The limit is read after the store, as the head pushes it.
                if (limit == counter)
                    bound = moved;
                else if (!limit->isInteger())
                    return false;
                else
                    bound = limit->asInteger();
            }
            // An Integer owns nothing: the new one is made over it.
            new (counter) Value(Value::makeInteger(std::int32_t(moved)));
            next = (goesOn >> ((moved > bound) - (moved < bound) + 1)) & 1 ? exit->Next : exit->vPointer.Instruction;
            return true;
        }
    };
    // The orders of a comparison by `op` (bit order + 1: less, equal,
    // greater) after which a loop's head that jumps out when the comparison
    // is `jumpWhen` goes on into the body.
    static std::uint8_t goesOnMask(CompareOp op, bool jumpWhen)
    {
        std::uint8_t mask = 0;
        for (int order = -1; order <= 1; ++order)
            if (engine::detail::holds(op, order) != jumpWhen)
                mask |= std::uint8_t(1u << (order + 1));
        return mask;
    }

    // ---- an element store ending a loop's body --------------------------------------

    // The slot a resolved operand names, when the stack holds `top`
    // entries; nullptr for a slot outside them and for a constant.
    [[gnu::always_inline]] static Value *slotOf(TseVirtualMachine &vm, const TFusedOperand &operand, int top)
    {
        if (operand.from == TExpressionStep::Constant)
            return nullptr;
        const int index = operand.from == TExpressionStep::Local ? vm.FStackBase + operand.slot : operand.slot;
        return unsigned(index) < unsigned(top) ? &vm.FProcStack[index] : nullptr;
    }
    // The value a resolved operand stands for; nullptr where its push must
    // run on its own, as for operand().
    [[gnu::always_inline]] static const Value *valueOf(TseVirtualMachine &vm, const TFusedOperand &operand, int top)
    {
        if (operand.from == TExpressionStep::Constant)
            return operand.constant;
        const Value *slot = slotOf(vm, operand, top);
        return slot && !slot->isByRef() ? slot : nullptr;
    }

    // An Integer operand of a while loop's turn, read after the step stored
    // `stored` into `target`.
    [[gnu::always_inline]] static bool integerAfterStep(const Value *operand, const Value *target, std::int64_t stored,
                                                        std::int64_t &out)
    {
        if (operand == target) {
            out = stored;
            return true;
        }
        if (!operand->isInteger())
            return false;
        out = operand->asInteger();
        return true;
    }

    // The store of an element that ends a loop's body, and the loop's turn
    // (a for loop's resolved turn, or the form's own while turn), turn
    // after turn while the loop goes on into a body that is this store
    // alone: the array, its bounds and the slots are looked up once. A turn
    // is checked whole before it writes anything, and goes this way only on
    // what cannot fail: an unshared one-dimensional array, an Integer index
    // inside its bounds, an element and a value that own nothing and are no
    // references, and a turn on Integers. False, having changed nothing (but
    // for detaching a shared array, as the store would), when the first turn
    // cannot go this way; after later turns the machine stands at the store,
    // whose next run takes the general way (which raises the errors).
    template <bool ForLoop>
    static bool storeAndTurn(TseVirtualMachine &vm, TSimplifiedCode &code, const TFusedElementStore &form)
    {
        const int top = vm.FStackTop;
        if (vm.FAttention || vm.FScript->PatchedInstructions() != 0 || (!ForLoop && !form.whileTurn))
            return false;
        Value *array = slotOf(vm, form.array, top);
        const Value *value = valueOf(vm, form.value, top);
        const Value *index = valueOf(vm, form.index, top);
        if (!array || !value || !index || value == array || !array->isArray() || array->isByRef())
            return false;
        if (array->asArray().dimensionCount() != 1)
            return false;
        // Detached when shared, so the writes never show in a copy.
        engine::ValueArray &elements = array->mutableArray();
        const engine::ArrayBound bounds = elements.allBounds().front();
        Value *const data = elements.elements().data();

        THoistedForTurn forTurn;
        Value *target = nullptr;
        const Value *left = nullptr, *right = nullptr, *compareLeft = nullptr, *compareRight = nullptr;
        if constexpr (ForLoop) {
            if (!forTurn.resolve(vm, *form.step, form.goesOn))
                return false;
        } else {
            target = slotOf(vm, form.target, top);
            left = valueOf(vm, form.left, top);
            right = valueOf(vm, form.right, top);
            compareLeft = valueOf(vm, form.compareLeft, top);
            compareRight = valueOf(vm, form.compareRight, top);
            // The step's target never is the array: an array owns storage.
            if (!target || target->isByRef() || !left || !right || !compareLeft || !compareRight)
                return false;
        }
        TSimplifiedCode *const jump = form.jump;
        for (bool first = true;; first = false) {
            if (!first && vm.FAttention) {
                vm.FNextInstruction = &code;
                return true;
            }
            bool takes = index->isInteger();
            const std::int64_t at = takes ? index->asInteger() : 0;
            takes = takes && at >= bounds.low && at <= bounds.high;
            Value *element = data + (at - bounds.low);
            takes = takes && !element->isByRef() && !element->isManaged() && !value->isManaged();
            std::int64_t next = 0;
            bool goesOn = false;
            if constexpr (!ForLoop) {
                takes = takes && left->isInteger() && right->isInteger() && !target->isManaged();
                if (takes) {
                    next = form.subtracts ? std::int64_t(left->asInteger()) - right->asInteger()
                                          : std::int64_t(left->asInteger()) + right->asInteger();
                    std::int64_t a = 0, b = 0;
                    takes = next == std::int32_t(next) && integerAfterStep(compareLeft, target, next, a)
                            && integerAfterStep(compareRight, target, next, b);
                    goesOn = (form.goesOn >> ((a > b) - (a < b) + 1)) & 1;
                }
            }
            if (!takes) {
                if (first)
                    return false;
                vm.FNextInstruction = &code;
                return true;
            }
            // An element that owns nothing takes the value's bits as they are.
            new (element) Value(*value);
            if constexpr (ForLoop) {
                TSimplifiedCode *after;
                if (!forTurn.run(after)) {
                    vm.FNextInstruction = form.step;
                    return true;
                }
                if (after != &code) {
                    vm.FNextInstruction = after;
                    return true;
                }
            } else {
                // Loops that walk an array with a fixed step wait for memory
                // at every element; the one a few turns ahead is fetched now.
                const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(element)
                                             + std::uintptr_t(8 * (next - at) * std::int64_t(sizeof(Value)));
                __builtin_prefetch(reinterpret_cast<const void *>(ahead), 1);
                new (target) Value(Value::makeInteger(std::int32_t(next)));
                TSimplifiedCode *after = goesOn ? jump->Next : jump->vPointer.Instruction;
                if (after != &code) {
                    vm.FNextInstruction = after;
                    return true;
                }
            }
        }
    }

    // ---- expressions ----------------------------------------------------------------

    // left op right by the value rules on Integers and Doubles, into
    // `result`; false where the rules give another kind (an Int64, a
    // Currency...), go their own way (division by zero, infinities and
    // NaNs), or for operands of other kinds.
    template <TExpressionStep::Op Op>
    [[gnu::always_inline]] static bool applyStep(const Value &left, const Value &right, Value *result)
    {
        using O = TExpressionStep::Op;
        if (left.isInteger() && right.isInteger()) {
            const std::int64_t x = left.asInteger(), y = right.asInteger();
            std::int64_t r;
            if constexpr (Op == O::Div || Op == O::Mod) {
                if (y == 0)
                    return false;
                // The lowest Integer div -1 is an Int64.
                r = y == -1 ? (Op == O::Div ? -x : 0) : (Op == O::Div ? std::int32_t(x) / std::int32_t(y)
                                                                       : std::int32_t(x) % std::int32_t(y));
            } else if constexpr (Op == O::Slash) {
                const double quotient = double(x) / double(y);
                if (!std::isfinite(quotient)) [[unlikely]]
                    return false;
                new (result) Value(Value::makeDouble(quotient));
                return true;
            } else {
                r = Op == O::Add ? x + y : Op == O::Sub ? x - y : x * y;
            }
            if (r != std::int32_t(r))
                return false;
            new (result) Value(Value::makeInteger(std::int32_t(r)));
            return true;
        }
        if constexpr (Op == O::Div || Op == O::Mod) {
            // Doubles are rounded first: the single instructions do that.
            return false;
        } else {
            double x, y;
            if (!floating(left, x) || !floating(right, y))
                return false;
            const double r = Op == O::Add ? x + y : Op == O::Sub ? x - y : Op == O::Mul ? x * y : x / y;
            if (!std::isfinite(r)) [[unlikely]]
                return false;
            new (result) Value(Value::makeDouble(r));
            return true;
        }
    }

    // The steps of a fused expression's typed form on Integers (on Doubles
    // with Floating), into its numbers, which `numbers` then points at;
    // false when a variable holds another kind or a result leaves the
    // Integer range or is no finite Double. Without EachStep a Double
    // result is left for the caller to check at the end
    // (TFusedExpression::finiteAtEnd).
    template <bool Floating, bool EachStep = true, class Number = std::conditional_t<Floating, double, std::int64_t>>
    [[gnu::always_inline]] static bool typedSteps(const TFusedExpression &fused, const Value *stack, int frame,
                                                  Number *&numbers)
    {
        if constexpr (Floating)
            numbers = fused.doubles.data();
        else
            numbers = fused.integers.data();
        Number *next = numbers;
        for (const TFusedExpression::TVariable &variable : fused.variables) {
            const Value &value = stack[variable.from == TExpressionStep::Local ? frame + variable.slot : variable.slot];
            if constexpr (Floating) {
                if (!value.isDouble())
                    return false;
                *next++ = value.asDouble();
            } else {
                if (!value.isInteger())
                    return false;
                *next++ = value.asInteger();
            }
        }
        return runTypedSteps<Floating, EachStep>(fused, numbers);
    }
    template <bool Floating, bool EachStep, class Number>
    [[gnu::always_inline]] static bool runTypedSteps(const TFusedExpression &fused, Number *numbers)
    {
        using O = TTypedStep::Op;
        // The Integer form has no floating division, the Double form no div
        // or mod (resolveTypedForm), and a quotient or a remainder by a
        // constant that is neither 0 nor -1 is an Integer.
        for (const TTypedStep &step : fused.typedSteps) {
            const Number x = numbers[step.left], y = numbers[step.right];
            Number r;
            switch (step.op) {
            case O::Add: r = x + y; break;
            case O::Sub: r = x - y; break;
            case O::Mul: r = x * y; break;
            case O::Slash:
                if constexpr (!Floating)
                    __builtin_unreachable();
                r = x / y;
                break;
            case O::DivByConstant:
                if constexpr (Floating)
                    __builtin_unreachable();
                numbers[step.result] = std::int32_t(x) / std::int32_t(y);
                continue;
            case O::ModByConstant:
                if constexpr (Floating)
                    __builtin_unreachable();
                numbers[step.result] = std::int32_t(x) % std::int32_t(y);
                continue;
            case O::Div:
            case O::Mod:
                if constexpr (Floating) {
                    __builtin_unreachable();
                } else {
                    if (y == 0)
                        return false;
                    // The lowest Integer div -1 is an Int64, which the check below sees.
                    if (y == -1)
                        r = step.op == O::Div ? -x : 0;
                    else
                        r = step.op == O::Div ? std::int32_t(x) / std::int32_t(y) : std::int32_t(x) % std::int32_t(y);
                }
                break;
            default: __builtin_unreachable();
            }
            if constexpr (Floating) {
                if (EachStep && !std::isfinite(r)) [[unlikely]]
                    return false;
            } else {
                if (r != std::int32_t(r))
                    return false;
            }
            numbers[step.result] = r;
        }
        return true;
    }

    // The typed form of a fused expression into `target`; false, having
    // written nothing, where typedSteps() is false.
    template <bool Floating, bool EachStep = true>
    [[gnu::always_inline]] static bool typedExpression(const TFusedExpression &fused, const Value *stack, int frame,
                                                       Value &target)
    {
        std::conditional_t<Floating, double, std::int64_t> *numbers;
        if (!typedSteps<Floating, EachStep>(fused, stack, frame, numbers))
            return false;
        const auto result = numbers[fused.resultOperand];
        if constexpr (Floating && !EachStep) {
            if (!std::isfinite(result)) [[unlikely]]
                return false;
        }
        // The target holds nothing that is counted (the caller made sure).
        if constexpr (Floating)
            new (&target) Value(Value::makeDouble(result));
        else
            new (&target) Value(Value::makeInteger(std::int32_t(result)));
        return true;
    }

    // The typed form of a fused condition: whether its comparison holds.
    template <bool Floating, bool EachStep = true>
    [[gnu::always_inline]] static bool typedCondition(const TFusedExpression &fused, const Value *stack, int frame,
                                                      bool &holds)
    {
        std::conditional_t<Floating, double, std::int64_t> *numbers;
        if (!typedSteps<Floating, EachStep>(fused, stack, frame, numbers))
            return false;
        const auto a = numbers[fused.compareLeft], b = numbers[fused.compareRight];
        // Both sides: a compared variable that is no finite Double goes the
        // single instructions' way too, which compare it alike.
        if constexpr (Floating && !EachStep) {
            if (!std::isfinite(a) || !std::isfinite(b)) [[unlikely]]
                return false;
        }
        if constexpr (Floating)
            holds = engine::detail::holdsDouble(CompareOp(fused.compare), a, b);
        else
            holds = engine::detail::holds(CompareOp(fused.compare), (a > b) - (a < b));
        return true;
    }

    // Whether the Double form is the typed form to try: a run with no
    // constants may take either, and its first variable tells which (each
    // form needs every variable of its kind).
    [[gnu::always_inline]] static bool doublesFirst(const TFusedExpression &fused, const Value *stack, int frame)
    {
        if (!fused.doubleForm)
            return false;
        if (!fused.integerForm)
            return true;
        if (fused.variables.empty())
            return false;
        const TFusedExpression::TVariable &first = fused.variables.front();
        return stack[first.from == TExpressionStep::Local ? frame + first.slot : first.slot].isDouble();
    }

    // A fused expression: its operands read where they are, computed into
    // registers, the result stored. False, having written nothing, for
    // operands of other kinds, results the rules reach another way, a slot
    // outside the frame, a full stack (which the pushes report) or a
    // breakpoint patched into the code. The slots it names, the stored one
    // among them, lie between the bounds checked here.
    [[gnu::always_inline]] static bool expression(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        const TFusedExpression *fused = code.vExpression;
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        if (vm.FAttention || vm.FScript->PatchedInstructions() != 0 || !fused
            || top > TseVirtualMachine::kStackSize - fused->depth || fused->highestGlobal >= top
            || (fused->anyLocal && (frame + fused->lowestLocal < 0 || frame + fused->highestLocal >= top)))
            return false;
        if (!storeExpression(*fused, vm.FProcStack.get(), frame))
            return false;
        vm.FNextInstruction = fused->next;
        return true;
    }
    // The expression computed and stored, its slots inside the frame (the
    // caller made sure); false, having written nothing, where expression()
    // is false for anything else.
    [[gnu::always_inline]] static bool storeExpression(const TFusedExpression &fused, Value *stack, int frame)
    {
        Value &target = stack[fused.storesLocal ? frame + fused.storeSlot : fused.storeSlot];
        if (target.isManaged())
            return false;
        bool typed;
        if (doublesFirst(fused, stack, frame))
            typed = fused.finiteAtEnd ? typedExpression<true, false>(fused, stack, frame, target)
                                      : typedExpression<true>(fused, stack, frame, target);
        else
            typed = fused.integerForm && typedExpression<false>(fused, stack, frame, target);
        return typed || mixedExpression(fused, stack, frame, target);
    }

    // The general form of a fused expression, for operands of mixed kinds:
    // its steps on values, then `finish` with the bases the operands are
    // read from (TExpressionStep::From); false, having written nothing,
    // where the rules go another way. Apart, so that the typed forms' path
    // saves and restores only the few registers it needs.
    template <class Finish>
    [[gnu::always_inline]] static bool mixedSteps(const TFusedExpression &fused, Value *stack, int frame,
                                                  Finish finish)
    {
        using O = TExpressionStep::Op;
        // Registers hold Integers and Doubles only, which own nothing: they
        // are made in place and never destroyed.
        union TRegisters {
            TRegisters() {}
            ~TRegisters() {}
            Value at[TFusedExpression::kMaxDepth];
        } registers;
        const Value *const bases[] = {stack, stack + frame, registers.at, fused.constants.data()};
        for (const TExpressionStep &step : fused.steps) {
            const Value &left = bases[step.leftFrom][step.left];
            const Value &right = bases[step.rightFrom][step.right];
            Value *result = &registers.at[step.result];
            bool done;
            switch (step.op) {
            case O::Add: done = applyStep<O::Add>(left, right, result); break;
            case O::Sub: done = applyStep<O::Sub>(left, right, result); break;
            case O::Mul: done = applyStep<O::Mul>(left, right, result); break;
            case O::Slash: done = applyStep<O::Slash>(left, right, result); break;
            case O::Div: done = applyStep<O::Div>(left, right, result); break;
            default: done = applyStep<O::Mod>(left, right, result); break;
            }
            if (!done)
                return false;
        }
        return finish(bases);
    }
    [[gnu::noinline]] static bool mixedExpression(const TFusedExpression &fused, Value *stack, int frame,
                                                  Value &target)
    {
        return mixedSteps(fused, stack, frame, [&target](const Value *const *bases) {
            target = bases[TExpressionStep::Register][0];
            return true;
        });
    }
    [[gnu::noinline]] static bool mixedCondition(const TFusedExpression &fused, Value *stack, int frame, bool &holds)
    {
        return mixedSteps(fused, stack, frame, [&fused, &holds](const Value *const *bases) {
            const Value &left = bases[fused.compareLeftFrom][fused.compareLeftAt];
            const Value &right = bases[fused.compareRightFrom][fused.compareRightAt];
            // The comparison of numbers that comparison() makes.
            std::int64_t a, b;
            if (engine::WideInteger(left, a) && engine::WideInteger(right, b)) {
                holds = engine::detail::holds(CompareOp(fused.compare), (a > b) - (a < b));
                return true;
            }
            double x, y;
            if (!floating(left, x) || !floating(right, y))
                return false;
            holds = engine::detail::holdsDouble(CompareOp(fused.compare), x, y);
            return true;
        });
    }

    // A fused condition: its comparison's operands computed as a fused
    // expression's result is, then the jump, having taken the Boolean on
    // the stack where the condition joins it. False, having changed
    // nothing, where expression() would be false, and for a joined value
    // that is no Boolean.
    [[gnu::always_inline]] static bool condition(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        return conditionOf(vm, code.vExpression);
    }
    [[gnu::always_inline]] static bool conditionOf(TseVirtualMachine &vm, const TFusedExpression *fused)
    {
        using Join = TFusedExpression::Join;
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        if (vm.FAttention || vm.FScript->PatchedInstructions() != 0 || !fused
            || top > TseVirtualMachine::kStackSize - fused->depth || fused->highestGlobal >= top
            || (fused->anyLocal && (frame + fused->lowestLocal < 0 || frame + fused->highestLocal >= top)))
            return false;
        Value *stack = vm.FProcStack.get();
        const bool joined = fused->join != Join::None;
        if (joined && (top < 1 || !stack[top - 1].isBoolean()))
            return false;
        bool holds;
        if (!conditionHolds(*fused, stack, frame, holds))
            return false;
        if (joined) {
            const bool other = stack[top - 1].asBoolean();
            holds = fused->join == Join::And ? other && holds : other || holds;
            vm.FStackTop = top - 1;
        }
        vm.FNextInstruction = jumpTarget(*fused->jump, holds, fused->jumpWhen);
        return true;
    }

    // Whether a condition's comparison holds, its slots inside the frame
    // (the caller made sure); false where conditionOf() is false for
    // anything else.
    [[gnu::always_inline]] static bool conditionHolds(const TFusedExpression &fused, Value *stack, int frame,
                                                      bool &holds)
    {
        bool typed;
        if (doublesFirst(fused, stack, frame))
            typed = fused.finiteAtEnd ? typedCondition<true, false>(fused, stack, frame, holds)
                                      : typedCondition<true>(fused, stack, frame, holds);
        else
            typed = fused.integerForm && typedCondition<false>(fused, stack, frame, holds);
        return typed || mixedCondition(fused, stack, frame, holds);
    }

    // The typed form of a resolved expression.
    static void resolveTypedForm(TFusedExpression &fused)
    {
        using O = TExpressionStep::Op;
        fused.variables.reserve(fused.steps.size() * 2);
        fused.typedSteps.reserve(fused.steps.size());
        auto variableAt = [&fused](std::uint8_t from, std::int32_t slot) {
            for (std::size_t i = 0; i < fused.variables.size(); ++i)
                if (fused.variables[i].from == from && fused.variables[i].slot == slot)
                    return int(i);
            fused.variables.push_back({from, slot});
            return int(fused.variables.size() - 1);
        };
        auto isVariable = [](std::uint8_t from) {
            return from == TExpressionStep::Global || from == TExpressionStep::Local;
        };
        for (const TExpressionStep &step : fused.steps) {
            if (isVariable(step.leftFrom))
                variableAt(step.leftFrom, step.left);
            if (isVariable(step.rightFrom))
                variableAt(step.rightFrom, step.right);
        }
        if (fused.condition) {
            if (isVariable(fused.compareLeftFrom))
                variableAt(fused.compareLeftFrom, fused.compareLeftAt);
            if (isVariable(fused.compareRightFrom))
                variableAt(fused.compareRightFrom, fused.compareRightAt);
        }
        const int constantsAt = int(fused.variables.size());
        const int registersAt = constantsAt + int(fused.constants.size());
        fused.operandCount = registersAt + fused.depth;
        auto number = [&](std::uint8_t from, std::int32_t at) {
            switch (from) {
            case TExpressionStep::Constant: return std::uint8_t(constantsAt + at);
            case TExpressionStep::Register: return std::uint8_t(registersAt + at);
            default: return std::uint8_t(variableAt(from, at));
            }
        };
        fused.integerForm = fused.doubleForm = fused.operandCount <= 255;
        fused.integers.assign(std::size_t(fused.operandCount), 0);
        fused.doubles.assign(std::size_t(fused.operandCount), 0);
        for (std::size_t i = 0; i < fused.constants.size(); ++i) {
            const Value &constant = fused.constants[i];
            fused.integerForm = fused.integerForm && constant.isInteger();
            fused.doubleForm = fused.doubleForm && constant.isDouble();
            if (constant.isInteger())
                fused.integers[std::size_t(constantsAt) + i] = constant.asInteger();
            if (constant.isDouble())
                fused.doubles[std::size_t(constantsAt) + i] = constant.asDouble();
        }
        // Sums, differences and products keep an infinity or a NaN to the
        // end, where one check sees it; a quotient by one is finite.
        fused.finiteAtEnd = std::none_of(fused.steps.begin(), fused.steps.end(),
                                         [](const TExpressionStep &step) { return step.op == O::Slash; });
        for (const TExpressionStep &step : fused.steps) {
            fused.integerForm = fused.integerForm && step.op != O::Slash;
            fused.doubleForm = fused.doubleForm && step.op != O::Div && step.op != O::Mod;
            auto op = TTypedStep::Op(step.op);
            if ((step.op == O::Div || step.op == O::Mod) && step.rightFrom == TExpressionStep::Constant) {
                const Value &divisor = fused.constants[std::size_t(step.right)];
                if (divisor.isInteger() && divisor.asInteger() != 0 && divisor.asInteger() != -1)
                    op = step.op == O::Div ? TTypedStep::Op::DivByConstant : TTypedStep::Op::ModByConstant;
            }
            fused.typedSteps.push_back({op, number(step.leftFrom, step.left), number(step.rightFrom, step.right),
                                        std::uint8_t(registersAt + step.result)});
        }
        fused.resultOperand = registersAt;
        if (fused.condition) {
            fused.compareLeft = number(fused.compareLeftFrom, fused.compareLeftAt);
            fused.compareRight = number(fused.compareRightFrom, fused.compareRightAt);
        }
    }

    // The register steps of the expression that begins at the match's first
    // instruction: pushes of variables and of Integer or Double constants and
    // at least two arithmetic operators, up to the store of the result into
    // a variable, inside one part of a protected block; with asCondition,
    // at least one operator, up to a comparison of two values, maybe joined
    // by and (or) with the value below them, and a conditional jump. False
    // for any other run. With `out`, the resolved expression goes there.
    // What a run of pushes and arithmetic operators ends in.
    enum TComputation : std::int8_t { cmUnknown = -1, cmNone, cmStore, cmCondition };
    // the most instructions a resolved computation takes
    static constexpr int kLongestComputation = 24;
    static bool resolveExpression(const TMatch &m, TFusedExpression *out, bool asCondition = false)
    {
        const TComputation wanted = asCondition ? cmCondition : cmStore;
        if (!out && m.computation && *m.computation != cmUnknown)
            return *m.computation == wanted;
        const TComputation found = resolveComputation(m, out, wanted);
        if (!out && m.computation)
            *m.computation = found;
        return found == wanted;
    }
    // Looks at the whole run when `out` is nullptr; resolves it into `out`
    // only when it ends as `wanted`.
    static TComputation resolveComputation(const TMatch &m, TFusedExpression *out, TComputation wanted)
    {
        using O = TExpressionStep::Op;
        constexpr int kLongest = kLongestComputation;
        struct TOperand {
            std::uint8_t from;
            std::int32_t at;
        };
        // Without `out` nothing is allocated: this is tried at every push
        // of every script.
        TFusedExpression fused;
        std::array<TOperand, TFusedExpression::kMaxDepth + 1> pushed;
        std::size_t depth = 0;
        std::size_t operators = 0;
        if (out) {
            // At most every other instruction is an operator.
            fused.steps.reserve(kLongest / 2);
            fused.constants.reserve(kLongest / 2);
        }
        const TSimplifiedCode *code = m.code[0];
        for (int n = 0; n < kLongest && code; ++n, code = code->Next) {
            if (n > 0 && m.boundaries && m.boundaries->contains(code))
                return cmNone;
            const TInstruction op = code->OpCode;
            if (op == inPushGlobalVar || op == inPushVar) {
                const std::int32_t slot = code->vInteger;
                // Globals are checked against the top only.
                if (op == inPushGlobalVar && slot < 0)
                    return cmNone;
                if (op == inPushVar) {
                    fused.lowestLocal = fused.anyLocal ? std::min(fused.lowestLocal, slot) : slot;
                    fused.highestLocal = fused.anyLocal ? std::max(fused.highestLocal, slot) : slot;
                    fused.anyLocal = true;
                } else {
                    fused.highestGlobal = std::max(fused.highestGlobal, slot);
                }
                pushed[depth++] = {std::uint8_t(op == inPushVar ? TExpressionStep::Local : TExpressionStep::Global), slot};
            } else if (op == inPushInteger || op == inPushDouble || op == inPushConst) {
                const auto *constant = static_cast<const Value *>(code->vPointer.Object);
                if (!constant || !(constant->isInteger() || constant->isDouble()))
                    return cmNone;
                pushed[depth++] = {TExpressionStep::Constant, std::int32_t(fused.constants.size())};
                if (out)
                    fused.constants.push_back(*constant);
            } else if (const int index = operIndex(op); index >= 0 && std::size_t(index) < kArithmeticOpers) {
                // A for loop's step moves its variable on its own way.
                if (depth < 2 || code->vByte == kForLoopStep)
                    return cmNone;
                const TOperand right = pushed[--depth];
                const TOperand left = pushed[depth - 1];
                const auto result = std::uint8_t(depth - 1);
                if (out)
                    fused.steps.push_back({O(index), left.from, right.from, result, left.at, right.at});
                pushed[depth - 1] = {TExpressionStep::Register, result};
                ++operators;
            } else if (const int compare = compareIndex(op); compare >= 0) {
                // Two values compared, maybe joined with the Boolean below
                // them, and the conditional jump.
                if (depth != 2 || operators < 1)
                    return cmNone;
                const TSimplifiedCode *jump = code->Next;
                auto inPart = [&m](const TSimplifiedCode *at) {
                    return at && !(m.boundaries && m.boundaries->contains(at));
                };
                if (!inPart(jump))
                    return cmNone;
                if (jump->OpCode == inOperAnd || jump->OpCode == inOperOr) {
                    fused.join = jump->OpCode == inOperAnd ? TFusedExpression::Join::And : TFusedExpression::Join::Or;
                    jump = jump->Next;
                    if (!inPart(jump))
                        return cmNone;
                }
                if (InstructionKind(jump->OpCode) != TOpKind::JumpIf)
                    return cmNone;
                fused.condition = true;
                fused.compare = std::uint8_t(kCompares[compare]);
                fused.compareLeftFrom = pushed[0].from;
                fused.compareLeftAt = pushed[0].at;
                fused.compareRightFrom = pushed[1].from;
                fused.compareRightAt = pushed[1].at;
                fused.jumpWhen = whenTrue(jump->OpCode);
                fused.jump = const_cast<TSimplifiedCode *>(jump);
                fused.next = jump->Next;
                if (out && wanted == cmCondition) {
                    resolveTypedForm(fused);
                    *out = std::move(fused);
                }
                return cmCondition;
            } else if (op == kStoreLocal || op == kStoreGlobal) {
                if (depth != 1 || operators < 2 || (op == kStoreGlobal && code->vInteger < 0))
                    return cmNone;
                fused.storesLocal = op == kStoreLocal;
                fused.storeSlot = code->vInteger;
                // The stored slot is checked with the operands' slots.
                if (fused.storesLocal) {
                    fused.lowestLocal = fused.anyLocal ? std::min(fused.lowestLocal, fused.storeSlot) : fused.storeSlot;
                    fused.highestLocal = fused.anyLocal ? std::max(fused.highestLocal, fused.storeSlot) : fused.storeSlot;
                    fused.anyLocal = true;
                } else {
                    fused.highestGlobal = std::max(fused.highestGlobal, fused.storeSlot);
                }
                fused.next = code->Next;
                if (out && wanted == cmStore) {
                    resolveTypedForm(fused);
                    *out = std::move(fused);
                }
                return cmStore;
            } else {
                return cmNone;
            }
            if (depth > std::size_t(TFusedExpression::kMaxDepth))
                return cmNone;
            fused.depth = std::max(fused.depth, int(depth));
        }
        return cmNone;
    }

    // x := a op b on Integers, Int64s and Doubles by the value rules, in the
    // resolved form of one step that putOperation made, into the variable;
    // x := x + t, where x holds an unshared text and t is a text, appended
    // in place. Which operands are constants is settled when solving and is
    // part of the handler. False, having written nothing, for operands of
    // other kinds, results the rules reach another way, slots outside the
    // frame, a full stack or a breakpoint patched into the code.
    template <Oper Op, bool LeftConstant, bool RightConstant>
    [[gnu::always_inline]] static bool typedOperation(TseVirtualMachine &vm, const TFusedOperation *fused)
    {
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        // The slots it names, the stored one among them, lie between these
        // bounds.
        if (!fused || vm.FAttention || vm.FScript->PatchedInstructions() != 0 || top > TseVirtualMachine::kStackSize - 2
            || fused->highestGlobal >= top
            || (fused->anyLocal && (frame + fused->lowestLocal < 0 || frame + fused->highestLocal >= top)))
            return false;
        Value *stack = vm.FProcStack.get();
        auto slot = [stack, frame](std::uint8_t from, std::int32_t at) -> Value & {
            return stack[from == TExpressionStep::Local ? frame + at : at];
        };
        Value &target = stack[fused->storesLocal ? frame + fused->storeSlot : fused->storeSlot];
        const TExpressionStep &step = fused->step;
        if (target.isManaged()) {
            if constexpr (Op == Oper::Add && !LeftConstant && !RightConstant) {
                if (fused->appendsToTarget) {
                    const Value &right = slot(step.rightFrom, step.right);
                    if (&right != &target && target.isUString() && right.isText()) {
                        target.mutableText().append(right.asText());
                        vm.FNextInstruction = fused->next;
                        return true;
                    }
                }
            }
            return false;
        }
        const Value &left = LeftConstant ? fused->constants[step.left] : slot(step.leftFrom, step.left);
        const Value &right = RightConstant ? fused->constants[step.right] : slot(step.rightFrom, step.right);
        // Integers and Int64s are made over the target straight away.
        if constexpr (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul) {
            if (WideIntegerOperation<kIntegerOpOf<Op>>(left, right, target)) {
                vm.FNextInstruction = fused->next;
                return true;
            }
        }
        Value result;
        if (!compute<Op>(left, right, result))
            return false;
        // A number, over a slot that holds nothing counted.
        new (&target) Value(std::move(result));
        vm.FNextInstruction = fused->next;
        return true;
    }

    // The last statement of a loop's body, run before the loop's turn in
    // the same step: x := a op b, or a longer computation.
    template <Oper Op, bool LeftConstant, bool RightConstant>
    [[gnu::always_inline]] static TBodyWay operationBody(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (typedOperation<Op, LeftConstant, RightConstant>(vm, code.vOperation))
            return TBodyWay::Resolved;
        return operateAndStoreApart<Op>(vm, code) ? TBodyWay::General : TBodyWay::None;
    }
    [[gnu::always_inline]] static TBodyWay expressionBody(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        return expression(vm, code) ? TBodyWay::Resolved : TBodyWay::None;
    }

    // push a; push b; operator; store x: on Integers and Doubles (and texts
    // appended) in the resolved form, else as operate() takes it (Int64s
    // and the rest).
    template <Oper Op, bool LeftConstant, bool RightConstant>
    [[gnu::always_inline]] static bool operandsAndStore(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if constexpr (Op != Oper::And && Op != Oper::Or && Op != Oper::Xor) {
            if (typedOperation<Op, LeftConstant, RightConstant>(vm, code.vOperation))
                return true;
            return operateAndStoreApart<Op>(vm, code);
        }
        return operate<Op, Tail::Store, false>(vm, code);
    }
    // Apart, so that the resolved form's path saves and restores only the
    // few registers it needs.
    template <Oper Op>
    [[gnu::noinline]] static bool operateAndStoreApart(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        return operate<Op, Tail::Store, false>(vm, code);
    }

    // ---- a for loop whose body is one resolved computation ----------------------------

    // Whether the slots a resolved computation names, the stored one among
    // them, lie inside the frame, with room on the stack for the pushes of
    // its instructions, and nothing needs the single instructions.
    template <class Form>
    [[gnu::always_inline]] static bool resolvedFits(const TseVirtualMachine &vm, const Form *fused, int depth)
    {
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        return !vm.FAttention && vm.FScript->PatchedInstructions() == 0 && top <= TseVirtualMachine::kStackSize - depth
               && fused->highestGlobal < top
               && (!fused->anyLocal || (frame + fused->lowestLocal >= 0 && frame + fused->highestLocal < top));
    }

    // The resolved turn of the for loop whose step is `step`; false where
    // the turn goes the general way (no resolved turn, a slot outside the
    // frame, a limit that is the counter itself).
    template <CompareOp Compare>
    [[gnu::always_inline]] static bool resolveIntegerTurn(TseVirtualMachine &vm, const TSimplifiedCode &step,
                                                          TIntegerForTurn<Compare> &out)
    {
        const TFusedForTurn *turn = step.vForTurn;
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        // The step and the head push two values at most.
        if (!turn || top > TseVirtualMachine::kStackSize - 2)
            return false;
        const int index = turn->counterLocal ? frame + turn->counterSlot : turn->counterSlot;
        if (unsigned(index) >= unsigned(top))
            return false;
        out.counter = &vm.FProcStack[index];
        out.increment = turn->increment;
        if (turn->limitFrom == TExpressionStep::Constant) {
            out.constantLimit = turn->limit;
        } else {
            const int at = turn->limitFrom == TExpressionStep::Local ? frame + turn->limit : turn->limit;
            if (unsigned(at) >= unsigned(top) || &vm.FProcStack[at] == out.counter)
                return false;
            out.limit = &vm.FProcStack[at];
        }
        return true;
    }

    // The turns of a for loop whose body is a resolved computation (`body`,
    // the form at `code`), by TurnsInOneStep; false, having changed nothing,
    // where the first turn's body is not proved.
    template <CompareOp Compare, class Body>
    [[gnu::always_inline]] static bool turnsOf(TseVirtualMachine &vm, TSimplifiedCode &code, TSimplifiedCode *step,
                                               Body &&body)
    {
        TIntegerForTurn<Compare> turn;
        if (!resolveIntegerTurn<Compare>(vm, *step, turn))
            return false;
        TSimplifiedCode *exit = step->vForTurn->exit;
        TSimplifiedCode *next =
            TurnsInOneStep(vm.FAttention, body, turn, &code, step, exit->Next, exit->vPointer.Instruction);
        if (!next)
            return false;
        vm.FNextInstruction = next;
        return true;
    }

    // The turns of a for loop whose body is x := a op b on Integers and
    // Int64s, by IntegerOperationTurns; false, having changed nothing, where
    // it does not take them.
    template <engine::IntegerOp Op, CompareOp Compare>
    [[gnu::always_inline]] static bool integerOperationTurns(TseVirtualMachine &vm, TSimplifiedCode &code,
                                                             TSimplifiedCode *step, const Value *left,
                                                             const Value *right, Value &target)
    {
        TIntegerForTurn<Compare> turn;
        if (!resolveIntegerTurn<Compare>(vm, *step, turn))
            return false;
        TSimplifiedCode *exit = step->vForTurn->exit;
        TSimplifiedCode *next = IntegerOperationTurns<Op>(vm.FAttention, left, right, target, turn, &code, step,
                                                          exit->Next, exit->vPointer.Instruction);
        if (!next)
            return false;
        vm.FNextInstruction = next;
        return true;
    }

    // A for loop whose body is x := a op b (the resolved TFusedOperation at
    // `code`) turns inside this step, turn after turn.
    template <Oper Op, bool LeftConstant, bool RightConstant, CompareOp Compare>
    static bool operationTurns(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        const TFusedOperation *fused = code.vOperation;
        if (!fused || !resolvedFits(vm, fused, 2))
            return false;
        Value *stack = vm.FProcStack.get();
        const int frame = vm.FStackBase;
        auto slot = [stack, frame](std::uint8_t from, std::int32_t at) -> const Value * {
            return &stack[from == TExpressionStep::Local ? frame + at : at];
        };
        const TExpressionStep &step = fused->step;
        Value &target = stack[fused->storesLocal ? frame + fused->storeSlot : fused->storeSlot];
        const Value *left = LeftConstant ? &fused->constants[step.left] : slot(step.leftFrom, step.left);
        const Value *right = RightConstant ? &fused->constants[step.right] : slot(step.rightFrom, step.right);
        if (target.isManaged()) {
            // x := x + t, a text appended in place at every turn.
            if constexpr (Op == Oper::Add && !LeftConstant && !RightConstant) {
                if (fused->appendsToTarget)
                    return turnsOf<Compare>(vm, code, fused->next, [right, &target] {
                        if (right == &target || !target.isUString() || !right->isText())
                            return false;
                        target.mutableText().append(right->asText());
                        return true;
                    });
            }
            return false;
        }
        if constexpr (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul) {
            if (integerOperationTurns<kIntegerOpOf<Op>, Compare>(vm, code, fused->next, left,
                                                                                           right, target))
                return true;
        }
        // Only numbers are written over the target from here on.
        return turnsOf<Compare>(vm, code, fused->next, [left, right, &target] {
            if constexpr (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul) {
                if (WideIntegerOperation<kIntegerOpOf<Op>>(*left, *right, target))
                    return true;
            }
            Value result;
            if (!compute<Op>(*left, *right, result))
                return false;
            new (&target) Value(std::move(result));
            return true;
        });
    }

    // The same for a body that is a longer computation stored into a
    // variable (the resolved TFusedExpression at `code`).
    template <CompareOp Compare>
    static bool expressionTurns(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        const TFusedExpression *fused = code.vExpression;
        if (!fused || !resolvedFits(vm, fused, fused->depth))
            return false;
        Value *stack = vm.FProcStack.get();
        const int frame = vm.FStackBase;
        Value &target = stack[fused->storesLocal ? frame + fused->storeSlot : fused->storeSlot];
        if (target.isManaged())
            return false;
        if (fused->integerForm && integerExpressionTurns<Compare>(vm, code, *fused, target))
            return true;
        return turnsOf<Compare>(vm, code, fused->next, [fused, stack, frame, &target] {
            return (fused->integerForm && typedExpression<false>(*fused, stack, frame, target))
                   || (fused->doubleForm && typedExpression<true>(*fused, stack, frame, target))
                   || mixedExpression(*fused, stack, frame, target);
        });
    }

    // The turns of a for loop whose body is a computation on Integers alone
    // in its typed form, where every variable it reads holds an Integer when
    // the loop comes to it. Inside the loop only the stored variable and the
    // counter change, and both hold Integers after every turn that went this
    // way: the numbers are read from the slots once, and after that only
    // those two are brought up to date, the stored one with the result, the
    // counter from its slot at the start of each turn. False, having changed
    // nothing, where the first turn cannot go this way.
    template <CompareOp Compare>
    static bool integerExpressionTurns(TseVirtualMachine &vm, TSimplifiedCode &code, const TFusedExpression &fused,
                                       Value &target)
    {
        constexpr int kMostOperands = 32;
        if (fused.operandCount > kMostOperands)
            return false;
        TIntegerForTurn<Compare> turn;
        if (!resolveIntegerTurn<Compare>(vm, *fused.next, turn))
            return false;
        const Value *stack = vm.FProcStack.get();
        const int frame = vm.FStackBase;
        // The constants were put among the numbers when solving.
        std::int64_t numbers[kMostOperands];
        std::copy_n(fused.integers.data(), fused.operandCount, numbers);
        int storedAt = -1, counterAt = -1;
        for (std::size_t i = 0; i < fused.variables.size(); ++i) {
            const TFusedExpression::TVariable &variable = fused.variables[i];
            const Value &value = stack[variable.from == TExpressionStep::Local ? frame + variable.slot : variable.slot];
            if (!value.isInteger())
                return false;
            numbers[i] = value.asInteger();
            if (&value == &target)
                storedAt = int(i);
            if (&value == turn.counter)
                counterAt = int(i);
        }
        const Value *const counter = turn.counter;
        return turnsOf<Compare>(vm, code, fused.next, [&] {
            if (counterAt >= 0)
                numbers[counterAt] = counter->asInteger();
            if (!runTypedSteps<false, true>(fused, numbers))
                return false;
            const std::int64_t result = numbers[fused.resultOperand];
            new (&target) Value(Value::makeInteger(std::int32_t(result)));
            if (storedAt >= 0)
                numbers[storedAt] = result;
            return true;
        });
    }

    // ---- a while loop turning inside one step ----------------------------------------

    // The slot of a variable of a resolved form, inside the frame (the caller
    // made sure).
    [[gnu::always_inline]] static Value &slotIn(Value *stack, int frame, std::uint8_t from, std::int32_t slot)
    {
        return stack[from == TExpressionStep::Local ? frame + slot : slot];
    }
    // A resolved operand: its constant, or its slot inside the frame.
    [[gnu::always_inline]] static const Value *operandIn(const TFusedOperand &operand, Value *stack, int frame)
    {
        if (operand.from == TExpressionStep::Constant)
            return operand.constant;
        return &slotIn(stack, frame, operand.from, operand.slot);
    }

    // compareWide() with two Integers, a loop's usual head, taken first.
    [[gnu::always_inline]] static bool compareNumbers(CompareOp op, const Value &left, const Value &right, bool &holds)
    {
        if (left.isInteger() && right.isInteger()) {
            const std::int32_t a = left.asInteger(), b = right.asInteger();
            holds = engine::detail::holds(op, (a > b) - (a < b));
            return true;
        }
        return compareWide(op, left, right, holds);
    }

    // A part of a loop (its head's comparison and condition, a statement of
    // its body) with the slots it names looked up when the loop begins: the
    // frame does not move while the loop turns.
    struct TLoopPart {
        // a computation's variables, in the order of its typed form
        const Value *const *variables = nullptr;
        Value *target = nullptr;
        // the operands of one operation or of a comparison, a copy's value
        const Value *left = nullptr;
        const Value *right = nullptr;
    };

    // The typed form of a computation, its variables looked up already,
    // into its numbers; false where typedSteps() is false.
    template <bool Floating, bool EachStep, class Number = std::conditional_t<Floating, double, std::int64_t>>
    [[gnu::always_inline]] static bool partSteps(const TFusedExpression &fused, const Value *const *variables,
                                                 Number *&numbers)
    {
        if constexpr (Floating)
            numbers = fused.doubles.data();
        else
            numbers = fused.integers.data();
        const std::size_t count = fused.variables.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Value &value = *variables[i];
            if constexpr (Floating) {
                if (!value.isDouble())
                    return false;
                numbers[i] = value.asDouble();
            } else {
                if (!value.isInteger())
                    return false;
                numbers[i] = value.asInteger();
            }
        }
        return runTypedSteps<Floating, EachStep>(fused, numbers);
    }
    // The number a part's computation ends in (the stored result, or the
    // compared operands with a condition); false, having written nothing,
    // where the typed form the kinds call for cannot take it.
    template <bool Condition>
    [[gnu::always_inline]] static bool partTyped(const TFusedExpression &fused, const TLoopPart &part, bool &holds)
    {
        const bool doubles = fused.doubleForm
                             && (!fused.integerForm || (!fused.variables.empty() && part.variables[0]->isDouble()));
        if (doubles) {
            double *numbers;
            const bool done = fused.finiteAtEnd ? partSteps<true, false>(fused, part.variables, numbers)
                                                : partSteps<true, true>(fused, part.variables, numbers);
            if (!done)
                return false;
            if constexpr (Condition) {
                const double a = numbers[fused.compareLeft], b = numbers[fused.compareRight];
                if (fused.finiteAtEnd && (!std::isfinite(a) || !std::isfinite(b))) [[unlikely]]
                    return false;
                holds = engine::detail::holdsDouble(CompareOp(fused.compare), a, b);
            } else {
                const double result = numbers[fused.resultOperand];
                if (fused.finiteAtEnd && !std::isfinite(result)) [[unlikely]]
                    return false;
                new (part.target) Value(Value::makeDouble(result));
            }
            return true;
        }
        std::int64_t *numbers;
        if (!fused.integerForm || !partSteps<false, true>(fused, part.variables, numbers))
            return false;
        if constexpr (Condition) {
            const std::int64_t a = numbers[fused.compareLeft], b = numbers[fused.compareRight];
            holds = engine::detail::holds(CompareOp(fused.compare), (a > b) - (a < b));
        } else {
            new (part.target) Value(Value::makeInteger(std::int32_t(numbers[fused.resultOperand])));
        }
        return true;
    }

    // x := a op b in the resolved form of one step, as typedOperation()
    // computes it on numbers; texts go the single instructions' way.
    [[gnu::always_inline]] static bool loopOperation(const TFusedOperation &fused, const TLoopPart &part)
    {
        Value &target = *part.target;
        if (target.isManaged())
            return false;
        const Value &left = *part.left;
        const Value &right = *part.right;
        using O = TExpressionStep::Op;
        const O op = fused.step.op;
        // Integers and Int64s are made over the target straight away.
        if (op == O::Add ? WideIntegerOperation<engine::IntegerOp::Add>(left, right, target)
            : op == O::Sub ? WideIntegerOperation<engine::IntegerOp::Sub>(left, right, target)
            : op == O::Mul ? WideIntegerOperation<engine::IntegerOp::Mul>(left, right, target)
                           : false)
            return true;
        return loopOperationApart(op, left, right, target);
    }
    // Apart, so that the loop's path saves and restores only the few
    // registers it needs.
    [[gnu::noinline]] static bool loopOperationApart(TExpressionStep::Op op, const Value &left, const Value &right,
                                                     Value &target)
    {
        Value result;
        bool done;
        using O = TExpressionStep::Op;
        switch (op) {
        case O::Add: done = compute<Oper::Add>(left, right, result); break;
        case O::Sub: done = compute<Oper::Sub>(left, right, result); break;
        case O::Mul: done = compute<Oper::Mul>(left, right, result); break;
        case O::Slash: done = compute<Oper::Slash>(left, right, result); break;
        case O::Div: done = compute<Oper::Div>(left, right, result); break;
        default: done = compute<Oper::Mod>(left, right, result); break;
        }
        if (!done)
            return false;
        // A number, over a slot that holds nothing counted.
        new (&target) Value(std::move(result));
        return true;
    }

    // One statement of a loop's body in its resolved form; false, having
    // written nothing, where its single instructions must run it.
    [[gnu::always_inline]] static bool loopStatement(const TFusedLoopStatement &statement, const TLoopPart &part,
                                                     Value *stack, int frame)
    {
        using Kind = TFusedLoopStatement::Kind;
        switch (statement.kind) {
        case Kind::Expression: {
            const TFusedExpression &fused = *statement.expression;
            bool unused;
            if (part.target->isManaged())
                return false;
            return partTyped<false>(fused, part, unused) || mixedExpression(fused, stack, frame, *part.target);
        }
        case Kind::Operation: return loopOperation(*statement.operation, part);
        case Kind::Copy: break;
        }
        const Value &source = *part.left;
        Value &target = *part.target;
        // Values that hold nothing counted take each other's bits.
        if (source.isByRef() || source.isManaged() || target.isManaged())
            return false;
        new (&target) Value(source);
        return true;
    }

    // Whether the loop goes on, as its head's instructions decide.
    [[gnu::always_inline]] static bool loopHeadHolds(const TFusedWhileLoop &loop, const TLoopPart &head, Value *stack,
                                                     int frame, bool &holds)
    {
        const TFusedExpression &condition = *loop.condition;
        if (!loop.test)
            return partTyped<true>(condition, head, holds) || mixedCondition(condition, stack, frame, holds);
        const Value &left = *head.left;
        const Value &right = *head.right;
        bool first;
        if (left.isByRef() || right.isByRef() || !compareNumbers(CompareOp(loop.testCompare), left, right, first))
            return false;
        // The test jumps to the condition's jump, which takes its Boolean.
        if (first == loop.testJumpWhen) {
            holds = first;
            return true;
        }
        bool second;
        if (!partTyped<true>(condition, head, second) && !mixedCondition(condition, stack, frame, second))
            return false;
        holds = condition.join == TFusedExpression::Join::And ? first && second : first || second;
        return true;
    }

    // A while loop whose head and body have resolved forms, turn after turn
    // (TFusedWhileLoop): the slots are checked against the frame and looked
    // up once, as nothing in the loop moves the frame or the stack. Every
    // turn looks at the machine's attention first and leaves the machine at
    // the head when it is set. Where a part of a turn cannot take its
    // resolved form, the machine stands at that part's first instruction,
    // which runs as usual; where that is the head of the first turn, the
    // head's own handler runs.
    static void whileLoop(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        const TFusedWhileLoop &loop = *code.vWhileLoop;
        const int top = vm.FStackTop;
        const int frame = vm.FStackBase;
        if (vm.FAttention || vm.FScript->PatchedInstructions() != 0 || top > TseVirtualMachine::kStackSize - loop.depth
            || loop.highestGlobal >= top
            || (loop.anyLocal && (frame + loop.lowestLocal < 0 || frame + loop.highestLocal >= top))) {
            loop.head(vm, code);
            return;
        }
        Value *stack = vm.FProcStack.get();
        // The head's part first, then the statements'.
        std::array<const Value *, TFusedWhileLoop::kMostVariables> variables;
        std::array<TLoopPart, TFusedWhileLoop::kMostStatements + 1> parts;
        std::size_t taken = 0;
        auto lookUp = [&](const TFusedExpression &fused, TLoopPart &part) {
            part.variables = variables.data() + taken;
            for (const TFusedExpression::TVariable &variable : fused.variables)
                variables[taken++] = &slotIn(stack, frame, variable.from, variable.slot);
            if (!fused.condition)
                part.target = &slotIn(stack, frame, fused.storesLocal ? TExpressionStep::Local : TExpressionStep::Global,
                                      fused.storeSlot);
        };
        lookUp(*loop.condition, parts[0]);
        if (loop.test) {
            parts[0].left = operandIn(loop.testLeft, stack, frame);
            parts[0].right = operandIn(loop.testRight, stack, frame);
        }
        for (std::size_t i = 0; i < loop.body.size(); ++i) {
            const TFusedLoopStatement &statement = loop.body[i];
            TLoopPart &part = parts[i + 1];
            switch (statement.kind) {
            case TFusedLoopStatement::Kind::Expression: lookUp(*statement.expression, part); break;
            case TFusedLoopStatement::Kind::Operation: {
                const TFusedOperation &fused = *statement.operation;
                const TExpressionStep &step = fused.step;
                part.target = &slotIn(stack, frame,
                                      fused.storesLocal ? TExpressionStep::Local : TExpressionStep::Global,
                                      fused.storeSlot);
                part.left = step.leftFrom == TExpressionStep::Constant ? &fused.constants[step.left]
                                                                       : &slotIn(stack, frame, step.leftFrom, step.left);
                part.right = step.rightFrom == TExpressionStep::Constant
                                 ? &fused.constants[step.right]
                                 : &slotIn(stack, frame, step.rightFrom, step.right);
                break;
            }
            case TFusedLoopStatement::Kind::Copy:
                part.left = operandIn(statement.source, stack, frame);
                part.target = &slotIn(stack, frame, statement.target.from, statement.target.slot);
                break;
            }
        }

        const TSimplifiedCode &jump = *loop.condition->jump;
        const bool jumpWhen = loop.condition->jumpWhen;
        const std::size_t statements = loop.body.size();
        for (bool first = true;; first = false) {
            if (!first && vm.FAttention) {
                vm.FNextInstruction = &code;
                return;
            }
            bool holds;
            if (!loopHeadHolds(loop, parts[0], stack, frame, holds)) {
                if (first)
                    loop.head(vm, code);
                else
                    vm.FNextInstruction = &code;
                return;
            }
            if (holds == jumpWhen) {
                vm.FNextInstruction = jump.vPointer.Instruction;
                return;
            }
            for (std::size_t i = 0; i < statements; ++i) {
                if (!loopStatement(loop.body[i], parts[i + 1], stack, frame)) {
                    vm.FNextInstruction = loop.body[i].first;
                    return;
                }
            }
        }
    }
    // The head's handler without the loop, where it begins with the
    // condition: its resolved form is the loop's.
    static void loopCondition(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!conditionOf(vm, code.vWhileLoop->condition))
            single(vm, code);
    }

    // ---- handlers ---------------------------------------------------------------------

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
    //
    // Whole, a fast path of step and head together, is tried first
    // (WholeFirst).
    //
    // With Before the step ends a loop body whose last statement is the
    // sequence Before runs (a computation stored into a variable, s := s +
    // i), which runs first in the same step as the store of an element does.
    // Where Before took its resolved way, whose checks hold for the turn
    // too, the turn takes WholeChecked, which does not make them again.
    template <Fast Step, Fast Head, bool AfterStore, bool WholeFirst = false, Fast Whole = nullptr,
              bool BodyFirst = false, Body Before = nullptr, Fast WholeChecked = nullptr>
    [[gnu::flatten]] static void runStepAndHead(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *step = &code;
        if constexpr (BodyFirst) {
            const TBodyWay way = Before(vm, code);
            if (way == TBodyWay::None) {
                single(vm, code);
                return;
            }
            step = vm.FNextInstruction;
            // The instruction being run is the step's only where the turn
            // goes its general way, which may raise an error.
            if (way == TBodyWay::Resolved ? WholeChecked(vm, *step) : Whole(vm, *step))
                return;
            vm.FCurrentInstruction = step;
            vm.FNextInstruction = step->Next;
            stepThenHeadApart<Step, Head>(vm, *step);
            return;
        }
        if constexpr (AfterStore) {
            if (const TFusedElementStore *form = code.vElementStore)
                if (storeAndTurn<WholeFirst>(vm, code, *form))
                    return;
            if (!storeElement(vm, code)) {
                single(vm, code);
                return;
            }
            step = vm.FNextInstruction;
            vm.FCurrentInstruction = step;
            vm.FNextInstruction = step->Next;
        }
        if constexpr (WholeFirst) {
            if (Whole(vm, *step))
                return;
            if constexpr (!AfterStore) {
                stepThenHeadApart<Step, Head>(vm, *step);
                return;
            }
        }
        stepThenHead<Step, Head>(vm, *step);
    }
    template <Fast Step, Fast Head>
    [[gnu::always_inline]] static void stepThenHead(TseVirtualMachine &vm, TSimplifiedCode &step)
    {
        if (!Step(vm, step)) {
            single(vm, step);
            return;
        }
        Head(vm, *vm.FNextInstruction);
    }
    // Apart where a whole turn was tried first, so that the whole turn's
    // path saves and restores only the few registers it needs.
    template <Fast Step, Fast Head>
    [[gnu::noinline]] static void stepThenHeadApart(TseVirtualMachine &vm, TSimplifiedCode &step)
    {
        stepThenHead<Step, Head>(vm, step);
    }

    // push index; read element; jump if false (true) to a for loop's step,
    // and the loop's turn when the jump goes there: a loop whose body begins
    // with the test of an element (if flags[i] then ...) passes over the
    // elements that fail the test turn after turn in one step. Where a part
    // cannot take its fast path, the loop goes on from where it stands, as
    // without fusing.
    template <int JumpWhen, CompareOp Op, bool When>
    [[gnu::flatten]] static void readJumpThenForTurn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!readElement<JumpWhen>(vm, code)) {
            single(vm, code);
            return;
        }
        TSimplifiedCode *jump = code.Next->Next;
        TSimplifiedCode *step = jump->vPointer.Instruction;
        if (vm.FNextInstruction != step)
            return;
        // The test took its fast path: the index and the array stay where
        // it found them while only the loop's counter changes.
        const Value *index = operand(vm, code);
        const engine::ValueArray &elements =
            variable<kReadLocalElement, kReadGlobalElement>(vm, *code.Next, vm.FStackTop)->asArray();
        const engine::ArrayBound bounds = elements.allBounds().front();
        const Value *data = elements.elements().data();
        THoistedForTurn turn;
        if (!turn.resolve(vm, *step, goesOnMask(Op, When)))
            return;
        for (;;) {
            TSimplifiedCode *next;
            if (vm.FAttention || !turn.run(next))
                return;
            vm.FNextInstruction = next;
            if (next != &code)
                return;
            // The next test; where it cannot go this way, it runs as usual.
            if (vm.FAttention || !index->isInteger())
                return;
            const std::int64_t at = index->asInteger();
            if (at < bounds.low || at > bounds.high || !data[at - bounds.low].isBoolean())
                return;
            if (data[at - bounds.low].asBoolean() != (JumpWhen == 1)) {
                vm.FNextInstruction = jump->Next;
                return;
            }
            vm.FNextInstruction = step;
        }
    }

    // The fetch of a call's result, on the way its own handler takes when
    // the slot exists and the stack has room below its high water mark; the
    // handler itself otherwise, which reports what is wrong.
    [[gnu::always_inline]] static void fetchResult(TseVirtualMachine &vm, TSimplifiedCode &fetch)
    {
        const int index = vm.FOutputBase + fetch.vInteger;
        const int top = vm.FStackTop;
        if (unsigned(index) >= unsigned(TseVirtualMachine::kStackSize) || top >= vm.FHighWater) [[unlikely]] {
            TMachineHandlers::inPushOutput(vm, fetch);
            return;
        }
        vm.FProcStack[top] = vm.FProcStack[index];
        vm.FStackTop = top + 1;
    }

    // A script call (or a call of a host member) followed by the fetch of its
    // result. The fetch runs on its own when the call left the machine
    // paused, stepping or halted, or went elsewhere.
    template <TComputeProc Call>
    static void callAndFetch(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *fetch = code.Next;
        Call(vm, code);
        if (!vm.FAttention && vm.FNextInstruction == fetch && fetch->OpCode == inPushOutput) {
            vm.FCurrentInstruction = fetch;
            fetchResult(vm, *fetch);
            vm.FNextInstruction = fetch->Next;
        }
    }

    // A script call and the fetch of its result, which the call runs itself.
    static void scriptCallAndFetch(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.RunCall(code, nullptr, code.Next); }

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

    // The push of a function's result followed by its return. The push of
    // a local that is no reference, with room below the high water mark,
    // goes the short way; its own handler takes the others.
    static void pushAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        const int index = vm.FStackBase + code.vInteger;
        const int top = vm.FStackTop;
        if (unsigned(index) < unsigned(top) && top < vm.FHighWater && !vm.FProcStack[index].isByRef()) [[likely]] {
            vm.FProcStack[top] = vm.FProcStack[index];
            vm.FStackTop = top + 1;
        } else {
            TMachineHandlers::inPushVar(vm, code);
        }
        if (!vm.FAttention && code.Next->OpCode == inRet)
            vm.FNextInstruction = nullptr;
    }

    // The Integer a push would push: a local or a global that holds one, or
    // an Integer literal; false for anything else.
    [[gnu::always_inline]] static bool integerOperand(const TseVirtualMachine &vm, const TSimplifiedCode &push, int top,
                                                      std::int64_t &out)
    {
        const Value *value;
        if (push.OpCode == inPushVar || push.OpCode == inPushGlobalVar) {
            const int index = push.OpCode == inPushVar ? vm.FStackBase + push.vInteger : push.vInteger;
            if (unsigned(index) >= unsigned(top))
                return false;
            value = &vm.FProcStack[index];
        } else if (push.OpCode == inPushInteger) {
            value = static_cast<const Value *>(push.vPointer.Object);
            if (!value)
                return false;
        } else {
            return false;
        }
        if (!value->isInteger())
            return false;
        out = value->asInteger();
        return true;
    }

    // push a; push b; operator (+, - or *) on two Integers, the result pushed
    // (an argument computed for a call: F(n - 1)). False, having changed
    // nothing, for anything else.
    template <Oper Op>
    [[gnu::always_inline]] static bool integerOperation(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *second = code.Next;
        TSimplifiedCode *operation = second->Next;
        const int top = vm.FStackTop;
        std::int64_t x, y;
        if (vm.FAttention || operation->OpCode != kOpcodeOf<Op> || top >= vm.FHighWater
            || !integerOperand(vm, code, top, x) || !integerOperand(vm, *second, top, y))
            return false;
        Value &slot = vm.FProcStack[top];
        if (slot.isManaged())
            return false;
        // In 64 bits nothing overflows; a result outside 32 bits is an Int64,
        // as the operators make it.
        new (&slot) Value(Value::makeInt(Op == Oper::Add ? x + y : Op == Oper::Sub ? x - y : x * y));
        vm.FStackTop = top + 1;
        vm.FNextInstruction = operation->Next;
        return true;
    }

    // x := y; jump: a copy between two locals, whatever the kind, then the
    // jump (Result := n, and on to the end of the function).
    [[gnu::always_inline]] static bool copyAndJump(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *jump = code.Next;
        const int top = vm.FStackTop;
        const int from = vm.FStackBase + code.vInteger;
        const int to = vm.FStackBase + code.vInteger2;
        if (vm.FAttention || jump->OpCode != inJump || unsigned(from) >= unsigned(top) || unsigned(to) >= unsigned(top))
            return false;
        const Value &source = vm.FProcStack[from];
        if (source.isByRef())
            return false;
        vm.FProcStack[to] = source;
        vm.FNextInstruction = jump->vPointer.Instruction;
        return true;
    }

    // x := y; jump to push x; return (Result := n as a function's last step
    // on one way through it): the value goes into the variable and onto the
    // stack at once, and the routine returns. False, having changed
    // nothing, for any other shape, for a breakpoint patched into it and
    // for values that hold counted storage.
    [[gnu::always_inline]] static bool copyAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *jump = code.Next;
        if (vm.FAttention || jump->OpCode != inJump)
            return false;
        const TSimplifiedCode *push = jump->vPointer.Instruction;
        const int top = vm.FStackTop;
        const int from = vm.FStackBase + code.vInteger;
        const int to = vm.FStackBase + code.vInteger2;
        if (push->OpCode != inPushVar || push->vInteger != code.vInteger2 || push->Next->OpCode != inRet
            || unsigned(from) >= unsigned(top) || unsigned(to) >= unsigned(top) || top >= vm.FHighWater)
            return false;
        Value *stack = vm.FProcStack.get();
        const Value &source = stack[from];
        // A number over slots that hold nothing counted; texts and the like
        // go copyAndJump's way.
        if (source.isByRef() || source.isManaged() || stack[to].isManaged() || stack[top].isManaged())
            return false;
        new (&stack[to]) Value(source);
        new (&stack[top]) Value(source);
        vm.FStackTop = top + 1;
        vm.FNextInstruction = nullptr;
        return true;
    }

    // a op b stored into a local that the function then pushes and returns
    // (Result := F(n - 1) + F(n - 2) as its last statement): on two
    // Integers, the result goes into the variable and onto the stack at
    // once. False, having changed nothing, for anything else.
    template <Oper Op>
    [[gnu::always_inline]] static bool integerResultAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        TSimplifiedCode *store = code.Next;
        TSimplifiedCode *push = store->Next;
        const int top = vm.FStackTop;
        if (vm.FAttention || top < 2 || store->OpCode != kStoreLocal || push->OpCode != inPushVar
            || push->vInteger != store->vInteger || push->Next->OpCode != inRet)
            return false;
        Value *stack = vm.FProcStack.get();
        const int index = vm.FStackBase + store->vInteger;
        Value &left = stack[top - 2];
        const Value &right = stack[top - 1];
        if (unsigned(index) >= unsigned(top - 2) || !left.isInteger() || !right.isInteger() || stack[index].isManaged())
            return false;
        const std::int64_t x = left.asInteger(), y = right.asInteger();
        const Value result = Value::makeInt(Op == Oper::Add ? x + y : Op == Oper::Sub ? x - y : x * y);
        // Numbers over slots that hold nothing counted.
        new (&stack[index]) Value(result);
        new (&left) Value(result);
        vm.FStackTop = top - 1;
        vm.FNextInstruction = nullptr;
        return true;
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
        vm.RunCall(*call, nullptr, call->Next);
    }

    // An argument computed on Integers, then the call, in one step; any
    // other operands go the operator's general way.
    template <Oper Op>
    static void argumentThenCall(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!integerOperation<Op>(vm, code)) {
            runThenCallApart<&operate<Op, Tail::Push, false>>(vm, code);
            return;
        }
        TSimplifiedCode *call = vm.FNextInstruction;
        if (call->OpCode != inCall)
            return;
        vm.FCurrentInstruction = call;
        vm.FNextInstruction = call->Next;
        vm.RunCall(*call, nullptr, call->Next);
    }
    template <Fast F>
    [[gnu::noinline]] static void runThenCallApart(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        runThenCall<F>(vm, code);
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

    template <Oper Op>
    static void storeResultAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!integerResultAndReturn<Op>(vm, code))
            runThenReturnApart<&operateAndStore<Op>>(vm, code);
    }
    template <Fast F>
    [[gnu::noinline]] static void runThenReturnApart(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        runThenReturn<F>(vm, code);
    }

    // ---- choosing an instantiation by operator and jump -------------------------------------
    //
    // A family's handlers are instantiated for every operator (and jump
    // direction); a table per family, built from the lists of operators, gives
    // the one for the instructions matched.

    template <class Family, std::size_t... I>
    static constexpr auto compareTable(std::index_sequence<I...>)
    {
        return std::array<TComputeProc, sizeof...(I)>{Family::template make<kCompares[I / 2], (I % 2) == 1>()...};
    }
    // The handler of a family with a comparison and a jump direction.
    template <class Family>
    static TComputeProc byCompare(TInstruction compare, TInstruction jump)
    {
        static constexpr auto table = compareTable<Family>(std::make_index_sequence<12>());
        return table[std::size_t(compareIndex(compare) * 2 + (whenTrue(jump) ? 1 : 0))];
    }
    template <class Family, std::size_t... I>
    static constexpr auto operTable(std::index_sequence<I...>)
    {
        return std::array<TComputeProc, sizeof...(I)>{Family::template make<kOpers[I]>()...};
    }
    // The handler of a family with an operator.
    template <class Family>
    static TComputeProc byOperator(TInstruction operation)
    {
        static constexpr auto table = operTable<Family>(std::make_index_sequence<9>());
        return table[std::size_t(operIndex(operation))];
    }

    // The arithmetic operators (the first kArithmeticOpers of kOpers) in
    // pairs, for the families of two operators.
    static constexpr std::size_t kArithmeticOpers = 6;
    template <class Family, std::size_t... I>
    static constexpr auto operPairTable(std::index_sequence<I...>)
    {
        return std::array<TComputeProc, sizeof...(I)>{
            Family::template make<kOpers[I / kArithmeticOpers], kOpers[I % kArithmeticOpers]>()...};
    }
    template <class Family>
    static TComputeProc byOperators(TInstruction first, TInstruction second)
    {
        static constexpr auto table = operPairTable<Family>(std::make_index_sequence<kArithmeticOpers * kArithmeticOpers>());
        return table[std::size_t(operIndex(first)) * kArithmeticOpers + std::size_t(operIndex(second))];
    }

    // The families.
    template <bool LeftOnStack>
    struct CompareJump {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make() { return &run<&compareJump<Op, When, LeftOnStack>>; }
    };
    struct CompareLocalJump {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make() { return &run<&compareLocalJump<Op, When>>; }
    };
    struct CompareTest {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make() { return &run<&compareTest<Op, When>>; }
    };
    struct StoreCompareJump {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make() { return &run<&storeCompareJump<Op, When>>; }
    };
    struct CompareOnStack {
        template <CompareOp Op, bool>
        static constexpr TComputeProc make() { return &run<&compareOnStack<Op>>; }
    };
    template <Tail T, bool LeftOnStack>
    struct Operate {
        template <Oper Op>
        static constexpr TComputeProc make() { return &run<&operate<Op, T, LeftOnStack>>; }
    };
    template <bool LeftOnStack>
    struct OperateNested {
        template <Oper Inner, Oper Outer>
        static constexpr TComputeProc make() { return &run<&operateNested<Inner, Outer, LeftOnStack>>; }
    };
    template <bool LeftConstant, bool RightConstant>
    struct OperandsAndStore {
        template <Oper Op>
        static constexpr TComputeProc make() { return &run<&operandsAndStore<Op, LeftConstant, RightConstant>>; }
    };
    struct OperateAndStore {
        template <Oper Op>
        static constexpr TComputeProc make() { return &run<&operateAndStore<Op>>; }
    };
    template <int JumpWhen>
    struct OperateOnStack {
        template <Oper Op>
        static constexpr TComputeProc make()
        {
            // Only the logical operators' results are conditions.
            if constexpr (JumpWhen >= 0 && Op != Oper::And && Op != Oper::Or && Op != Oper::Xor)
                return nullptr;
            else
                return &run<&operateOnStack<Op, JumpWhen>>;
        }
    };
    template <bool LeftOnStack>
    struct OperateThenCall {
        template <Oper Op>
        static constexpr TComputeProc make()
        {
            if constexpr (!LeftOnStack && (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul))
                return &argumentThenCall<Op>;
            else
                return &runThenCall<&operate<Op, Tail::Push, LeftOnStack>>;
        }
    };
    template <bool AndStore>
    struct OperateThenReturn {
        template <Oper Op>
        static constexpr TComputeProc make()
        {
            if constexpr (AndStore && (Op == Oper::Add || Op == Oper::Sub || Op == Oper::Mul))
                return &storeResultAndReturn<Op>;
            else if constexpr (AndStore)
                return &runThenReturn<&operateAndStore<Op>>;
            else
                return &runThenReturn<&operate<Op, Tail::Store, false>>;
        }
    };
    // A loop's step (an addition or a subtraction and its jump back) and
    // the head it jumps to.
    template <Oper StepOp, Tail StepTail, template <CompareOp, bool> class Head, bool AfterStore>
    struct LoopTurn {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make()
        {
            return &runStepAndHead<&operate<StepOp, StepTail, false>, &Head<Op, When>::fast, AfterStore>;
        }
    };
    template <CompareOp Op, bool When>
    struct ForHead {
        static bool fast(TseVirtualMachine &vm, TSimplifiedCode &code) { return storeCompareJump<Op, When>(vm, code); }
    };
    template <CompareOp Op, bool When>
    struct WhileTestHead {
        static bool fast(TseVirtualMachine &vm, TSimplifiedCode &code) { return compareTest<Op, When>(vm, code); }
    };
    template <CompareOp Op, bool When>
    struct WhileJumpHead {
        static bool fast(TseVirtualMachine &vm, TSimplifiedCode &code)
        {
            return compareJump<Op, When, false>(vm, code);
        }
    };

    // ---- the sequences --------------------------------------------------------------------

    // A row: a sequence, by the kinds of its instructions, what else they
    // must fulfil, and its handler. Rows are tried in this order at each
    // instruction; the first that matches is fused.
    struct TSequence {
        const char *name;
        std::array<TKinds, kMaxPattern> pattern;
        // Further conditions on the matched instructions; nullptr for none.
        bool (*fits)(const TMatch &);
        TComputeProc (*handler)(const TMatch &);
        // What the sequence can be in a chain (TChainRole bits).
        std::uint32_t chainRoles;
        // For rows whose handler runs resolved steps: puts them into the
        // store and the first instruction; nullptr for the others.
        void (*resolve)(const TMatch &, TSimplifiedCode &, TFusedForms &);

        constexpr int length() const
        {
            int n = 0;
            while (n < kMaxPattern && pattern[std::size_t(n)] != 0)
                ++n;
            return n;
        }
    };

    // What a sequence can be in a chain of two run in one step.
    enum TChainRole : std::uint32_t {
        crNone = 0,
        crForStep = 1u << 0,    // +/- 1 of a for loop, left for the head to store; jump back
        crForHead = 1u << 1,    // a for loop's head: store, compare with the limit, jump out
        crWhileStep = 1u << 2,  // x := x +/- y; jump back
        crWhileHead = 1u << 3,  // a while loop's condition
        crBeforeCall = 1u << 4, // an operator whose result is an argument
        crCall = 1u << 5,       // a script call and the fetch of its result
        crBeforeReturn = 1u << 6, // an operator stored into the result
        crReturn = 1u << 7,     // the push of the result and the return
        crElementStore = 1u << 8, // a store of an element, which may end a loop's body
        crCopyJump = 1u << 9,   // a copy into a variable and a jump (to a function's end)
        crComputedStore = 1u << 10, // a computation stored into a variable, which may end a for loop's body
        crElementTest = 1u << 11, // the test of an element, which may jump to a loop's step
    };

    // Conditions.
    static bool oneIndex(const TMatch &m, int at) { return m.code[std::size_t(at)]->vByte == 1; }
    static bool localPush(const TMatch &m) { return m.op(0) == inPushVar; }
    static bool sameVariableAgain(const TMatch &m)
    {
        // store x; push x: the same slot of the same kind.
        return namesLocal(m.op(0)) == namesLocal(m.op(1)) && m.code[0]->vInteger == m.code[1]->vInteger;
    }
    static bool readsOneIndex(const TMatch &m) { return oneIndex(m, 1); }
    static bool storesOneIndex(const TMatch &m) { return oneIndex(m, 2); }
    static bool stepOperator(const TMatch &m, int at)
    {
        return m.op(at) == inOperAdd || m.op(at) == inOperSub;
    }

    // Two arithmetic operators, neither of them a for loop's step.
    static bool nestedArithmetic(const TMatch &m)
    {
        for (int at = m.length - 2; at < m.length; ++at) {
            const int index = operIndex(m.op(at));
            if (index < 0 || std::size_t(index) >= kArithmeticOpers || m.code[std::size_t(at)]->vByte == kForLoopStep)
                return false;
        }
        return true;
    }

    // Handlers.
    static TComputeProc callFetchStoreHandler(const TMatch &m)
    {
        switch (m.op(0)) {
        case inCall: return &callFetchAndStore<&TMachineHandlers::inCall>;
        case inCallProc: return &callFetchAndStore<&TMachineHandlers::inCallProc>;
        case inCallClassProc: return &callFetchAndStore<&TMachineHandlers::inCallClassProc>;
        default: return nullptr;
        }
    }
    static TComputeProc callFetchHandler(const TMatch &m)
    {
        switch (m.op(0)) {
        case inCall: return &scriptCallAndFetch;
        case inCallProc: return &callAndFetch<&TMachineHandlers::inCallProc>;
        case inCallClassProc: return &callAndFetch<&TMachineHandlers::inCallClassProc>;
        default: return nullptr;
        }
    }
    static TComputeProc pushReturnHandler(const TMatch &) { return &pushAndReturn; }
    static bool copiesLocal(const TMatch &m) { return m.op(0) == inCopyVar; }
    static TComputeProc copyJumpHandler(const TMatch &) { return &run<&copyAndJump>; }
    static TComputeProc forHeadHandler(const TMatch &m) { return byCompare<StoreCompareJump>(m.op(3), m.op(4)); }
    static TComputeProc copyHandler(const TMatch &) { return &run<&copy>; }
    static TComputeProc operateStoreHandler(const TMatch &m) { return byOperator<OperateAndStore>(m.op(0)); }
    static TComputeProc readHandler(const TMatch &) { return &run<&readElement<-1>>; }
    static TComputeProc readJumpHandler(const TMatch &m)
    {
        return whenTrue(m.op(2)) ? &run<&readElement<1>> : &run<&readElement<0>>;
    }
    static TComputeProc storeElementHandler(const TMatch &) { return &run<&storeElement>; }
    static TComputeProc compareJumpHandler(const TMatch &m)
    {
        if (m.op(0) == inPushVar && m.op(1) == inPushInteger)
            return byCompare<CompareLocalJump>(m.op(2), m.op(3));
        return byCompare<CompareJump<false>>(m.op(2), m.op(3));
    }
    static TComputeProc compareTestHandler(const TMatch &m) { return byCompare<CompareTest>(m.op(2), m.op(3)); }
    template <Tail T, bool LeftOnStack>
    static TComputeProc operateHandler(const TMatch &m)
    {
        return byOperator<Operate<T, LeftOnStack>>(m.op(LeftOnStack ? 1 : 2));
    }
    template <bool LeftOnStack>
    static TComputeProc operateNestedHandler(const TMatch &m)
    {
        return byOperators<OperateNested<LeftOnStack>>(m.op(m.length - 2), m.op(m.length - 1));
    }
    static TComputeProc compareJumpOnStackHandler(const TMatch &m)
    {
        return byCompare<CompareJump<true>>(m.op(1), m.op(2));
    }
    static TComputeProc compareOnStackHandler(const TMatch &m)
    {
        return byCompare<CompareOnStack>(m.op(1), inJumpIfFalse);
    }
    static TComputeProc logicalJumpHandler(const TMatch &m)
    {
        return whenTrue(m.op(1)) ? byOperator<OperateOnStack<1>>(m.op(0)) : byOperator<OperateOnStack<0>>(m.op(0));
    }
    static TComputeProc operateOnStackHandler(const TMatch &m) { return byOperator<OperateOnStack<-1>>(m.op(0)); }
    static bool pushesConstant(TInstruction op) { return op == inPushInteger || op == inPushDouble || op == inPushConst; }
    static TComputeProc operandsAndStoreHandler(const TMatch &m)
    {
        // The shape putOperation resolves: a variable or a constant on each side.
        const bool leftConstant = pushesConstant(m.op(0));
        if (pushesConstant(m.op(1)))
            return leftConstant ? byOperator<OperandsAndStore<true, true>>(m.op(2))
                                : byOperator<OperandsAndStore<false, true>>(m.op(2));
        return leftConstant ? byOperator<OperandsAndStore<true, false>>(m.op(2))
                            : byOperator<OperandsAndStore<false, false>>(m.op(2));
    }
    // The one-step form of x := a op b on numbers; none (the operator's own
    // way) for operands of other kinds.
    static void putOperation(const TMatch &m, TSimplifiedCode &first, TFusedForms &forms)
    {
        TFusedOperation fused;
        if (resolveOperation(m, fused))
            first.vOperation = &forms.operations.emplace_back(std::move(fused));
    }
    static bool resolveOperation(const TMatch &m, TFusedOperation &fused)
    {
        const TInstruction store = m.op(3);
        const int index = operIndex(m.op(2));
        if (index < 0 || std::size_t(index) >= kArithmeticOpers || m.code[2]->vByte == kForLoopStep
            || (store != kStoreLocal && store != kStoreGlobal) || m.code[3]->vInteger < 0)
            return false;
        fused.storesLocal = store == kStoreLocal;
        fused.storeSlot = m.code[3]->vInteger;
        fused.next = m.code[3]->Next;
        auto slotInRange = [&fused](bool local, std::int32_t slot) {
            if (local) {
                fused.lowestLocal = fused.anyLocal ? std::min(fused.lowestLocal, slot) : slot;
                fused.highestLocal = fused.anyLocal ? std::max(fused.highestLocal, slot) : slot;
                fused.anyLocal = true;
            } else {
                fused.highestGlobal = std::max(fused.highestGlobal, slot);
            }
        };
        std::uint8_t from[2];
        std::int32_t at[2];
        int constants = 0;
        for (int i = 0; i < 2; ++i) {
            const TSimplifiedCode &push = *m.code[std::size_t(i)];
            if (push.OpCode == inPushVar || (push.OpCode == inPushGlobalVar && push.vInteger >= 0)) {
                from[i] = push.OpCode == inPushVar ? TExpressionStep::Local : TExpressionStep::Global;
                at[i] = push.vInteger;
                slotInRange(push.OpCode == inPushVar, push.vInteger);
            } else if (pushesConstant(push.OpCode)) {
                const auto *constant = static_cast<const Value *>(push.vPointer.Object);
                if (!constant || !(constant->isInteger() || constant->isDouble()))
                    return false;
                from[i] = TExpressionStep::Constant;
                at[i] = constants;
                fused.constants[constants++] = *constant;
            } else {
                return false;
            }
        }
        slotInRange(fused.storesLocal, fused.storeSlot);
        fused.step = {TExpressionStep::Op(index), from[0], from[1], 0, at[0], at[1]};
        const std::uint8_t stored = fused.storesLocal ? TExpressionStep::Local : TExpressionStep::Global;
        fused.appendsToTarget = index == int(Oper::Add) && from[0] == stored && at[0] == fused.storeSlot
                                && from[1] != TExpressionStep::Constant;
        return true;
    }
    static bool isExpression(const TMatch &m) { return resolveExpression(m, nullptr); }
    static bool isCondition(const TMatch &m) { return resolveExpression(m, nullptr, true); }
    static TComputeProc conditionHandler(const TMatch &) { return &run<&condition>; }
    static void putCondition(const TMatch &m, TSimplifiedCode &first, TFusedForms &forms)
    {
        TFusedExpression &fused = forms.expressions.emplace_back();
        resolveExpression(m, &fused, true);
        first.vExpression = &fused;
    }
    static TComputeProc expressionHandler(const TMatch &) { return &run<&expression>; }
    static void putExpression(const TMatch &m, TSimplifiedCode &first, TFusedForms &forms)
    {
        TFusedExpression &fused = forms.expressions.emplace_back();
        resolveExpression(m, &fused);
        first.vExpression = &fused;
    }

    static constexpr TSequence kSequences[] = {
        {"call, fetch and store", {kAnyCall, kFetch, kStore}, nullptr, &callFetchStoreHandler, crNone, nullptr},
        {"call and fetch", {kAnyCall, kFetch}, nullptr, &callFetchHandler, crCall, nullptr},
        {"push and return", {kPushVariable, kReturn}, &localPush, &pushReturnHandler, crReturn, nullptr},
        {"copy and jump", {kOther, kJump}, &copiesLocal, &copyJumpHandler, crCopyJump, nullptr},
        {"for loop head", {kStore, kPushVariable, kPush, kCompare, kJumpIf}, &sameVariableAgain, &forHeadHandler,
         crForHead, nullptr},
        {"copy", {kPush, kStore}, nullptr, &copyHandler, crNone, nullptr},
        {"operate and store", {kOperator, kStore}, nullptr, &operateStoreHandler, crBeforeReturn, nullptr},
        {"read element and jump", {kPushVariable, kReadElement, kJumpIf}, &readsOneIndex, &readJumpHandler,
         crElementTest, nullptr},
        {"read element", {kPushVariable, kReadElement}, &readsOneIndex, &readHandler, crNone, nullptr},
        {"store element", {kValue, kPush, kStoreElement}, &storesOneIndex, &storeElementHandler, crElementStore, nullptr},
        {"compare and jump", {kPush, kPush, kCompare, kJumpIf}, nullptr, &compareJumpHandler, crWhileHead, nullptr},
        {"compare and test", {kPush, kPush, kCompare, kTestIf}, nullptr, &compareTestHandler, crWhileHead, nullptr},
        {"expression and store", {kValue, kValue}, &isExpression, &expressionHandler, crComputedStore, &putExpression},
        {"computed comparison and jump", {kValue, kValue}, &isCondition, &conditionHandler, crNone, &putCondition},
        {"operate on an operation", {kPush, kPush, kPush, kOperator, kOperator}, &nestedArithmetic,
         &operateNestedHandler<false>, crNone, nullptr},
        {"operate on the stack on an operation", {kPush, kPush, kOperator, kOperator}, &nestedArithmetic,
         &operateNestedHandler<true>, crNone, nullptr},
        {"operate, store and jump", {kPush, kPush, kOperator, kStore, kJump}, nullptr,
         &operateHandler<Tail::StoreJump, false>, crWhileStep, nullptr},
        {"operate and store operands", {kPush, kPush, kOperator, kStore}, nullptr, &operandsAndStoreHandler,
         crBeforeReturn | crComputedStore, &putOperation},
        {"operate and jump", {kPush, kPush, kOperator, kJump}, nullptr, &operateHandler<Tail::PushJump, false>,
         crForStep, nullptr},
        {"operate", {kPush, kPush, kOperator}, nullptr, &operateHandler<Tail::Push, false>, crBeforeCall, nullptr},
        {"compare on the stack and jump", {kPush, kCompare, kJumpIf}, nullptr, &compareJumpOnStackHandler, crNone, nullptr},
        {"operate on the stack, store and jump", {kPush, kOperator, kStore, kJump}, nullptr,
         &operateHandler<Tail::StoreJump, true>, crNone, nullptr},
        {"operate on the stack and store", {kPush, kOperator, kStore}, nullptr, &operateHandler<Tail::Store, true>,
         crNone, nullptr},
        {"operate on the stack and jump", {kPush, kOperator, kJump}, nullptr, &operateHandler<Tail::PushJump, true>,
         crNone, nullptr},
        {"operate on the stack", {kPush, kOperator}, nullptr, &operateHandler<Tail::Push, true>, crBeforeCall, nullptr},
        {"compare on the stack", {kPush, kCompare}, nullptr, &compareOnStackHandler, crNone, nullptr},
        {"logical operation and jump", {kindBit(TOpKind::Logical), kJumpIf}, nullptr, &logicalJumpHandler, crNone, nullptr},
        {"operate on both operands", {kOperator}, nullptr, &operateOnStackHandler, crNone, nullptr},
    };

    // ---- chains: two sequences in one step ---------------------------------------------------

    // Where a chain's second sequence begins.
    enum class TNext : std::uint8_t { AtJumpTarget, AfterIt };

    struct TChain {
        const char *name;
        std::uint32_t first;
        TNext next;
        std::uint32_t second;
        TComputeProc (*handler)(const TMatch &first, const TMatch &second);
        // For chains whose handler runs a resolved form: puts it into the
        // store and the first instruction; nullptr for the others.
        void (*resolve)(const TMatch &first, const TMatch &second, TSimplifiedCode &, TFusedForms &);
    };

    template <template <CompareOp, bool> class Head, Tail StepTail, bool AfterStore>
    static TComputeProc loopTurn(const TMatch &step, int stepAt, const TMatch &head, int compareAt)
    {
        const TInstruction compare = head.op(compareAt);
        const TInstruction jump = head.op(compareAt + 1);
        return step.op(stepAt) == inOperAdd
                   ? byCompare<LoopTurn<Oper::Add, StepTail, Head, AfterStore>>(compare, jump)
                   : byCompare<LoopTurn<Oper::Sub, StepTail, Head, AfterStore>>(compare, jump);
    }
    // A for loop's turn that has a resolved form on Integers: tried whole
    // first, then step and head as they come.
    template <bool AfterStore, bool CounterLocal, std::uint8_t LimitFrom>
    struct IntegerForTurn {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make()
        {
            return &runStepAndHead<&operate<Oper::Add, Tail::PushJump, false>, &ForHead<Op, When>::fast, AfterStore,
                                   true, &integerForTurn<Op, When, CounterLocal, LimitFrom>>;
        }
    };
    template <bool AfterStore, bool CounterLocal>
    static TComputeProc integerForTurnHandler(std::uint8_t limitFrom, TInstruction compare, TInstruction jump)
    {
        using E = TExpressionStep;
        switch (limitFrom) {
        case E::Global: return byCompare<IntegerForTurn<AfterStore, CounterLocal, E::Global>>(compare, jump);
        case E::Local: return byCompare<IntegerForTurn<AfterStore, CounterLocal, E::Local>>(compare, jump);
        default: return byCompare<IntegerForTurn<AfterStore, CounterLocal, E::Constant>>(compare, jump);
        }
    }
    // The turn of a for loop (after the store of an element with
    // AfterStore): a loop that counts up or down by an Integer step adds it,
    // and where that has a resolved form the whole turn is tried first.
    template <bool AfterStore>
    static TComputeProc forLoopTurn(const TMatch &step, const TMatch &head)
    {
        if (TFusedForTurn turn; resolveForTurn(step, head, turn))
            return turn.counterLocal
                       ? integerForTurnHandler<AfterStore, true>(turn.limitFrom, head.op(3), head.op(4))
                       : integerForTurnHandler<AfterStore, false>(turn.limitFrom, head.op(3), head.op(4));
        return loopTurn<ForHead, Tail::PushJump, AfterStore>(step, 2, head, 3);
    }
    static TComputeProc forTurn(const TMatch &step, const TMatch &head)
    {
        return stepOperator(step, 2) ? forLoopTurn<false>(step, head) : nullptr;
    }

    // A for loop's body that ends with a computation stored into a variable
    // (s := s + i), then the loop's turn, in one step: for loops that count
    // to or down to their limit on Integers in the resolved form, the
    // computation x := a op b (of an addition, a subtraction or a product)
    // or a longer one. A body that is that computation alone turns inside
    // the step, turn after turn (Kind::turns), as long as the turns are
    // proved; the step then goes on as for a longer body.
    template <Fast Turns, TComputeProc Otherwise>
    static void turnsOrOtherwise(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!Turns(vm, code))
            Otherwise(vm, code);
    }
    template <class Kind, CompareOp Op, bool CounterLocal, std::uint8_t LimitFrom>
    static constexpr TComputeProc bodyThenForTurnOf(bool alone)
    {
        constexpr TComputeProc oneTurn =
            &runStepAndHead<&operate<Oper::Add, Tail::PushJump, false>, &ForHead<Op, false>::fast, false, true,
                            &integerForTurn<Op, false, CounterLocal, LimitFrom>, true, &Kind::before,
                            &integerForTurn<Op, false, CounterLocal, LimitFrom, true>>;
        return alone ? &turnsOrOtherwise<&Kind::template turns<Op>, oneTurn> : oneTurn;
    }
    template <class Kind, CompareOp Op, bool CounterLocal>
    static TComputeProc bodyThenForTurnTo(std::uint8_t limitFrom, bool alone)
    {
        using E = TExpressionStep;
        switch (limitFrom) {
        case E::Global: return bodyThenForTurnOf<Kind, Op, CounterLocal, E::Global>(alone);
        case E::Local: return bodyThenForTurnOf<Kind, Op, CounterLocal, E::Local>(alone);
        default: return bodyThenForTurnOf<Kind, Op, CounterLocal, E::Constant>(alone);
        }
    }
    template <class Kind>
    static TComputeProc bodyThenForTurn(const TMatch &body, const TMatch &step, const TMatch &head)
    {
        TFusedForTurn turn;
        if (!stepOperator(step, 2) || !resolveForTurn(step, head, turn) || whenTrue(head.op(4)))
            return nullptr;
        // The computation is all of the body: the head goes on into it.
        const bool alone = head.code[4]->Next == body.code[0];
        switch (head.op(3)) {
        case kCompareOpcodeOf<CompareOp::LessEqual>:
            return turn.counterLocal ? bodyThenForTurnTo<Kind, CompareOp::LessEqual, true>(turn.limitFrom, alone)
                                     : bodyThenForTurnTo<Kind, CompareOp::LessEqual, false>(turn.limitFrom, alone);
        case kCompareOpcodeOf<CompareOp::GreaterEqual>:
            return turn.counterLocal ? bodyThenForTurnTo<Kind, CompareOp::GreaterEqual, true>(turn.limitFrom, alone)
                                     : bodyThenForTurnTo<Kind, CompareOp::GreaterEqual, false>(turn.limitFrom, alone);
        default: return nullptr;
        }
    }
    // The kinds of body: how its computation runs before the turn, and how
    // the loop turns when the body is that computation alone.
    template <Oper Op, bool LeftConstant, bool RightConstant>
    struct OperationBody {
        static TBodyWay before(TseVirtualMachine &vm, TSimplifiedCode &code)
        {
            return operationBody<Op, LeftConstant, RightConstant>(vm, code);
        }
        // Apart, so that each loop's kind has one copy of its turns whatever
        // the places of its counter and its limit.
        template <CompareOp Compare>
        [[gnu::noinline]] static bool turns(TseVirtualMachine &vm, TSimplifiedCode &code)
        {
            return operationTurns<Op, LeftConstant, RightConstant, Compare>(vm, code);
        }
    };
    struct ExpressionBody {
        static TBodyWay before(TseVirtualMachine &vm, TSimplifiedCode &code) { return expressionBody(vm, code); }
        template <CompareOp Compare>
        [[gnu::noinline]] static bool turns(TseVirtualMachine &vm, TSimplifiedCode &code)
        {
            return expressionTurns<Compare>(vm, code);
        }
    };
    template <Oper Op>
    static TComputeProc operationThenForTurn(const TMatch &body, const TMatch &step, const TMatch &head)
    {
        if (pushesConstant(body.op(0)))
            return nullptr;
        return pushesConstant(body.op(1)) ? bodyThenForTurn<OperationBody<Op, false, true>>(body, step, head)
                                          : bodyThenForTurn<OperationBody<Op, false, false>>(body, step, head);
    }
    static TComputeProc computedStoreThenTurn(int row, const TMatch &body, const TMatch &step, const TMatch &head)
    {
        if (kSequences[row].resolve == &putExpression)
            return bodyThenForTurn<ExpressionBody>(body, step, head);
        if (kSequences[row].resolve != &putOperation)
            return nullptr;
        switch (body.op(2)) {
        case inOperAdd: return operationThenForTurn<Oper::Add>(body, step, head);
        case inOperSub: return operationThenForTurn<Oper::Sub>(body, step, head);
        case inOperMul: return operationThenForTurn<Oper::Mul>(body, step, head);
        default: return nullptr;
        }
    }
    static void putForTurn(const TMatch &step, const TMatch &head, TSimplifiedCode &first, TFusedForms &forms)
    {
        TFusedForTurn turn;
        if (resolveForTurn(step, head, turn))
            first.vForTurn = &forms.forTurns.emplace_back(turn);
    }
    static TComputeProc whileTurn(const TMatch &step, const TMatch &head)
    {
        if (!stepOperator(step, 2))
            return nullptr;
        if (InstructionKind(head.op(3)) == TOpKind::TestIf)
            return loopTurn<WhileTestHead, Tail::StoreJump, false>(step, 2, head, 2);
        return loopTurn<WhileJumpHead, Tail::StoreJump, false>(step, 2, head, 2);
    }
    static TComputeProc operateThenCall(const TMatch &operation, const TMatch &call)
    {
        if (call.op(0) != inCall)
            return nullptr;
        return operation.length == 3 ? byOperator<OperateThenCall<false>>(operation.op(2))
                                     : byOperator<OperateThenCall<true>>(operation.op(1));
    }
    static TComputeProc operateThenReturn(const TMatch &operation, const TMatch &)
    {
        return operation.length == 2 ? byOperator<OperateThenReturn<true>>(operation.op(0))
                                     : byOperator<OperateThenReturn<false>>(operation.op(2));
    }

    static void copyJumpAndReturn(TseVirtualMachine &vm, TSimplifiedCode &code)
    {
        if (!copyAndReturn(vm, code))
            runThenReturnApart<&copyAndJump>(vm, code);
    }
    static TComputeProc copyThenReturn(const TMatch &, const TMatch &) { return &copyJumpAndReturn; }

    template <int JumpWhen>
    struct ReadJumpThenForTurn {
        template <CompareOp Op, bool When>
        static constexpr TComputeProc make() { return &readJumpThenForTurn<JumpWhen, Op, When>; }
    };
    // The test of an element that jumps to a for loop's step (counting up by
    // an Integer), and that loop's turn.
    static TComputeProc readThenForTurn(const TMatch &read, const TMatch &step)
    {
        if (step.op(2) != inOperAdd)
            return nullptr;
        // The head: store; push; push; compare; jump if.
        const TSimplifiedCode *head = step.code[3]->vPointer.Instruction;
        const TSimplifiedCode *compare = head;
        for (int i = 0; i < 3 && compare; ++i)
            compare = compare->Next;
        const TSimplifiedCode *jump = compare ? compare->Next : nullptr;
        if (!jump || compareIndex(compare->OpCode) < 0 || InstructionKind(jump->OpCode) != TOpKind::JumpIf)
            return nullptr;
        return whenTrue(read.op(2)) ? byCompare<ReadJumpThenForTurn<1>>(compare->OpCode, jump->OpCode)
                                    : byCompare<ReadJumpThenForTurn<0>>(compare->OpCode, jump->OpCode);
    }

    static constexpr TChain kChains[] = {
        {"for loop turn", crForStep, TNext::AtJumpTarget, crForHead, &forTurn, &putForTurn},
        {"while loop turn", crWhileStep, TNext::AtJumpTarget, crWhileHead, &whileTurn, nullptr},
        {"operate, then call", crBeforeCall, TNext::AfterIt, crCall, &operateThenCall, nullptr},
        {"operate, then return", crBeforeReturn, TNext::AfterIt, crReturn, &operateThenReturn, nullptr},
        {"copy, then return", crCopyJump, TNext::AtJumpTarget, crReturn, &copyThenReturn, nullptr},
        {"read element, then the for loop's turn", crElementTest, TNext::AtJumpTarget, crForStep, &readThenForTurn,
         nullptr},
    };

    // A while loop whose head and body have resolved forms (TFusedWhileLoop)
    // runs turn after turn in one step, from its head's first instruction:
    // the head a computed comparison and jump, or a comparison and test
    // followed by one joined to it; the body made only of rows with
    // resolved forms (expression and store, operate and store operands,
    // operate, store and jump, copy) up to the jump back to the head.
    static constexpr const char *kWholeWhileLoop = "while loop, turn after turn";

    // A loop body that ends with the store of an element runs the store and
    // the loop's turn (step and head) in one step.
    static TComputeProc elementStoreThenTurn(const TMatch &step, const TMatch &head)
    {
        if (!stepOperator(step, 2))
            return nullptr;
        if (InstructionKind(head.op(0)) == TOpKind::Store)
            return forLoopTurn<true>(step, head);
        if (InstructionKind(head.op(3)) == TOpKind::TestIf)
            return loopTurn<WhileTestHead, Tail::StoreJump, true>(step, 2, head, 2);
        return loopTurn<WhileJumpHead, Tail::StoreJump, true>(step, 2, head, 2);
    }

    // A push's operand as a resolved one; false for a push of another kind.
    static bool resolvedOperand(const TSimplifiedCode &push, TFusedOperand &out)
    {
        if (push.OpCode == kPushLocal || push.OpCode == kPushGlobal) {
            out.from = push.OpCode == kPushLocal ? TExpressionStep::Local : TExpressionStep::Global;
            out.slot = push.vInteger;
            return true;
        }
        if (push.OpCode == inPushInteger || push.OpCode == inPushDouble || push.OpCode == inPushConst) {
            out.from = TExpressionStep::Constant;
            out.constant = static_cast<const Value *>(push.vPointer.Object);
            return out.constant != nullptr;
        }
        return false;
    }
    static TFusedOperand variableOperand(TInstruction op, TInstruction localOp, std::int32_t slot)
    {
        return {op == localOp ? std::uint8_t(TExpressionStep::Local) : std::uint8_t(TExpressionStep::Global), slot,
                nullptr};
    }

    // The resolved form of an element store that ends a loop's body (push
    // value; push index; store element) with the loop's step and head; none
    // for operands of other kinds, and for a while loop whose turn has
    // another shape (its head a short-circuit test).
    static void putElementStore(const TMatch &store, const TMatch &step, const TMatch &head, TSimplifiedCode &first,
                                TFusedForms &forms)
    {
        TFusedElementStore form;
        const TSimplifiedCode &storeCode = *store.code[2];
        if (!resolvedOperand(*store.code[0], form.value) || !resolvedOperand(*store.code[1], form.index)
            || (storeCode.OpCode != kStoreLocalElement && storeCode.OpCode != kStoreGlobalElement))
            return;
        form.array = variableOperand(storeCode.OpCode, kStoreLocalElement, storeCode.vInteger);
        form.step = const_cast<TSimplifiedCode *>(step.code[0]);
        if (InstructionKind(head.op(0)) == TOpKind::Store) {
            // A for loop's head: store counter; push counter; push limit;
            // compare; jump if. The turn is the step's resolved one, going on
            // by this mask as a while loop's does by its own.
            const int compare = compareIndex(head.op(3));
            if (compare < 0)
                return;
            form.goesOn = goesOnMask(kCompares[compare], whenTrue(head.op(4)));
        } else {
            // x := a +/- b; jump to the head: push c; push d; compare; jump if.
            const TSimplifiedCode &stored = *step.code[3];
            const int compare = compareIndex(head.op(2));
            if (InstructionKind(head.op(3)) != TOpKind::JumpIf || compare < 0
                || (stored.OpCode != kStoreLocal && stored.OpCode != kStoreGlobal)
                || !resolvedOperand(*step.code[0], form.left) || !resolvedOperand(*step.code[1], form.right)
                || !resolvedOperand(*head.code[0], form.compareLeft)
                || !resolvedOperand(*head.code[1], form.compareRight))
                return;
            form.whileTurn = true;
            form.subtracts = step.op(2) == inOperSub;
            form.target = variableOperand(stored.OpCode, kStoreLocal, stored.vInteger);
            form.goesOn = goesOnMask(kCompares[compare], whenTrue(head.op(3)));
            form.jump = const_cast<TSimplifiedCode *>(head.code[3]);
        }
        first.vElementStore = &forms.elementStores.emplace_back(form);
    }

    // ---- a while loop in one step ---------------------------------------------------------------

    // The instructions from `code` on, as a row of `length` matches them.
    static TMatch matchFrom(const TSimplifiedCode *code, int length,
                            const std::unordered_set<const TSimplifiedCode *> *boundaries)
    {
        TMatch m;
        m.boundaries = boundaries;
        m.length = length;
        for (int n = 0; n < length && code; ++n, code = code->Next)
            m.code[std::size_t(n)] = code;
        return m;
    }
    static void takeSlots(TFusedWhileLoop &loop, bool local, std::int32_t slot)
    {
        if (local) {
            loop.lowestLocal = loop.anyLocal ? std::min(loop.lowestLocal, slot) : slot;
            loop.highestLocal = loop.anyLocal ? std::max(loop.highestLocal, slot) : slot;
            loop.anyLocal = true;
        } else {
            loop.highestGlobal = std::max(loop.highestGlobal, slot);
        }
    }
    template <class Form>
    static void takeSlotsOf(TFusedWhileLoop &loop, const Form &form, int depth)
    {
        if (form.anyLocal) {
            takeSlots(loop, true, form.lowestLocal);
            takeSlots(loop, true, form.highestLocal);
        }
        loop.highestGlobal = std::max(loop.highestGlobal, form.highestGlobal);
        loop.depth = std::max(loop.depth, depth);
    }
    // A variable or a constant a copy or a test reads; false for a global
    // outside the globals.
    static bool loopOperandOf(const TSimplifiedCode &push, TFusedWhileLoop &loop, TFusedOperand &out)
    {
        if (!resolvedOperand(push, out) || (out.from == TExpressionStep::Global && out.slot < 0))
            return false;
        if (out.from != TExpressionStep::Constant)
            takeSlots(loop, out.from == TExpressionStep::Local, out.slot);
        return true;
    }

    // The while loop whose head begins at `line` (a computed condition, or a
    // comparison, its short-circuit test and a computed condition joined to
    // it) with a body of statements that have resolved forms up to the jump
    // back to the head, all outside protected blocks; false for any other
    // shape. The forms go into `forms` only for a loop of that shape.
    // Whether the instruction at `line` may begin the head of a while loop
    // that resolveWhileLoop() takes: its row begins a head, and the
    // conditional jump that ends the head leaves the loop past a jump back
    // to `line`. Looked at first, so that the other instructions cost
    // solving next to nothing.
    static bool mayBeginWhileLoop(const TInstructionList &list, const TSequence &row, int line)
    {
        if (row.handler != &compareTestHandler && row.resolve != &putCondition)
            return false;
        // The head's last instruction is its first conditional jump: the
        // test's target, or the condition's own.
        const int count = list.Count();
        const TSimplifiedCode *code = list.At(line);
        if (row.handler == &compareTestHandler) {
            const TSimplifiedCode *test = code->Next->Next->Next;
            code = test->vInteger >= 0 && test->vInteger < count ? list.At(test->vInteger) : nullptr;
        } else {
            for (int n = 0; code && InstructionKind(code->OpCode) != TOpKind::JumpIf; ++n, code = code->Next)
                if (n == kLongestComputation)
                    return false;
        }
        if (!code || InstructionKind(code->OpCode) != TOpKind::JumpIf)
            return false;
        const int exit = code->vInteger;
        if (exit < 1 || exit > count)
            return false;
        const TSimplifiedCode &back = *list.At(exit - 1);
        return back.OpCode == inJump && back.vInteger == line;
    }

    static bool resolveWhileLoop(const TInstructionList &list, const std::vector<std::int8_t> &rows,
                                 const std::vector<bool> &inBlock,
                                 const std::unordered_set<const TSimplifiedCode *> *boundaries, int line,
                                 TFusedForms &forms, TFusedWhileLoop &loop)
    {
        constexpr auto kMostStatements = int(TFusedWhileLoop::kMostStatements);
        const int count = list.Count();
        // The variables of the computations, looked up when the loop begins.
        std::size_t variables = 0;
        auto rowAt = [&](int at) -> const TSequence * {
            if (at < 0 || at >= count || rows[std::size_t(at)] < 0 || inBlock[std::size_t(at)]
                || (at != line && boundaries && boundaries->contains(list.At(at))))
                return nullptr;
            return &kSequences[rows[std::size_t(at)]];
        };
        const TSequence *head = rowAt(line);
        if (!head)
            return false;
        int conditionLine = line;
        const TSimplifiedCode *test = nullptr;
        if (head->handler == &compareTestHandler) {
            const TMatch m = matchFrom(list.At(line), 4, boundaries);
            const int compare = compareIndex(m.op(2));
            if (compare < 0 || !loopOperandOf(*m.code[0], loop, loop.testLeft)
                || !loopOperandOf(*m.code[1], loop, loop.testRight))
                return false;
            loop.test = true;
            loop.testCompare = std::uint8_t(kCompares[compare]);
            loop.testJumpWhen = whenTrue(m.op(3));
            loop.head = compareTestHandler(m);
            test = m.code[3];
            conditionLine = line + 4;
            head = rowAt(conditionLine);
        } else {
            loop.head = &loopCondition;
        }
        if (!head || head->resolve != &putCondition)
            return false;
        TFusedExpression condition;
        if (!resolveExpression(matchFrom(list.At(conditionLine), 2, boundaries), &condition, true))
            return false;
        // A comparison joins the condition through the test that jumps to
        // the condition's jump, and only so.
        using Join = TFusedExpression::Join;
        if (test ? test->vPointer.Instruction != condition.jump
                       || condition.join != (loop.testJumpWhen ? Join::Or : Join::And)
                 : condition.join != Join::None)
            return false;
        takeSlotsOf(loop, condition, condition.depth + (test ? 1 : 0));
        variables += condition.variables.size();
        if (variables > TFusedWhileLoop::kMostVariables)
            return false;

        // The body, from the instruction after the condition's jump.
        int at = conditionLine;
        for (const TSimplifiedCode *code = list.At(conditionLine); code != condition.jump; code = code->Next)
            ++at;
        ++at;
        std::vector<TFusedExpression> expressions;
        std::vector<TFusedOperation> operations;
        for (int statements = 0;; ++statements) {
            if (at >= count || inBlock[std::size_t(at)] || (boundaries && boundaries->contains(list.At(at))))
                return false;
            TSimplifiedCode *first = list.At(at);
            if (first->OpCode == inJump) {
                if (first->vInteger != line || statements == 0)
                    return false;
                break;
            }
            const TSequence *row = rowAt(at);
            if (!row || statements == kMostStatements)
                return false;
            TFusedLoopStatement statement;
            statement.first = first;
            if (row->resolve == &putExpression) {
                TFusedExpression &fused = expressions.emplace_back();
                if (!resolveExpression(matchFrom(first, 2, boundaries), &fused))
                    return false;
                takeSlotsOf(loop, fused, fused.depth);
                variables += fused.variables.size();
                if (variables > TFusedWhileLoop::kMostVariables)
                    return false;
                statement.kind = TFusedLoopStatement::Kind::Expression;
                int length = 1;
                for (const TSimplifiedCode *code = first; code->Next != fused.next; code = code->Next)
                    ++length;
                at += length;
            } else if (row->resolve == &putOperation || row->handler == &operateHandler<Tail::StoreJump, false>) {
                TFusedOperation &fused = operations.emplace_back();
                if (!resolveOperation(matchFrom(first, 4, boundaries), fused))
                    return false;
                takeSlotsOf(loop, fused, 2);
                statement.kind = TFusedLoopStatement::Kind::Operation;
                at += 4;
            } else if (row->handler == &copyHandler) {
                const TSimplifiedCode &store = *first->Next;
                if ((store.OpCode != kStoreLocal && store.OpCode != kStoreGlobal) || store.vInteger < 0
                    || !loopOperandOf(*first, loop, statement.source))
                    return false;
                statement.target = variableOperand(store.OpCode, kStoreLocal, store.vInteger);
                takeSlots(loop, store.OpCode == kStoreLocal, store.vInteger);
                loop.depth = std::max(loop.depth, 1);
                statement.kind = TFusedLoopStatement::Kind::Copy;
                at += 2;
            } else {
                return false;
            }
            loop.body.push_back(statement);
        }

        // The shape holds: the forms go where the instructions point.
        TFusedExpression &kept = forms.expressions.emplace_back(std::move(condition));
        loop.condition = &kept;
        std::size_t expression = 0, operation = 0;
        for (TFusedLoopStatement &statement : loop.body) {
            if (statement.kind == TFusedLoopStatement::Kind::Expression)
                statement.expression = &forms.expressions.emplace_back(std::move(expressions[expression++]));
            else if (statement.kind == TFusedLoopStatement::Kind::Operation)
                statement.operation = &forms.operations.emplace_back(std::move(operations[operation++]));
        }
        return true;
    }

    // ---- fusing a list -------------------------------------------------------------------------

    static constexpr int longestSequence()
    {
        int longest = 0;
        for (const TSequence &row : kSequences)
            longest = std::max(longest, row.length());
        return longest;
    }

    // The rows an instruction of each kind can begin, as bits in row order,
    // and each row's length: most instructions begin no row, and the rest
    // are tried against a few rows only.
    static constexpr std::size_t kKindCount = std::size_t(TOpKind::StoreElement) + 1;
    struct TRowIndex {
        std::array<std::uint32_t, kKindCount> rowsBeginningWith{};
        // The rows whose second instruction may be of each kind (rows of
        // one instruction among them).
        std::array<std::uint32_t, kKindCount> rowsGoingOnWith{};
        std::array<int, 32> length{};
    };
    static constexpr TRowIndex rowIndex()
    {
        static_assert(std::size(kSequences) <= 32, "a row is a bit of the index");
        TRowIndex index;
        for (std::size_t row = 0; row < std::size(kSequences); ++row) {
            index.length[row] = kSequences[row].length();
            for (std::size_t kind = 0; kind < kKindCount; ++kind) {
                if (kSequences[row].pattern[0] & kindBit(TOpKind(kind)))
                    index.rowsBeginningWith[kind] |= 1u << row;
                if (index.length[row] < 2 || (kSequences[row].pattern[1] & kindBit(TOpKind(kind))))
                    index.rowsGoingOnWith[kind] |= 1u << row;
            }
        }
        return index;
    }

    // The row that matches at `code`, looking no further than the end of
    // its part of a protected block; -1 for none. Most instructions begin
    // no row and are turned away before anything after them is looked at.
    static int match(const TSimplifiedCode &code, TMatch &found,
                     const std::unordered_set<const TSimplifiedCode *> *boundaries = nullptr)
    {
        static constexpr TRowIndex index = rowIndex();
        std::uint32_t rows = index.rowsBeginningWith[std::size_t(InstructionKind(code.OpCode))];
        if (!rows)
            return -1;
        TMatch m;
        m.boundaries = boundaries;
        m.code[0] = &code;
        std::array<TKinds, kMaxPattern> kinds{};
        int available = 0;
        for (const TSimplifiedCode *after = code.Next; after && available < kMaxPattern - 1; after = after->Next) {
            if (boundaries && boundaries->contains(after))
                break;
            ++available;
            m.code[std::size_t(available)] = after;
            kinds[std::size_t(available)] = kindBit(InstructionKind(after->OpCode));
        }
        if (available > 0) {
            rows &= index.rowsGoingOnWith[std::size_t(std::countr_zero(kinds[1]))];
            if (!rows)
                return -1;
        }
        std::int8_t computation = cmUnknown;
        m.computation = &computation;
        for (; rows; rows &= rows - 1) {
            const int row = std::countr_zero(rows);
            const TSequence &sequence = kSequences[row];
            const int length = index.length[std::size_t(row)];
            if (length - 1 > available)
                continue;
            bool fits = true;
            for (int i = 1; i < length && fits; ++i)
                fits = (sequence.pattern[std::size_t(i)] & kinds[std::size_t(i)]) != 0;
            if (!fits)
                continue;
            m.length = length;
            if (!sequence.fits || sequence.fits(m)) {
                found = m;
                found.computation = nullptr;
                for (int i = length; i < kMaxPattern; ++i)
                    found.code[std::size_t(i)] = nullptr;
                return row;
            }
        }
        return -1;
    }

    static void fuse(TInstructionList &list, TFusedForms &forms)
    {
        const int count = list.Count();
        // The parts of protected blocks begin and end at these; a fused
        // sequence must not run past one. Inside a block no chain is made, so
        // a jump that leaves a part is always seen.
        std::unordered_set<const TSimplifiedCode *> boundaries;
        std::vector<bool> inBlock(static_cast<std::size_t>(count), false);
        for (int i = 0; i < count; ++i) {
            const TSimplifiedCode &code = *list.At(i);
            if (InstructionOperands(code.OpCode) & orBlock) {
                boundaries.insert(code.vPointer.Instruction);
                boundaries.insert(code.vPointer2);
                for (int line = i + 1; line < code.vInteger2 && line < count; ++line)
                    inBlock[std::size_t(line)] = true;
            }
        }
        // Most scripts have no protected block: no set look-up per instruction then.
        const bool anyBoundary = !boundaries.empty();
        auto isBoundary = [&](const TSimplifiedCode *code) { return anyBoundary && boundaries.contains(code); };

        // The row matched at every line; what it matched is made again
        // where a chain or a resolved form needs it (the instructions from
        // the line on, as many as the row is long).
        std::vector<std::int8_t> rows(static_cast<std::size_t>(count), -1);
        static_assert(std::size(kSequences) < 128, "a row's number fits a byte");
        TMatch scratch;
        for (int i = 0; i < count; ++i)
            rows[std::size_t(i)] = std::int8_t(match(*list.At(i), scratch, anyBoundary ? &boundaries : nullptr));
        std::array<TMatch, 3> made;
        auto matchAt = [&](int line, std::size_t slot) -> const TMatch & {
            TMatch &m = made[slot];
            m = TMatch{};
            m.boundaries = anyBoundary ? &boundaries : nullptr;
            m.length = kSequences[rows[std::size_t(line)]].length();
            const TSimplifiedCode *code = list.At(line);
            for (int n = 0; n < m.length; ++n, code = code->Next)
                m.code[std::size_t(n)] = code;
            return m;
        };
        auto roles = [&](int line) {
            return line >= 0 && line < count && rows[std::size_t(line)] >= 0
                       ? kSequences[rows[std::size_t(line)]].chainRoles
                       : std::uint32_t(crNone);
        };
        // The line where the second sequence of a chain from `line` begins;
        // -1 when there is none to chain.
        auto nextOf = [&](int line, TNext where) {
            const int length = kSequences[rows[std::size_t(line)]].length();
            const int after = line + length;
            if (where == TNext::AfterIt)
                return after < count && !isBoundary(list.At(after)) ? after : -1;
            // Loops chain outside protected blocks only.
            const int target = list.At(after - 1)->vInteger;
            return !inBlock[std::size_t(line)] && target >= 0 && target < count && !inBlock[std::size_t(target)]
                       ? target
                       : -1;
        };
        // The instructions the sequence at `line` runs: a computation
        // stored into a variable runs up to its store, which its row does
        // not name.
        auto bodyLength = [&](int line) {
            const TSequence &sequence = kSequences[rows[std::size_t(line)]];
            if (sequence.resolve != &putExpression)
                return sequence.length();
            int length = 1;
            for (const TSimplifiedCode *code = list.At(line); code->OpCode != kStoreLocal && code->OpCode != kStoreGlobal;
                 code = code->Next)
                ++length;
            return length;
        };
        // The chain from `line`, when one is made there.
        auto chained = [&](int line) -> TComputeProc {
            for (const TChain &chain : kChains) {
                if (!(roles(line) & chain.first))
                    continue;
                const int second = nextOf(line, chain.next);
                if (second >= 0 && (roles(second) & chain.second)) {
                    const TMatch &first = matchAt(line, 0);
                    const TMatch &then = matchAt(second, 1);
                    if (TComputeProc proc = chain.handler(first, then)) {
                        if (chain.resolve)
                            chain.resolve(first, then, *list.At(line), forms);
                        return proc;
                    }
                }
            }
            return nullptr;
        };

        for (int i = 0; i < count; ++i) {
            const int row = rows[std::size_t(i)];
            if (row < 0)
                continue;
            TComputeProc proc = nullptr;
            const int step = i + bodyLength(i);
            if ((roles(i) & (crElementStore | crComputedStore)) && !inBlock[std::size_t(i)] && step < count
                && !isBoundary(list.At(step)) && (roles(step) & (crForStep | crWhileStep))) {
                const int head = nextOf(step, TNext::AtJumpTarget);
                const std::uint32_t wanted = roles(step) & crForStep ? crForHead : crWhileHead;
                if (head >= 0 && (roles(head) & wanted)) {
                    if (roles(i) & crElementStore) {
                        proc = elementStoreThenTurn(matchAt(step, 1), matchAt(head, 2));
                        if (proc)
                            putElementStore(matchAt(i, 0), matchAt(step, 1), matchAt(head, 2), *list.At(i), forms);
                    } else if (wanted == crForHead) {
                        proc = computedStoreThenTurn(row, matchAt(i, 0), matchAt(step, 1), matchAt(head, 2));
                        if (proc)
                            kSequences[row].resolve(matchAt(i, 0), *list.At(i), forms);
                    }
                }
            }
            if (!proc && !inBlock[std::size_t(i)] && mayBeginWhileLoop(list, kSequences[row], i)) {
                TFusedWhileLoop loop;
                if (resolveWhileLoop(list, rows, inBlock, anyBoundary ? &boundaries : nullptr, i, forms, loop)) {
                    list.At(i)->vWhileLoop = &forms.whileLoops.emplace_back(std::move(loop));
                    proc = &whileLoop;
                }
            }
            if (!proc)
                proc = chained(i);
            if (!proc) {
                const TMatch &m = matchAt(i, 0);
                proc = kSequences[row].handler(m);
                if (proc && kSequences[row].resolve)
                    kSequences[row].resolve(m, *list.At(i), forms);
            }
            if (proc)
                list.At(i)->Compute = proc;
        }
    }

    // The name of the row whose handler an instruction carries; nullptr
    // when it runs alone.
    static const char *nameOf(const TSimplifiedCode &code)
    {
        TMatch m;
        // Fusing records nothing; recognise the handler among those the row at
        // this instruction could give.
        const int row = match(code, m);
        if (row < 0 || code.Compute == MachineHandler(code.OpCode))
            return nullptr;
        if (code.Compute == &whileLoop)
            return kWholeWhileLoop;
        return kSequences[row].name;
    }
};

int LongestFusedSequence() { return TFusedHandlers::longestSequence(); }

void FuseInstructions(TInstructionList &list, TFusedForms &forms)
{
    TFusedHandlers::fuse(list, forms);
}

const char *FusedSequenceName(const TSimplifiedCode &code) { return TFusedHandlers::nameOf(code); }

std::vector<const char *> FusedSequenceNames()
{
    std::vector<const char *> names;
    for (const auto &row : TFusedHandlers::kSequences)
        names.push_back(row.name);
    return names;
}
