#pragma once
// A fused expression: a run of pushes and arithmetic operators whose result
// is stored into a variable (s := (s + i * 7) mod 1000003), or two such runs
// compared for a conditional jump (zr * zr + zi * zi <= 4.0), resolved when
// the script is solved into register steps whose operands name the
// machine's slots, the expression's constants and its registers directly.
// Its handler (machine_fusion.cpp) computes the run on Integers and Doubles
// and writes nothing but the stored variable (or the stack's top Boolean,
// which a joined condition takes).

#include "engine/registry/value.h"

#include <cstdint>
#include <deque>
#include <vector>

class TseVirtualMachine;
struct TSimplifiedCode;

struct TExpressionStep {
    enum class Op : std::uint8_t { Add, Sub, Mul, Slash, Div, Mod };
    // Where an operand is: a global, a local of the frame, a register or a
    // constant of the expression (the order of the handler's bases).
    enum From : std::uint8_t { Global, Local, Register, Constant };
    Op op = Op::Add;
    std::uint8_t leftFrom = Global;
    std::uint8_t rightFrom = Global;
    // the register the result goes to
    std::uint8_t result = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// The same steps on numbers of one kind, for runs where every variable
// holds an Integer (or every one a Double) and the constants are of that
// kind too: the operands are numbered, the variables read first, then the
// constants, then the registers.
struct TTypedStep {
    // The operators of TExpressionStep::Op, and div and mod by a constant
    // that is neither 0 nor -1, which need no checks when run.
    enum class Op : std::uint8_t { Add, Sub, Mul, Slash, Div, Mod, DivByConstant, ModByConstant };
    Op op = Op::Add;
    std::uint8_t left = 0;
    std::uint8_t right = 0;
    std::uint8_t result = 0;
};

struct TFusedExpression {
    // The most values the pushes hold at once, and so the most registers.
    static constexpr int kMaxDepth = 6;
    int depth = 0;
    std::vector<TExpressionStep> steps;
    // Integers and Doubles only.
    std::vector<engine::Value> constants;
    // The slots the operands name, to check against the frame once.
    std::int32_t lowestLocal = 0;
    std::int32_t highestLocal = -1;
    std::int32_t highestGlobal = -1;
    bool anyLocal = false;
    bool storesLocal = false;
    std::int32_t storeSlot = 0;
    // the instruction after the store
    TSimplifiedCode *next = nullptr;

    // The typed form: each variable named once (TExpressionStep::From and
    // slot). The numbers of a run (variables, constants, registers) are
    // worked on in place: the constants are put there when solving, and a
    // run, which calls nothing, only ever writes the others.
    struct TVariable {
        std::uint8_t from;
        std::int32_t slot;
    };
    std::vector<TVariable> variables;
    mutable std::vector<std::int64_t> integers;
    mutable std::vector<double> doubles;
    std::vector<TTypedStep> typedSteps;
    // Whether the Integer form may run (the constants are Integers, there
    // is no floating division), and the Double form (the constants are
    // Doubles, there is no div or mod, which round Doubles first).
    bool integerForm = false;
    bool doubleForm = false;
    // Whether the Double form checks for infinities and NaNs once, at the
    // end (no floating division), rather than after every step.
    bool finiteAtEnd = false;
    // operands in all: variables, constants and registers
    int operandCount = 0;
    // where the result is among them
    int resultOperand = 0;

    // A condition instead of a store: two computed values compared, and
    // the conditional jump that takes the comparison, or the comparison
    // joined by and (or) with the Boolean on the stack below the pushes
    // (what a short-circuit test left there).
    enum class Join : std::uint8_t { None, And, Or };
    bool condition = false;
    // an engine::CompareOp
    std::uint8_t compare = 0;
    Join join = Join::None;
    bool jumpWhen = false;
    // The compared operands, as steps name theirs, and their numbers in
    // the typed form.
    std::uint8_t compareLeftFrom = TExpressionStep::Register;
    std::uint8_t compareRightFrom = TExpressionStep::Register;
    std::int32_t compareLeftAt = 0;
    std::int32_t compareRightAt = 0;
    std::uint8_t compareLeft = 0;
    std::uint8_t compareRight = 0;
    // the conditional jump, whose target and next instruction it goes to
    TSimplifiedCode *jump = nullptr;
};

// x := a op b, resolved when the script is solved like a fused expression
// of one step: its operands name the machine's slots or its constants
// directly.
struct TFusedOperation {
    TExpressionStep step;
    // The constant operands (Integers and Doubles), which the step names
    // by their index.
    engine::Value constants[2];
    // The slots it names, the stored one among them, to check against the
    // frame once.
    std::int32_t lowestLocal = 0;
    std::int32_t highestLocal = -1;
    std::int32_t highestGlobal = -1;
    bool anyLocal = false;
    bool storesLocal = false;
    std::int32_t storeSlot = 0;
    // x := x + y, where a text in x may grow by y in place
    bool appendsToTarget = false;
    // the instruction after the store
    TSimplifiedCode *next = nullptr;
};

// A for loop's turn on Integers: the step added to the counter, stored back
// by the loop's head, compared with the limit, and the head's jump. The
// shape of the step and the head is checked once, when the script is
// solved; afterwards only a patched breakpoint changes those instructions,
// and the turn takes this form only while none is patched.
struct TFusedForTurn {
    std::int32_t increment = 0;
    std::int32_t counterSlot = 0;
    bool counterLocal = false;
    // Where the limit is (TExpressionStep::Global, Local or Constant), and
    // its slot or, for a constant, its value.
    std::uint8_t limitFrom = TExpressionStep::Constant;
    std::int32_t limit = 0;
    // the head's conditional jump
    TSimplifiedCode *exit = nullptr;
};

// An operand named when the script is solved: a global, a local of the
// frame (TExpressionStep::Global, Local) or a constant.
struct TFusedOperand {
    std::uint8_t from = TExpressionStep::Constant;
    std::int32_t slot = 0;
    // the literal of a constant; nullptr for one out of range, whose push
    // raises the error
    const engine::Value *constant = nullptr;
};

// The store of an element that ends a loop's body (a[j] := v), with the
// loop's turn after it, so that a body made of that store alone turns in
// one step as long as nothing needs the single instructions. A for loop's
// turn is the step's TFusedForTurn; a while loop whose step adds to or
// subtracts from an Integer (j := j + i) and whose head compares two
// Integers (j <= Limit) has its turn here.
struct TFusedElementStore {
    TFusedOperand value;
    TFusedOperand index;
    // a variable
    TFusedOperand array;
    // the loop's step, right after the store
    TSimplifiedCode *step = nullptr;

    bool whileTurn = false;
    bool subtracts = false;
    // the variable the step stores (a variable), and its operands
    TFusedOperand target;
    TFusedOperand left;
    TFusedOperand right;
    // the head's operands
    TFusedOperand compareLeft;
    TFusedOperand compareRight;
    // Bit (order + 1) set where the comparison's order (-1, 0, 1) goes on
    // into the body rather than out of the loop.
    std::uint8_t goesOn = 0;
    // the head's conditional jump
    TSimplifiedCode *jump = nullptr;
};

// A statement of a while loop's body that turns inside one step: a
// computation stored into a variable (of several operations or of one), or
// a copy of a variable or a constant into one.
struct TFusedLoopStatement {
    enum class Kind : std::uint8_t { Expression, Operation, Copy };
    Kind kind = Kind::Copy;
    const TFusedExpression *expression = nullptr;
    const TFusedOperation *operation = nullptr;
    // a copy's value and variable
    TFusedOperand source;
    TFusedOperand target;
    // its first instruction, where the single instructions take over
    TSimplifiedCode *first = nullptr;
};

// A while loop whose head is a resolved condition (alone, or after a
// comparison of two operands joined to it by a short-circuit test) and
// whose body is made of resolved statements only: the loop turns inside
// one step, its slots checked against the frame once.
struct TFusedWhileLoop {
    // the most statements of its body, and variables of its computations
    static constexpr std::size_t kMostStatements = 16;
    static constexpr std::size_t kMostVariables = 64;
    // the comparison before the condition and its test, when there is one
    bool test = false;
    TFusedOperand testLeft;
    TFusedOperand testRight;
    // an engine::CompareOp
    std::uint8_t testCompare = 0;
    bool testJumpWhen = false;
    // whose jump leaves the loop or goes on into the body
    const TFusedExpression *condition = nullptr;
    // the handler the head's first instruction has without the loop
    void (*head)(TseVirtualMachine &, TSimplifiedCode &) = nullptr;
    std::vector<TFusedLoopStatement> body;
    // The slots all of them name, and the most values their pushes would
    // hold at once.
    std::int32_t lowestLocal = 0;
    std::int32_t highestLocal = -1;
    std::int32_t highestGlobal = -1;
    bool anyLocal = false;
    int depth = 0;
};

// The resolved forms of a machine's solved code; the instructions point
// into them until the code is solved again.
struct TFusedForms {
    std::deque<TFusedExpression> expressions;
    std::deque<TFusedOperation> operations;
    std::deque<TFusedForTurn> forTurns;
    std::deque<TFusedElementStore> elementStores;
    std::deque<TFusedWhileLoop> whileLoops;
    void clear()
    {
        expressions.clear();
        operations.clear();
        forTurns.clear();
        elementStores.clear();
        whileLoops.clear();
    }
};
