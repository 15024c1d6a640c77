#include "engine/compiler/code_stream_validation.h"

#include "engine/compiler/code_stream_bytes.h"
#include "engine/compiler/script.h"
#include "engine/parser/ascii.h"

#include <QHash>

namespace {

class CodeValidator {
public:
    explicit CodeValidator(const TseScript &script)
        : script_(script), count_(script.Instructions().Count()), globals_(script.ScriptInfo().Globals.Count())
    {
        // By name as RoutineByName finds them (the first of a name), without
        // a search per routine entry: an image may hold many of both.
        const TseRoutinesInfo &routines = script.ScriptInfo().Routines;
        for (int i = 0; i < routines.Count(); ++i) {
            const QString key = syntax_parser::asciiLowered(routines.Items(i).Name);
            if (!argCounts_.contains(key))
                argCounts_.insert(key, routines.Items(i).ArgCount);
        }
    }

    void Run()
    {
        for (index_ = 0; index_ < count_; ++index_) {
            code_ = script_.Instructions().At(index_);
            check(*code_);
        }
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        const QString name = IsValidInstruction(code_->OpCode) ? QString(InstructionShortName(code_->OpCode))
                                                               : QStringLiteral("?");
        CodeStreamError(QStringLiteral("instruction %1 (%2) %3").arg(index_).arg(name, what));
    }

    void count(const char *field, int value, int max)
    {
        if (value < 0 || value > max)
            fail(QStringLiteral("has the count %1 in %2, outside 0..%3").arg(value).arg(QLatin1String(field)).arg(max));
    }

    void target(const char *field, int value)
    {
        if (value < 0 || value > count_)
            fail(QStringLiteral("jumps to %1 (%2), outside 0..%3").arg(value).arg(QLatin1String(field)).arg(count_));
    }

    void local(const char *field, int slot)
    {
        if (!inRoutine_)
            fail(QStringLiteral("uses the local slot %1 (%2) outside any routine").arg(slot).arg(QLatin1String(field)));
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
        if (index >= kConstantCount)
            fail(QStringLiteral("uses the constant %1 of %2").arg(index).arg(kConstantCount));
    }

    // vInteger3 of a fused store: where the literal or the first name ends.
    void textSplit()
    {
        if (code_->vInteger3 < 0 || code_->vInteger3 > code_->vString.size())
            fail(QStringLiteral("splits its text of %1 characters at %2").arg(code_->vString.size()).arg(code_->vInteger3));
    }

    void classIndex(int value)
    {
        if (value < -1)
            fail(QStringLiteral("refers to the class %1").arg(value));
    }

    void memberReference()
    {
        const std::int32_t packed = code_->vInteger3;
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
        argCount_ = argCounts_.value(syntax_parser::asciiLowered(prepare.vString), 0);
        localCount_ = prepare.vInteger;
    }

    void check(const TSimplifiedCode &code)
    {
        switch (code.OpCode) {
        case inPrepare:
            enterRoutine(code);
            break;
        case inPushConst:
            constant(code.vByte);
            break;
        case inPushOutput:
            count("vInteger", code.vInteger, kMachineStackSize - 1);
            break;
        case inPushClass:
        case inCastClass:
            classIndex(code.vInteger);
            break;
        case inDrop:
        case inArrayOf:
        case inGlobalPrepare:
            count("vInteger", code.vInteger, kMachineStackSize);
            break;
        case inSaveStackValue:
        case inLoadStackValue:
            count("vInteger", code.vInteger, kMachineTempStackSize);
            break;
        case inJumpIfFalse:
        case inJumpIfTrue:
        case inJump:
        case inTestIfFalse:
        case inTestIfTrue:
            target("vInteger", code.vInteger);
            break;
        case inStoreVar:
        case inStoreVarRef:
        case inStoreIdxVar:
        case inStoreIdxVarRef:
        case inStoreVarInteger:
        case inStoreVarRefInteger:
        case inStoreVarDouble:
        case inStoreVarRefDouble:
        case inStoreInput:
        case inPushVar:
        case inPushIdxVar:
        case inPushVarByRef:
        case inWithObject:
            local("vInteger", code.vInteger);
            break;
        case inStoreVarString:
        case inStoreVarRefString:
            local("vInteger", code.vInteger);
            textSplit();
            break;
        case inStoreVarConst:
        case inStoreVarRefConst:
            local("vInteger", code.vInteger);
            constant(code.vByte);
            textSplit();
            break;
        case inCopyVar:
        case inCopyVarRef:
            local("vInteger", code.vInteger);
            local("vInteger2", code.vInteger2);
            textSplit();
            break;
        case inVarTest:
        case inVarTestInteger:
            target("vInteger", code.vInteger);
            local("vInteger2", code.vInteger2);
            break;
        case inVarTestDouble:
            target("vInteger", code.vInteger);
            local("vInteger1", code.vInteger1);
            break;
        case inVarTestString:
            target("vInteger", code.vInteger);
            local("vInteger2", code.vInteger2);
            textSplit();
            break;
        case inVarTestVar:
            target("vInteger", code.vInteger);
            local("vInteger2", code.vInteger2);
            local("vInteger3", code.vInteger3);
            break;
        case inStoreGlobalVar:
        case inStoreGlobalIdxVar:
        case inPushGlobalVar:
        case inPushGlobalIdxVar:
        case inPushGlobalVarByRef:
            global("vInteger", code.vInteger);
            break;
        case inCopyGlobalVar:
            global("vInteger", code.vInteger);
            global("vInteger2", code.vInteger2);
            break;
        case inCall: {
            target("vInteger", code.vInteger);
            const TSimplifiedCode *callee = script_.Instructions().At(code.vInteger);
            if (!callee || callee->OpCode != inPrepare)
                fail(QStringLiteral("calls %1, which is not a routine entry").arg(code.vInteger));
            break;
        }
        case inCallProc:
            count("vInteger1", code.vInteger1, kMachineStackSize);
            memberReference();
            break;
        case inCallClassProc:
            classIndex(code.vInteger);
            count("vInteger1", code.vInteger1, kMachineStackSize);
            memberReference();
            break;
        case inTryFinally:
        case inTryExcept:
            target("vInteger", code.vInteger);
            target("vInteger2", code.vInteger2);
            if (code.vInteger <= index_ || code.vInteger2 < code.vInteger)
                fail(QStringLiteral("protects a block whose handler starts at %1 and which ends at %2")
                         .arg(code.vInteger)
                         .arg(code.vInteger2));
            break;
        case inBreakPoint:
            fail(QStringLiteral("is a breakpoint, which compiled code never holds"));
        default:
            if (!IsValidInstruction(code.OpCode))
                fail(QStringLiteral("has the opcode %1, which is not an instruction").arg(int(code.OpCode)));
            break;
        }
    }

    const TseScript &script_;
    const int count_;
    const int globals_;
    int index_ = 0;
    const TSimplifiedCode *code_ = nullptr;
    QHash<QString, int> argCounts_;
    bool inRoutine_ = false;
    int argCount_ = 0;
    int localCount_ = 0;
};

} // namespace

void ValidateLoadedCode(const TseScript &script) { CodeValidator(script).Run(); }
