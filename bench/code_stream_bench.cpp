// The compiled image of a base-language script of 5,000 and 10,000 lines:
// its size, the cost of writing it (paid by every compilation), of loading
// it with all its checks, and of saving a loaded script again. The load must
// give back the compiled listing.

#include "bench/support/generated_script.h"
#include "engine/compiler/code_stream.h"
#include "engine/compiler/disassembler.h"
#include "languages/base/pascal_script.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Runs the action 7 times and keeps the fastest run, so one slow run caused by the machine does
// not change the figure.
double bestMilliseconds(const std::function<void()> &action)
{
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        action();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

bool measure(TseCustomScripter &scripter, int lines)
{
    TseScript &compiled = *scripter.CurrentScript;
    // A second script in the same scripter receives the image. It is removed at the end, so the
    // next call again starts with only the compiled script.
    TseScript &loaded = scripter.Scripts().Add();
    compiled.SetSourceText(bench::generatedScript(lines, {"var g1, g2: Integer;", "const Limit = 10;"}));
    compiled.Compile();
    // The image is taken once after the compile. The write timing builds it again each round,
    // while the load timing reads this one copy.
    const QByteArray image = compiled.CodeStream();
    const int instructions = compiled.Instructions().Count();

    const double write = bestMilliseconds([&] { (void)WriteCodeImage(compiled); });
    const double load = bestMilliseconds([&] { loaded.LoadCodeFromStream(image); });
    QByteArray saved;
    const double save = bestMilliseconds([&] { loaded.SaveCodeToStream(saved); });
    // The round trip counts as identical only if the loaded script's listing with rows and columns
    // matches the compiled one and the saved bytes equal the original image.
    const bool same = Disassemble(loaded.FirstInstruction(), loRowCol) == Disassemble(compiled.FirstInstruction(), loRowCol)
        && saved == image;

    std::printf("%6d lines, %6d instructions: image %8lld bytes (%.1f per instruction, symbols %d bytes)\n", lines,
                instructions, static_cast<long long>(image.size()), double(image.size()) / instructions,
                int(image.size() > 60 ? *reinterpret_cast<const std::int32_t *>(image.constData() + 60) : 0));
    std::printf("        write %7.2f ms   load (checked) %7.2f ms   save loaded (copy) %6.3f ms   round trip %s\n",
                write, load, save, same ? "identical" : "DIFFERS");
    scripter.Scripts().Remove(&loaded);
    return same;
}

} // namespace

int main()
{
    TseCustomScripter scripter(TseKSTPascalScript::Factory(),
                               [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<bench::IdleMachine>(); });
    const bool small = measure(scripter, 5000);
    const bool large = measure(scripter, 10000);
    // The exit code is 0 only if both sizes come back identical.
    return small && large ? 0 : 1;
}
