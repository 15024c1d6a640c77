#pragma once
// A grammar text read into rules and compiled, once per text in the process.
// Creating a script parser sets its language's grammar every time, and a
// project opens dozens of scripts; reading and compiling the same text again
// for each of them was most of the cost of creating one. The loaded form is
// never changed after it is built, so every parser set to that text shares
// it; each parser copies the rule list only (names and syntaxes share their
// text), because handlers and flags on the rules are set per parser.

#include "engine/parser/compiled_syntax.h"
#include "engine/parser/no_terminal.h"

#include <QStringList>
#include <memory>

namespace syntax_parser {

struct LoadedGrammar {
    QStringList lines;
    // The rules as read, with no handlers: the model each parser copies.
    TNoTerminals rules;
    CompiledSyntax compiled;
    // Rule 0's sequence, or an empty one for an empty grammar.
    int startSequence = -1;
};

// The loaded form of `lines`, built on first use and kept for the few
// grammars last asked for. Safe to call from several threads.
std::shared_ptr<const LoadedGrammar> loadedGrammar(const QStringList &lines);

} // namespace syntax_parser
