// The translation of solved stack code into the register form
// (register_form.h), routine by routine:
//  1. the depth of the operand stack at every instruction, from the
//     routine's first instruction along every way the code can go; a
//     routine whose depths do not agree, or that uses an instruction whose
//     effect on the stack the code does not fix, is not translated;
//  2. the parts of protected blocks, which a run of the form never crosses:
//     the machine's loop checks each crossing as it does for the single
//     instructions;
//  3. the blocks, in code order, each with the stack kept symbolically (see
//     TStackEntry), pushes remembered, operators, comparisons, conditional
//     jumps and stores turned into three-address instructions, everything
//     else a call of the instruction's handler.
// Three general rewrites follow the code's jumps: a jump to a short block
// that ends in a conditional jump takes that block's instructions in its
// place (a loop's step then tests the loop's condition itself); a
// short-circuit test whose target only tests the same value again goes
// where that test goes; and an addition to a variable followed by a
// comparison of that variable and a jump gets a combined Integer step in
// front of the two.

#include "engine/vm/register_form.h"

#include "engine/compiler/instruction_list.h"
#include "engine/registry/conversions.h"
#include "engine/registry/value_ops.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

using engine::CompareOp;
using engine::Value;
using TKind = TRegisterKind;

constexpr int kUnknown = -1;
// The longest block a jump to it takes in its place.
constexpr int kLongestCopiedBlock = 8;

std::optional<CompareOp> compareOf(TInstruction op)
{
    switch (op) {
    case inOperNE: return CompareOp::NotEqual;
    case inOperGE: return CompareOp::GreaterEqual;
    case inOperLE: return CompareOp::LessEqual;
    case inOperEqual: return CompareOp::Equal;
    case inOperGreater: return CompareOp::Greater;
    case inOperLess: return CompareOp::Less;
    default: return std::nullopt;
    }
}

std::optional<TKind> binaryOf(TInstruction op)
{
    switch (op) {
    case inOperAdd: return TKind::Add;
    case inOperSub: return TKind::Sub;
    case inOperMul: return TKind::Mul;
    case inOperSlash: return TKind::Slash;
    case inOperDiv: return TKind::IntDiv;
    case inOperMod: return TKind::Mod;
    case inOperAnd: return TKind::And;
    case inOperOr: return TKind::Or;
    case inOperXor: return TKind::Xor;
    case inOperConcat:
    case inOperShl:
    case inOperShr:
    case inOperExp: return TKind::Binary;
    default: return std::nullopt;
    }
}

bool conditionalJump(TInstruction op) { return op == inJumpIfFalse || op == inJumpIfTrue; }
bool shortCircuitTest(TInstruction op) { return op == inTestIfFalse || op == inTestIfTrue; }
// The condition a conditional jump or test goes by.
bool jumpsWhen(TInstruction op) { return (InstructionOperands(op) & orWhenTrue) != 0; }

// How an instruction changes the stack: pops, then pushes. Nothing when
// the code does not fix it.
struct TEffect {
    int pops = 0;
    int pushes = 0;
};

class TRoutineTranslation {
public:
    TRoutineTranslation(const TInstructionList &list, TRegisterForm &form, int first, int end)
        : list_(list), form_(form), prepare_(first), end_(end),
          depth_(std::size_t(end - first), kUnknown), leader_(std::size_t(end - first), false),
          targeted_(std::size_t(end - first), false), part_(std::size_t(end - first), 0)
    {
        locals_ = list.At(first)->vInteger;
    }

    bool translate();

private:
    // ---- analysis ----------------------------------------------------------------
    TSimplifiedCode &at(int line) const { return *list_.At(line); }
    bool inside(int line) const { return line > prepare_ && line < end_; }
    int &depthAt(int line) { return depth_[std::size_t(line - prepare_)]; }
    int depthOf(int line) const { return inside(line) ? depth_[std::size_t(line - prepare_)] : kUnknown; }
    bool leaderAt(int line) const { return inside(line) && leader_[std::size_t(line - prepare_)]; }
    int partOf(int line) const { return part_[std::size_t(line - prepare_)]; }
    std::optional<TEffect> effectOf(const TSimplifiedCode &code, bool &withObject) const;
    bool analyse();
    bool markParts();
    bool slotOk(int slot) const { return slot < locals_; }

    // ---- the symbolic stack ----------------------------------------------------------
    // A working value: in its slot, or a read of a variable or constant not
    // yet made (`remembered`).
    struct TStackEntry {
        bool remembered = false;
        std::int32_t operand = 0;
    };
    std::int32_t slotOfDepth(int depth) const { return RegisterOperand(rbFrame, locals_ + depth); }
    std::int32_t constant(const Value &value);
    void materialise(std::size_t index, TSimplifiedCode *origin);
    void flush(bool variablesOnly, TSimplifiedCode *origin);
    TStackEntry pop()
    {
        const TStackEntry entry = stack_.back();
        stack_.pop_back();
        return entry;
    }
    void pushSlot() { stack_.push_back({false, slotOfDepth(int(stack_.size()))}); }
    // The remembered entries, with those of `operands` popped already.
    void recordPending(TRegisterOp &op, std::initializer_list<TStackEntry> operands);

    // ---- blocks --------------------------------------------------------------------------
    TRegisterOp &make(TKind kind, TSimplifiedCode *origin, int depth);
    std::int32_t variableOperand(const TSimplifiedCode &code) const;
    int copiedBlockEnd(int jump) const;
    int testTarget(int test) const;
    bool joinsATestedComparison();
    int nextOf(int line) const;
    void beginCopy(int jump);
    void step();
    bool translateBlock(int leader);
    bool translateInstruction();
    // A jump to the code line `target` (resolved to the form's instruction
    // later), made by `jump`.
    void jumpTo(int target, int jump, int depth);
    void branchTo(TRegisterOp &op, int target, int jump);
    void combineStepsAndBranches();
    void resolveTargets();

    const TInstructionList &list_;
    TRegisterForm &form_;
    int prepare_;
    int end_;
    int locals_ = 0;
    int maxDepth_ = 0;
    int lowestSlot_ = 0;
    int highestGlobal_ = -1;
    std::vector<int> depth_;
    std::vector<bool> leader_;
    // lines a jump or a protected block goes to
    std::vector<bool> targeted_;
    std::vector<int> part_;
    std::vector<TStackEntry> stack_;
    // The instruction being translated; the last instruction of a block
    // taken in the place of a jump to it, and that jump.
    int line_ = kUnknown;
    int leaderLine_ = kUnknown;
    int copyEnd_ = kUnknown;
    int copiedFrom_ = kUnknown;
    std::size_t firstOp_ = 0;
    // The form's jumps made here, whose `target` is a code line until
    // resolved, with the instruction that jumps; the start of each block.
    std::vector<std::pair<std::size_t, int>> jumps_;
    QHash<int, std::int32_t> blockPc_;
};

// ---- analysis ----------------------------------------------------------------------

std::optional<TEffect> TRoutineTranslation::effectOf(const TSimplifiedCode &code, bool &withObject) const
{
    const int effect = InstructionStackEffect(code.OpCode);
    switch (code.OpCode) {
    case inDrop:
    case inSaveStackValue:
        return code.vInteger < 0 ? std::nullopt : std::optional<TEffect>({code.vInteger, 0});
    case inLoadStackValue:
        return code.vInteger < 0 ? std::nullopt : std::optional<TEffect>({0, code.vInteger});
    case inArrayOf: return code.vInteger < 0 ? std::nullopt : std::optional<TEffect>({code.vInteger, 1});
    case inStoreIdxVar:
    case inStoreIdxVarRef:
    case inStoreGlobalIdxVar: return TEffect{code.vByte + 1, 0};
    case inPushIdxVar:
    case inPushGlobalIdxVar: return TEffect{code.vByte, 1};
    case inCall: return TEffect{code.vByte, 0};
    case inCallClassProc: return TEffect{code.vInteger1 + (code.vByte == 255 ? 1 : code.vByte), 0};
    case inCallProc: {
        // The target lies on the stack unless the call has a fixed object
        // or a with block's.
        const int target = code.vInteger == -1 && !withObject ? 1 : 0;
        withObject = false;
        return TEffect{code.vInteger1 + (code.vByte == 255 ? 1 : code.vByte) + target, 0};
    }
    case inWithObject: withObject = true; return TEffect{};
    case inExecFun:
    case inAbort: return TEffect{};
    default:
        if (effect == kStackEffectVaries)
            return std::nullopt;
        return effect < 0 ? TEffect{-effect, 0} : TEffect{0, effect};
    }
}

bool TRoutineTranslation::analyse()
{
    // The with-object flag each instruction is reached with (a call uses it
    // up), which must agree as the depths do.
    std::vector<signed char> withObject(depth_.size(), -1);
    std::vector<int> work{prepare_ + 1};
    depthAt(prepare_ + 1) = 0;
    withObject[1] = 0;
    leader_[1] = true;
    int from = prepare_;
    auto reach = [&](int line, int depth, bool with, bool leader) {
        if (!inside(line))
            return true;
        const std::size_t i = std::size_t(line - prepare_);
        if (leader)
            leader_[i] = true;
        if (leader && line != from + 1)
            targeted_[i] = true;
        if (depth_[i] == kUnknown) {
            depth_[i] = depth;
            withObject[i] = with;
            work.push_back(line);
            return true;
        }
        return depth_[i] == depth && withObject[i] == with;
    };
    while (!work.empty()) {
        const int line = work.back();
        work.pop_back();
        from = line;
        const TSimplifiedCode &code = at(line);
        const TInstruction op = code.OpCode;
        if (op == inPrepare || op == inGlobalPrepare || op == inBreakPoint)
            return false;
        const int depth = depthAt(line);
        bool with = withObject[std::size_t(line - prepare_)] != 0;
        const std::optional<TEffect> effect = effectOf(code, with);
        if (!effect || depth < effect->pops)
            return false;
        const int after = depth - effect->pops + effect->pushes;
        maxDepth_ = std::max({maxDepth_, depth, after});
        if (op == inRet || op == inAbort || op == inExecFun)
            continue;
        if (InstructionOperands(op) & orBlock) {
            // The protected part, the handler part and the block's end all
            // begin with the stack as the block found it.
            from = prepare_;
            if (!reach(line + 1, depth, with, true) || !reach(code.vInteger, depth, with, true)
                || !reach(code.vInteger2, depth, with, true))
                return false;
            continue;
        }
        const bool jumps = IsJumpInstruction(op);
        if (jumps && !reach(code.vInteger, after, with, true))
            return false;
        if (op != inJump && !reach(line + 1, after, with, jumps))
            return false;
    }
    return true;
}

bool TRoutineTranslation::markParts()
{
    int parts = 0;
    for (int line = prepare_ + 1; line < end_; ++line) {
        const TSimplifiedCode &code = at(line);
        if (!(InstructionOperands(code.OpCode) & orBlock) || depthOf(line) == kUnknown)
            continue;
        const int handler = code.vInteger;
        const int blockEnd = code.vInteger2;
        if (handler <= line || blockEnd < handler || blockEnd > end_)
            return false;
        // Later blocks lie inside earlier ones: the innermost part wins.
        const int protectedPart = ++parts;
        const int handlerPart = ++parts;
        for (int i = line + 1; i < handler; ++i)
            part_[std::size_t(i - prepare_)] = protectedPart;
        for (int i = handler; i < blockEnd; ++i)
            part_[std::size_t(i - prepare_)] = handlerPart;
    }
    // A part that begins where no jump does still begins a block.
    for (int line = prepare_ + 2; line < end_; ++line)
        if (partOf(line) != partOf(line - 1))
            leader_[std::size_t(line - prepare_)] = true;
    return true;
}

// ---- the symbolic stack ----------------------------------------------------------

std::int32_t TRoutineTranslation::constant(const Value &value)
{
    form_.constants.push_back(value);
    return RegisterOperand(rbConstant, std::int32_t(form_.constants.size() - 1));
}

void TRoutineTranslation::materialise(std::size_t index, TSimplifiedCode *origin)
{
    TStackEntry &entry = stack_[index];
    if (!entry.remembered)
        return;
    TRegisterOp &copy = make(TKind::Copy, origin, int(stack_.size()));
    copy.a = entry.operand;
    copy.c = slotOfDepth(int(index));
    entry = {false, copy.c};
}

void TRoutineTranslation::flush(bool variablesOnly, TSimplifiedCode *origin)
{
    for (std::size_t i = 0; i < stack_.size(); ++i)
        if (!variablesOnly || RegisterBaseOf(stack_[i].operand) != rbConstant)
            materialise(i, origin);
}

void TRoutineTranslation::recordPending(TRegisterOp &op, std::initializer_list<TStackEntry> operands)
{
    const std::size_t header = form_.pending.size();
    form_.pending.push_back({0, kNoOperand});
    int depth = 0;
    auto add = [&](const TStackEntry &entry) {
        if (entry.remembered)
            form_.pending.push_back({depth, entry.operand});
        ++depth;
    };
    for (const TStackEntry &entry : stack_)
        add(entry);
    for (const TStackEntry &entry : operands)
        add(entry);
    const auto count = std::int32_t(form_.pending.size() - header - 1);
    if (count == 0) {
        form_.pending.pop_back();
        op.pending = 0;
        return;
    }
    form_.pending[header].depth = count;
    op.pending = std::uint32_t(header);
}

// ---- blocks ---------------------------------------------------------------------------

TRegisterOp &TRoutineTranslation::make(TKind kind, TSimplifiedCode *origin, int depth)
{
    TRegisterOp &op = form_.ops.emplace_back();
    op.kind = kind;
    op.origin = origin;
    op.depth = std::uint16_t(depth);
    return op;
}

// The variable a push, store or element access names as an operand;
// kUnknown when it is not one the form reads directly.
std::int32_t TRoutineTranslation::variableOperand(const TSimplifiedCode &code) const
{
    if (InstructionOperands(code.OpCode) & orGlobal)
        return code.vInteger >= 0 ? RegisterOperand(rbGlobal, code.vInteger) : kUnknown;
    return slotOk(code.vInteger) ? RegisterOperand(rbFrame, code.vInteger) : kUnknown;
}

// The last instruction of the block a jump back at `jump` goes to, when
// that block is short and ends in a conditional jump or test (a loop's
// head), so that the jump takes its instructions in its place; kUnknown
// otherwise.
int TRoutineTranslation::copiedBlockEnd(int jump) const
{
    const TSimplifiedCode &code = at(jump);
    const int target = code.vInteger;
    if (code.OpCode != inJump || target >= jump || !leaderAt(target) || depthOf(target) != depthOf(jump)
        || partOf(target) != partOf(jump))
        return kUnknown;
    for (int line = target; line < target + kLongestCopiedBlock && inside(line); ++line) {
        if (line > target && leaderAt(line))
            return kUnknown;
        const TInstruction op = at(line).OpCode;
        if (conditionalJump(op) || shortCircuitTest(op))
            return line;
        if (IsJumpInstruction(op) || (InstructionOperands(op) & orBlock) || op == inRet || op == inCall)
            return kUnknown;
    }
    return kUnknown;
}

// The instruction the translation goes on with after `line`: the next one,
// or the first of the block a jump right after it takes in its place.
int TRoutineTranslation::nextOf(int line) const
{
    const int next = line + 1;
    if (copyEnd_ == kUnknown && inside(next) && !leaderAt(next) && copiedBlockEnd(next) != kUnknown)
        return at(next).vInteger;
    return next;
}

void TRoutineTranslation::beginCopy(int jump)
{
    copiedFrom_ = jump;
    copyEnd_ = copiedBlockEnd(jump);
    line_ = at(jump).vInteger;
}

// On past the instruction at line_: to the next one of the block, or to
// kUnknown where the block ends.
void TRoutineTranslation::step()
{
    if (line_ != copyEnd_) {
        const int next = nextOf(line_);
        if (next != line_ + 1)
            beginCopy(line_ + 1);
        else
            line_ = next;
        return;
    }
    // The copied block's last jump ends the block. Its way on is the
    // copied block's next instruction; where its target is the block that
    // follows in code order (the loop's end), the jump is turned round and
    // the way on becomes its target.
    const int fallThrough = copyEnd_ + 1;
    TRegisterOp &last = form_.ops.back();
    if ((last.kind == TKind::Branch || last.kind == TKind::BranchCompare) && last.target == copiedFrom_ + 1
        && leaderAt(copiedFrom_ + 1) && depthOf(copiedFrom_ + 1) != kUnknown
        && partOf(copiedFrom_ + 1) == partOf(copyEnd_) && !jumps_.empty()
        && jumps_.back().first == form_.ops.size() - 1) {
        last.flags ^= last.kind == TKind::Branch ? 1 : kTurnRound;
        last.target = fallThrough;
        jumps_.back().second = copyEnd_;
    } else {
        jumpTo(fallThrough, copyEnd_, int(stack_.size()));
    }
    copyEnd_ = kUnknown;
    line_ = kUnknown;
}

void TRoutineTranslation::jumpTo(int target, int jump, int depth)
{
    TRegisterOp &op = make(TKind::Jump, &at(jump), depth);
    op.target = target;
    jumps_.emplace_back(form_.ops.size() - 1, jump);
}

void TRoutineTranslation::branchTo(TRegisterOp &op, int target, int jump)
{
    op.target = target;
    jumps_.emplace_back(std::size_t(&op - form_.ops.data()), jump);
}

bool TRoutineTranslation::translateBlock(int leader)
{
    stack_.clear();
    for (int d = 0; d < depthAt(leader); ++d)
        pushSlot();
    const auto pc = std::int32_t(form_.ops.size());
    blockPc_.insert(leader, pc);
    form_.blockLines.insert(pc, leader);
    form_.entries.insert(&at(leader), TRegisterEntry{pc, std::int32_t(form_.routines.size()), depthAt(leader)});
    line_ = leaderLine_ = leader;
    copyEnd_ = kUnknown;
    while (line_ != kUnknown) {
        const int line = line_;
        if (!translateInstruction())
            return false;
        if (line_ == kUnknown || copyEnd_ != kUnknown || !leaderAt(line_))
            continue;
        // Into the next block: the form's next instruction, unless that
        // block is not in the form or belongs to another part.
        flush(false, &at(line));
        if (partOf(line_) != partOf(line) || depthOf(line_) == kUnknown)
            jumpTo(line_, line, int(stack_.size()));
        line_ = kUnknown;
    }
    return true;
}

// Translates the instruction at line_ (and the store or jump it takes
// along) and steps on.
bool TRoutineTranslation::translateInstruction()
{
    TSimplifiedCode &code = at(line_);
    const TInstruction op = code.OpCode;
    const int depth = int(stack_.size());
    if (depth != depthAt(line_))
        return false;
    const int next = nextOf(line_);
    const bool nextInBlock = inside(next) && !(next == line_ + 1 && leaderAt(next));
    // A store right after an operator takes the result in its place.
    const std::int32_t store = nextInBlock && InstructionKind(at(next).OpCode) == TOpKind::Store
                                   ? variableOperand(at(next))
                                   : kUnknown;
    auto result = [&](TRegisterOp &made) {
        if (store != kUnknown) {
            made.c = store;
            step();
        } else {
            made.c = slotOfDepth(int(stack_.size()));
            pushSlot();
        }
        step();
    };
    // Operands are read where they are; a store first writes the values
    // remembered from variables into their slots, as the stack holds them.
    auto operation = [&](TKind kind, std::initializer_list<TStackEntry> operands) -> TRegisterOp & {
        if (store != kUnknown)
            flush(true, &code);
        TRegisterOp &made = make(kind, &code, depth);
        recordPending(made, operands);
        auto it = operands.begin();
        made.a = it->operand;
        if (operands.size() > 1)
            made.b = (++it)->operand;
        return made;
    };

    if ((op == inOperAnd || op == inOperOr) && joinsATestedComparison())
        return true;
    if (const std::optional<TKind> kind = binaryOf(op)) {
        const TStackEntry right = pop();
        const TStackEntry left = pop();
        TRegisterOp &made = operation(*kind, {left, right});
        if (op == inOperAdd && IsForLoopStep(list_, line_))
            made.flags = kStepFlag;
        else if (*kind == TKind::Binary)
            made.flags = std::uint8_t(op == inOperConcat ? 0 : op == inOperShl ? 1 : op == inOperShr ? 2 : 3);
        result(made);
        return true;
    }
    if (const std::optional<CompareOp> compare = compareOf(op)) {
        const TStackEntry right = pop();
        const TStackEntry left = pop();
        const bool test = nextInBlock && shortCircuitTest(at(next).OpCode);
        if (nextInBlock && (conditionalJump(at(next).OpCode) || test)) {
            // The comparison and the jump or test that takes it; a test
            // keeps the Boolean on the stack.
            flush(false, &code);
            TRegisterOp &made = operation(TKind::BranchCompare, {left, right});
            made.flags = RegisterCompareFlags(std::uint8_t(*compare), jumpsWhen(at(next).OpCode));
            const int target = test ? testTarget(next) : at(next).vInteger;
            branchTo(made, target, target == at(next).vInteger ? next : at(next).vInteger);
            if (test) {
                made.flags |= kKeepFlag;
                made.c = slotOfDepth(int(stack_.size()));
                pushSlot();
            }
            step();
            step();
            return true;
        }
        TRegisterOp &made = operation(TKind::Compare, {left, right});
        made.flags = RegisterCompareFlags(std::uint8_t(*compare), true);
        result(made);
        return true;
    }
    switch (op) {
    case inPushVar:
    case inPushGlobalVar:
        if (variableOperand(code) == kUnknown)
            break;
        stack_.push_back({true, variableOperand(code)});
        step();
        return true;
    case inPushInteger:
    case inPushString:
    case inPushConst:
    case inPushDouble:
        // The literal the machine made when it solved the code (none for a
        // constant out of range, whose push raises the error).
        if (!code.vPointer.Object)
            break;
        stack_.push_back({true, constant(*static_cast<const Value *>(code.vPointer.Object))});
        step();
        return true;
    case inOperNeg:
    case inOperNot: {
        const TStackEntry operand = pop();
        TRegisterOp &made = operation(TKind::Unary, {operand});
        made.flags = op == inOperNot ? 1 : 0;
        result(made);
        return true;
    }
    case inPushOutput: {
        TRegisterOp &made = make(TKind::FetchOutput, &code, depth);
        recordPending(made, {});
        made.a = code.vInteger;
        made.c = slotOfDepth(depth);
        pushSlot();
        step();
        return true;
    }
    case inStoreVar:
    case inStoreGlobalVar:
    case inStoreVarInteger:
    case inStoreVarString:
    case inStoreVarDouble:
    case inStoreVarConst:
    case inCopyVar:
    case inCopyGlobalVar: {
        const bool copy = op == inCopyVar || op == inCopyGlobalVar;
        const TRegisterBase base = op == inCopyGlobalVar ? rbGlobal : rbFrame;
        const std::int32_t target =
            copy ? (base == rbGlobal ? code.vInteger2 >= 0 : slotOk(code.vInteger2)) ? RegisterOperand(base, code.vInteger2)
                                                                                     : kUnknown
                 : variableOperand(code);
        if (target == kUnknown || (copy && (base == rbGlobal ? code.vInteger < 0 : !slotOk(code.vInteger)))
            || (op == inStoreVarConst && code.vByte > 4))
            break;
        TStackEntry value;
        if (copy)
            value = {true, RegisterOperand(base, code.vInteger)};
        else if (op == inStoreVarDouble)
            value = {true, constant(Value::makeDouble(code.vDouble))};
        else if (op == inStoreVarConst)
            value = {true, constant(engine::ScriptConstant(code.vByte))};
        else if (op == inStoreVarInteger || op == inStoreVarString)
            value = {true, constant(*static_cast<const Value *>(code.vPointer.Object))};
        else
            value = pop();
        flush(true, &code);
        // A value remembered is read as a push reads it; one in its slot
        // moves on as it is.
        TRegisterOp &made = make(value.remembered ? TKind::Copy : TKind::Move, &code, depth);
        made.a = value.operand;
        made.c = target;
        step();
        return true;
    }
    case inPushIdxVar:
    case inPushGlobalIdxVar:
    case inStoreIdxVar:
    case inStoreGlobalIdxVar: {
        if (code.vByte != 1 || variableOperand(code) == kUnknown)
            break;
        const bool write = op == inStoreIdxVar || op == inStoreGlobalIdxVar;
        const TStackEntry index = pop();
        const TStackEntry value = write ? pop() : TStackEntry{};
        // Where the element's own handler runs, it may run a default
        // property's host routine, which may change any variable.
        flush(true, &code);
        TRegisterOp &made = make(write ? TKind::WriteElement : TKind::ReadElement, &code, depth);
        if (write)
            recordPending(made, {value, index});
        else
            recordPending(made, {index});
        made.a = variableOperand(code);
        made.b = index.operand;
        if (write) {
            made.c = value.operand;
        } else {
            made.c = slotOfDepth(int(stack_.size()));
            pushSlot();
        }
        step();
        return true;
    }
    case inVarTest:
    case inVarTestInteger:
    case inVarTestDouble:
    case inVarTestString:
    case inVarTestVar: {
        // A case branch: the hidden variable compared with a value.
        const int slot = op == inVarTestDouble ? code.vInteger1 : code.vInteger2;
        if (!slotOk(slot) || (op == inVarTestVar && !slotOk(code.vInteger3)))
            break;
        TStackEntry value{true, 0};
        if (op == inVarTest)
            value = pop();
        else if (op == inVarTestInteger)
            value.operand = constant(Value::makeInteger(code.vInteger3));
        else if (op == inVarTestDouble)
            value.operand = constant(Value::makeDouble(code.vDouble));
        else if (op == inVarTestString)
            value.operand = constant(Value::makeUString(code.vString.left(code.vInteger3)));
        else
            value.operand = RegisterOperand(rbFrame, code.vInteger3);
        flush(false, &code);
        // inVarTest takes its value off the stack before it compares.
        TRegisterOp &made = make(TKind::BranchCompare, &code, op == inVarTest ? depth - 1 : depth);
        recordPending(made, {value});
        made.a = RegisterOperand(rbFrame, slot);
        made.b = value.operand;
        made.flags = RegisterCompareFlags(std::uint8_t(CompareOp::Equal), code.vByte != 0);
        branchTo(made, code.vInteger, line_);
        step();
        return true;
    }
    case inJumpIfFalse:
    case inJumpIfTrue:
    case inTestIfFalse:
    case inTestIfTrue: {
        // A test keeps its value, which is then in its slot on both ways; a
        // jump takes its value off the stack before it tests it.
        const bool keep = shortCircuitTest(op);
        if (keep)
            flush(false, &code);
        const TStackEntry condition = keep ? stack_.back() : pop();
        if (!keep)
            flush(false, &code);
        TRegisterOp &made = make(TKind::Branch, &code, keep ? depth : depth - 1);
        if (keep)
            recordPending(made, {});
        else
            recordPending(made, {condition});
        made.a = condition.operand;
        made.flags = std::uint8_t(jumpsWhen(op) ? 1 : 0);
        const int target = keep ? testTarget(line_) : code.vInteger;
        branchTo(made, target, target == code.vInteger ? line_ : code.vInteger);
        step();
        return true;
    }
    case inJump:
        if (copyEnd_ == kUnknown && copiedBlockEnd(line_) != kUnknown) {
            beginCopy(line_);
            return true;
        }
        flush(false, &code);
        jumpTo(code.vInteger, line_, depth);
        line_ = kUnknown;
        return true;
    case inRet:
        flush(false, &code);
        make(TKind::Return, &code, depth);
        line_ = kUnknown;
        return true;
    case inCall: {
        flush(false, &code);
        TRegisterOp &made = make(TKind::Call, &code, depth);
        made.a = code.vByte;
        made.b = -1;
        made.target = code.vInteger;
        stack_.resize(std::size_t(depth - code.vByte));
        step();
        return true;
    }
    default:
        break;
    }

    // Anything else runs as the single instruction, with the stack as the
    // single instructions leave it.
    flush(false, &code);
    bool with = false;
    const std::optional<TEffect> effect = effectOf(code, with);
    TRegisterOp &made = make(TKind::Single, &code, depth);
    made.b = depthOf(line_ + 1) != kUnknown ? depthOf(line_ + 1) : depth - effect->pops + effect->pushes;
    stack_.clear();
    for (int d = 0; d < made.b; ++d)
        pushSlot();
    if (IsJumpInstruction(op) || (InstructionOperands(op) & orBlock) || op == inAbort || op == inExecFun)
        line_ = kUnknown;
    else
        step();
    return true;
}

// Where the short-circuit test at `test` goes: a target that only tests
// the same value again passes on to where that test goes.
int TRoutineTranslation::testTarget(int test) const
{
    const int target = at(test).vInteger;
    if (!inside(target) || !conditionalJump(at(target).OpCode) || !leaderAt(target + 1)
        || depthOf(target) != depthOf(test) || partOf(target) != partOf(test))
        return target;
    const TSimplifiedCode &again = at(target);
    return jumpsWhen(again.OpCode) == jumpsWhen(at(test).OpCode) ? again.vInteger : target + 1;
}

// `a and b` (`a or b`), short-circuited, where a and b are comparisons and
// the join only feeds a conditional jump: past the test of a, a is True
// (False), so the join is -1 where b holds and 0 where it does not, and the
// jump goes by b alone. The comparison of b then branches itself to the
// jump's way on where the jump would not be taken; otherwise the join's
// value goes into its slot, and the jump takes it as it would.
bool TRoutineTranslation::joinsATestedComparison()
{
    const int test = leaderLine_ - 1, jump = line_ + 1;
    const auto depth = int(stack_.size());
    if (copyEnd_ != kUnknown || depth < 2 || !inside(test - 1) || !inside(jump) || targeted_[std::size_t(leaderLine_ - prepare_)]
        || at(test).OpCode != (at(line_).OpCode == inOperAnd ? inTestIfFalse : inTestIfTrue)
        || !compareOf(at(test - 1).OpCode) || leaderAt(test) || at(test).vInteger != jump
        || !conditionalJump(at(jump).OpCode) || depthOf(leaderLine_) != depth - 1 || partOf(test) != partOf(line_)
        || partOf(jump) != partOf(line_) || form_.ops.empty())
        return false;
    TRegisterOp &compare = form_.ops.back();
    if (compare.kind != TKind::Compare || compare.origin != &at(line_ - 1) || stack_.back().remembered
        || compare.c != stack_.back().operand || stack_[std::size_t(depth - 2)].remembered)
        return false;
    const bool when = jumpsWhen(at(jump).OpCode);
    compare.kind = TKind::BranchCompare;
    compare.flags = RegisterCompareFlags(compare.flags & kCompareOf, !when);
    compare.c = kNoOperand;
    branchTo(compare, jump + 1, jump);
    stack_.pop_back();
    TRegisterOp &join = make(TKind::Copy, &at(line_), depth);
    join.a = constant(Value::makeInteger(when ? -1 : 0));
    join.c = stack_.back().operand;
    step();
    return true;
}

// An addition of an Integer constant to a variable, stored into that
// variable, right before a branch that compares the variable: the two in
// one step where the variable and what it is compared with are Integers
// (a loop's step and test).
void TRoutineTranslation::combineStepsAndBranches()
{
    std::vector<TRegisterOp> &ops = form_.ops;
    for (std::size_t i = firstOp_; i + 1 < ops.size(); ++i) {
        TRegisterOp &add = ops[i];
        const TRegisterOp &branch = ops[i + 1];
        if (add.kind != TKind::Add || branch.kind != TKind::BranchCompare || (branch.flags & kKeepFlag) || branch.a != add.c
            || RegisterBaseOf(add.c) == rbConstant || (add.a == add.c) == (add.b == add.c))
            continue;
        const std::int32_t step = add.a == add.c ? add.b : add.a;
        if (RegisterBaseOf(step) != rbConstant || !form_.constants[std::size_t(RegisterIndexOf(step))].isInteger())
            continue;
        add.kind = TKind::StepAndBranch;
        add.target = form_.constants[std::size_t(RegisterIndexOf(step))].asInteger();
    }
}

// Jump targets become instructions of the form; a target outside the form,
// or in another part, gets an instruction that goes back to the single
// instructions there.
void TRoutineTranslation::resolveTargets()
{
    for (const auto &[index, jump] : jumps_) {
        const int target = form_.ops[index].target;
        const auto block = blockPc_.constFind(target);
        if (block != blockPc_.constEnd() && partOf(target) == partOf(jump)) {
            form_.ops[index].target = std::int32_t((block.value() - int(index)) * sizeof(TRegisterOp));
            continue;
        }
        const int line = target >= 0 && target < list_.Count() ? target : -1;
        const int depth = depthOf(target) != kUnknown ? depthOf(target) : form_.ops[index].depth;
        if (form_.ops[index].kind == TKind::Jump) {
            TRegisterOp &exit = form_.ops[index];
            exit.kind = TKind::Exit;
            exit.a = line;
            exit.depth = std::uint16_t(depth);
            continue;
        }
        TRegisterOp &exit = make(TKind::Exit, &at(jump), depth);
        exit.a = line;
        form_.ops[index].target = std::int32_t((form_.ops.size() - 1 - index) * sizeof(TRegisterOp));
    }
}

bool TRoutineTranslation::translate()
{
    if (locals_ < 0 || end_ - prepare_ < 2 || !analyse() || !markParts())
        return false;
    firstOp_ = form_.ops.size();
    const std::size_t firstConstant = form_.constants.size();
    const std::size_t firstPending = form_.pending.size();
    auto undo = [&] {
        form_.ops.resize(firstOp_);
        form_.constants.resize(firstConstant);
        form_.pending.resize(firstPending);
        for (int line = prepare_ + 1; line < end_; ++line)
            form_.entries.remove(&at(line));
        for (const std::int32_t pc : blockPc_)
            form_.blockLines.remove(pc);
        return false;
    };
    for (int line = prepare_ + 1; line < end_; ++line) {
        if (!leaderAt(line) || depthOf(line) == kUnknown)
            continue;
        if (!translateBlock(line))
            return undo();
    }
    combineStepsAndBranches();
    resolveTargets();
    // The slots the routine names, checked against the frame once a run.
    auto named = [&](std::int32_t operand) {
        if (RegisterBaseOf(operand) == rbFrame)
            lowestSlot_ = std::min(lowestSlot_, RegisterIndexOf(operand));
        else if (RegisterBaseOf(operand) == rbGlobal)
            highestGlobal_ = std::max(highestGlobal_, RegisterIndexOf(operand));
    };
    // Jumps, handlers, calls and exits name no variable in a, b and c.
    for (const TRegisterOp &op : std::span(form_.ops).subspan(firstOp_)) {
        if (op.kind == TKind::Jump || op.kind >= TKind::Single)
            continue;
        if (op.kind != TKind::FetchOutput) {
            named(op.a);
            named(op.b);
        }
        named(op.c);
    }
    for (const TPendingValue &value : std::span(form_.pending).subspan(firstPending))
        named(value.operand);
    TRegisterRoutine &routine = form_.routines.emplace_back();
    routine.prepare = &at(prepare_);
    routine.locals = locals_;
    routine.maxDepth = maxDepth_;
    routine.lowestFrame = std::max(-lowestSlot_, highestGlobal_ + 1);
    return true;
}

} // namespace

bool IsForLoopStep(const TInstructionList &list, int line)
{
    // No statement leaves a sum on the stack across a jump back but a for
    // loop's step, which its head stores.
    if (line < 2 || line + 1 >= list.Count())
        return false;
    const TSimplifiedCode &add = *list.At(line), &variable = *list.At(line - 1), &jump = *list.At(line + 1);
    const TInstruction step = list.At(line - 2)->OpCode;
    if (add.OpCode != inOperAdd || jump.OpCode != inJump || jump.vInteger < 0 || jump.vInteger >= line
        || (step != inPushInteger && step != inPushDouble))
        return false;
    const TSimplifiedCode &store = *list.At(jump.vInteger);
    if (store.vInteger != variable.vInteger)
        return false;
    if (variable.OpCode == inPushGlobalVar)
        return store.OpCode == inStoreGlobalVar;
    return variable.OpCode == inPushVar && (store.OpCode == inStoreVar || store.OpCode == inStoreVarRef);
}

TRegisterForm TranslateToRegisters(const TInstructionList &list)
{
    TRegisterForm form;
    const int count = list.Count();
    form.code.reserve(std::size_t(count));
    std::vector<int> prepares;
    for (int line = 0; line < count; ++line) {
        form.code.push_back(list.At(line));
        if (list.At(line)->OpCode == inPrepare)
            prepares.push_back(line);
    }
    QHash<int, int> routineAt;
    for (std::size_t i = 0; i < prepares.size(); ++i) {
        const int end = i + 1 < prepares.size() ? prepares[i + 1] : count;
        TRoutineTranslation routine(list, form, prepares[i], end);
        if (routine.translate())
            routineAt.insert(prepares[i], int(form.routines.size() - 1));
    }
    // Calls go straight to the form of the routine they call.
    for (TRegisterOp &op : form.ops) {
        if (op.kind != TRegisterKind::Call)
            continue;
        const auto routine = routineAt.constFind(op.target);
        const auto body = list.At(op.target + 1) ? form.entries.constFind(list.At(op.target + 1)) : form.entries.constEnd();
        if (routine != routineAt.constEnd() && body != form.entries.constEnd()) {
            op.b = routine.value();
            op.target = body->pc;
        } else {
            op.b = -1;
        }
    }
    return form;
}
