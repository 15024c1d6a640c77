// script-run [OPTION...] FILE: compiles and runs one script file with the
// application's scripter, for the conformance suite and the benchmarks.
//
// The scripter is the one the application makes: its language is detected
// from the source (Kestrel or the base language), or Basic for a file named
// *.bas; short-circuit evaluation and explicit declarations are on. Options:
//   --full-evaluation        both operands of and/or are always evaluated
//   --implicit-declarations  assigning to an unknown name declares it
//   --format-settings NAME   the frozen en-US or tr-TR format settings
//                            (NAME en-US or tr-TR) instead of the system's
//   --call ROUTINE COUNT     after the main block, the host calls ROUTINE by
//                            name COUNT times with the call number (1 to
//                            COUNT) as its argument, then emits what the last
//                            call returned
//   --units DIR              script units named in uses clauses are files in
//                            DIR (relative to FILE's folder) with FILE's
//                            extension
//
// Abort ends the run silently: the status is 0 and nothing is reported.
//
// The script and its units reach the routine library ("General") as every
// application scripter does, one host routine, Emit(Value), which writes the
// value as text and a line break to standard output, and one host class,
// TTestPoint (test_point.h), to reach objects through. Dialogs go to the
// dialog service, which without a screen logs messages to standard error
// and cancels input. A compile or run-time error is
// written to standard error with its row and column, and the exit status is
// then 1.

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"
#include "languages/dialog_machine.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"
#include "tests/tools/script_run/test_point.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cstdio>
#include <optional>

namespace {

const char kUsage[] = "usage: script-run [--full-evaluation] [--implicit-declarations] "
                      "[--format-settings en-US|tr-TR] [--call ROUTINE COUNT] [--units DIR] FILE\n";

void writeLine(std::FILE *stream, QString text)
{
    // Error texts end their first line with CR LF; a terminal wants LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

void addRoutine(TseClass &hostClass, const char *name, int argCount, engine::TseTypeKind result, TMachineProc proc)
{
    TseMethod &routine = hostClass.AddMethod(QLatin1String(name));
    routine.ArgCount = argCount;
    routine.ResultDataType = result;
    routine.Proc = std::move(proc);
}

// The class and default instance that give scripts their host routines.
void registerHostRoutines(TseCustomScripter &scripter, QObject &host)
{
    TseClass &hostClass = scripter.Classes().Add(QStringLiteral("TScriptRunHost"));
    addRoutine(hostClass, "Emit", 1, engine::tkNone, [](TseVirtualMachine &machine) {
        writeLine(stdout, engine::VariantToStr(machine.GetInputArg(0)));
    });
    scripter.DefaultInstances().Add(QStringLiteral("ScriptRun"), &host, &hostClass);
}

struct Options {
    bool fullEvaluation = false;
    bool implicitDeclarations = false;
    const rtl::FormatSettings *formatSettings = nullptr;
    QString callRoutine;
    qint64 callCount = 0;
    QString unitsFolder;
    QString file;
};

std::optional<Options> parseOptions(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--full-evaluation")) {
            options.fullEvaluation = true;
        } else if (argument == QLatin1String("--implicit-declarations")) {
            options.implicitDeclarations = true;
        } else if (argument == QLatin1String("--format-settings") && i + 1 < arguments.size()) {
            const QString name = arguments[++i];
            if (name == QLatin1String("en-US"))
                options.formatSettings = &rtl::englishFormatSettings();
            else if (name == QLatin1String("tr-TR"))
                options.formatSettings = &rtl::turkishFormatSettings();
            else
                return std::nullopt;
        } else if (argument == QLatin1String("--call") && i + 2 < arguments.size()) {
            options.callRoutine = arguments[i + 1];
            bool ok = false;
            options.callCount = arguments[i + 2].toLongLong(&ok);
            if (!ok || options.callCount < 0)
                return std::nullopt;
            i += 2;
        } else if (argument == QLatin1String("--units") && i + 1 < arguments.size()) {
            options.unitsFolder = arguments[++i];
        } else if (!argument.startsWith(QLatin1String("--")) && options.file.isEmpty()) {
            options.file = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.isEmpty())
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<Options> options = parseOptions(QCoreApplication::arguments());
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QFile file(options->file);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "script-run: cannot read %s\n", qPrintable(options->file));
        return 2;
    }
    const QString source = QString::fromUtf8(file.readAll());

    if (options->formatSettings)
        rtl::setDefaultFormatSettings(*options->formatSettings);
    QObject host;
    const bool basic = QFileInfo(options->file).suffix().compare(QLatin1String("bas"), Qt::CaseInsensitive) == 0;
    KSTScripter scripter(basic ? slBasic : DetectScriptLanguage(source), [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TDialogServiceMachine>(script);
    });
    scripter.ShortBooleanEval = !options->fullEvaluation;
    scripter.OptionExplicit = !options->implicitDeclarations;
    if (!options->unitsFolder.isEmpty()) {
        const QFileInfo program(options->file);
        TScripterLibraryOptions &libraries = scripter.LibOptions();
        libraries.SearchPath = QStringList{QDir(program.absolutePath()).filePath(options->unitsFolder)};
        libraries.SourceFileExt = QLatin1Char('.') + program.suffix();
        libraries.UseScriptFiles = true;
    }
    registerHostRoutines(scripter, host);
    RegisterTestPointClass(scripter, host);
    TseScript &script = *scripter.CurrentScript;
    try {
        script.SetSourceText(source);
        script.Compile();
        auto &machine = static_cast<TseVirtualMachine &>(*script.VirtualMachine());
        machine.Execute();
        if (!options->callRoutine.isEmpty()) {
            engine::Value result;
            for (qint64 n = 1; n <= options->callCount; ++n)
                result = machine.ExecuteSubroutine(options->callRoutine, engine::Value::makeInt64(n));
            writeLine(stdout, engine::VariantToStr(result));
        }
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
