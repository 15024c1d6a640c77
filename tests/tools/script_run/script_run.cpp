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
//   --timeout SECONDS        a run still going after SECONDS is halted (the
//                            machines' RequestHalt, from a watchdog thread):
//                            "script-run: halted after SECONDS s" on standard
//                            error, status 3
//   --memory-limit MB        the process may take at most MB megabytes of
//                            address space (ignored in sanitizer builds, whose
//                            allocator takes the limit from ASAN_OPTIONS)
//   --single-instructions    every instruction runs alone through its own
//                            handler, as with the exec hook on: the reference
//                            run that the machine's faster forms must match in
//                            output, errors and their positions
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
// then 1; so is anything else the engine throws (running out of memory).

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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const char kUsage[] = "usage: script-run [--full-evaluation] [--implicit-declarations] "
                      "[--format-settings en-US|tr-TR] [--call ROUTINE COUNT] [--units DIR] "
                      "[--timeout SECONDS] [--memory-limit MB] [--single-instructions] FILE\n";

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
    double timeoutSeconds = 0;
    qint64 memoryLimitMb = 0;
    bool singleInstructions = false;
    QString file;
};

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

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
        } else if (argument == QLatin1String("--timeout") && i + 1 < arguments.size()) {
            bool ok = false;
            options.timeoutSeconds = arguments[++i].toDouble(&ok);
            if (!ok || !(options.timeoutSeconds > 0))
                return std::nullopt;
        } else if (argument == QLatin1String("--memory-limit") && i + 1 < arguments.size()) {
            bool ok = false;
            options.memoryLimitMb = arguments[++i].toLongLong(&ok);
            if (!ok || options.memoryLimitMb <= 0)
                return std::nullopt;
        } else if (argument == QLatin1String("--single-instructions")) {
            options.singleInstructions = true;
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

void limitMemory(qint64 megabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves terabytes of address space up front.
    (void)megabytes;
#else
    const rlim_t bytes = rlim_t(megabytes) * 1024 * 1024;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// Halts the run from its own thread once the time is up, unless the run
// ended first.
class Watchdog {
public:
    Watchdog(double seconds, std::vector<TseVirtualMachine *> machines) : machines_(std::move(machines))
    {
        if (seconds > 0)
            thread_ = std::thread([this, seconds] { watch(std::chrono::duration<double>(seconds)); });
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    bool Fired() const { return fired_; }

private:
    void watch(std::chrono::duration<double> timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, timeout, [this] { return finished_; }))
            return;
        fired_ = true;
        // Again now and then: a request can meet a machine between two runs
        // (calls made by --call), where it is dropped.
        do {
            for (TseVirtualMachine *machine : machines_)
                machine->RequestHalt();
        } while (!changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return finished_; }));
    }

    std::vector<TseVirtualMachine *> machines_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

// The machines of every script the program compiled (its units too).
std::vector<TseVirtualMachine *> machinesOf(TseCustomScripter &scripter)
{
    std::vector<TseVirtualMachine *> machines;
    for (int i = 0; i < scripter.Scripts().Count(); ++i) {
        TseScript &script = scripter.Scripts().Items(i);
        for (int m = 0; m < script.MachineCount(); ++m)
            if (auto *machine = dynamic_cast<TseVirtualMachine *>(&script.Machine(m)))
                machines.push_back(machine);
    }
    return machines;
}

} // namespace

int main(int argc, char **argv)
{
    // No application object: nothing a script reaches needs one (the run is
    // one call on the main thread, no event loop turns), and making it set up
    // the process locale and an event dispatcher, which every run paid for
    // at start.
    const std::optional<Options> options = parseOptions(argumentsOf(argc, argv));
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
    if (options->singleInstructions)
        TseVirtualMachine::SetSingleInstructions(true);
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
    if (options->memoryLimitMb > 0)
        limitMemory(options->memoryLimitMb);
    TseScript &script = *scripter.CurrentScript;
    bool halted = false;
    try {
        script.SetSourceText(source);
        script.Compile();
        auto &machine = static_cast<TseVirtualMachine &>(*script.VirtualMachine());
        const Watchdog watchdog(options->timeoutSeconds, machinesOf(scripter));
        machine.Execute();
        if (!options->callRoutine.isEmpty()) {
            engine::Value result;
            for (qint64 n = 1; n <= options->callCount && !watchdog.Fired(); ++n)
                result = machine.ExecuteSubroutine(options->callRoutine, engine::Value::makeInt64(n));
            if (!watchdog.Fired())
                writeLine(stdout, engine::VariantToStr(result));
        }
        halted = watchdog.Fired();
    } catch (const EAbort &) {
        // The silent abort: the run ends without an error.
    } catch (const rtl::Exception &error) {
        std::fflush(stdout);
        writeLine(stderr, error.message());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fflush(stdout);
        std::fputs("Out of memory\n", stderr);
        return 1;
    } catch (const std::exception &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fflush(stdout);
    if (halted) {
        std::fprintf(stderr, "script-run: halted after %g s\n", options->timeoutSeconds);
        return 3;
    }
    return 0;
}
