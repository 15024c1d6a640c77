#pragma once
// A for loop whose body is one computation resolved when the script was
// solved (s := s + i, s := (s + i * 7) mod 1000003) turns inside one step of
// the machine, turn after turn, for as long as every turn is one the
// resolved forms prove: the body's computation on numbers, then the loop's
// turn on an Integer counter. The handlers (machine_fusion.cpp) check the
// frame, the stack's room and the breakpoints once before the first turn;
// here each turn is run and the machine's attention flag looked at after it.

#include "engine/registry/value.h"
#include "engine/registry/value_ops.h"

#include <atomic>
#include <new>

struct TSimplifiedCode;

// left op right for +, - and * on Integers and Int64s by the value rules,
// made over `target`, which holds nothing counted: two Integers give an
// Integer where the result fits and an Int64 otherwise; with an Int64 among
// the operands the result is an Int64. False, having written nothing, for
// operands of other kinds and for a 64-bit result that overflows, which the
// rules make a Double of.
template <engine::IntegerOp Op>
[[gnu::always_inline]] inline bool WideIntegerOperation(const engine::Value &left, const engine::Value &right,
                                                        engine::Value &target)
{
    using engine::IntegerOp;
    using engine::Value;
    static_assert(Op == IntegerOp::Add || Op == IntegerOp::Sub || Op == IntegerOp::Mul);
    const bool leftInteger = left.isInteger();
    const bool rightInteger = right.isInteger();
    std::int64_t a, b, r;
    if (leftInteger)
        a = left.asInteger();
    else if (left.isInt64())
        a = left.asInt64();
    else
        return false;
    if (rightInteger)
        b = right.asInteger();
    else if (right.isInt64())
        b = right.asInt64();
    else
        return false;
    if (leftInteger && rightInteger) {
        // Two 32-bit operands never overflow 64 bits.
        r = Op == IntegerOp::Add ? a + b : Op == IntegerOp::Sub ? a - b : a * b;
        new (&target) Value(Value::makeInt(r));
        return true;
    }
    const bool overflows = Op == IntegerOp::Add   ? __builtin_add_overflow(a, b, &r)
                           : Op == IntegerOp::Sub ? __builtin_sub_overflow(a, b, &r)
                                                  : __builtin_mul_overflow(a, b, &r);
    if (overflows)
        return false;
    new (&target) Value(Value::makeInt64(r));
    return true;
}

// A for loop's turn on an Integer counter by an Integer step, its slots
// looked up once: the step added to the counter, stored, and compared with
// the limit (a constant, or an Integer read from the limit's slot after the
// store, as the loop's head reads it; never the counter's own slot), as the
// loop's step and head do it when the head jumps out where the comparison
// fails. False, having changed nothing, for a counter or a limit that holds
// no Integer and for a counter that would leave the Integer range.
template <engine::CompareOp Compare>
struct TIntegerForTurn {
    static_assert(Compare == engine::CompareOp::LessEqual || Compare == engine::CompareOp::GreaterEqual,
                  "a for loop counts up to or down to its limit");
    engine::Value *counter = nullptr;
    // the limit's slot; nullptr for a constant limit
    const engine::Value *limit = nullptr;
    std::int32_t constantLimit = 0;
    std::int32_t increment = 0;

    // `goesOn` where the loop goes on into its body.
    [[gnu::always_inline]] bool run(bool &goesOn) const
    {
        if (!counter->isInteger())
            return false;
        std::int32_t moved;
        if (__builtin_add_overflow(counter->asInteger(), increment, &moved))
            return false;
        std::int32_t bound = constantLimit;
        if (limit) {
            if (!limit->isInteger())
                return false;
            bound = limit->asInteger();
        }
        // An Integer owns nothing: the new one is made over it.
        new (counter) engine::Value(engine::Value::makeInteger(moved));
        goesOn = Compare == engine::CompareOp::LessEqual ? moved <= bound : moved >= bound;
        return true;
    }
};

// Runs the turns of such a loop: `body()` computes the body's store (false,
// having written nothing, where the single instructions must run it) and
// `turn` (a TIntegerForTurn) the loop's turn. `into` is where the head goes
// on into the body, `out` where it leaves the loop. Returns the instruction
// the machine goes on with: `out`; `into` where the computation is not all
// of the body, and where the machine needs attention; the body's first
// instruction where a later turn's body is not proved; the step where the
// turn is not proved; and nullptr, having changed nothing, when the first
// turn's body is not proved.
template <class Body, class Turn>
[[gnu::always_inline]] inline TSimplifiedCode *TurnsInOneStep(const std::atomic<bool> &attention, Body &&body,
                                                              const Turn &turn, TSimplifiedCode *bodyStart,
                                                              TSimplifiedCode *step, TSimplifiedCode *into,
                                                              TSimplifiedCode *out)
{
    for (bool first = true;; first = false) {
        if (!body())
            return first ? nullptr : bodyStart;
        bool goesOn;
        if (!turn.run(goesOn))
            return step;
        if (!goesOn)
            return out;
        if (into != bodyStart || attention.load(std::memory_order_relaxed))
            return into;
    }
}

// The turns of a for loop whose body is x := a op b (+, - or *) on Integers
// and Int64s alone, as TurnsInOneStep runs them, with the stored variable
// and the counter kept in registers from turn to turn (each turn still
// stores both): only they change inside the loop, so the other operands and
// the limit are read once. The stored variable must be neither the counter
// nor the limit, and every operand that is neither the stored variable nor
// the counter must hold an Integer or an Int64, the stored variable too
// where it is an operand. Returns what TurnsInOneStep returns; nullptr,
// having changed nothing, where the loop is not of that kind or its first
// turn's body is not proved.
template <engine::IntegerOp Op, engine::CompareOp Compare>
[[gnu::always_inline]] inline TSimplifiedCode *
IntegerOperationTurns(const std::atomic<bool> &attention, const engine::Value *left, const engine::Value *right,
                      engine::Value &target, const TIntegerForTurn<Compare> &turn,
                      TSimplifiedCode *bodyStart, TSimplifiedCode *step, TSimplifiedCode *into, TSimplifiedCode *out)
{
    using engine::IntegerOp;
    using engine::Value;
    static_assert(Op == IntegerOp::Add || Op == IntegerOp::Sub || Op == IntegerOp::Mul);
    engine::Value *const counterSlot = turn.counter;
    if (into != bodyStart || counterSlot == &target || !counterSlot->isInteger())
        return nullptr;
    std::int32_t bound = turn.constantLimit;
    if (turn.limit) {
        if (turn.limit == &target || !turn.limit->isInteger())
            return nullptr;
        bound = turn.limit->asInteger();
    }
    // Where an operand comes from, and the number of one that stays.
    enum TFrom : std::uint8_t { Stored, Counter, Fixed };
    struct TOperand {
        TFrom from = Fixed;
        bool wide = false;
        std::int64_t fixed = 0;
    };
    auto wideInteger = [](const Value &value, std::int64_t &number, bool &wide) {
        wide = value.isInt64();
        if (wide)
            number = value.asInt64();
        else if (value.isInteger())
            number = value.asInteger();
        else
            return false;
        return true;
    };
    std::int64_t stored = 0;
    bool storedWide = false;
    auto operandOf = [&](const Value *value, TOperand &operand) {
        if (value == &target) {
            operand.from = Stored;
            return wideInteger(target, stored, storedWide);
        }
        if (value == counterSlot) {
            operand.from = Counter;
            return true;
        }
        return wideInteger(*value, operand.fixed, operand.wide);
    };
    TOperand a, b;
    if (!operandOf(left, a) || !operandOf(right, b))
        return nullptr;
    std::int32_t counter = counterSlot->asInteger();
    for (bool first = true;; first = false) {
        const std::int64_t x = a.from == Stored ? stored : a.from == Counter ? counter : a.fixed;
        const std::int64_t y = b.from == Stored ? stored : b.from == Counter ? counter : b.fixed;
        const bool wide = (a.from == Stored ? storedWide : a.wide) || (b.from == Stored ? storedWide : b.wide);
        std::int64_t r;
        if (!wide) {
            // Two 32-bit operands never overflow 64 bits.
            r = Op == IntegerOp::Add ? x + y : Op == IntegerOp::Sub ? x - y : x * y;
            storedWide = r != std::int32_t(r);
        } else {
            const bool overflows = Op == IntegerOp::Add   ? __builtin_add_overflow(x, y, &r)
                                   : Op == IntegerOp::Sub ? __builtin_sub_overflow(x, y, &r)
                                                          : __builtin_mul_overflow(x, y, &r);
            if (overflows)
                return first ? nullptr : bodyStart;
            storedWide = true;
        }
        stored = r;
        new (&target) Value(storedWide ? Value::makeInt64(r) : Value::makeInteger(std::int32_t(r)));
        std::int32_t moved;
        if (__builtin_add_overflow(counter, turn.increment, &moved))
            return step;
        counter = moved;
        new (counterSlot) Value(Value::makeInteger(moved));
        const bool goesOn = Compare == engine::CompareOp::LessEqual ? moved <= bound : moved >= bound;
        if (!goesOn)
            return out;
        if (attention.load(std::memory_order_relaxed))
            return into;
    }
}
