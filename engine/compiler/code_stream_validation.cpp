/*
 * Walks the loaded instruction list once, in order, and checks each instruction's operand fields
 * against the opcode's operand bits. The symbol table supplies the number of globals and each
 * routine's argument count, looked up by the name in its inPrepare. The frame of the routine being
 * checked is set at each inPrepare and used by every instruction after it, which is why the walk
 * must run front to back. The first bad field raises CodeStreamError with the instruction's index
 * and short name, and ValidateLoadedCode builds one validator and runs it.
 */
#include "engine/compiler/code_stream_validation.h"

#include "engine/compiler/code_stream_bytes.h"
#include "engine/compiler/script.h"
#include "engine/parser/ascii.h"

#include <QHash>

namespace {

class CodeValidator {
public:
    // The instruction and globals counts are read once here, so the script must already hold its
    // loaded instructions and symbol table when the validator is built.
    explicit CodeValidator(const TseScript &script)
        : script_(script), count_(script.Instructions().Count()), globals_(script.ScriptInfo().Globals.Count())
    {
        // By name as RoutineByName finds them (the first of a name), without
        // a search per routine entry: an image may hold many of both.
        const TseRoutinesInfo &routines = script.ScriptInfo().Routines;
        for (int i = 0; i < routines.Count(); ++i) {
            // Keys are ASCII-lowered so that lookups ignore case: "Proc" and "PROC" share one
            // entry, and the first routine of that name keeps it.
            const QString key = syntax_parser::asciiLowered(routines.Items(i).Name);
            if (!argCounts_.contains(key))
                argCounts_.insert(key, routines.Items(i).ArgCount);
        }
    }

    void Run()
    {
        // index_ and code_ are members rather than locals so that fail can name the instruction
        // being checked without every helper passing them along.
        for (index_ = 0; index_ < count_; ++index_) {
            code_ = script_.Instructions().At(index_);
            check(*code_);
        }
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // check reports an unknown opcode through this same path, so the name falls back to "?"
        // instead of looking the opcode up in the table.
        const QString name = IsValidInstruction(code_->OpCode) ? QString(InstructionShortName(code_->OpCode))
                                                               : QStringLiteral("?");
        CodeStreamError(QStringLiteral("instruction %1 (%2) %3").arg(index_).arg(name, what));
    }

    void count(const char *field, int value, int max)
    {
        // Both bounds are inclusive: with max 50, a count of 50 passes and 51 fails.
        if (value < 0 || value > max)
            fail(QStringLiteral("has the count %1 in %2, outside 0..%3").arg(value).arg(QLatin1String(field)).arg(max));
    }

    void target(const char *field, int value)
    {
        // value == count_ is accepted because it means past the end, which ends the run.
        if (value < 0 || value > count_)
            fail(QStringLiteral("jumps to %1 (%2), outside 0..%3").arg(value).arg(QLatin1String(field)).arg(count_));
    }

    void local(const char *field, int slot)
    {
        if (!inRoutine_)
            fail(QStringLiteral("uses the local slot %1 (%2) outside any routine").arg(slot).arg(QLatin1String(field)));
        // Arguments take negative slots: with ArgCount 2 and a local count of 3, slots -2 to 2
        // pass and -3 or 3 fail.
        if (slot < -argCount_ || slot >= localCount_)
            fail(QStringLiteral("uses the local slot %1 (%2), outside %3..%4 of its routine")
                     .arg(slot)
                     .arg(QLatin1String(field))
                     .arg(-argCount_)
                     .arg(localCount_ - 1));
    }

    void global(const char *field, int slot)
    {
        if (slot < 0 || slot >= globals_)
            fail(QStringLiteral("uses the global %1 (%2) of %3").arg(slot).arg(QLatin1String(field)).arg(globals_));
    }

    void constant(int index)
    {
        // With five constants, indexes 0 to 4 pass and 5 or more fail.
        if (index >= kConstantCount)
            fail(QStringLiteral("uses the constant %1 of %2").arg(index).arg(kConstantCount));
    }

    // vInteger3 of a fused store: where the literal or the first name ends.
    void textSplit()
    {
        // A split equal to the text's length is allowed, meaning the whole text is the literal or
        // the first name.
        if (code_->vInteger3 < 0 || code_->vInteger3 > code_->vString.size())
            fail(QStringLiteral("splits its text of %1 characters at %2").arg(code_->vString.size()).arg(code_->vInteger3));
    }

    void classIndex(int value)
    {
        // -1 is accepted; anything below it is refused.
        if (value < -1)
            fail(QStringLiteral("refers to the class %1").arg(value));
    }

    void memberReference()
    {
        const std::int32_t packed = code_->vInteger3;
        // The low two bits hold the kind and the bits above them hold an index. For example,
        // packed 6 has kind 2 and a nonzero upper part, so vString2 must name its class, while
        // packed 2 needs no name.
        const int kind = int(std::uint32_t(packed) & 3u);
        if (packed < 0 || kind == 0)
            fail(QStringLiteral("holds the member reference %1, which has no kind").arg(packed));
        if (packed != kind && code_->vString2.isEmpty())
            fail(QStringLiteral("refers to a member of a class it does not name"));
    }

    void enterRoutine(const TSimplifiedCode &prepare)
    {
        count("vInteger", prepare.vInteger, kMachineStackSize);
        inRoutine_ = true;
        // A routine name that is not in the symbol table gets 0 arguments, so in its frame only
        // local slots 0 and up pass.
        argCount_ = argCounts_.value(syntax_parser::asciiLowered(prepare.vString), 0);
        localCount_ = prepare.vInteger;
    }

    // What each operand field means comes from the opcode table; the checks
    // run in the order of the fields, so the first bad one is reported.
    void check(const TSimplifiedCode &code)
    {
        // This must come first: InstructionOperands and the short name in fail are only looked up
        // once the opcode is known to be valid.
        if (!IsValidInstruction(code.OpCode))
            fail(QStringLiteral("has the opcode %1, which is not an instruction").arg(int(code.OpCode)));
        if (code.OpCode == inBreakPoint)
            fail(QStringLiteral("is a breakpoint, which compiled code never holds"));
        const std::uint32_t operands = InstructionOperands(code.OpCode);
        // An inPrepare's local count goes through enterRoutine rather than the orCount branch,
        // because it also opens the frame for the instructions that follow.
        if (code.OpCode == inPrepare)
            enterRoutine(code);
        else if (operands & orCount)
            count("vInteger", code.vInteger, kMachineStackSize);
        if (operands & orTempCount)
            count("vInteger", code.vInteger, kMachineTempStackSize);
        // Output counts stop one below the stack size, so the largest accepted value is 2999.
        if (operands & orOutput)
            count("vInteger", code.vInteger, kMachineStackSize - 1);
        if (operands & orClass)
            classIndex(code.vInteger);
        if (operands & (orJump | orCall | orBlock))
            target("vInteger", code.vInteger);
        if (operands & orCall) {
            // target has already accepted 0 to count_. The null test covers an index with no
            // instruction behind it, such as count_ itself.
            const TSimplifiedCode *callee = script_.Instructions().At(code.vInteger);
            if (!callee || callee->OpCode != inPrepare)
                fail(QStringLiteral("calls %1, which is not a routine entry").arg(code.vInteger));
        }
        if (operands & orBlock) {
            target("vInteger2", code.vInteger2);
            // For example, a try at 10 with handler 11 and end 11 passes, while handler 10, or end
            // 10 with handler 11, fails.
            if (code.vInteger <= index_ || code.vInteger2 < code.vInteger)
                fail(QStringLiteral("protects a block whose handler starts at %1 and which ends at %2")
                         .arg(code.vInteger)
                         .arg(code.vInteger2));
        }
        if (operands & orLocal)
            local("vInteger", code.vInteger);
        if (operands & orLocal1)
            local("vInteger1", code.vInteger1);
        if (operands & orLocal2)
            local("vInteger2", code.vInteger2);
        if (operands & orLocal3)
            local("vInteger3", code.vInteger3);
        if (operands & orGlobal)
            global("vInteger", code.vInteger);
        if (operands & orGlobal2)
            global("vInteger2", code.vInteger2);
        if (operands & orConstant)
            constant(code.vByte);
        if (operands & orTextSplit)
            textSplit();
        if (operands & orMember) {
            // A member instruction's vInteger1 is also a count, held to the value stack's size,
            // and it is checked before the packed reference.
            count("vInteger1", code.vInteger1, kMachineStackSize);
            memberReference();
        }
    }

    const TseScript &script_;
    const int count_;
    const int globals_;
    int index_ = 0;
    const TSimplifiedCode *code_ = nullptr;
    QHash<QString, int> argCounts_;
    // Stays false until the first inPrepare, so local slots in the code before it fail.
    bool inRoutine_ = false;
    int argCount_ = 0;
    int localCount_ = 0;
};

} // namespace

void ValidateLoadedCode(const TseScript &script) { CodeValidator(script).Run(); }
