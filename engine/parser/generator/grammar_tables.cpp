// grammar_tables OUTPUT GRAMMAR...: reads each grammar file as the program
// does at run time (its UTF-8 text split into lines, loaded and compiled by
// loadedGrammar) and writes the loaded forms as the tables of
// prebuilt_grammars.h into the C++ source OUTPUT.

#include "engine/parser/loaded_grammar.h"
#include "engine/parser/prebuilt_grammars.h"
#include "engine/parser/text_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextStream>

#include <cstdio>

using namespace syntax_parser;

namespace {

// The characters of every text a table names, the grammar text first; a text
// found in the pool already is named where it is.
class Pool {
public:
    explicit Pool(const QString &text) : pool_(text) {}

    PooledText add(const QString &text)
    {
        if (text.isNull())
            return PooledText{0, -1};
        qsizetype at = pool_.indexOf(text);
        if (at < 0) {
            at = pool_.size();
            pool_.append(text);
        }
        return PooledText{int(at), int(text.size())};
    }
    const QString &characters() const { return pool_; }

private:
    QString pool_;
};

QString pooled(PooledText text) { return QStringLiteral("{%1, %2}").arg(text.offset).arg(text.length); }

template <typename T, typename Write>
void writeArray(QTextStream &out, const char *type, const QString &name, const T &items, Write write)
{
    if (items.empty())
        return;
    out << "const " << type << ' ' << name << "[] = {\n";
    for (const auto &item : items) {
        out << "    ";
        write(item);
        out << ",\n";
    }
    out << "};\n";
}

QString arrayOrNull(const QString &name, std::size_t size) { return size == 0 ? QStringLiteral("nullptr") : name; }

void writeGrammar(QTextStream &out, int index, const QString &fileName, const QString &text, QStringList &tableRows)
{
    const std::shared_ptr<const LoadedGrammar> grammar = loadedGrammar(SplitTextLines(text));
    Pool pool(text);
    std::vector<PooledText> lines;
    for (const QString &line : grammar->lines)
        lines.push_back(pool.add(line));
    std::vector<PrebuiltRule> rules;
    for (int i = 0; i < grammar->rules.Count(); ++i) {
        const TNoTerminal &rule = grammar->rules.Items(i);
        rules.push_back(PrebuiltRule{pool.add(rule.IdS), pool.add(rule.Syntax), pool.add(rule.SyntaxText),
                                     rule.ReverseScanning, rule.compiledSequence});
    }
    std::vector<PooledText> errors;
    for (const QString &error : grammar->compiled.allErrorMessages())
        errors.push_back(pool.add(error));
    const auto elements = grammar->compiled.allElements();
    const auto sequences = grammar->compiled.allSequences();
    const auto alternatives = grammar->compiled.allAlternatives();

    const QString suffix = QString::number(index);
    out << "\n// " << fileName << "\n";
    out << "const char16_t kGrammarPool" << suffix << "[] = {";
    const QString &characters = pool.characters();
    for (qsizetype i = 0; i < characters.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << int(characters[i].unicode()) << ',';
    out << "\n};\n";
    writeArray(out, "PooledText", "kGrammarLines" + suffix, lines,
               [&](const PooledText &line) { out << pooled(line); });
    writeArray(out, "PrebuiltRule", "kGrammarRules" + suffix, rules, [&](const PrebuiltRule &rule) {
        out << '{' << pooled(rule.name) << ", " << pooled(rule.syntax) << ", " << pooled(rule.syntaxText) << ", "
            << (rule.reverseScanning ? "true" : "false") << ", " << rule.compiledSequence << '}';
    });
    writeArray(out, "SyntaxElement", "kGrammarElements" + suffix, elements, [&](const SyntaxElement &e) {
        out << "{ElementKind(" << int(e.kind) << "), " << (e.endsKeyword ? "true" : "false") << ", "
            << int(e.character) << ", " << int(e.folded) << ", " << e.syntaxPos << ", " << e.arg << ", " << e.count
            << '}';
    });
    writeArray(out, "SyntaxSequence", "kGrammarSequences" + suffix, sequences, [&](const SyntaxSequence &s) {
        out << '{' << s.firstElement << ", " << s.elementCount << ", " << s.endSyntaxPos << '}';
    });
    writeArray(out, "int", "kGrammarAlternatives" + suffix, alternatives, [&](int a) { out << a; });
    writeArray(out, "PooledText", "kGrammarErrors" + suffix, errors,
               [&](const PooledText &error) { out << pooled(error); });

    tableRows << QStringLiteral("{kGrammarPool%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15}")
                     .arg(suffix)
                     .arg(text.size())
                     .arg(arrayOrNull("kGrammarLines" + suffix, lines.size()))
                     .arg(lines.size())
                     .arg(arrayOrNull("kGrammarRules" + suffix, rules.size()))
                     .arg(rules.size())
                     .arg(arrayOrNull("kGrammarElements" + suffix, elements.size()))
                     .arg(elements.size())
                     .arg(arrayOrNull("kGrammarSequences" + suffix, sequences.size()))
                     .arg(sequences.size())
                     .arg(arrayOrNull("kGrammarAlternatives" + suffix, alternatives.size()))
                     .arg(alternatives.size())
                     .arg(arrayOrNull("kGrammarErrors" + suffix, errors.size()))
                     .arg(errors.size())
                     .arg(grammar->startSequence);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: grammar_tables OUTPUT GRAMMAR...\n", stderr);
        return 2;
    }
    QString source;
    QTextStream out(&source);
    out << "// Generated by grammar_tables from the grammar files named below; do not edit.\n"
           "#include \"engine/parser/prebuilt_grammars.h\"\n\n"
           "namespace syntax_parser {\n\nnamespace {\n";
    QStringList tableRows;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "grammar_tables: cannot read %s\n", argv[i]);
            return 1;
        }
        writeGrammar(out, i - 2, QFileInfo(file).fileName(), QString::fromUtf8(file.readAll()), tableRows);
    }
    out << "\n} // namespace\n\nextern const PrebuiltGrammarTable kPrebuiltGrammarTables[] = {\n    "
        << tableRows.join(QStringLiteral(",\n    ")) << ",\n};\nextern const int kPrebuiltGrammarTableCount = "
        << tableRows.size() << ";\n\n} // namespace syntax_parser\n";
    out.flush();

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source.toUtf8()) < 0 || !output.flush()) {
        std::fprintf(stderr, "grammar_tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
