#include "engine/vm/machine_messages.h"

#include "engine/compiler/instruction.h"
#include "engine/registry/conversions.h"

#include <QStringList>

namespace vm_messages {

QString Halting()
{
    return QStringLiteral(
        "Script execution is being halted. A new execution can only start after the current execution finishes.");
}

QString SubroutineDoesNotExist(const QString &label)
{
    return QStringLiteral("Subroutine '%1' does not exist in script").arg(label);
}

QString InvalidEntryPoint()
{
    return QStringLiteral("Invalid subroutine call. Entry point should be a \"Prepare\" instruction");
}

QString TooManyParameters(const QString &routine, int expected)
{
    return QStringLiteral("Too many parameters for subroutine '%1'. Expected %2 parameters")
        .arg(routine, QString::number(expected));
}

QString StackOverflow() { return QStringLiteral("Stack overflow"); }

QString StackUnderflow() { return QStringLiteral("Stack underflow"); }

QString InvalidVariableSlot(int slot) { return QStringLiteral("Invalid variable slot %1").arg(slot); }

QString UndefinedInstruction() { return QStringLiteral("Undefined instruction"); }

QString ScriptNotRunningForDebug() { return QStringLiteral("Script is not running for debug"); }

QString DebuggerScriptNotCompiled() { return QStringLiteral("Debugger script not compiled"); }

QString ObsoleteUserFunctions() { return QStringLiteral("Use methods instead of obsolete user functions"); }

QString StringHasOneDimension() { return QStringLiteral("String variable has only one dimension"); }

QString VariableIsNotAnArray() { return QStringLiteral("Variable is not an array"); }

QString InvalidClassReference(const QString &className)
{
    return QStringLiteral("Invalid class reference '%1'").arg(className);
}

QString InvalidCastOfNil() { return QStringLiteral("Invalid object to type cast (nil)"); }

QString ObjectIsNotOfExpectedClass(const QString &className)
{
    return QStringLiteral("Object is not of expected class '%1'").arg(className);
}

QString InvalidCastClass(const QString &className)
{
    return QStringLiteral("Invalid type cast. Class '%1' is not valid").arg(className);
}

QString ExpectsVariableReference(int index)
{
    return QStringLiteral("Method expects argument %1 as variable reference").arg(index);
}

QString MethodNotDefined(const QString &name) { return QStringLiteral("Method '%1' was not defined").arg(name); }

QString DefaultInstanceNotAvailable(const QString &member)
{
    return QStringLiteral("The object of '%1' does not exist anymore").arg(member);
}

QString ScriptsRunOnMainThreadOnly() { return QStringLiteral("Scripts can only run on the main thread"); }

namespace {

// The most of a text value that an error shows: the stack may hold a string
// of a gigabyte, whose copy would fail again after running out of memory.
constexpr qsizetype kShownTextLength = 100;

QString hex32(std::int64_t value) { return QString::number(std::uint32_t(value), 16).toUpper(); }

} // namespace

QString DecoratedError(const QString &message, const TSimplifiedCode &code, const engine::Value *stack,
                       int stackTop)
{
    QStringList shown;
    for (int i = 0; i < 4 && i < stackTop; ++i)
        shown.append(engine::VariantDebugText(stack[stackTop - 1 - i], kShownTextLength));
    QString content = shown.join(QLatin1Char(','));
    if (stackTop > 4)
        content += QStringLiteral("...");
    // A solved call holds its callback where the compiler put the member
    // reference; the operands shown are the compiled ones, not an address
    // that changes from run to run.
    const bool call = code.OpCode == inCallProc || code.OpCode == inCallClassProc;
    return QStringLiteral("%1 when evaluating instruction %2 ($%3,$%4,$%5,$%6,'%7').\r\nStack content is: [%8]")
               .arg(message, InstructionShortName(code.OpCode), hex32(code.vInteger), hex32(code.vByte),
                    hex32(call ? 0 : code.vInteger2), hex32(call ? code.vMemberReference : code.vInteger3),
                    code.vString, content)
        + SourcePositionSuffix(&code);
}

QString SourcePositionSuffix(const TSimplifiedCode *code)
{
    const int row = code ? code->vRow : 0;
    const int col = code ? code->vCol : 0;
    return QStringLiteral(".\r\nSource position: %1,%2").arg(row).arg(col);
}

} // namespace vm_messages
