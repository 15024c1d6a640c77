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

QString Halting();
QString SubroutineDoesNotExist(const QString &label);
QString InvalidEntryPoint();
QString TooManyParameters(const QString &routine, int expected);
// The value stack, the temporary stack or the native stack of nested runs
// would overflow.
QString StackOverflow();
// Code that pops more than it pushed.
QString StackUnderflow();
// A variable slot that lies outside the entries in use.
QString InvalidVariableSlot(int slot);
QString UndefinedInstruction();
QString ScriptNotRunningForDebug();
QString DebuggerScriptNotCompiled();
QString ObsoleteUserFunctions();
QString StringHasOneDimension();
QString VariableIsNotAnArray();
QString InvalidClassReference(const QString &className);
QString InvalidCastOfNil();
QString ObjectIsNotOfExpectedClass(const QString &className);
QString InvalidCastClass(const QString &className);
QString ExpectsVariableReference(int index);
QString MethodNotDefined(const QString &name);
// A call's default instance that is gone (or never existed).
QString DefaultInstanceNotAvailable(const QString &member);
QString ScriptsRunOnMainThreadOnly();

// The text that replaces an error a handler raised: "%s when evaluating
// instruction %s ($%X,$%X,$%X,$%X,'%s').\r\nStack content is: [%s]" and the
// source position. `stack` holds `stackTop` entries in use.
QString DecoratedError(const QString &message, const TSimplifiedCode &code, const engine::Value *stack,
                       int stackTop);
// ".\r\nSource position: row,col" of an instruction.
QString SourcePositionSuffix(const TSimplifiedCode *code);

} // namespace vm_messages
