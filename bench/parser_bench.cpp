// Parsing cost against script length: generated base-language scripts of
// 5,000 and 10,000 lines are checked and walked; the cost should grow
// linearly, so the ratio of the two times should stay near 2.

#include "engine/parser/reserved_words.h"
#include "engine/parser/syntax_parser.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Reads a fixture from the source tree's parser test data as UTF-8. A missing or unreadable file
// ends the run with exit status 2, which keeps it apart from the status 1 used for a script that
// does not parse.
QString readFixture(const char *name)
{
    QFile file(QStringLiteral(MORVANE_SOURCE_DIR "/engine/parser/testdata/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", name);
        std::exit(2);
    }
    return QString::fromUtf8(file.readAll());
}

// A routine of the kind scripts are made of: declarations, arithmetic,
// conditions, loops, a case, a try block, calls, strings and comments.
void appendRoutine(QStringList &lines, int n)
{
    // Each call adds 26 lines. The number n makes Proc<n> and total<n> unique, so routines never
    // redeclare one another.
    const QString i = QString::number(n);
    lines << "procedure Proc" + i + "(var count: Integer; title: String);"
          << "var total" + i + ", k: Integer;"
          << "begin"
          << "  total" + i + " := count * " + i + " + Length(title) - (count div 3);"
          << "  if (total" + i + " > 100) and not (title = 'x') then"
          << "    count := count + 1"
          << "  else"
          << "  begin"
          << "    count := count - 1; // shrink"
          << "  end;"
          << "  for k := 1 to 10 do"
          << "    count := count + k * 2;"
          << "  while count > 0 do count := count div 2;"
          << "  case count of"
          << "    1, 2: title := 'one or two';"
          << "    3: title := Format('%d items', [count]);"
          << "  else"
          << "    title := IntToStr(count) + #13#10;"
          << "  end;"
          << "  try"
          << "    Query.Open; Query.FieldByName('Name').AsString := title;"
          << "  except"
          << "    ShowMessage('failed ' + title); /* reported */"
          << "  end;"
          << "end;"
          << "";
}

// The header is 4 lines, then routines fill about nine tenths, then calls fill the rest. For 5000
// lines, 172 routines give 4 + 26*172 = 4476 lines. After "begin", 522 calls reach 4999 lines, and
// "end." makes exactly 5000.
QStringList generateScript(int lineCount)
{
    QStringList lines;
    lines << "program Generated;" << "uses Classes, SysUtils;" << "var counter: Integer;" << "";
    int routine = 0;
    // The margin of 30 against a 26-line routine stops the routines short of the nine-tenths mark.
    // For 5000 the mark is 4500, and they stop at 4476.
    while (lines.size() + 30 < lineCount - lineCount / 10)
        appendRoutine(lines, routine++);
    lines << "begin";
    for (int k = 0; lines.size() < lineCount - 1; ++k)
        lines << QStringLiteral("  Proc%1(counter, 'call %2');").arg(k % qMax(routine, 1)).arg(k);
    lines << "end.";
    return lines;
}

// Both times are medians over the repeats. nodes and effort come from the last repeat.
struct Measurement {
    double checkMs = 0;
    double walkMs = 0;
    int nodes = 0;
    int effort = 0;
};

// Uses the monotonic steady clock, so a change to the wall clock cannot distort a timing.
double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// repeats must be at least 1, or the median indexes an empty vector. With 7 repeats the median is
// the element at index 3, the middle of the sorted seven.
Measurement measure(TseSyntaxParser &parser, const QStringList &script, int repeats)
{
    parser.SetStrings(script);
    int visited = 0;
    // Both node events of every rule bump the same counter. A node that raises both is therefore
    // counted twice, which is why nodes is visited / 2.
    for (int rule = 0; rule < parser.NoTerminals().Count(); ++rule)
        parser.NoTerminals()[rule].AssignNodeScanningEvents([&visited](TNoTerminalNode *) { ++visited; },
                                                            [&visited](TNoTerminalNode *) { ++visited; });
    std::vector<double> checks;
    std::vector<double> walks;
    Measurement m;
    for (int r = 0; r < repeats; ++r) {
        TParsingResults result;
        auto start = std::chrono::steady_clock::now();
        parser.CheckLanguage(result);
        checks.push_back(elapsedMs(start));
        // Any result other than srCorrect stops the whole run with status 1. MaxInputPos shows how
        // far the parser got.
        if (result.Result != srCorrect) {
            std::fprintf(stderr, "generated script does not parse (furthest position %d)\n", result.MaxInputPos);
            std::exit(1);
        }
        // Reset before each walk, so the node count reflects one walk and does not add up across
        // repeats.
        visited = 0;
        start = std::chrono::steady_clock::now();
        parser.ScanSyntaxTree();
        walks.push_back(elapsedMs(start));
        m.nodes = visited / 2;
        m.effort = parser.Effort();
    }
    std::sort(checks.begin(), checks.end());
    std::sort(walks.begin(), walks.end());
    m.checkMs = checks[checks.size() / 2];
    m.walkMs = walks[walks.size() / 2];
    return m;
}

} // namespace

int main()
{
    TseSyntaxParser parser;
    const QString grammar = readFixture("base.grammar");
    auto start = std::chrono::steady_clock::now();
    // The first grammar load on the parser that the measurements then reuse.
    parser.SetGrammarText(grammar);
    const double loadMs = elapsedMs(start);
    // Every script's parser sets its language's grammar again.
    constexpr int kGrammarRounds = 50;
    // The per-round average includes constructing and destroying each fresh parser, not only
    // SetGrammarText.
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < kGrammarRounds; ++round) {
        TseSyntaxParser another;
        another.SetGrammarText(grammar);
    }
    const double reloadMs = elapsedMs(start) / kGrammarRounds;

    // One reserved word per line, and blank lines are dropped. The lambda below captures reserved
    // by reference, and reserved lives until main returns.
    const TReservedWords reserved(readFixture("base.reserved").split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    parser.Comments().Clear();
    parser.Comments().Add("/*", "*/");
    parser.Comments().Add("(*", "*)");
    parser.Comments().Add("//", "\r");
    parser.WholeWordKeywords = true;
    parser.NoTerminals()[52].OnAcceptNode = [&reserved](TNoTerminalNode *node) {
        return reserved.AcceptIdentifier(node);
    };

    std::printf("grammar load (73 rules): %.3f ms\n", loadMs);
    std::printf("grammar set on a new parser: %.3f ms\n", reloadMs);
    std::printf("%8s %9s %9s %11s %10s %9s\n", "lines", "chars", "nodes", "effort", "check ms", "walk ms");
    Measurement results[2];
    const int sizes[2] = {5000, 10000};
    for (int s = 0; s < 2; ++s) {
        const QStringList script = generateScript(sizes[s]);
        // An odd repeat count gives a true middle value for the median.
        results[s] = measure(parser, script, 7);
        // The character count includes two characters of "\r\n" between lines.
        std::printf("%8lld %9lld %9d %11d %10.2f %9.2f\n", static_cast<long long>(script.size()),
                    static_cast<long long>(script.join("\r\n").size()), results[s].nodes, results[s].effort,
                    results[s].checkMs, results[s].walkMs);
    }
    std::printf("ratio 10000/5000 lines: check %.2f, walk %.2f\n", results[1].checkMs / results[0].checkMs,
                results[1].walkMs / results[0].walkMs);
    return 0;
}
