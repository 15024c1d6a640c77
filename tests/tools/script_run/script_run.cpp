// script-run FILE: compiles and runs one script file with the application's
// scripter, for the conformance suite and the benchmarks.
//
// Abort ends the run silently: the status is 0 and nothing is reported.
//
// The script reaches one host routine, Emit(Value), which writes the value as
// text and a line break to standard output, and one host class, TTestPoint
// (test_point.h), to reach objects through. A compile or run-time error is
// written to standard error with its row and column, and the exit status is
// then 1.

#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/pascal_script.h"
#include "tests/tools/script_run/test_point.h"
#include "rtl/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <cstdio>

namespace {

void writeLine(std::FILE *stream, QString text)
{
    // Error texts end their first line with CR LF; a terminal wants LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

// The class and default instance that give scripts their Emit routine.
void registerEmit(TseCustomScripter &scripter, QObject &host)
{
    TseClass &hostClass = scripter.Classes().Add(QStringLiteral("TScriptRunHost"));
    TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
    emitMethod.ArgCount = 1;
    emitMethod.Proc = [](TseVirtualMachine &machine) {
        writeLine(stdout, engine::VariantToStr(machine.GetInputArg(0)));
    };
    scripter.DefaultInstances().Add(QStringLiteral("ScriptRun"), &host, &hostClass);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: script-run FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "script-run: cannot read %s\n", argv[1]);
        return 2;
    }
    const QString source = QString::fromUtf8(file.readAll());

    QObject host;
    TseCustomScripter scripter(TseKSTPascalScript::Factory(), [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TseVirtualMachine>(script);
    });
    registerEmit(scripter, host);
    RegisterTestPointClass(scripter, host);
    TseScript &script = *scripter.CurrentScript;
    try {
        script.SetSourceText(source);
        script.Compile();
        static_cast<TseVirtualMachine *>(script.VirtualMachine())->Execute();
    } catch (const EAbort &) {
        // The silent abort: the run ends without an error.
    } catch (const rtl::Exception &error) {
        std::fflush(stdout);
        writeLine(stderr, error.message());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
