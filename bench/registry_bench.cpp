// The class registry: importing host classes (the first import of a class in
// the process reads its meta-object, later imports into new registries reuse
// that), and calling members from base-language scripts — a method imported
// through the meta-object system, a bound method, a hand-registered routine,
// published and extended property reads, and a late-bound call by name.

#include "engine/compiler/script.h"
#include "engine/registry/class_binder.h"
#include "engine/registry/class_registry.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"
#include "languages/app_scripter_language.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <cstdio>
#include <memory>

namespace benchhost {

// Base class of TBenchHost. Its two properties are inherited, so they count toward the 7
// properties that the import line reports. Caption goes through the caption and setCaption
// accessors, while Tag is read and written straight from the field.
class TBenchBase : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TBenchBase")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Tag MEMBER tag)

public:
    // Marking the constructor Q_INVOKABLE puts it in the meta-object, so QMetaObject::newInstance
    // can build a TBenchBase.
    Q_INVOKABLE explicit TBenchBase(QObject *owner = nullptr) : QObject(owner) {}
    Q_INVOKABLE QString Describe() const { return caption_; }
    Q_INVOKABLE void Clear() { caption_.clear(); }
    QString caption() const { return caption_; }
    void setCaption(const QString &value) { caption_ = value; }
    // Exposed as Tag through MEMBER, so the meta-object reads and writes this field with no
    // accessor.
    int tag = 0;

private:
    QString caption_;
};

// The class every registry pass imports and calls. Its invokable methods are reachable through the
// meta-object, and the properties Count, Ratio, Active, Title and Big join the two inherited ones.
class TBenchHost : public TBenchBase {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TBenchHost")
    Q_PROPERTY(int Count READ count WRITE setCount)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(bool Active MEMBER active)
    Q_PROPERTY(QString Title MEMBER title)
    Q_PROPERTY(qint64 Big MEMBER big)

public:
    Q_INVOKABLE explicit TBenchHost(QObject *owner = nullptr) : TBenchBase(owner) {}
    Q_INVOKABLE int Add(int a, int b) const { return a + b; }
    Q_INVOKABLE int Add3(int a, int b, int c) const { return a + b + c; }
    Q_INVOKABLE QString Join(const QString &a, const QString &b) const { return a + b; }
    // f defaults to 2, so a call with one argument doubles it; for example, Scale(3) gives 6.
    Q_INVOKABLE double Scale(double v, double f = 2) const { return v * f; }
    Q_INVOKABLE void Swap(int &a, int &b) const { std::swap(a, b); }
    Q_INVOKABLE bool IsEven(int v) const { return v % 2 == 0; }
    Q_INVOKABLE int Max(int a, int b) const { return a > b ? a : b; }
    Q_INVOKABLE int Min(int a, int b) const { return a < b ? a : b; }
    Q_INVOKABLE QString Upper(const QString &s) const { return s.toUpper(); }
    Q_INVOKABLE int Length(const QString &s) const { return int(s.size()); }
    int count() const { return count_; }
    void setCount(int value) { count_ = value; }
    // Not Q_INVOKABLE, so the meta-object does not list it. Scripts reach it only under the name
    // "Bound" from bindBenchHost, and it returns a - b; for example, Bound(5, 1) gives 4.
    int bound(int a, int b) const { return a - b; }
    double ratio = 0;
    bool active = false;
    QString title;
    qint64 big = 0;

private:
    // Starts at 7 for each new host, so the Count read pass adds 7 on each of 1,000,000 passes and
    // prints 7000000.
    int count_ = 7;
};

} // namespace benchhost

namespace {

using benchhost::TBenchHost;

// main calls this before any import or script, so the "Bound" registration is in place for every
// later step.
void bindBenchHost() { engine::BindClass<TBenchHost>().method("Bound", &TBenchHost::bound); }

// Times three ways of importing TBenchHost. Each TseClasses lives only inside its block or loop
// body, so its destruction falls inside the timed span.
void importClasses()
{
    QElapsedTimer timer;
    timer.start();
    {
        TseClasses classes;
        classes.DefineClass(&TBenchHost::staticMetaObject, TDefineClassOptions());
    }
    // Measured once, in nanoseconds, and later divided by 1000 to print microseconds.
    const qint64 first = timer.nsecsElapsed();
    constexpr int kImports = 2000;
    timer.restart();
    for (int i = 0; i < kImports; ++i) {
        TseClasses classes;
        classes.DefineClass(&TBenchHost::staticMetaObject, TDefineClassOptions());
    }
    // Mean nanoseconds per import; for example, 4,000,000 ns over 2000 imports prints as 2.0 us.
    const double later = double(timer.nsecsElapsed()) / kImports;
    timer.restart();
    for (int i = 0; i < kImports; ++i) {
        TseClasses classes;
        // Without TDefineClassOptions the call takes its default options; the printout labels this
        // the published import.
        classes.DefineClass(&TBenchHost::staticMetaObject);
    }
    const double published = double(timer.nsecsElapsed()) / kImports;
    std::printf("extended import of a 2-class hierarchy (16 methods, 7 properties): first %.1f us, later %.1f us "
                "each; published import %.1f us each\n",
                first / 1000.0, later / 1000.0, published / 1000.0);
}

// Each printed time is the total divided by this count, so it includes the loop's own cost; the
// empty-body pass gives that baseline.
constexpr int kCalls = 1000000;

// Runs `statement` kCalls times in a base-language loop.
void timeCalls(const char *what, const char *statement)
{
    TBenchHost host;
    KSTScripter scripter(slPascal);
    scripter.OptionExplicit = false;
    scripter.Classes().DefineClass(&TBenchHost::staticMetaObject, TDefineClassOptions());
    TseClass &entry = *scripter.Classes().ClassByName(QStringLiteral("TBenchHost"));
    // Declared with 2 arguments and an integer result. The routine reads input arguments 0 and 1
    // as integers and returns their sum; for example, HandAdd(5, 1) gives 6.
    entry.DefineMethod(QStringLiteral("HandAdd"), 2, engine::tkInteger, nullptr, [](TseVirtualMachine &machine) {
        machine.ReturnOutputArg(
            engine::Value::makeInteger(machine.GetInputArgAsInteger(0) + machine.GetInputArgAsInteger(1)));
    });
    TseScript &script = *scripter.CurrentScript;
    // Its members are reached without naming it; "Obj" names it as a value.
    script.UsesObject(&host, QStringLiteral("Host"), QString());
    script.AddObject(QStringLiteral("Obj"), &host);
    // %1 becomes 1000000 and %2 the statement. For "s := s + Add(i, 1)", s ends at 500000500000 +
    // 1000000 = 500001500000, which is printed as the result.
    script.SetSourceText(QStringLiteral("var i, s, o;\nbegin\n  s := 0;\n  o := Obj;\n  for i := 1 to %1 do\n    %2;\n"
                                        "  Result := s;\nend.")
                             .arg(kCalls)
                             .arg(QLatin1String(statement)));
    script.Compile();
    // Execute is called on the machine after Compile, so only running the script falls between
    // timer start and stop.
    auto &machine = static_cast<TseVirtualMachine &>(*script.VirtualMachine());
    QElapsedTimer timer;
    timer.start();
    const engine::Value result = machine.Execute();
    const double perCall = double(timer.nsecsElapsed()) / kCalls;
    std::printf("%-44s %7.1f ns a pass (%s)\n", what, perCall, qPrintable(engine::VariantToStr(result)));
}

} // namespace

// Order matters: the binding is registered first, then the import timings run, then each pass
// builds its own host, scripter and script.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    bindBenchHost();
    importClasses();
    std::printf("1,000,000 passes of a base-language loop, each with one member access:\n");
    timeCalls("empty loop body", "s := s + 1");
    timeCalls("hand-registered routine HandAdd(i, 1)", "s := s + HandAdd(i, 1)");
    timeCalls("imported method Add(i, 1)", "s := s + Add(i, 1)");
    timeCalls("bound method Bound(i, 1)", "s := s + Bound(i, 1)");
    timeCalls("imported property read Count", "s := s + Count");
    // This pass never adds to s, so its result prints 0.
    timeCalls("imported property write Count := i", "Count := i");
    // o is assigned from Obj once before the loop, while Add is found by name through o on every
    // pass.
    timeCalls("late-bound call o.Add(i, 1)", "s := s + o.Add(i, 1)");
    timeCalls("late-bound property read o.Count", "s := s + o.Count");
    return 0;
}

#include "registry_bench.moc"
