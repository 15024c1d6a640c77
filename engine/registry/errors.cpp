/*
 * Gives the engine's exceptions their message texts, and provides one raising function per error
 * kind so callers never compose these texts themselves. The compile and runtime exceptions keep
 * the undecorated text and the position alongside the formatted message.
 */
#include "engine/registry/errors.h"

// The multi-argument QString::arg substitutes every marker in one pass, so a "%1" inside `text` is
// not replaced by the row or column. The PlaceMarkersInsideTheTextAreKept test relies on this.
EseCompileError::EseCompileError(const QString &text, int row, int col)
    : rtl::Exception(QStringLiteral("%1.\r\nSource position: %2,%3").arg(text, QString::number(row), QString::number(col))),
      original_(text), row_(row), col_(col)
{
}

// Formats as "RUNTIME ERROR", message and position on separate lines, using the same single-pass
// arg. `Script` may be nullptr, as the tests pass.
EseScripterRuntime::EseScripterRuntime(TseScript *script, int row, int col, const QString &msg)
    : rtl::Exception(QStringLiteral("RUNTIME ERROR\r\n%1\r\nPosition: %2, %3").arg(msg, QString::number(row), QString::number(col))),
      Script(script), Row(row), Col(col), OriginalMessage(msg)
{
}

void seFatalError(const QString &text) { throw EseScripterFatal(text); }
void seInternalError(const QString &text) { throw EseInternalError(QStringLiteral("INTERNAL ERROR\r\n") + text); }
void seDefinitionError(const QString &text) { throw EseDefinitionError(QStringLiteral("Definition ERROR\r\n") + text); }
void seScriptInfoError(const QString &text) { throw EseScriptInfoError(QStringLiteral("ScriptInfo ERROR\r\n") + text); }
void seRuntimeError(const QString &text) { throw EseRuntimeError(text); }
void seAbort() { throw EAbort(QStringLiteral("Operation aborted")); }
// This wraps the message as an internal error, so it carries the "INTERNAL ERROR" prefix.
void seRuntimeErrorNotRaised(const QString &message)
{
    seInternalError(QStringLiteral("A run-time error was not raised: ") + message);
}
