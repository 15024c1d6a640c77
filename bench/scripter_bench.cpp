// The scripter: making one (what every script run on the fly pays before it
// compiles), and calls from a base-language loop into a script unit compared
// with the same routine in the calling script.

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Shared source for the in-script, script-unit and unit-file cases. It has no main block, so each
// user appends one: "begin end." for a unit, or the timed loop for the calling script.
const char kRoutines[] = "var Total: Integer;\n"
                         "function Twice(n: Integer): Integer; begin Result := n * 2; end;\n"
                         "procedure Bump(var n: Integer); begin n := n + 1; end;\n";

// Each loop body declares a scripter that is built and destroyed within the same iteration, so
// each mean covers both construction and destruction.
void makeScripters()
{
    constexpr int kScripters = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kScripters; ++i)
        TseCustomScripter scripter;
    // Nanoseconds divided by the count and by 1000 give microseconds per scripter.
    const double plain = double(timer.nsecsElapsed()) / kScripters / 1000.0;
    timer.restart();
    for (int i = 0; i < kScripters; ++i)
        KSTScripter scripter(slPascal);
    const double application = double(timer.nsecsElapsed()) / kScripters / 1000.0;
    std::printf("making and freeing a scripter: %.1f us with plain scripts, %.1f us with a base-language default "
                "script\n",
                plain, application);
}

constexpr int kCalls = 1000000;

// Runs `statement` kCalls times; the routines are in the script itself or,
// with `inUnit`, in the script unit "Counters".
void timeCalls(const char *what, const char *statement, bool inUnit)
{
    KSTScripter scripter(slPascal);
    scripter.OptionExplicit = false;
    QString prefix;
    if (inUnit) {
        // A second script in the same scripter; "uses Counters" in the calling script names it
        // through UnitName.
        TseScript &unit = scripter.Scripts().Add();
        unit.UnitName = QStringLiteral("Counters");
        unit.SetSourceText(QLatin1String(kRoutines) + QStringLiteral("begin end."));
        prefix = QStringLiteral("uses Counters;\n");
    } else {
        prefix = QLatin1String(kRoutines);
    }
    TseScript &script = *scripter.CurrentScript;
    // Worked results: Twice(i) leaves s at 2 × 500000500000 = 1000001000000, and Bump(s) leaves
    // 1000000. The Total pass never touches s, so it prints 0.
    script.SetSourceText(prefix + QStringLiteral("var i, s;\nbegin\n  s := 0;\n  for i := 1 to %1 do\n    %2;\n"
                                                 "  Result := s;\nend.")
                                      .arg(kCalls)
                                      .arg(QLatin1String(statement)));
    script.Compile();
    QElapsedTimer timer;
    timer.start();
    const engine::Value result = scripter.Execute();
    std::printf("%-40s %7.1f ns a pass (%s)\n", what, double(timer.nsecsElapsed()) / kCalls,
                qPrintable(engine::VariantToStr(result)));
}

// If the temporary file cannot be opened, this returns at once and prints no line. Otherwise every
// one of the 200 timed iterations makes a new scripter and compiles against the same file.
void loadUnitFiles()
{
    QTemporaryDir folder;
    QFile unit(folder.filePath(QStringLiteral("Counters.pas")));
    if (!unit.open(QIODevice::WriteOnly))
        return;
    unit.write(QByteArray(kRoutines) + "begin end.");
    unit.close();
    constexpr int kLoads = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kLoads; ++i) {
        KSTScripter scripter(slPascal);
        // The search path, extension and UseScriptFiles are set on each new scripter before
        // Compile, since every iteration starts from a fresh one.
        scripter.LibOptions().SearchPath = {folder.path()};
        scripter.LibOptions().SourceFileExt = QStringLiteral(".pas");
        scripter.LibOptions().UseScriptFiles = true;
        scripter.CurrentScript->SetSourceText(QStringLiteral("uses Counters; begin Result := Twice(2); end."));
        scripter.Compile();
    }
    std::printf("new scripter compiling a script that uses a unit file: %.1f us\n",
                double(timer.nsecsElapsed()) / kLoads / 1000.0);
}

} // namespace

// Scripter making and unit-file loading are timed before the loop passes; each pass builds and
// compiles its own scripter.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    makeScripters();
    loadUnitFiles();
    std::printf("1,000,000 passes of a base-language loop:\n");
    timeCalls("empty loop body", "s := s + 1", false);
    timeCalls("routine of the script Twice(i)", "s := s + Twice(i)", false);
    timeCalls("routine of a unit Twice(i)", "s := s + Twice(i)", true);
    timeCalls("routine of a unit Counters.Twice(i)", "s := s + Counters.Twice(i)", true);
    timeCalls("by reference, script Bump(s)", "Bump(s)", false);
    timeCalls("by reference, unit Bump(s)", "Bump(s)", true);
    timeCalls("global of a unit: Total := Total + 1", "Total := Total + 1", true);
    return 0;
}
