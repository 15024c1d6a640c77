#pragma once
// A grammar's rules compiled once, at load, into element sequences, so that
// matching never re-reads brackets or re-splits alternative groups. The
// elements keep the positions of the syntax text they came from. A malformed
// sub-syntax compiles into a GrammarError element: the error is raised only
// when matching reaches it, exactly as if the text were interpreted.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace syntax_parser {

enum class ElementKind : std::uint8_t {
    Character,             // one character, compared without regard to ASCII case
    Literal,               // quoted text: its characters matched as one element
    RuleReference,         // a child node of another rule
    Optional,              // [ ... ]
    Repetition,            // ( ... ), one or more times
    Alternatives,          // { a | b | ... }, first match wins
    Digit,                 // #
    Letter,                // @
    WordEnd,               // ~
    AnyCharacter,          // %
    StringLiteral,         // $
    CustomLexeme,          // & followed by a digit
    AcceptedCharacter,     // & asking the rule's character handler
    Blank,                 // optional white space and comments
    BlankWithLineBreak,    // blank followed by a backslash
    BlankWithoutLineBreak, // blank followed by a caret
    GrammarError,          // raised when matched
};

// Grammars may not group more alternatives than this.
inline constexpr int kMaxAlternatives = 30;

struct SyntaxElement {
    ElementKind kind = ElementKind::Character;
    // Character: the last character of a keyword (a run of two or more
    // identifier characters beginning with a letter).
    bool endsKeyword = false;
    // Character: the character as written; CustomLexeme: the lexeme index.
    char16_t character = 0;
    // Character: upper-cased (ASCII).
    char16_t folded = 0;
    // 1-based position in the rule's compiled syntax text.
    int syntaxPos = 0;
    // RuleReference: the rule index (-1 for an unknown name).
    // Literal, Optional, Repetition: the inner sequence.
    // Alternatives: the first entry in CompiledSyntax::alternatives.
    // GrammarError: the index of its message.
    int arg = 0;
    // Alternatives: the number of alternatives.
    int count = 0;

    friend bool operator==(const SyntaxElement &, const SyntaxElement &) = default;
};

struct SyntaxSequence {
    int firstElement = 0;
    int elementCount = 0;
    // 1-based position just after the sequence's text.
    int endSyntaxPos = 0;

    friend bool operator==(const SyntaxSequence &, const SyntaxSequence &) = default;
};

class CompiledSyntax {
public:
    CompiledSyntax() = default;
    // Moving keeps the tables where they are, so what was read stays valid.
    CompiledSyntax(CompiledSyntax &&) = default;
    CompiledSyntax &operator=(CompiledSyntax &&) = default;
    CompiledSyntax(const CompiledSyntax &) = delete;
    CompiledSyntax &operator=(const CompiledSyntax &) = delete;

    // A compiled form built with the program (generator/grammar_tables.cpp):
    // its tables are read where they are, never copied or changed.
    static CompiledSyntax ofTables(std::span<const SyntaxElement> elements, std::span<const SyntaxSequence> sequences,
                                   std::span<const int> alternatives, std::vector<QString> errors);

    // Compiles one rule's syntax (rule references already replaced by their
    // indexes) and returns the id of its top sequence. `ruleName` goes into
    // grammar error messages.
    int compileRule(const QString &syntax, const QString &ruleName);
    // A sequence that matches nothing, for the start syntax of an empty grammar.
    int emptySequence();

    const SyntaxSequence &sequence(int id) const { return sequences_[std::size_t(id)]; }
    const SyntaxElement *elements() const { return elements_.data(); }
    int alternative(int index) const { return alternatives_[std::size_t(index)]; }
    const QString &errorMessage(int index) const { return errors_[std::size_t(index)]; }

    std::span<const SyntaxElement> allElements() const { return elements_; }
    std::span<const SyntaxSequence> allSequences() const { return sequences_; }
    std::span<const int> allAlternatives() const { return alternatives_; }
    const std::vector<QString> &allErrorMessages() const { return errors_; }

private:
    int compileSequence(const QString &text, int from, int to, bool literal, const QString &ruleName);
    void addError(int pos, const char *format, const QString &ruleName);
    // Points the tables read by matching at the ones being built.
    void readBuiltTables();

    // What matching reads: the built tables below, or the program's own.
    std::span<const SyntaxElement> elements_;
    std::span<const SyntaxSequence> sequences_;
    std::span<const int> alternatives_;
    std::vector<QString> errors_;

    std::vector<SyntaxElement> builtElements_;
    std::vector<SyntaxSequence> builtSequences_;
    std::vector<int> builtAlternatives_;
    // Elements of the sequences being compiled, innermost last; empty
    // between rules.
    std::vector<SyntaxElement> pending_;
};

} // namespace syntax_parser
