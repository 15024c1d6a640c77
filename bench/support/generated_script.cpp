/*
 * Builds a synthetic base-language script. The caller's prologue lines come first, then copies of
 * one 20-line routine named Calc0, Calc1 and so on, then a 5-line main block that calls Calc0. The
 * lines are joined with CRLF.
 */
#include "bench/support/generated_script.h"

#include <QStringList>

namespace bench {
namespace {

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

} // namespace

QString generatedScript(int lines, const QStringList &prologue)
{
    QStringList text = prologue;
    // Routines are added until the count reaches lines - 5, so the result can overshoot. For
    // example, lines = 50 with no prologue adds three routines (60 lines) and gives 65 lines.
    for (int n = 0; int(text.size()) < lines - 5; ++n)
        appendRoutine(text, n);
    text << "var c;" << "begin" << "  c := 1;" << "  c := Calc0(c, 'a');" << "end.";
    return text.join(QStringLiteral("\r\n"));
}

} // namespace bench
