// Compiling base-language scripts: generated scripts of 5,000 and 10,000
// lines go through the whole compile (grammar check, tree walk, code
// generation, label check). The cost should grow linearly with the length.

#include "engine/compiler/script_machine.h"
#include "languages/base/pascal_script.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

class IdleMachine : public IScriptMachine {
public:
    bool Running() const override { return false; }
    void Clear() override {}
    void SolveAbsoluteAddressing() override {}
    const TSimplifiedCode *CurrentInstruction() const override { return nullptr; }
    const TSimplifiedCode *RunningPrepareInstruction() const override { return nullptr; }
    engine::Value &GlobalEntry(int) override { return scratch_; }
    engine::Value &LocalEntry(int) override { return scratch_; }
    void ReturnOutputArg(const engine::Value &) override {}

private:
    engine::Value scratch_;
};

// One routine of 20 lines with the constructs scripts are made of.
void appendRoutine(QStringList &lines, int n)
{
    const QString i = QString::number(n);
    lines << "function Calc" + i + "(var count: Integer; title: String): Integer;"
          << "var total, k: Integer;"
          << "begin"
          << "  total := count * " + i + " + (count div 3) - 1.5e2;"
          << "  if (total > 100) and not (title = 'x') then"
          << "    count := count + 1"
          << "  else"
          << "    count := count - 1;"
          << "  for k := 1 to 10 do"
          << "    if k mod 2 = 0 then continue else total := total + k;"
          << "  case count of 1, 2: total := 0; 3: total := $FF; else total := -1; end;"
          << "  try"
          << "    total := total div count;"
          << "  except"
          << "    total := 0;"
          << "  end;"
          << "  while total > 0 do total := total - 7;"
          << "  repeat k := k - 1; until k <= 0;"
          << "  Result := total + 'n'#13#10;"
          << "end;";
}

QString script(int lines)
{
    QStringList text;
    for (int n = 0; int(text.size()) < lines - 5; ++n)
        appendRoutine(text, n);
    text << "var c;" << "begin" << "  c := 1;" << "  c := Calc0(c, 'a');" << "end.";
    return text.join(QStringLiteral("\r\n"));
}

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

} // namespace

int main()
{
    TseCustomScripter scripter(TseKSTPascalScript::Factory(),
                               [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
    TseScript &target = *scripter.CurrentScript;
    const double small = compileMilliseconds(target, script(5000));
    const int instructions = target.Instructions().Count();
    const double large = compileMilliseconds(target, script(10000));
    std::printf("compile  5,000 lines: %8.2f ms (%d instructions)\n", small, instructions);
    std::printf("compile 10,000 lines: %8.2f ms (%d instructions)\n", large, target.Instructions().Count());
    std::printf("ratio 10k/5k: %.2f (linear: 2)\n", large / small);
    std::printf("lines per second: %.0f\n", 10000 / (large / 1000));
    return 0;
}
