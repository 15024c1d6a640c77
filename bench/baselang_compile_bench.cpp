// Compiling base-language scripts: generated scripts of 5,000 and 10,000
// lines go through the whole compile (grammar check, tree walk, code
// generation, label check). The cost should grow linearly with the length.

#include "bench/support/generated_script.h"
#include "languages/base/pascal_script.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double compileMilliseconds(TseScript &target, const QString &source)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        target.SetSourceText(source);
        const auto start = std::chrono::steady_clock::now();
        target.Compile();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

std::unique_ptr<IScriptMachine> idleMachine(TseScript &)
{
    return std::make_unique<bench::IdleMachine>();
}

// A project opens one scripter per script: its first script, parser and
// grammar included, is made with it.
double scripterCreationMilliseconds()
{
    constexpr int kRounds = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
        TseCustomScripter scripter(TseKSTPascalScript::Factory(), idleMachine);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / kRounds;
}

} // namespace

int main()
{
    std::printf("scripter with one script created: %8.3f ms\n", scripterCreationMilliseconds());
    TseCustomScripter scripter(TseKSTPascalScript::Factory(), idleMachine);
    TseScript &target = *scripter.CurrentScript;
    const double small = compileMilliseconds(target, bench::generatedScript(5000));
    const int instructions = target.Instructions().Count();
    const double large = compileMilliseconds(target, bench::generatedScript(10000));
    std::printf("compile  5,000 lines: %8.2f ms (%d instructions)\n", small, instructions);
    std::printf("compile 10,000 lines: %8.2f ms (%d instructions)\n", large, target.Instructions().Count());
    std::printf("ratio 10k/5k: %.2f (linear: 2)\n", large / small);
    std::printf("lines per second: %.0f\n", 10000 / (large / 1000));
    return 0;
}
