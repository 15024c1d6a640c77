/*
 * Owns the grammar, the input and include buffers, the node pool and the frozen child array, and
 * runs the checks over them. A check clears the tree, sets parsing_, matches from the start
 * sequence, then restores the main input, clears parsing_ and lays the children out in
 * childArray_; CheckExpression matches into a scratch node that it drops afterwards. Remark
 * handlers may move the position, replace the input or include a text only while
 * processingRemarks_ is set. IncludeInput pushes the current buffer onto savedInputs_, so while an
 * include is active the main text is savedInputs_.front(). Tree walks, position look-ups and
 * comment-aware token lengths read the tree that a check leaves.
 */
#include "engine/parser/syntax_parser.h"

#include "engine/parser/ascii.h"
#include "engine/parser/prebuilt_grammars.h"
#include "engine/parser/text_lines.h"

#include <mutex>
#include <utility>
#include <vector>

using namespace syntax_parser;

namespace {

// The lines of the grammar texts set last. A project makes a parser for
// every script, each set to one of a few texts; splitting the text again for
// each was most of the cost of setting its grammar. When the grammar was
// loaded from this text, the lines handed out are the very list it keeps, so
// finding it again compares no lines either.
QStringList grammarLinesOf(const QString &text)
{
    // The cache holds at most this many texts; the least recently used one is evicted first.
    constexpr std::size_t kKeptTexts = 8;
    static std::mutex mutex;
    // Most recently used last.
    static std::vector<std::pair<QString, QStringList>> recent;
    {
        // The lock covers only the search, so the split below runs without holding it.
        std::lock_guard lock(mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (it->first != text)
                continue;
            // A hit is moved to the back to mark it as the most recently used.
            std::pair<QString, QStringList> found = std::move(*it);
            recent.erase(it);
            recent.push_back(std::move(found));
            return recent.back().second;
        }
    }
    QStringList lines = SplitTextLines(text);
    std::lock_guard lock(mutex);
    // When the cache is full, the front entry, the least recently used, is dropped.
    if (recent.size() >= kKeptTexts)
        recent.erase(recent.begin());
    recent.emplace_back(text, lines);
    return lines;
}

} // namespace

TseSyntaxParser::TseSyntaxParser()
{
    // A parser starts with the grammar loaded from an empty list and "{" "}" as its only comment
    // pair.
    useGrammar(loadedGrammar(QStringList()));
    comments_.Add(QStringLiteral("{"), QStringLiteral("}"));
    // The root needs its parser_ pointer so that node accessors such as TokenView and NoTerminal
    // can reach the buffers and rules.
    root_ = pool_.allocate();
    root_->parser_ = this;
}

TseSyntaxParser::~TseSyntaxParser() = default;

// ---- grammar -------------------------------------------------------------------

void TseSyntaxParser::SetGrammar(const QStringList &lines)
{
    // The grammar cannot change while a check is matching.
    if (parsing_)
        throw EParserError(QStringLiteral("Cannot change grammar when parsing"));
    useGrammar(loadedGrammar(lines));
}

void TseSyntaxParser::SetGrammarText(const QString &text)
{
    if (parsing_)
        throw EParserError(QStringLiteral("Cannot change grammar when parsing"));
    // A text with a prebuilt grammar skips loading; any other text goes through the line cache and
    // SetGrammar.
    if (std::shared_ptr<const LoadedGrammar> prebuilt = prebuiltGrammar(text))
        useGrammar(std::move(prebuilt));
    else
        SetGrammar(grammarLinesOf(text));
}

void TseSyntaxParser::useGrammar(std::shared_ptr<const LoadedGrammar> grammar)
{
    grammar_ = grammar->lines;
    // The rules are this parser's own: languages hook handlers on them.
    noTerminals_.Assign(grammar->rules);
    startSequence_ = grammar->startSequence;
    // The aliasing shared_ptr shares ownership of the whole loaded grammar while pointing at its
    // compiled part, so the compiled syntax lives as long as any parser uses it.
    compiled_ = std::shared_ptr<const CompiledSyntax>(grammar, &grammar->compiled);
}

// ---- source --------------------------------------------------------------------

void TseSyntaxParser::SetStrings(const QStringList &lines)
{
    strings_ = lines;
    input_ = JoinTextLines(strings_);
    // While a check is running, useBuffer is called again, as after every change to input_ during
    // parsing.
    if (parsing_)
        useBuffer();
}

void TseSyntaxParser::SetStringsText(const QString &text)
{
    SetStrings(SplitTextLines(text));
}

void TseSyntaxParser::SetInput(const QString &text)
{
    requireProcessingRemarks("SetInput");
    input_ = text;
    useBuffer();
}

QString TseSyntaxParser::GetCustomLexeme(int index) const
{
    // An index outside the lexeme list throws EParserError.
    if (index < 0 || index >= int(customLexemes_.size()))
        throw EParserError(QStringLiteral("Invalid custom lexeme index %1").arg(index));
    return customLexemes_[std::size_t(index)];
}

void TseSyntaxParser::SetCustomLexeme(int index, const QString &characters)
{
    if (index < 0 || index >= int(customLexemes_.size()))
        throw EParserError(QStringLiteral("Invalid custom lexeme index %1").arg(index));
    customLexemes_[std::size_t(index)] = characters;
    // A remembered failure may have read the old lexeme.
    stopRememberingFailures();
}

// ---- checking ------------------------------------------------------------------

void TseSyntaxParser::Clear()
{
    // Clear is refused during matching.
    if (parsing_)
        throw EParserError(QStringLiteral("Cannot clear parser when parsing"));
    restoreMainInput();
    // Every node is dropped and a fresh root is made, and the child array is emptied, so the new
    // nodes start out linked only.
    pool_.truncate(0);
    childArray_.clear();
    root_ = pool_.allocate();
    root_->parser_ = this;
    scanningInputPos_ = 0;
    currentInclude_ = nullptr;
    includes_.clear();
    continueOnRemarks_ = false;
    lastRemarkEnd_ = 0;
}

void TseSyntaxParser::CheckLanguage(TParsingResults &result)
{
    effort_ = 0;
    result.MaxInputPos = 0;
    Clear();
    // The root gets rule index 0 and starts at position 1.
    root_->noTerminalIndex_ = 0;
    root_->SetInputInitialPos(1);
    prepareMatching();

    auto finish = [&] {
        // A check that stops inside an included text leaves the main input
        // in place for the next one.
        restoreMainInput();
        parsing_ = false;
        // The root ends one before where matching stopped: a 15-character input matched whole
        // gives InputPos 16, so the root spans 1:15.
        root_->final_ = result.InputPos - 1;
        freezeTree();
    };
    parsing_ = true;
    // finish also runs when matching throws, so parsing_ never stays set and the main input is
    // restored.
    try {
        matchSequence(root_, startSequence_, result, 0, 1);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Exceeding the nesting depth overrides whatever result matching produced: the check fails at
    // the recorded position and rule, with NestingTooDeep set.
    if (depthExceeded_) {
        result.Result = srIncorrect;
        result.LastResult = srIncorrect;
        result.Suggestion = QChar();
        result.InputPos = depthExceededPos_;
        result.MaxInputPos = depthExceededPos_;
        result.NoTerminalIndex = depthExceededRule_;
        result.NestingTooDeep = true;
    }
}

void TseSyntaxParser::CheckExpression(TParsingResults &result)
{
    if (parsing_)
        throw EParserError(QStringLiteral("Cannot check an expression when parsing"));
    effort_ = 0;
    result.MaxInputPos = 0;
    prepareMatching();

    // Rule references need somewhere to put their nodes; a detached root that
    // is dropped afterwards leaves the tree as it was.
    const int poolMark = pool_.size();
    TNoTerminalNode *scratch = pool_.allocate();
    scratch->parser_ = this;
    scratch->initial_ = 1;
    // The scratch node takes the current include, like any node started in that buffer.
    scratch->include_ = currentInclude_;
    auto finish = [&] {
        restoreMainInput();
        parsing_ = false;
        pool_.truncate(poolMark);
    };
    parsing_ = true;
    try {
        matchSequence(scratch, startSequence_, result, -1, 1);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (depthExceeded_) {
        result.Result = srIncorrect;
        result.LastResult = srIncorrect;
        result.Suggestion = QChar();
        result.InputPos = depthExceededPos_;
        result.MaxInputPos = depthExceededPos_;
        result.NoTerminalIndex = depthExceededRule_;
        result.NestingTooDeep = true;
    }
}

void TseSyntaxParser::freezeTree()
{
    // Offsets are running totals in pool order: child counts 2, 0 and 3 give offsets 0, 2 and 2,
    // and a total of 5.
    const int count = pool_.size();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        TNoTerminalNode &node = pool_.at(i);
        node.childOffset_ = total;
        total += node.childCount_;
    }
    childArray_.assign(std::size_t(total), nullptr);
    for (int i = 0; i < count; ++i) {
        TNoTerminalNode &node = pool_.at(i);
        TNoTerminalNode *child = node.lastChild_;
        // Slots are filled from the last child back along prevSibling_; the null test stops the
        // loop if the links run out before the count does.
        for (int k = node.childCount_ - 1; k >= 0 && child; --k, child = child->prevSibling_)
            childArray_[std::size_t(node.childOffset_ + k)] = child;
    }
}

// ---- tree walk -----------------------------------------------------------------

bool TseSyntaxParser::ScanSyntaxTree()
{
    ScanNode(root_);
    return true;
}

void TseSyntaxParser::ScanNode(TNoTerminalNode *node)
{
    // The flag is reset for each node, so an OnBeforeNodeScan handler that sets it skips only this
    // node's children.
    DisableBranching = false;
    const TNoTerminal *rule = noTerminals_.find(node->noTerminalIndex_);
    if (rule && rule->OnBeforeNodeScan) {
        // Handlers read scanningInputPos_: the node's start before the scan and its end after it.
        scanningInputPos_ = node->initial_;
        rule->OnBeforeNodeScan(node);
    }
    if (!DisableBranching) {
        if (rule && rule->ReverseScanning) {
            for (int i = node->childCount_ - 1; i >= 0; --i)
                if (TNoTerminalNode *child = node->Items(i))
                    ScanNode(child);
        } else {
            for (int i = 0; i < node->childCount_; ++i)
                if (TNoTerminalNode *child = node->Items(i))
                    ScanNode(child);
        }
    }
    if (rule && rule->OnAfterNodeScan) {
        scanningInputPos_ = node->final_;
        rule->OnAfterNodeScan(node);
    }
}

// ---- positions -----------------------------------------------------------------

TNoTerminalNode *TseSyntaxParser::FindNodeByPosition(int pos) const
{
    // A position outside the root's span throws EParserError.
    if (pos < root_->initial_ || pos > root_->final_)
        throw EParserError(QString::fromUtf8("Tentativa de acessar uma posição inexistente no fonte"));
    TNoTerminalNode *node = root_;
    // The loop descends into the first child covering pos until none does; in "x = y; long = z",
    // position 5 goes root, then the statement at 1:5, then the identifier at 5:5.
    for (;;) {
        TNoTerminalNode *inner = nullptr;
        for (TNoTerminalNode *child : node->Nodes()) {
            if (child->initial_ <= pos && pos <= child->final_) {
                inner = child;
                break;
            }
        }
        if (!inner)
            return node;
        node = inner;
    }
}

bool TseSyntaxParser::TestInputString(int APos, const QString &text, bool ACaseSensitive) const
{
    // The text must lie wholly within input_: with an input of 5 characters, "ab" at 4 fits (3 + 2
    // = 5) but "abc" does not. During an include, input_ holds the included text.
    if (APos < 1 || APos - 1 + text.size() > input_.size())
        return false;
    const QStringView here = QStringView(input_).mid(APos - 1, text.size());
    return ACaseSensitive ? here == text : equalsIgnoreAsciiCase(here, text);
}

const QString &TseSyntaxParser::bufferOf(const TNoTerminalNode *node) const
{
    if (node->include_)
        return node->include_->InputBuffer;
    // While an include is active, the main text is kept in the first saved input.
    return savedInputs_.empty() ? input_ : savedInputs_.front().inputBuffer;
}

int TseSyntaxParser::strTokenLength(QStringView token) const
{
    // Judged as the matcher judges a comment opening, the token's first
    // character counting as the start of the text.
    for (int j = 0; j < token.size(); ++j) {
        // The bit-set test skips characters with which no comment can open, before any opening is
        // compared.
        if (!comments_.MayOpenWith(token[j].unicode()))
            continue;
        for (int i = 0; i < comments_.Count(); ++i) {
            const TSyntaxComment &comment = comments_.Items(i);
            const int openLength = int(comment.OpenString.size());
            if (openLength == 0 || j + openLength > token.size())
                continue;
            if (!equalsIgnoreAsciiCase(token.mid(j, openLength), comment.OpenString))
                continue;
            // At the token's start the prior-character rule is waived, so a token beginning with
            // "#" counts as a comment from 0.
            if (!comment.PriorDelims.isEmpty() && j != 0 && !comment.PriorDelims.contains(token[j - 1]))
                continue;
            // The index of the opening is also the length of the text before it: "if{x}" gives 2.
            return j;
        }
    }
    // A token without a comment opening keeps its whole length.
    return int(token.size());
}

// ---- remarks and includes ------------------------------------------------------

void TseSyntaxParser::requireProcessingRemarks(const char *operation) const
{
    // Every remark-only setter raises this error, with its own name, when no remark handler is
    // running.
    if (!processingRemarks_)
        throw EParserError(QStringLiteral("%1 should only be called when processing input remarks")
                               .arg(QLatin1String(operation)));
}

void TseSyntaxParser::SetContinueOnRemarks(bool value)
{
    requireProcessingRemarks("SetContinueOnRemarks");
    continueOnRemarks_ = value;
}

void TseSyntaxParser::SetCurrentInputPos(int pos)
{
    requireProcessingRemarks("SetCurrentInputPos");
    currentInputPos_ = pos;
}

void TseSyntaxParser::SetCurrentMaxInputPos(int pos)
{
    requireProcessingRemarks("SetCurrentMaxInputPos");
    currentMaxInputPos_ = pos;
}

void TseSyntaxParser::IncludeInput(const QString &name)
{
    requireProcessingRemarks("IncludeInput");
    // The buffer, its include, position and furthest position are saved so the enclosing text can
    // be resumed after the included one.
    savedInputs_.push_back(SavedInput{currentInclude_, currentInputPos_, currentMaxInputPos_, input_});
    // The included text is read from its first character.
    currentInputPos_ = 1;
    currentMaxInputPos_ = 0;
    TInclude *include = nullptr;
    for (const auto &known : includes_) {
        // Names are compared without regard to case; a known include reuses the text it received
        // the first time, and OnIncludeInput is not called again.
        if (known->Name.compare(name, Qt::CaseInsensitive) == 0) {
            include = known.get();
            break;
        }
    }
    if (!include) {
        auto added = std::make_unique<TInclude>();
        added->Name = name;
        // Without a handler, the new include keeps an empty buffer.
        if (OnIncludeInput)
            OnIncludeInput(this, name, added->InfoObject, added->InputBuffer);
        include = added.get();
        includes_.push_back(std::move(added));
    }
    currentInclude_ = include;
    // input_ now holds the included text, while the enclosing text waits in savedInputs_.
    input_ = include->InputBuffer;
    useBuffer();
}
