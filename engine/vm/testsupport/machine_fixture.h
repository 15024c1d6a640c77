#pragma once
// The fixture machine tests share: a scripter on the virtual machine whose
// current script is filled from assembler listings, with helpers to declare
// routine arguments, register host methods and run.

#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/qt_print.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/testsupport/message_of.h"
#include "engine/vm/handlers.h"
#include "engine/vm/virtual_machine.h"

#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace vmtest {

// A scripter of main-block test scripts on the virtual machine. The machine
// tests' listings number the default instances they add from 0; the
// scripter's own (its internal object) are not theirs to call.
inline std::unique_ptr<TseCustomScripter> MakeMachineScripter()
{
    auto scripter = testsupport::MakeTestScripter(testsupport::TTestText::MainBlock,
                                                  TseCustomScripter::DefaultMachineFactory());
    scripter->DefaultInstances().Clear();
    return scripter;
}

class MachineFixture : public ::testing::Test {
protected:
    std::unique_ptr<TseCustomScripter> scripter = MakeMachineScripter();
    TseScript &script = *scripter->CurrentScript;

    TseVirtualMachine &machine() { return *static_cast<TseVirtualMachine *>(script.VirtualMachine()); }
    static TseVirtualMachine &machineOf(TseScript &s) { return *static_cast<TseVirtualMachine *>(s.VirtualMachine()); }

    // Listings as the assembler reads them, where any operand may name a label
    // ("int2=@END"), not only int=.
    void assemble(const QStringList &lines) { assembleInto(script, lines); }
    static void assembleInto(TseScript &target, const QStringList &lines)
    {
        testsupport::Assemble(target, ResolveLabels(lines));
    }
    static QStringList ResolveLabels(const QStringList &lines)
    {
        QHash<QString, int> labels;
        int index = 0;
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.endsWith(QLatin1Char(':')) && !line.contains(QLatin1Char(' ')))
                labels.insert(line.chopped(1), index);
            else
                ++index;
        }
        QStringList resolved;
        static const QRegularExpression reference(QStringLiteral("=@([A-Za-z_0-9]+)"));
        for (QString line : lines) {
            QRegularExpressionMatch match;
            while ((match = reference.match(line)).hasMatch()) {
                const QString name = match.captured(1);
                if (!labels.contains(name))
                    throw testsupport::AssemblyError(("label never defined: " + name).toStdString());
                line.replace(match.capturedStart(), match.capturedLength(),
                             QLatin1Char('=') + QString::number(labels.value(name)));
            }
            resolved.append(line);
        }
        return resolved;
    }

    // Declares the arguments of an assembled routine ("var a" by reference),
    // so the machine knows how many it takes.
    void declareArguments(const QString &routineName, const QStringList &arguments)
    {
        declareArgumentsOf(script, routineName, arguments);
    }
    static void declareArgumentsOf(TseScript &target, const QString &routineName, const QStringList &arguments)
    {
        TseRoutineInfo *routine = target.ScriptInfo().RoutineByName(routineName);
        ASSERT_NE(routine, nullptr) << routineName.toStdString();
        for (const QString &argument : arguments) {
            const bool byRef = argument.startsWith(QLatin1String("var "));
            routine->DeclareVariable(byRef ? argument.mid(4) : argument, -1, byRef ? moVar : moNone,
                                     routine->ArgCount);
        }
    }

    // A method of class "THost" that listings call with
    //   CallProc byte=<args> small=1 int=0 int3=<ref> str='<name>' str2='THost'
    // (int=0: the scripter's default instance 0, `host`).
    std::int32_t hostMethod(const QString &name, TMachineProc proc)
    {
        TseMethod &method = hostClass().AddMethod(name);
        method.Proc = std::move(proc);
        return PackMemberReference(method.Index(), hostClass().Index(), mrMethodCall);
    }
    // A property of "THost"; the getter's reference when `write` is false.
    std::int32_t hostProperty(const QString &name, TMachineProc getter, TMachineProc setter, bool write)
    {
        TseProperty &property = hostClass().AddProperty(name);
        property.Getter = std::move(getter);
        property.Setter = std::move(setter);
        return PackMemberReference(property.Index(), hostClass().Index(), write ? mrPropertyWrite : mrPropertyRead);
    }
    TseClass &hostClass()
    {
        TseClass *entry = scripter->Classes().ClassByName(QStringLiteral("THost"));
        if (!entry) {
            entry = &scripter->Classes().Add(QStringLiteral("THost"));
            scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, entry);
        }
        return *entry;
    }
    QObject host;

    engine::Value run(const QString &label = QString(), const engine::Value &input = engine::NullValue())
    {
        return machine().ExecuteSubroutine(label, input);
    }
    // The value as a watch shows it ("Integer:5", "UnicodeString:ab").
    static QString shown(const engine::Value &value) { return engine::VariantDebugText(value); }
};

using testsupport::messageOf;

// The text a run-time error of the machine carries as its original message.
inline QString runtimeMessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EseScripterRuntime &error) {
        return error.OriginalMessage;
    }
    ADD_FAILURE() << "no run-time error raised";
    return QString();
}

// Patches an instruction the way a breakpoint does: the breakpoint in its
// place, followed by a saved copy of the instruction, and the machine told
// of it. Counts the stops and puts the instruction back when it goes.
class PatchedBreakpoint {
public:
    PatchedBreakpoint(TseVirtualMachine &machine, TSimplifiedCode &code) : machine_(machine), code_(code), saved_{code}
    {
        code.OpCode = inBreakPoint;
        code.Compute = MachineHandler(inBreakPoint);
        code.vProc = &stop_;
        code.Next = &saved_.front();
        machine_.Script().CountPatchedInstruction(1);
    }
    ~PatchedBreakpoint()
    {
        code_ = saved_.front();
        machine_.Script().CountPatchedInstruction(-1);
    }
    PatchedBreakpoint(const PatchedBreakpoint &) = delete;
    PatchedBreakpoint &operator=(const PatchedBreakpoint &) = delete;
    int stops() const { return stops_; }

private:
    TseVirtualMachine &machine_;
    TSimplifiedCode &code_;
    std::deque<TSimplifiedCode> saved_;
    int stops_ = 0;
    const TMachineProc stop_ = [this](TseVirtualMachine &) { ++stops_; };
};

} // namespace vmtest
