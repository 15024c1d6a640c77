// Running the register form (register_form.h): one loop over the form's
// instructions, entered at the first instruction of a block.
//
// Each arithmetic instruction decides Integers (and Int64s) and Doubles
// inline and leaves every other pair to the value operators (value_ops.h),
// which the single handlers use too. An instruction whose operation fails
// writes the values the stack would hold into their slots and makes its
// origin the current instruction before the error goes on, so the error,
// its position and the stack it reports are the single instruction's.
//
// A call of a script routine the form translated goes on in the same loop,
// its caller's registers kept in FRegisterFrames: the native stack does not
// grow with the script's calls, and a return goes back to the caller's next
// instruction. A run that must go back to the single instructions inside
// such a call finishes that routine with them, and then each caller, until
// the form may go on.
//
// The form runs only while registersAllowed() holds; it looks again after
// every instruction that may run host code (a handler, a call) and, for a
// halt asked for from another thread, at every jump back. Then, or where a
// jump leaves the part of a protected block, the loop goes back to the
// single instructions with everything in place.

#include "engine/compiler/script.h"
#include "engine/registry/value_ops.h"
#include "engine/vm/handlers.h"
#include "engine/vm/register_form.h"

#include <cmath>
#include <cstdint>
#include <new>

using engine::CompareOp;
using engine::IntegerOp;
using engine::Value;
using TKind = TRegisterKind;

namespace {

using TBinaryFunction = Value (*)(const Value &, const Value &);
// The operators in TRegisterKind's order, then those of Binary (`flags`).
constexpr TBinaryFunction kOperators[] = {engine::VariantAdd,  engine::VariantSub,    engine::VariantMul,
                                          engine::VariantDivide, engine::VariantIntDiv, engine::VariantMod,
                                          engine::VariantAnd,  engine::VariantOr,     engine::VariantXor,
                                          engine::VariantConcat, engine::VariantShl,  engine::VariantShr,
                                          engine::VariantPower};
static_assert(std::size_t(TKind::Binary) == 9);

// The operators as the value rules carry them out, for the operands not
// decided inline.
[[gnu::noinline]] Value slowOperation(const TRegisterOp &op, const Value &leftIn, const Value &rightIn)
{
    const Value &left = deref(leftIn);
    const Value &right = deref(rightIn);
    switch (op.kind) {
    case TKind::StepAndBranch:
    case TKind::Add:
        return op.flags & kStepFlag ? engine::ForLoopStep(left, right) : engine::VariantAdd(left, right);
    case TKind::Unary: return op.flags ? engine::VariantNot(left) : engine::VariantNeg(left);
    case TKind::Compare:
    case TKind::BranchCompare:
        return Value::makeBoolean(engine::VariantCompare(CompareOp(op.flags & kCompareOf), left, right));
    case TKind::Branch: return Value::makeBoolean(engine::VariantCondition(left));
    case TKind::Binary: return kOperators[std::size_t(TKind::Binary) + op.flags](left, right);
    default: return kOperators[std::size_t(op.kind)](left, right);
    }
}

constexpr IntegerOp integerOp(TKind kind)
{
    return kind == TKind::Add   ? IntegerOp::Add
           : kind == TKind::Sub ? IntegerOp::Sub
           : kind == TKind::Mul ? IntegerOp::Mul
           : kind == TKind::Mod ? IntegerOp::Mod
                                : IntegerOp::Div;
}

// -1 and 0 for a Boolean, the number of an Integer; false for other kinds.
inline bool logicalOperand(const Value &value, std::int32_t &out)
{
    if (value.isInteger())
        out = value.asInteger();
    else if (value.isBoolean())
        out = value.asBoolean() ? -1 : 0;
    else
        return false;
    return true;
}

// to := from, inline where neither holds anything counted: the copies
// between variables and slots are most of what a loop does besides its
// operations.
[[gnu::always_inline]] inline void copyValue(Value &to, const Value &from)
{
    if (to.isManaged() || from.isManaged()) [[unlikely]]
        to = from;
    else
        new (&to) Value(from);
}

// The three bases of the operands, each less its own number, so that an
// operand's address is its base's plus the packed operand: one masked load
// and one addition an operand in the loop.
using TRegisterBases = std::uintptr_t[3];
inline void setBase(TRegisterBases &bases, TRegisterBase base, const Value *at)
{
    bases[base] = reinterpret_cast<std::uintptr_t>(at) - std::uintptr_t(base);
}

// The value an operand names (RegisterOperand).
inline Value &valueAt(const TRegisterBases &bases, std::int32_t operand)
{
    return *reinterpret_cast<Value *>(bases[operand & 3] + std::uintptr_t(std::intptr_t(operand)));
}

// The kinds of two operands as one number: a pair is told by one
// comparison.
constexpr std::uint32_t kindPair(std::uint16_t left, std::uint16_t right) { return std::uint32_t(left) << 16 | right; }
constexpr std::uint32_t kIntegers = kindPair(engine::varInteger, engine::varInteger);
constexpr std::uint32_t kDoubles = kindPair(engine::varDouble, engine::varDouble);
// An Integer beside a Double: the two as Doubles, by the value rules.
inline bool mixedNumbers(std::uint32_t pair)
{
    return pair == kindPair(engine::varInteger, engine::varDouble) || pair == kindPair(engine::varDouble, engine::varInteger);
}
// An Integer or a Double as a Double.
inline double numberOf(const Value &value) { return value.isDouble() ? value.asDouble() : value.asInteger(); }

// c := a op b where the kinds allow it inline: two Integers, an Int64 among
// Integers, two Doubles or the two mixed (as Doubles, whose result must be
// finite: the rest is the value operators'). False, nothing written, for
// the rest. A for loop's Double step goes by its own rule.
template <TKind Kind>
[[gnu::always_inline]] inline bool quickArithmetic(const TRegisterOp &op, const Value &a, const Value &b, Value &c)
{
    constexpr bool integral = Kind == TKind::IntDiv || Kind == TKind::Mod;
    const std::uint32_t pair = kindPair(a.type(), b.type());
    double x, y;
    if (Kind != TKind::Slash && pair == kIntegers)
        return engine::IntegersResult(integerOp(Kind), a.asInteger(), b.asInteger(), c);
    if (!integral && pair == kDoubles) {
        x = a.asDouble();
        y = b.asDouble();
    } else if (std::int64_t wideA, wideB; Kind != TKind::Slash && engine::WideInteger(a, wideA) && engine::WideInteger(b, wideB)) {
        return engine::WideIntegersResult(integerOp(Kind), wideA, wideB, c);
    } else if (!integral && (mixedNumbers(pair) || pair == kIntegers)) {
        x = numberOf(a);
        y = numberOf(b);
    } else {
        return false;
    }
    const double r = Kind == TKind::Add ? x + y : Kind == TKind::Sub ? x - y : Kind == TKind::Mul ? x * y : x / y;
    if (integral || (Kind == TKind::Add && (op.flags & kStepFlag)) || !std::isfinite(r))
        return false;
    engine::AssignPlain(c, Value::makeDouble(r));
    return true;
}

// Whether the comparison (RegisterCompareFlags) of two Integers or Int64s,
// two Doubles or an Integer and a Double is `when`; nothing for other kinds.
inline bool quickCompare(std::uint8_t flags, const Value &a, const Value &b, bool &result)
{
    const std::uint32_t pair = kindPair(a.type(), b.type());
    std::int64_t x, y;
    if (pair == kIntegers) {
        result = RegisterOrderGives(flags, a.asInteger(), b.asInteger());
        return true;
    }
    double left, right;
    if (pair == kDoubles) {
        left = a.asDouble();
        right = b.asDouble();
    } else if (engine::WideInteger(a, x) && engine::WideInteger(b, y)) {
        result = RegisterOrderGives(flags, x, y);
        return true;
    } else if (mixedNumbers(pair)) {
        left = numberOf(a);
        right = numberOf(b);
    } else {
        return false;
    }
    // Unordered NaNs: the operator itself.
    if (std::isunordered(left, right)) [[unlikely]]
        result = engine::detail::holdsDouble(CompareOp(flags & kCompareOf), left, right) == ((flags & kWhenFlag) != 0);
    else
        result = RegisterOrderGives(flags, left, right);
    return true;
}

// The entries remembered at an instruction into their slots.
inline void writePending(const TRegisterForm &form, const TRegisterOp &op, const TRegisterBases &bases, Value *work)
{
    if (!op.pending)
        return;
    const TPendingValue *pending = &form.pending[op.pending];
    for (const TPendingValue *value = pending + 1; value <= pending + pending->depth; ++value)
        work[value->depth] = deref(valueAt(bases, value->operand));
}

} // namespace

bool TseVirtualMachine::registersAllowed() const
{
    return FRegisters && !FAttention.load(std::memory_order_relaxed) && FSingleRuns == 0
           && FScript->PatchedInstructions() == 0;
}

void TseVirtualMachine::forgetRegisterForm()
{
    // A run may still be on the form (a host call relinked the code): it
    // goes when the outermost run ends.
    if (FRegisters && FRunning)
        FRetiredRegisters.push_back(std::move(FRegisters));
    FRegisters.reset();
    FRegistersSolved = 0;
}

void TseVirtualMachine::makeRegisterForm()
{
    forgetRegisterForm();
    TseScript &script = Script();
    // Translated from the code as solved, without patches: until then the
    // single instructions run.
    if (!script.SolvedAddressing() || script.PatchedInstructions() != 0)
        return;
    FRegistersSolved = script.SolveCount();
    if (!SingleInstructions() && !script.IsDebugScript())
        FRegisters = std::make_unique<TRegisterForm>(TranslateToRegisters(script.Instructions()));
}

const TRegisterEntry *TseVirtualMachine::registerEntryAt(const TSimplifiedCode *code)
{
    if (FScript->SolveCount() != FRegistersSolved)
        makeRegisterForm();
    if (!registersAllowed())
        return nullptr;
    const auto entry = FRegisters->entries.constFind(code);
    return entry == FRegisters->entries.constEnd() ? nullptr : &entry.value();
}

bool TseVirtualMachine::RegisterFormBeginsAt(const TSimplifiedCode &code)
{
    if (!Script().SolvedAddressing())
        SolveAbsoluteAddressing();
    if (FScript->SolveCount() != FRegistersSolved)
        makeRegisterForm();
    return FRegisters && FRegisters->entries.contains(&code);
}

TSimplifiedCode *TseVirtualMachine::runRegisters(const TRegisterEntry &entry)
{
    const TRegisterForm &form = *FRegisters;
    const TRegisterRoutine &routine = form.routines[std::size_t(entry.routine)];
    // The frame must be the routine's, with the working values the block
    // begins with, and room for all it may hold.
    const int workBase = FStackBase + routine.locals;
    if (FPrepareInstruction != routine.prepare || FStackTop != workBase + entry.depth
        || workBase > kStackSize - routine.maxDepth || FStackBase < routine.lowestFrame)
        return nullptr;
    if (workBase + routine.maxDepth > FHighWater)
        FHighWater = workBase + routine.maxDepth;
    const std::size_t frames = FRegisterFrames.size();
    try {
        return registerLoop(form, form.ops.data() + entry.pc, workBase);
    } catch (...) {
        // The calls made inside the run end as RunCall ends them.
        std::exception_ptr error = std::current_exception();
        while (FRegisterFrames.size() > frames) {
            const TRegisterFrame frame = FRegisterFrames.back();
            FRegisterFrames.pop_back();
            error = routedException(error);
            const int frameStart = FStackBase;
            leaveCall(frame.saved, frameStart + FPrepareInstruction->vInteger);
            resumeAt(frame.call->origin->Next);
            FStackTop = frameStart;
            dropTempEntries(frame.saved.TempStackTop);
        }
        std::rethrow_exception(error);
    }
}

TSimplifiedCode *TseVirtualMachine::registerLoop(const TRegisterForm &form, const TRegisterOp *op, int workBase)
{
    // The calls this run made without nesting lie above `frames`.
    const std::size_t frames = FRegisterFrames.size();
    TRegisterBases bases;
    setBase(bases, rbGlobal, FProcStack.get());
    setBase(bases, rbFrame, FProcStack.get() + FStackBase);
    setBase(bases, rbConstant, form.constants.data());
    const TRegisterOp *const program = form.ops.data();
    // The instruction whose step the run ends after, going back to the single instructions.
    TSimplifiedCode *last = nullptr;
#define MORVANE_VALUE(operand) valueAt(bases, operand)
    // One jump per instruction, to its kind's code (register_form.h's order).
    static constexpr void *kKinds[] = {
        &&Add, &&Sub, &&Mul, &&Slash, &&IntDiv, &&Mod, &&And, &&Or, &&Xor, &&Binary, &&Unary, &&Compare,
        &&BranchCompare, &&Branch, &&StepAndBranch, &&Jump, &&Copy, &&Move, &&FetchOutput, &&ReadElement,
        &&WriteElement, &&Single, &&Call, &&Return, &&Exit};
    static_assert(std::size(kKinds) == std::size_t(TKind::Exit) + 1);
#define MORVANE_NEXT() goto *kKinds[std::size_t(op->kind)]
    // Back to the single instructions at `line`, with `depth` working values, after `after`.
#define MORVANE_LEAVE(line, depth, after)                                                   \
    do {                                                                                    \
        FStackTop = workBase + (depth);                                                     \
        FNextInstruction = (line) >= 0 ? form.code[std::size_t(line)] : nullptr;           \
        last = FCurrentInstruction = (after);                                               \
        goto Leave;                                                                         \
    } while (false)
    // After a handler or a call: on in the form unless it must go back.
    auto goesOn = [this, &form, &workBase](const TRegisterOp &ran, int depth) {
        return FNextInstruction == ran.origin->Next && FStackTop == workBase + depth && registersAllowed()
               && FRegisters.get() == &form;
    };
    // Where a jump goes: on, or back, where a halt asked for takes the single instructions on at the target's block;
    // only a jump by no distance ahead tests for it. The asm hides where `at` came from, so that the way on keeps no
    // copy of the jump's address, found again only when leaving.
#define MORVANE_JUMP(jump)                                                                           \
    do {                                                                                             \
        const std::int32_t by = (jump).target;                                                       \
        const char *at = reinterpret_cast<const char *>(&(jump)) + by;                               \
        op = reinterpret_cast<const TRegisterOp *>(at);                                              \
        if (by <= 0 && FAttention.load(std::memory_order_relaxed)) [[unlikely]] {                    \
            asm("" : "+r"(at));                                                                      \
            const int line = form.blockLines.value(std::int32_t(op - program));                      \
            const TRegisterOp &from = *reinterpret_cast<const TRegisterOp *>(at - by);               \
            MORVANE_LEAVE(line, form.entries.value(form.code[std::size_t(line)]).depth, from.origin); \
        }                                                                                            \
        MORVANE_NEXT();                                                                              \
    } while (false)
    // The kinds each operator decides inline; the rest by the value
    // operators. s := s + t on a text grows the text in place.
#define MORVANE_ARITHMETIC(kind)                                                                        \
    {                                                                                                 \
        const Value &a = MORVANE_VALUE(op->a), &b = MORVANE_VALUE(op->b);                             \
        Value &c = MORVANE_VALUE(op->c);                                                              \
        if (!quickArithmetic<kind>(*op, a, b, c)) [[unlikely]] {                                      \
            if (kind == TKind::Add && &c == &a && &b != &a && c.isUString() && b.isText())     \
                c.mutableText().append(b.asText());                                                   \
            else                                                                                      \
                c = slow(*op, a, b);                                                                  \
        }                                                                                             \
        ++op;                                                                                         \
        MORVANE_NEXT();                                                                               \
    }
    // The values the stack would hold, into their slots, where the instruction's origin fails or runs.
    auto materialise = [&](const TRegisterOp &at) {
        writePending(form, at, bases, FProcStack.get() + workBase);
        FStackTop = workBase + at.depth;
        FCurrentInstruction = at.origin;
        FNextInstruction = at.origin->Next;
    };
    auto slow = [&](const TRegisterOp &failing, const Value &a, const Value &b) {
        FCurrentInstruction = failing.origin;
        try {
            return slowOperation(failing, a, b);
        } catch (...) {
            materialise(failing);
            throw;
        }
    };
    // A handler of a single instruction, with the stack as it expects it.
    auto runHandler = [&](const TRegisterOp &single) {
        materialise(single);
        MachineHandler(single.origin->OpCode)(*this, *single.origin);
    };
    // Back into the caller of the routine this run called last: its
    // registers, and on at its call. The callee's results lie above its
    // locals, where its working values began.
    auto returnToCaller = [&] {
        const TRegisterFrame &frame = FRegisterFrames.back();
        const int argumentsStart = FInputBase;
        leaveCall(frame.saved, workBase);
        FStackTop = argumentsStart;
        workBase = frame.workBase;
        op = frame.call;
        FRegisterFrames.pop_back();
        setBase(bases, rbFrame, FProcStack.get() + FStackBase);
    };

    MORVANE_NEXT();

StepAndBranch: {
    // The addition, then the branch right after it, on Integers.
    Value &counter = MORVANE_VALUE(op->c);
    const TRegisterOp &branch = op[1];
    const Value &limit = MORVANE_VALUE(branch.b);
    std::int32_t moved;
    if (counter.isInteger() && limit.isInteger() && !__builtin_add_overflow(counter.asInteger(), op->target, &moved)) {
        // An Integer holds nothing counted: the new one is made over it.
        new (&counter) Value(Value::makeInteger(moved));
        const std::int32_t bound = limit.asInteger();
        if (RegisterOrderGives(branch.flags, moved, bound))
            MORVANE_JUMP(branch);
        op += 2;
        MORVANE_NEXT();
    }
    goto Add;
}
Add:
    MORVANE_ARITHMETIC(TKind::Add)
Sub:
    MORVANE_ARITHMETIC(TKind::Sub)
Mul:
    MORVANE_ARITHMETIC(TKind::Mul)
IntDiv:
    MORVANE_ARITHMETIC(TKind::IntDiv)
Mod:
    MORVANE_ARITHMETIC(TKind::Mod)
Slash:
    MORVANE_ARITHMETIC(TKind::Slash)
And:
Or:
Xor: {
    const Value &a = MORVANE_VALUE(op->a), &b = MORVANE_VALUE(op->b);
    Value &c = MORVANE_VALUE(op->c);
    std::int32_t x, y;
    if (logicalOperand(a, x) && logicalOperand(b, y))
        engine::AssignPlain(c, Value::makeInteger(op->kind == TKind::And  ? x & y
                                                  : op->kind == TKind::Or ? x | y
                                                                          : x ^ y));
    else
        c = slow(*op, a, b);
    ++op;
    MORVANE_NEXT();
}
Binary:
Unary: {
    Value &c = MORVANE_VALUE(op->c);
    c = slow(*op, MORVANE_VALUE(op->a), MORVANE_VALUE(op->kind == TKind::Unary ? op->a : op->b));
    ++op;
    MORVANE_NEXT();
}
Compare: {
    const Value &a = MORVANE_VALUE(op->a), &b = MORVANE_VALUE(op->b);
    bool result;
    if (quickCompare(op->flags, a, b, result))
        engine::AssignPlain(MORVANE_VALUE(op->c), Value::makeBoolean(result));
    else
        MORVANE_VALUE(op->c) = slow(*op, a, b);
    ++op;
    MORVANE_NEXT();
}
BranchCompare: {
    const Value &a = MORVANE_VALUE(op->a), &b = MORVANE_VALUE(op->b);
    bool result;
    if (!quickCompare(op->flags, a, b, result))
        result = slow(*op, a, b).asBoolean() == ((op->flags & kWhenFlag) != 0);
    if (op->flags & kKeepFlag)
        engine::AssignPlain(MORVANE_VALUE(op->c), Value::makeBoolean(result == ((op->flags & kWhenFlag) != 0)));
    if (result)
        MORVANE_JUMP(*op);
    ++op;
    MORVANE_NEXT();
}
Branch: {
    const Value &value = MORVANE_VALUE(op->a);
    bool condition;
    if (value.isBoolean())
        condition = value.asBoolean();
    else if (value.isInteger())
        condition = value.asInteger() != 0;
    else
        condition = slow(*op, value, value).asBoolean();
    if (condition == ((op->flags & 1) != 0))
        MORVANE_JUMP(*op);
    ++op;
    MORVANE_NEXT();
}
Jump:
    MORVANE_JUMP(*op);
Copy:
    copyValue(MORVANE_VALUE(op->c), deref(MORVANE_VALUE(op->a)));
    ++op;
    MORVANE_NEXT();
Move: {
    // A working value that holds nothing counted is copied; one that does
    // is moved, its slot left empty.
    Value &from = MORVANE_VALUE(op->a);
    if (from.isManaged())
        MORVANE_VALUE(op->c) = std::move(from);
    else
        copyValue(MORVANE_VALUE(op->c), from);
    ++op;
    MORVANE_NEXT();
}
FetchOutput: {
    const int index = FOutputBase + op->a;
    if (unsigned(index) >= unsigned(kStackSize)) [[unlikely]] {
        materialise(*op);
        badSlot(op->a);
    }
    copyValue(MORVANE_VALUE(op->c), FProcStack[index]);
    ++op;
    MORVANE_NEXT();
}
ReadElement:
WriteElement: {
    // One-dimensional arrays at an Integer index inside their bounds;
    // anything else by the instruction's own handler.
    Value &variable = MORVANE_VALUE(op->a);
    const Value &index = MORVANE_VALUE(op->b);
    if (variable.isArray() && index.isInteger() && variable.asArray().dimensionCount() == 1) {
        const engine::ArrayBound &bounds = variable.asArray().bounds(1);
        const std::int32_t at = index.asInteger();
        if (at >= bounds.low && at <= bounds.high) {
            const auto offset = std::size_t(at - bounds.low);
            const Value &element = variable.asArray().elements()[offset];
            const Value &value = MORVANE_VALUE(op->c);
            if (!element.isByRef() && op->kind == TKind::ReadElement) {
                copyValue(MORVANE_VALUE(op->c), element);
                ++op;
                MORVANE_NEXT();
            }
            if (!element.isByRef() && !value.isArray()) {
                copyValue(variable.mutableArray().elements()[offset], deref(value));
                ++op;
                MORVANE_NEXT();
            }
        }
    }
    runHandler(*op);
    if (!goesOn(*op, op->kind == TKind::ReadElement ? op->depth : op->depth - 2)) {
        last = op->origin;
        goto Leave;
    }
    ++op;
    MORVANE_NEXT();
}
Single:
    runHandler(*op);
    if (!goesOn(*op, op->b)) {
        last = op->origin;
        goto Leave;
    }
    ++op;
    MORVANE_NEXT();
Call: {
    const int frameStart = workBase + op->depth;
    // A routine of the form whose frame fits is called in this loop: its
    // locals Null, the caller's registers kept in FRegisterFrames. Any
    // other way, and where the call fails, by RunCall, nested.
    if (op->b >= 0 && FDebugStackLevel < kStackSize && !FAttention.load(std::memory_order_relaxed)) [[likely]] {
        const TRegisterRoutine &callee = form.routines[std::size_t(op->b)];
        const int calleeWork = frameStart + callee.locals;
        if (frameStart >= callee.lowestFrame && calleeWork <= kStackSize - callee.maxDepth) {
            FRegisterFrames.push_back(TRegisterFrame{
                {FStackBase, FInputBase, FInputOffset, FTempStackTop, FPrepareInstruction}, workBase, op});
            FStackBase = frameStart;
            FInputBase = frameStart - op->a;
            FInputOffset = 0;
            ++FDebugStackLevel;
            // The top above its arguments and locals: a host entered while
            // a value is freed (an object's handler) starts its frame there.
            FStackTop = workBase = calleeWork;
            nullEntries(frameStart, callee.locals);
            if (workBase + callee.maxDepth > FHighWater)
                FHighWater = workBase + callee.maxDepth;
            FPrepareInstruction = callee.prepare;
            setBase(bases, rbFrame, FProcStack.get() + frameStart);
            op = program + op->target;
            MORVANE_NEXT();
        }
    }
    TSimplifiedCode *origin = FCurrentInstruction = op->origin;
    FNextInstruction = origin->Next;
    FStackTop = frameStart;
    const TRegisterEntry body{op->target, op->b, 0};
    RunCall(*origin, op->b >= 0 ? &body : nullptr);
    if (!goesOn(*op, op->depth - op->a)) {
        last = origin;
        goto Leave;
    }
    ++op;
    MORVANE_NEXT();
}
Return:
    if (FRegisterFrames.size() == frames) {
        FStackTop = workBase + op->depth;
        FNextInstruction = nullptr;
        last = FCurrentInstruction = op->origin;
        return last;
    }
    // Only a halt asked for from another thread can have come up since
    // the form last looked: every handler and call is followed by a look.
    returnToCaller();
    if (!FAttention.load(std::memory_order_relaxed)) [[likely]] {
        ++op;
        MORVANE_NEXT();
    }
    FNextInstruction = op->origin->Next;
    last = FCurrentInstruction = op->origin;
    goto Leave;
Exit:
    MORVANE_LEAVE(op->a, op->depth, op->origin);
Leave:
    // Back to the single instructions: inside a call this run made, they run the rest of the routine, and the caller
    // goes on in the form where it may.
    while (FRegisterFrames.size() > frames) {
        FCurrentInstruction = FNextInstruction;
        executeInstructions();
        returnToCaller();
        resumeAt(op->origin->Next);
        last = op->origin;
        if (goesOn(*op, op->depth - op->a)) {
            ++op;
            MORVANE_NEXT();
        }
    }
    return last;
#undef MORVANE_ARITHMETIC
#undef MORVANE_JUMP
#undef MORVANE_LEAVE
#undef MORVANE_NEXT
#undef MORVANE_VALUE
}
