#pragma once
// Every message text the machine raises, in one place. Handlers and the run
// loop take their texts from here and raise them through the machine's
// RuntimeError / RuntimeErrorWithPosition.

#include <QString>

struct TSimplifiedCode;

namespace engine {
class Value;
}

namespace vm_messages {

inline QString Halting()
{
    return QStringLiteral(
        "Script execution is being halted. A new execution can only start after the current execution finishes.");
}
inline QString SubroutineDoesNotExist(const QString &label)
{
    return QStringLiteral("Subroutine '%1' does not exist in script").arg(label);
}
inline QString InvalidEntryPoint()
{
    return QStringLiteral("Invalid subroutine call. Entry point should be a \"Prepare\" instruction");
}
inline QString TooManyParameters(const QString &routine, int expected)
{
    return QStringLiteral("Too many parameters for subroutine '%1'. Expected %2 parameters")
        .arg(routine, QString::number(expected));
}
// The value stack, the temporary stack or the native stack of nested runs
// would overflow.
inline QString StackOverflow() { return QStringLiteral("Stack overflow"); }
// Code that pops more than it pushed.
inline QString StackUnderflow() { return QStringLiteral("Stack underflow"); }
// A variable slot that lies outside the entries in use.
inline QString InvalidVariableSlot(int slot) { return QStringLiteral("Invalid variable slot %1").arg(slot); }
inline QString UndefinedInstruction() { return QStringLiteral("Undefined instruction"); }
inline QString ScriptNotRunningForDebug() { return QStringLiteral("Script is not running for debug"); }
inline QString DebuggerScriptNotCompiled() { return QStringLiteral("Debugger script not compiled"); }
inline QString ObsoleteUserFunctions() { return QStringLiteral("Use methods instead of obsolete user functions"); }
inline QString StringHasOneDimension() { return QStringLiteral("String variable has only one dimension"); }
inline QString VariableIsNotAnArray() { return QStringLiteral("Variable is not an array"); }
inline QString InvalidClassReference(const QString &className)
{
    return QStringLiteral("Invalid class reference '%1'").arg(className);
}
inline QString InvalidCastOfNil() { return QStringLiteral("Invalid object to type cast (nil)"); }
inline QString ObjectIsNotOfExpectedClass(const QString &className)
{
    return QStringLiteral("Object is not of expected class '%1'").arg(className);
}
inline QString InvalidCastClass(const QString &className)
{
    return QStringLiteral("Invalid type cast. Class '%1' is not valid").arg(className);
}
inline QString ExpectsVariableReference(int index)
{
    return QStringLiteral("Method expects argument %1 as variable reference").arg(index);
}
inline QString MethodNotDefined(const QString &name) { return QStringLiteral("Method '%1' was not defined").arg(name); }
// A call's default instance that is gone (or never existed).
inline QString DefaultInstanceNotAvailable(const QString &member)
{
    return QStringLiteral("The object of '%1' does not exist anymore").arg(member);
}
inline QString ScriptsRunOnMainThreadOnly() { return QStringLiteral("Scripts can only run on the main thread"); }

// The text that replaces an error a handler raised: "%s when evaluating
// instruction %s ($%X,$%X,$%X,$%X,'%s').\r\nStack content is: [%s]" and the
// source position. `stack` holds `stackTop` entries in use.
QString DecoratedError(const QString &message, const TSimplifiedCode &code, const engine::Value *stack,
                       int stackTop);
// ".\r\nSource position: row,col" of an instruction.
QString SourcePositionSuffix(const TSimplifiedCode *code);

} // namespace vm_messages
