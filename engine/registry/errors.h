#pragma once
// The engine's error classes. Each raiser builds the exact message text in one
// place; instruction handlers and the compiler never assemble messages inline.

#include "rtl/exception.h"

class TseScript;

// Misuse of the engine's API.
RTL_DECLARE_EXCEPTION(EseScripterFatal, rtl::Exception)
// "INTERNAL ERROR\r\n" + text.
RTL_DECLARE_EXCEPTION(EseInternalError, rtl::Exception)
// "Definition ERROR\r\n" + text.
RTL_DECLARE_EXCEPTION(EseDefinitionError, rtl::Exception)
// "ScriptInfo ERROR\r\n" + text.
RTL_DECLARE_EXCEPTION(EseScriptInfoError, rtl::Exception)
// Run-time errors raised outside a script's error reporting.
RTL_DECLARE_EXCEPTION(EseRuntimeError, rtl::Exception)
// The silent abort: ends a run or a compilation without an error report.
RTL_DECLARE_EXCEPTION(EAbort, rtl::Exception)

// A compile error as the scripter reports it: text + ".\r\nSource position: r,c".
class EseCompileError : public rtl::Exception {
public:
    EseCompileError(const QString &text, int row, int col);
    QString className() const override { return QStringLiteral("EseCompileError"); }
    int row() const { return row_; }
    int col() const { return col_; }
    const QString &originalMessage() const { return original_; }

private:
    QString original_;
    int row_;
    int col_;
};

// A run-time error as the scripter reports it, decorated with its position.
class EseScripterRuntime : public rtl::Exception {
public:
    EseScripterRuntime(TseScript *script, int row, int col, const QString &msg);
    QString className() const override { return QStringLiteral("EseScripterRuntime"); }

    TseScript *Script;
    int Row;
    int Col;
    QString OriginalMessage;
};

[[noreturn]] void seFatalError(const QString &text);
[[noreturn]] void seInternalError(const QString &text);
[[noreturn]] void seDefinitionError(const QString &text);
[[noreturn]] void seScriptInfoError(const QString &text);
[[noreturn]] void seRuntimeError(const QString &text);
// The silent abort (EAbort "Operation aborted").
[[noreturn]] void seAbort();
// A run-time error that a reporter was to raise did not come: an internal
// error, so that the caller never goes on.
[[noreturn]] void seRuntimeErrorNotRaised(const QString &message);
