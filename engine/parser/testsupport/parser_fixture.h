#pragma once
// Helpers for the parser tests: one-line grammars, a compact tree dump, and
// parsers set up like the three script languages from the grammar files that
// testdata/extract-grammars wrote.

#include "engine/parser/reserved_words.h"
#include "engine/parser/syntax_parser.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(TSyntaxResult result, std::ostream *out)
{
    static const char *const names[] = {"srNotDefined", "srCorrect", "srIncomplete", "srOverFlow", "srIncorrect"};
    *out << names[result];
}

namespace parser_test {

// The tree as text: a node with children is "name(child child)", a leaf is
// "name[text]"; the root is left out when `withRoot` is false.
QString dumpTree(const TNoTerminalNode *node, bool withRoot = false);

// Checks `input` against a grammar; the parser is reused by the caller.
TParsingResults check(TseSyntaxParser &parser, const QString &input);

enum class Language { Base, Kestrel, Basic };

QString readTestData(const QString &fileName);

// A parser with a language's grammar, comment pairs, string delimiter,
// reserved words on its identifier rule, and whole-word keywords.
class LanguageParser {
public:
    explicit LanguageParser(Language language);

    TseSyntaxParser parser;
    int identifierRule = -1;
    TParsingResults check(const QString &source);
    // Row and column of the furthest failure, as the compiler reports it.
    QString failurePosition(const TParsingResults &result) const;

private:
    std::unique_ptr<TReservedWords> reserved_;
};

} // namespace parser_test
