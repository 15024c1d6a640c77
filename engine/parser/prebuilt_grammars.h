#pragma once
// The languages' grammars are read and compiled when the program is built
// (generator/grammar_tables.cpp runs the very code that reads them at run
// time and writes what it made as tables). Every run used to read and
// compile its language's grammar first, about a tenth of the work of running
// an empty script; a parser set to one of these texts now takes the tables.
// Any other text, or a grammar file changed after the build, is read as
// before.

#include "engine/parser/compiled_syntax.h"
#include "engine/parser/loaded_grammar.h"

#include <QString>

#include <memory>

namespace syntax_parser {

// A text in a table's character pool; a length of -1 is the null string.
struct PooledText {
    int offset = 0;
    int length = -1;
};

struct PrebuiltRule {
    PooledText name;
    PooledText syntax;
    PooledText syntaxText;
    bool reverseScanning = false;
    int compiledSequence = -1;
};

// One grammar text and its loaded form. The pool begins with the text.
struct PrebuiltGrammarTable {
    const char16_t *pool = nullptr;
    int textLength = 0;
    const PooledText *lines = nullptr;
    int lineCount = 0;
    const PrebuiltRule *rules = nullptr;
    int ruleCount = 0;
    const SyntaxElement *elements = nullptr;
    int elementCount = 0;
    const SyntaxSequence *sequences = nullptr;
    int sequenceCount = 0;
    const int *alternatives = nullptr;
    int alternativeCount = 0;
    const PooledText *errors = nullptr;
    int errorCount = 0;
    int startSequence = -1;
};

// The generated tables.
extern const PrebuiltGrammarTable kPrebuiltGrammarTables[];
extern const int kPrebuiltGrammarTableCount;

// The loaded form of `text` when it is one of the grammars built with the
// program (made from its tables once per process); nullptr otherwise.
std::shared_ptr<const LoadedGrammar> prebuiltGrammar(const QString &text);

} // namespace syntax_parser
