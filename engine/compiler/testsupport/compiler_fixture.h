#pragma once
// The fixture most compiler tests share: a scripter of test scripts of
// routines on fake machines, its current script, and helpers to compile and list.

#include "engine/compiler/disassembler.h"
#include "engine/compiler/testsupport/fake_machine.h"
#include "engine/compiler/testsupport/qt_print.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/registry/errors.h"
#include "engine/registry/testsupport/message_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class CompilerFixture : public ::testing::Test {
protected:
    std::unique_ptr<TseCustomScripter> scripter = MakeMiniScripter();
    TseScript &script = *scripter->CurrentScript;

    FakeMachine &machine() { return static_cast<FakeMachine &>(*script.VirtualMachine()); }

    QStringList compile(const QString &source, unsigned options = loPlain)
    {
        script.SetSourceText(source);
        script.Compile();
        return Disassemble(script.FirstInstruction(), options);
    }

    // The message of the compile error the source raises; empty when none.
    QString compileError(const QString &source)
    {
        try {
            compile(source);
        } catch (const EseCompileError &error) {
            return error.message();
        }
        return QString();
    }
};

} // namespace testsupport
