// The virtual machine on assembled programs shaped like what the compilers
// emit: a 20-million-pass integer loop, recursive fib(30) through script
// calls, 1 million calls of a registered host method, 1 million host->script
// calls by name, 200,000 string appends, and a sieve of 2 million three times.
// Prints the best of a few runs of each.

#include "engine/compiler/script.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/registry/conversions.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using engine::Value;

// Runs action the given number of times, timing each run on its own with a fresh QElapsedTimer,
// and returns the shortest run in seconds. A single slow run therefore does not set the reported
// figure.
double bestSeconds(int runs, const std::function<void()> &action)
{
    // Starts above any real time, so the first run always replaces it. With runs of zero or less,
    // the function returns 1e30 unchanged.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// Holds a scripter, its current script and that script's machine. Members are set up in
// declaration order, so scripter must stay first, or script and machine would be bound through an
// empty pointer.
struct Bench {
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>();
    TseScript &script = *scripter->CurrentScript;
    TseVirtualMachine &machine = *static_cast<TseVirtualMachine *>(script.VirtualMachine());

    // Assembles the listing into the script. hostMethodCalls passes an empty listing and assembles
    // later, once the class its CallProc names is registered.
    explicit Bench(const QStringList &listing) { testsupport::Assemble(script, listing); }
    // Declares count variables named a0, a1 and so on in the named routine, with the position i as
    // the last value. fib and hostToScriptCalls declare one each before calling the routine by
    // name with one value.
    void arguments(const QString &routine, int count)
    {
        // The routine must be in the assembled listing, since info is used without a check.
        TseRoutineInfo *info = script.ScriptInfo().RoutineByName(routine);
        for (int i = 0; i < count; ++i)
            info->DeclareVariable(QStringLiteral("a%1").arg(i), -1, moNone, i);
    }
};

void report(const char *name, double seconds, const QString &result)
{
    // Prints the name left-aligned in 34 columns, then the time with three decimals in 8 columns,
    // then the result. qPrintable's pointer lasts only for this statement.
    std::printf("%-34s %8.3f s   result %s\n", name, seconds, qPrintable(result));
}

// i := 0; s := 0; while i < 20000000 do begin s := s + i; i := i + 1 end
void integerLoop()
{
    // Variables 0 and 1 are i and s. Each pass compares i with 20000000 and leaves through
    // JumpIfFalse to DONE, which returns s. s is the sum of 0 to 19,999,999, that is
    // 199,999,990,000,000.
    Bench bench({
        "Prepare int=2 str='Main'",
        "StoreVarInteger int=0 i64=0 str='i'",
        "StoreVarInteger int=1 i64=0 str='s'",
        "LOOP:",
        "PushVar int=0",
        "PushInteger i64=20000000",
        "OperLess",
        "JumpIfFalse int=@DONE",
        "PushVar int=1",
        "PushVar int=0",
        "OperAdd",
        "StoreVar int=1",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "Jump int=@LOOP",
        "DONE:",
        "PushVar int=1",
        "Ret",
    });
    Value result;
    // Each of the three runs executes the whole program. result is captured by reference and keeps
    // the value of the last run.
    const double seconds = bestSeconds(3, [&] { result = bench.machine.Execute(); });
    report("integer loop, 20M passes", seconds, engine::VariantToStr(result));
}

// function Fib(n): if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2)
void fib()
{
    // The leading Jump skips the Fib body. Fib reads n at index -1 and keeps Result at 0; when n <
    // 2 it copies n into Result, and otherwise it makes two one-argument calls (byte=1), each
    // followed by PushOutput, and adds them. fib(30) is 832,040, reached in 2 × 1,346,269 - 1 =
    // 2,692,537 calls.
    Bench bench({
        "Jump int=@MAIN",
        "FIB:",
        "Prepare int=1 str='Fib'",
        "PushVar int=-1 str='n'",
        "PushInteger i64=2",
        "OperLess",
        "JumpIfFalse int=@REC",
        "CopyVar int=-1 int2=0",
        "Jump int=@END",
        "REC:",
        "PushVar int=-1",
        "PushInteger i64=1",
        "OperSub",
        "Call int=@FIB byte=1",
        "PushOutput",
        "PushVar int=-1",
        "PushInteger i64=2",
        "OperSub",
        "Call int=@FIB byte=1",
        "PushOutput",
        "OperAdd",
        "StoreVar int=0",
        "END:",
        "PushVar int=0 str='Result'",
        "Ret",
        "MAIN:",
        "Prepare str='Main'",
        "Ret",
    });
    // Fib gets its one declared argument before ExecuteSubroutine passes it the value 30.
    bench.arguments(QStringLiteral("Fib"), 1);
    Value result;
    const double seconds =
        bestSeconds(3, [&] { result = bench.machine.ExecuteSubroutine(QStringLiteral("Fib"), Value::makeInteger(30)); });
    report("fib(30) by script calls", seconds, engine::VariantToStr(result));
}

// for i := 1 to 1000000 do s := Host.Add(s, i)
void hostMethodCalls()
{
    // Starts empty because the CallProc line embeds the indexes of THost and Add, which exist only
    // once they are registered.
    Bench bench({});
    QObject host;
    TseClass &hostClass = bench.scripter->Classes().Add(QStringLiteral("THost"));
    bench.scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    TseMethod &add = hostClass.AddMethod(QStringLiteral("Add"));
    // Adds the first two input arguments as 64-bit integers and returns the sum as the output.
    add.Proc = [](TseVirtualMachine &vm) {
        vm.ReturnOutputArg(Value::makeInt(vm.GetInputArgAsInt64(0) + vm.GetInputArgAsInt64(1)));
    };
    // Packs Add's index, THost's index and the call kind into one integer, which the CallProc line
    // carries as int3.
    const std::int32_t reference = PackMemberReference(add.Index(), hostClass.Index(), mrMethodCall);
    // Same loop as integerLoop up to 1,000,000, with s := Host.Add(s, i). CallProc takes the two
    // pushed values (byte=2), and PushOutput puts the sum on the stack for StoreVar.
    testsupport::Assemble(bench.script, {
        "Prepare int=2 str='Main'",
        "StoreVarInteger int=0 i64=0 str='i'",
        "StoreVarInteger int=1 i64=0 str='s'",
        "LOOP:",
        "PushVar int=0",
        "PushInteger i64=1000000",
        "OperLess",
        "JumpIfFalse int=@DONE",
        "PushVar int=1",
        "PushVar int=0",
        QStringLiteral("CallProc byte=2 small=1 int=0 int3=%1 str='Add' str2='THost'").arg(reference),
        "PushOutput",
        "StoreVar int=1",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "Jump int=@LOOP",
        "DONE:",
        "PushVar int=1",
        "Ret",
    });
    Value result;
    const double seconds = bestSeconds(3, [&] { result = bench.machine.Execute(); });
    report("host method calls, 1M", seconds, engine::VariantToStr(result));
}

// 1,000,000 times from the host: Inc(x) by name
void hostToScriptCalls()
{
    // Inc reads its argument at index -1 and leaves it plus one on the stack for Ret.
    Bench bench({
        "INC:",
        "Prepare int=0 str='Inc'",
        "PushVar int=-1",
        "PushInteger i64=1",
        "OperAdd",
        "Ret",
    });
    bench.arguments(QStringLiteral("Inc"), 1);
    Value value = Value::makeInteger(0);
    const double seconds = bestSeconds(3, [&] {
        // Reset at the start of each run, so every run makes the same million calls from 0.
        value = Value::makeInteger(0);
        // Each call goes through the scripter's lookup by name and feeds its result back as the
        // next argument.
        for (int i = 0; i < 1000000; ++i)
            value = bench.scripter->ExecuteSubroutine(QStringLiteral("Inc"), value);
    });
    report("host->script calls by name, 1M", seconds, engine::VariantToStr(value));
}

// s := ''; for i := 1 to 200000 do s := s + 'x'; then Copy and Pos-like reads
void stringAppends()
{
    // Variables 0 and 1 are s and i. The loop appends 'x' to s 200,000 times with OperAdd.
    // PushIdxVar with one index (byte=1) then reads s at 100000, and that element is the reported
    // result.
    Bench bench({
        "Prepare int=2 str='Main'",
        "StoreVarString int=0 int3=0 str='s'",
        "StoreVarInteger int=1 i64=0 str='i'",
        "LOOP:",
        "PushVar int=1",
        "PushInteger i64=200000",
        "OperLess",
        "JumpIfFalse int=@DONE",
        "PushVar int=0",
        "PushString str='x'",
        "OperAdd",
        "StoreVar int=0",
        "PushVar int=1",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=1",
        "Jump int=@LOOP",
        "DONE:",
        "PushInteger i64=100000",
        "PushIdxVar int=0 byte=1",
        "Ret",
    });
    Value result;
    const double seconds = bestSeconds(3, [&] { result = bench.machine.Execute(); });
    report("string appends, 200k", seconds, engine::VariantToStr(result));
}

// flags := array 0..2000000; sieve of Eratosthenes; count the primes; 3 times
void sieve()
{
    // Variables 0 to 4 are flags, i, j, count and round. Each round makes a fresh array, resets
    // count and walks i from 2 to 2,000,000. An unmarked i adds one to count and stores constant 0
    // into flags at 2i, 3i and so on. Only the last round's count is returned.
    Bench bench({
        "Prepare int=5 str='Main'",
        "StoreVarInteger int=4 i64=0 str='round'",
        "ROUND:",
        "PushVar int=4",
        "PushInteger i64=3",
        "OperLess",
        "JumpIfFalse int=@FINISHED",
        "PushInteger i64=2000000",
        "InitArray",
        "StoreVar int=0 str='flags'",
        "Drop int=1",
        "StoreVarInteger int=3 i64=0 str='count'",
        "StoreVarInteger int=1 i64=2 str='i'",
        "OUTER:",
        "PushVar int=1",
        "PushInteger i64=2000000",
        "OperLE",
        "JumpIfFalse int=@NEXTROUND",
        "PushVar int=1",
        "PushIdxVar int=0 byte=1",
        "JumpIfTrue int=@SKIP",
        "PushVar int=3",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=3",
        "PushVar int=1",
        "PushVar int=1",
        "OperAdd",
        "StoreVar int=2 str='j'",
        "INNER:",
        "PushVar int=2",
        "PushInteger i64=2000000",
        "OperLE",
        "JumpIfFalse int=@SKIP",
        "PushConst byte=0",
        "PushVar int=2",
        "StoreIdxVar int=0 byte=1",
        "PushVar int=2",
        "PushVar int=1",
        "OperAdd",
        "StoreVar int=2",
        "Jump int=@INNER",
        "SKIP:",
        "PushVar int=1",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=1",
        "Jump int=@OUTER",
        "NEXTROUND:",
        "PushVar int=4",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=4",
        "Jump int=@ROUND",
        "FINISHED:",
        "PushVar int=3",
        "Ret",
    });
    Value result;
    const double seconds = bestSeconds(3, [&] { result = bench.machine.Execute(); });
    report("sieve of 2M, 3 rounds", seconds, engine::VariantToStr(result));
}

} // namespace

// With an argument, only the benchmarks whose name contains it (for profiling).
int main(int argc, char **argv)
{
    const struct {
        const char *name;
        void (*run)();
    } benchmarks[] = {{"loop", integerLoop},        {"fib", fib},          {"host", hostMethodCalls},
                      {"calls", hostToScriptCalls}, {"appends", stringAppends}, {"sieve", sieve}};
    // Without an argument every benchmark runs. With one, strstr picks those whose name contains
    // it, so "a" runs calls and appends.
    for (const auto &benchmark : benchmarks)
        if (argc < 2 || std::strstr(benchmark.name, argv[1]))
            benchmark.run();
    return 0;
}
