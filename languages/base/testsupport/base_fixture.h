#pragma once
// The fixture of the base-language compiler tests: a scripter whose scripts
// are base-language scripts on a machine that runs nothing, and helpers that
// compile a source and list what it emitted.

#include "engine/compiler/disassembler.h"
#include "engine/compiler/testsupport/idle_machine.h"
#include "engine/registry/errors.h"
#include "languages/base/pascal_script.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList &lines, std::ostream *out)
{
    *out << "\n";
    for (const QString &line : lines)
        *out << "    " << line.toStdString() << "\n";
}

namespace baselang_test {

using testsupport::IdleMachine;

// "message @row,col" of the compile error the source raises in the script;
// empty when it compiles.
inline QString CompileErrorText(TseScript &script, const QString &source)
{
    script.SetSourceText(source);
    try {
        script.Compile();
    } catch (const EseCompileError &error) {
        return QStringLiteral("%1 @%2,%3").arg(error.originalMessage()).arg(error.row()).arg(error.col());
    }
    return QString();
}

// The compiler's tests work on a bare engine scripter: for as long as it
// lives, the engine's library list is empty, so no library the languages
// put there (General) adds classes or instances to the listings' numbers.
class BareLibraryList {
public:
    BareLibraryList() : saved_(LibraryList()) { LibraryList() = TseLibraryList(); }
    ~BareLibraryList() { LibraryList() = saved_; }
    BareLibraryList(const BareLibraryList &) = delete;
    BareLibraryList &operator=(const BareLibraryList &) = delete;

private:
    TseLibraryList saved_;
};

class BaseLanguageTest : public ::testing::Test {
protected:
    BareLibraryList bareLibraryList_;
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(),
        [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
    TseKSTPascalScript &script = static_cast<TseKSTPascalScript &>(*scripter->CurrentScript);

    QStringList compile(const QString &source, unsigned options = loPlain)
    {
        script.SetSourceText(source);
        script.Compile();
        return Disassemble(script.FirstInstruction(), options);
    }

    // "message @row,col" of the compile error the source raises; empty when none.
    QString compileError(const QString &source) { return CompileErrorText(script, source); }
};

// One row of a listing table.
struct ListingCase {
    const char *name;
    const char *source;
    QStringList listing;
};

inline void PrintTo(const ListingCase &row, std::ostream *out) { *out << row.name; }

// One row of an error table: the message and its row and column.
struct ErrorCase {
    const char *name;
    const char *source;
    const char *error;
};

inline void PrintTo(const ErrorCase &row, std::ostream *out) { *out << row.name; }

} // namespace baselang_test
