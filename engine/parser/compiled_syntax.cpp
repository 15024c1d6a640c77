/*
 * Compiles grammar rule text into flat tables: elements, sequences that index runs of elements,
 * and lists of alternative sequence ids. compileSequence scans the text, turns quotes, angle
 * brackets, brackets, braces and marker characters into typed elements, and recurses into nested
 * parts, each of which becomes its own sequence. Grammar errors become GrammarError elements
 * indexing errors_. Elements wait in pending_ while nested sequences compile and move to
 * builtElements_ when their sequence ends, so each sequence's elements stay contiguous.
 * compileRule and emptySequence refresh the span views with readBuiltTables, since growing the
 * vectors can move their storage.
 */
#include "engine/parser/compiled_syntax.h"

#include "engine/parser/ascii.h"

#include <array>
#include <span>

namespace syntax_parser {

namespace {

// Index of the bracket that closes the one at `open`, counting nested pairs of
// the same bracket outside double quotes; -1 when it is not closed before `to`.
int findClosingBracket(const QString &text, int open, int to)
{
    const char16_t opening = text[open].unicode();
    // Anything other than '[' or '(' is taken to be '{'.
    const char16_t closing = opening == u'[' ? u']' : opening == u'(' ? u')' : u'}';
    int depth = 0;
    bool quoted = false;
    // Counting starts at `open`, so depth is 1 at once. Example: on "[a[b]]" from 0, depth goes 1,
    // 2, 1, 0 and 5 is returned.
    for (int i = open; i < to; ++i) {
        const char16_t c = text[i].unicode();
        // Brackets inside double quotes are not counted.
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == opening)
            ++depth;
        else if (c == closing && --depth == 0)
            return i;
    }
    return -1;
}

// Bars separate alternatives only at the top level of the braces: outside
// quotes and outside nested braces (other brackets do not protect them).
// Returns the number of alternatives; only the first kMaxAlternatives are
// kept, as more is an error.
int splitAlternatives(const QString &text, int from, int to,
                      std::array<std::pair<int, int>, kMaxAlternatives> &parts)
{
    int count = 0;
    auto add = [&](int start, int end) {
        // Parts past the limit are counted but not stored, so the caller sees a count above
        // kMaxAlternatives and reports it.
        if (count < kMaxAlternatives)
            parts[std::size_t(count)] = {start, end};
        ++count;
    };
    int depth = 0;
    bool quoted = false;
    int start = from;
    for (int i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        else if (c == u'|' && depth == 0) {
            // Example: a|{b|c}|d gives three parts, a, {b|c} and d; the inner bar is at depth 1.
            add(start, i);
            start = i + 1;
        }
    }
    // The last part runs to `to`, so text without a bar is one part and a trailing bar adds an
    // empty part.
    add(start, to);
    return count;
}

// Marks the last character of every keyword: a run of two or more identifier
// characters that begins with a letter. "0x" or a lone "e" are not keywords.
void markKeywordEnds(std::span<SyntaxElement> sequence)
{
    std::size_t runStart = 0;
    std::size_t runLength = 0;
    auto closeRun = [&] {
        // Example: in if( the run "if" has length 2 and starts with a letter, so its 'f' is
        // marked.
        if (runLength >= 2 && isAsciiLetter(sequence[runStart].character))
            sequence[runStart + runLength - 1].endsKeyword = true;
        runLength = 0;
    };
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const SyntaxElement &e = sequence[i];
        // Only Character elements extend a run; any other kind, such as a rule reference, ends it.
        if (e.kind == ElementKind::Character && isAsciiIdentifierChar(e.character)) {
            if (runLength == 0)
                runStart = i;
            ++runLength;
        } else {
            closeRun();
        }
    }
    // Closes a run that reaches the end of the sequence.
    closeRun();
}

SyntaxElement makeElement(ElementKind kind, int pos)
{
    SyntaxElement e;
    e.kind = kind;
    // Positions are stored one-based.
    e.syntaxPos = pos + 1;
    return e;
}

} // namespace

CompiledSyntax CompiledSyntax::ofTables(std::span<const SyntaxElement> elements,
                                        std::span<const SyntaxSequence> sequences, std::span<const int> alternatives,
                                        std::vector<QString> errors)
{
    CompiledSyntax compiled;
    // The spans view the given tables without copying; they must outlive this object.
    compiled.elements_ = elements;
    compiled.sequences_ = sequences;
    compiled.alternatives_ = alternatives;
    compiled.errors_ = std::move(errors);
    return compiled;
}

void CompiledSyntax::readBuiltTables()
{
    elements_ = builtElements_;
    sequences_ = builtSequences_;
    alternatives_ = builtAlternatives_;
}

int CompiledSyntax::compileRule(const QString &syntax, const QString &ruleName)
{
    // The whole rule text is one top-level sequence, whose id is returned.
    const int id = compileSequence(syntax, 0, int(syntax.size()), false, ruleName);
    readBuiltTables();
    return id;
}

int CompiledSyntax::emptySequence()
{
    // A sequence with no elements, starting at the current end of the element table.
    builtSequences_.push_back(SyntaxSequence{int(builtElements_.size()), 0, 1});
    readBuiltTables();
    return int(builtSequences_.size()) - 1;
}

void CompiledSyntax::addError(int pos, const char *format, const QString &ruleName)
{
    SyntaxElement e = makeElement(ElementKind::GrammarError, pos);
    // arg indexes the message in errors_; the error element joins the current sequence like any
    // other.
    e.arg = int(errors_.size());
    errors_.push_back(QString::fromLatin1(format).arg(ruleName));
    pending_.push_back(e);
}

int CompiledSyntax::compileSequence(const QString &text, int from, int to, bool literal,
                                    const QString &ruleName)
{
    // This sequence's elements go on top of the pending ones of the
    // sequences that enclose it, and leave when it is done: one buffer for
    // the whole grammar instead of one per sequence.
    const std::size_t base = pending_.size();
    std::vector<SyntaxElement> &out = pending_;
    int i = from;
    while (i < to) {
        const char16_t c = text[i].unicode();
        // Inside quotes every character is plain, markers included.
        if (literal) {
            SyntaxElement e = makeElement(ElementKind::Character, i);
            e.character = c;
            e.folded = asciiUpper(c);
            out.push_back(e);
            ++i;
            continue;
        }
        switch (c) {
        case u'"': {
            // The search runs over the whole text, so a quote found at or past `to` still counts
            // as unterminated; the rest of this sequence is then dropped.
            const int close = int(text.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0 || close >= to) {
                addError(i, "Incorrect grammar. Literal string not terminated on '%1'", ruleName);
                i = to;
                break;
            }
            // The quoted text becomes its own sequence, referenced by id from the Literal element.
            const int inner = compileSequence(text, i + 1, close, true, ruleName);
            SyntaxElement e = makeElement(ElementKind::Literal, i);
            e.arg = inner;
            out.push_back(e);
            i = close + 1;
            break;
        }
        case u'<': {
            const int close = int(text.indexOf(QLatin1Char('>'), i + 1));
            // A '<' with no closing '>' is an ordinary character.
            if (close < 0 || close >= to) {
                SyntaxElement e = makeElement(ElementKind::Character, i);
                e.character = e.folded = c;
                out.push_back(e);
                ++i;
                break;
            }
            bool ok = false;
            const int index = QStringView(text).mid(i + 1, close - i - 1).toInt(&ok);
            SyntaxElement e = makeElement(ElementKind::RuleReference, i);
            // A reference that is not a number, such as <x>, gets arg -1.
            e.arg = ok ? index : -1;
            out.push_back(e);
            i = close + 1;
            break;
        }
        case u'[':
        case u'(':
        case u'{': {
            const int close = findClosingBracket(text, i, to);
            if (close < 0) {
                addError(i, "Incorrect grammar. Subexpression not terminated on '%1'", ruleName);
                i = to;
                break;
            }
            // Empty brackets such as () are an error and skipped whole.
            if (close == i + 1) {
                addError(i, "Incorrect grammar. Subexpression is empty on '%1'", ruleName);
                i = close + 1;
                break;
            }
            if (c == u'{') {
                std::array<std::pair<int, int>, kMaxAlternatives> parts;
                const int partCount = splitAlternatives(text, i + 1, close, parts);
                // More parts than kMaxAlternatives: the whole brace group is skipped uncompiled.
                if (partCount > kMaxAlternatives) {
                    addError(i, "Incorrect grammar. More than 30 alternatives on '%1'", ruleName);
                    i = close + 1;
                    break;
                }
                std::array<int, kMaxAlternatives> ids;
                // Each alternative compiles as its own sequence; the ids go together into
                // builtAlternatives_, and the element records where they start and how many.
                for (int k = 0; k < partCount; ++k)
                    ids[std::size_t(k)] = compileSequence(text, parts[std::size_t(k)].first,
                                                          parts[std::size_t(k)].second, false, ruleName);
                SyntaxElement e = makeElement(ElementKind::Alternatives, i);
                e.arg = int(builtAlternatives_.size());
                e.count = partCount;
                builtAlternatives_.insert(builtAlternatives_.end(), ids.begin(), ids.begin() + partCount);
                out.push_back(e);
            } else {
                const int inner = compileSequence(text, i + 1, close, false, ruleName);
                // Square brackets make an optional part, parentheses a repetition.
                SyntaxElement e = makeElement(c == u'[' ? ElementKind::Optional : ElementKind::Repetition, i);
                e.arg = inner;
                out.push_back(e);
            }
            i = close + 1;
            break;
        }
        case u'#':
            out.push_back(makeElement(ElementKind::Digit, i++));
            break;
        case u'@':
            out.push_back(makeElement(ElementKind::Letter, i++));
            break;
        case u'~':
            out.push_back(makeElement(ElementKind::WordEnd, i++));
            break;
        case u'%':
            out.push_back(makeElement(ElementKind::AnyCharacter, i++));
            break;
        case u'$':
            out.push_back(makeElement(ElementKind::StringLiteral, i++));
            break;
        case u'&': {
            // '&' then a digit names custom lexeme 0 to 9, stored as the digit's value; otherwise
            // '&' alone is an accepted-character marker.
            if (i + 1 < to && isAsciiDigit(text[i + 1].unicode())) {
                SyntaxElement e = makeElement(ElementKind::CustomLexeme, i);
                e.character = char16_t(text[i + 1].unicode() - u'0');
                out.push_back(e);
                i += 2;
            } else {
                out.push_back(makeElement(ElementKind::AcceptedCharacter, i++));
            }
            break;
        }
        case u' ': {
            // A blank followed by a backslash or '^' is one element covering both characters.
            const char16_t next = i + 1 < to ? text[i + 1].unicode() : 0;
            if (next == u'\\' || next == u'^') {
                out.push_back(makeElement(next == u'\\' ? ElementKind::BlankWithLineBreak
                                                        : ElementKind::BlankWithoutLineBreak, i));
                i += 2;
            } else {
                out.push_back(makeElement(ElementKind::Blank, i++));
            }
            break;
        }
        default: {
            SyntaxElement e = makeElement(ElementKind::Character, i);
            e.character = c;
            e.folded = asciiUpper(c);
            out.push_back(e);
            ++i;
            break;
        }
        }
    }
    const auto own = pending_.begin() + std::ptrdiff_t(base);
    // Only this sequence's own elements are scanned; nested ones were marked when they finished.
    markKeywordEnds(std::span<SyntaxElement>(own, pending_.end()));
    SyntaxSequence sequence;
    sequence.firstElement = int(builtElements_.size());
    sequence.elementCount = int(pending_.size() - base);
    // One-based like element positions.
    sequence.endSyntaxPos = to + 1;
    builtElements_.insert(builtElements_.end(), own, pending_.end());
    // Drops this sequence's elements, leaving the enclosing sequence's pending ones as they were.
    pending_.resize(base);
    builtSequences_.push_back(sequence);
    // Nested sequences finish first, so an inner sequence always has a smaller id than any
    // sequence containing it.
    return int(builtSequences_.size()) - 1;
}

} // namespace syntax_parser
