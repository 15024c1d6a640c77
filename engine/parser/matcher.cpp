// The matcher: one call matches one compiled sequence (a rule's syntax, or the
// inside of a bracket, an alternative or a quoted text) from a position, adds
// nodes for the rule references it meets, and leaves its outcome in the shared
// result record. Each call counts as one unit of Effort.

#include "engine/parser/syntax_parser.h"

#include "engine/parser/ascii.h"

using namespace syntax_parser;

namespace {

// A sequence matched when its syntax ended, whether or not input is left.
inline bool matched(TSyntaxResult result)
{
    return result == srCorrect || result == srOverFlow;
}

inline bool isLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

class DepthGuard {
public:
    explicit DepthGuard(int &depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &depth_;
};

class FlagGuard {
public:
    explicit FlagGuard(bool &flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &flag_;
};

} // namespace

// ---- input buffer ---------------------------------------------------------

void TseSyntaxParser::useBuffer()
{
    text_ = input_.constData();
    const int length = int(input_.size());
    // An included text ends with itself; the main input at TargetPos when
    // that is set (never past the text, so nothing reads beyond it).
    if (currentInclude_ || TargetPos <= 0)
        endPos_ = length;
    else
        endPos_ = qMin(TargetPos, length);
}

void TseSyntaxParser::prepareMatching()
{
    failureMemos_.clear();
    failureFurthest_ = 0;
    failureRule_ = -1;
    failureState_ = srNotDefined;
    notifications_ = 0;
    depthReached_ = 0;
    memoWholeWordKeywords_ = WholeWordKeywords;
    memoAllowUnicodeIds_ = AllowUnicodeIds;
    memoStringDelimitter_ = stringDelimitter_;
    memoEnabled_ = TargetPos <= 0;
    depth_ = 0;
    depthExceeded_ = false;
    depthExceededPos_ = 0;
    depthExceededRule_ = -1;
    lastRemarkEnd_ = 0;
    useBuffer();
    commentStarts_ = comments_.AsciiOpenings();
    commentStartsNonAscii_ = comments_.NonAsciiOpenings();
    // Past white space a sequence may read on; at a comment a handler runs.
    memoCharacters_ = {~quint64(0) & ~((quint64(1) << 33) - 1), ~quint64(0)};
    for (int i = 0; i < 2; ++i)
        memoCharacters_[std::size_t(i)] &= ~commentStarts_[std::size_t(i)];
}

bool TseSyntaxParser::isLetter(char16_t c) const
{
    return c == u'_' || isAsciiLetter(c) || (AllowUnicodeIds && c >= 128 && QChar::isLetter(c));
}

bool TseSyntaxParser::isIdentifierChar(char16_t c) const
{
    return isAsciiIdentifierChar(c) || (AllowUnicodeIds && c >= 128 && QChar::isLetter(c));
}

void TseSyntaxParser::raiseGrammarError(int messageIndex) const
{
    throw EParserError(compiled_->errorMessage(messageIndex));
}

// ---- comments and white space ---------------------------------------------

int TseSyntaxParser::commentAt(const QChar *text, int pos, int limit) const
{
    for (int i = 0; i < comments_.Count(); ++i) {
        const TSyntaxComment &comment = comments_.Items(i);
        const int openLength = int(comment.OpenString.size());
        if (openLength == 0 || pos + openLength - 1 > limit)
            continue;
        if (!equalsIgnoreAsciiCase(QStringView(text + pos - 1, openLength), comment.OpenString))
            continue;
        if (!comment.PriorDelims.isEmpty() && pos != 1 && !comment.PriorDelims.contains(text[pos - 2]))
            continue;
        const int closeLength = int(comment.CloseString.size());
        if (closeLength == 0)
            return pos + openLength - 1;
        // Comments do not nest; an unclosed one runs to the end.
        for (int q = pos + openLength; q + closeLength - 1 <= limit; ++q)
            if (equalsIgnoreAsciiCase(QStringView(text + q - 1, closeLength), comment.CloseString))
                return q + closeLength - 1;
        return limit;
    }
    return 0;
}

inline int TseSyntaxParser::skipRemarks(int pos, TParsingResults &result)
{
    if (!continueOnRemarks_) {
        if (pos > endPos_)
            return pos;
        const char16_t c = text_[pos - 1].unicode();
        const bool mayOpen = c < 128 ? ((commentStarts_[c >> 6] >> (c & 63)) & 1) != 0 : commentStartsNonAscii_;
        if (!mayOpen)
            return pos;
    }
    return skipRemarksSlow(pos, result);
}

int TseSyntaxParser::skipRemarksSlow(int pos, TParsingResults &result)
{
    for (;;) {
        if (pos > endPos_)
            return pos;
        const int last = commentAt(text_, pos, endPos_);
        if (last == 0) {
            // Visiting remarks only: step over everything else.
            if (continueOnRemarks_) {
                ++pos;
                continue;
            }
            return pos;
        }
        if (!OnExtractRemark) {
            pos = last + 1;
            continue;
        }
        currentInputPos_ = last + 1;
        currentMaxInputPos_ = result.MaxInputPos;
        lastRemarkEnd_ = last;
        {
            FlagGuard processing(processingRemarks_);
            ++notifications_;
            OnExtractRemark(this, pos, last);
        }
        // The handler may have moved on, or switched to an included text.
        useBuffer();
        if (currentInclude_ || !savedInputs_.empty() || continueOnRemarks_ || WholeWordKeywords != memoWholeWordKeywords_
            || AllowUnicodeIds != memoAllowUnicodeIds_ || stringDelimitter_ != memoStringDelimitter_)
            stopRememberingFailures();
        pos = qMax(1, currentInputPos_);
        result.MaxInputPos = currentMaxInputPos_;
    }
}

int TseSyntaxParser::skipBlanks(int pos, TParsingResults &result)
{
    for (;;) {
        while (pos <= endPos_ && text_[pos - 1].unicode() <= u' ')
            ++pos;
        const int next = skipRemarks(pos, result);
        if (next != pos) {
            pos = next;
            continue;
        }
        // White space that runs past the end of an included text goes on
        // where the including input was interrupted.
        if (pos > endPos_ && !savedInputs_.empty()) {
            pos = restoreSavedInput(result);
            continue;
        }
        return pos;
    }
}

int TseSyntaxParser::restoreSavedInput(TParsingResults &result)
{
    SavedInput saved = std::move(savedInputs_.back());
    savedInputs_.pop_back();
    currentInclude_ = saved.include;
    input_ = std::move(saved.inputBuffer);
    result.MaxInputPos = saved.maxInputPos;
    useBuffer();
    return saved.inputPos;
}

void TseSyntaxParser::restoreMainInput()
{
    if (savedInputs_.empty())
        return;
    currentInclude_ = savedInputs_.front().include;
    input_ = std::move(savedInputs_.front().inputBuffer);
    savedInputs_.clear();
    useBuffer();
}

// ---- failed branches --------------------------------------------------------

void TseSyntaxParser::rollback(TNoTerminalNode *owner, int childMark, int poolMark, int branchStart)
{
    if (lastRemarkEnd_ > 0 && branchStart < lastRemarkEnd_) {
        if (OnRefuseRemarks) {
            ++notifications_;
            OnRefuseRemarks(currentInclude_, branchStart);
        }
        lastRemarkEnd_ = 0;
    }
    while (owner->childCount_ > childMark) {
        TNoTerminalNode *child = owner->lastChild_;
        if (OnRefuseNode) {
            ++notifications_;
            OnRefuseNode(child);
        }
        owner->lastChild_ = child->prevSibling_;
        --owner->childCount_;
    }
    // Every node created since the branch began lies in the dropped subtrees.
    pool_.truncate(poolMark);
}

// ---- rule references ---------------------------------------------------------

TSyntaxResult TseSyntaxParser::matchRuleReference(TNoTerminalNode *owner, int ruleIndex,
                                                  TParsingResults &result, int pos)
{
    TNoTerminal *rule = noTerminals_.find(ruleIndex);
    if (!rule) {
        // A reference to an unknown rule never matches.
        result.InputPos = pos;
        return srIncorrect;
    }
    const int childMark = owner->childCount_;
    const int poolMark = pool_.size();
    TNoTerminalNode *node = pool_.allocate();
    node->parser_ = this;
    node->parent_ = owner;
    node->noTerminalIndex_ = ruleIndex;
    node->initial_ = pos;
    node->include_ = currentInclude_;
    node->prevSibling_ = owner->lastChild_;
    owner->lastChild_ = node;
    ++owner->childCount_;
    if (OnNewNode) {
        ++notifications_;
        OnNewNode(node);
    }

    TSyntaxResult state = matchRemembered(node, rule->compiledSequence, result, ruleIndex, pos);
    node->SetInputFinalPos(result.InputPos - 1);
    bool accepted = matched(state) || (state == srIncomplete && TargetPos > 0);
    if (accepted && rule->OnAcceptNode && (++notifications_, !rule->OnAcceptNode(node))) {
        state = srIncorrect;
        result.Result = srIncorrect;
        accepted = false;
    }
    if (accepted) {
        lastRemarkEnd_ = 0;
        return srCorrect;
    }
    rollback(owner, childMark, poolMark, pos);
    return state;
}

// ---- remembered failures -------------------------------------------------------

void TseSyntaxParser::FailureMemos::clear()
{
    rows_.clear();
    memos_.clear();
}

TseSyntaxParser::FailureMemos::Row &TseSyntaxParser::FailureMemos::rowOf(int sequenceId)
{
    if (std::size_t(sequenceId) >= rows_.size())
        rows_.resize(std::size_t(sequenceId) + 1);
    std::unique_ptr<Row> &row = rows_[std::size_t(sequenceId)];
    if (!row)
        row = std::make_unique<Row>(Row{});
    return *row;
}

void TseSyntaxParser::FailureMemos::insert(int sequenceId, char16_t c, const FailureMemo &memo)
{
    if (memos_.size() >= kNever - 1u)
        return;
    memos_.push_back(memo);
    rowOf(sequenceId)[c] = std::uint16_t(memos_.size());
}

void TseSyntaxParser::stopRememberingFailures()
{
    memoEnabled_ = false;
    failureMemos_.clear();
}

[[gnu::always_inline]] inline TSyntaxResult TseSyntaxParser::matchRemembered(TNoTerminalNode *owner, int sequenceId,
                                                                            TParsingResults &result, int ruleIndex,
                                                                            int pos)
{
    if (mayRememberFailureAt(pos)) {
        const std::uint16_t entry = failureMemos_.entry(sequenceId, text_[pos - 1].unicode());
        if (entry == FailureMemos::kUnknown)
            return matchWatched(owner, sequenceId, result, ruleIndex, pos);
        if (entry != FailureMemos::kNever) {
            const FailureMemo &memo = failureMemos_.memo(entry);
            if (memo.ruleIndex == ruleIndex && depth_ + memo.depth <= kMaxNestingDepth) {
                // The attempt's effect, as it made it the first time.
                effort_ += memo.effort;
                depthReached_ = std::max(depthReached_, depth_ + memo.depth);
                if (pos > failureFurthest_) {
                    failureFurthest_ = pos;
                    failureRule_ = memo.firstRule;
                    failureState_ = memo.firstState;
                }
                result.Result = memo.state;
                result.InputPos = pos;
                result.SyntaxPos = memo.syntaxPos;
                result.Suggestion = QChar(memo.suggestion);
                if (pos > result.MaxInputPos) {
                    result.MaxInputPos = pos;
                    result.NoTerminalIndex = memo.firstRule;
                    result.LastResult = memo.firstState;
                }
                return memo.state;
            }
        }
    }
    return matchSequenceOnce(owner, sequenceId, result, ruleIndex, pos);
}

TSyntaxResult TseSyntaxParser::matchSequence(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                             int ruleIndex, int pos)
{
    return matchRemembered(owner, sequenceId, result, ruleIndex, pos);
}

TSyntaxResult TseSyntaxParser::matchWatched(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                            int ruleIndex, int pos)
{
    const char16_t c = text_[pos - 1].unicode();
    // Watch the attempt: where its calls fail, what fires, how deep it goes.
    const int savedFurthest = failureFurthest_;
    const int savedRule = failureRule_;
    const TSyntaxResult savedState = failureState_;
    const int savedDepthReached = depthReached_;
    const int notificationsBefore = notifications_;
    const int effortBefore = effort_;
    const int childrenBefore = owner->childCount_;
    const int nodesBefore = pool_.size();
    failureFurthest_ = 0;
    depthReached_ = depth_;
    auto merge = [&] {
        // For an enclosing attempt, the first failure at the furthest
        // position stays the first.
        if (savedFurthest >= failureFurthest_) {
            failureFurthest_ = savedFurthest;
            failureRule_ = savedRule;
            failureState_ = savedState;
        }
        depthReached_ = std::max(depthReached_, savedDepthReached);
    };
    TSyntaxResult state;
    try {
        state = matchSequenceOnce(owner, sequenceId, result, ruleIndex, pos);
    } catch (...) {
        merge();
        throw;
    }
    // A remark handler may have stopped remembering meanwhile.
    if (memoEnabled_) {
        if (!matched(state) && result.InputPos == pos && failureFurthest_ == pos
            && notifications_ == notificationsBefore && owner->childCount_ == childrenBefore
            && pool_.size() == nodesBefore && lastRemarkEnd_ == 0 && !currentInclude_)
            failureMemos_.insert(sequenceId, c,
                                 FailureMemo{effort_ - effortBefore, depthReached_ - depth_, ruleIndex,
                                             result.SyntaxPos, failureRule_, failureState_, state,
                                             result.Suggestion.unicode()});
        else if (failureFurthest_ > pos || (matched(state) && result.InputPos > pos))
            failureMemos_.markNever(sequenceId, c);
    }
    merge();
    return state;
}

// ---- sequences ---------------------------------------------------------------

TSyntaxResult TseSyntaxParser::matchSequenceOnce(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                                 int ruleIndex, int pos)
{
    ++effort_;
    DepthGuard depth(depth_);
    if (depth_ > depthReached_)
        depthReached_ = depth_;
    if (depth_ > kMaxNestingDepth || depthExceeded_) {
        if (!depthExceeded_) {
            stopRememberingFailures();
            depthExceeded_ = true;
            depthExceededPos_ = pos;
            depthExceededRule_ = ruleIndex;
        }
        result.Result = srIncorrect;
        result.InputPos = pos;
        result.Suggestion = QChar();
        return srIncorrect;
    }

    pos = skipRemarks(pos, result);
    const SyntaxSequence &sequence = compiled_->sequence(sequenceId);
    const SyntaxElement *element = compiled_->elements() + sequence.firstElement;
    const SyntaxElement *const end = element + sequence.elementCount;

    TSyntaxResult state = srNotDefined;
    // Whether a character missing at the end of the input may be suggested:
    // not after an optional part that was skipped, or a repetition that could
    // have gone on.
    bool suggest = true;
    char16_t suggestion = 0;
    int syntaxPos = sequence.endSyntaxPos;
    int bookkeepingRule = ruleIndex;

    for (; element != end; ++element) {
        int failSyntaxPos = element->syntaxPos;
        switch (element->kind) {
        case ElementKind::Character:
            if (pos > endPos_) {
                state = srIncomplete;
                if (suggest)
                    suggestion = element->character;
                break;
            }
            if (asciiUpper(text_[pos - 1].unicode()) != element->folded) {
                state = srIncorrect;
                break;
            }
            ++pos;
            if (element->endsKeyword && WholeWordKeywords && pos <= endPos_
                && isIdentifierChar(text_[pos - 1].unicode())) {
                state = srIncorrect;
                break;
            }
            pos = skipRemarks(pos, result);
            continue;

        case ElementKind::Digit:
        case ElementKind::Letter:
        case ElementKind::AnyCharacter: {
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            const char16_t c = text_[pos - 1].unicode();
            if ((element->kind == ElementKind::Digit && !isAsciiDigit(c))
                || (element->kind == ElementKind::Letter && !isLetter(c))) {
                state = srIncorrect;
                break;
            }
            pos = skipRemarks(pos + 1, result);
            continue;
        }

        case ElementKind::WordEnd: {
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            const char16_t c = text_[pos - 1].unicode();
            if (c < u'!') {
                pos = skipRemarks(pos + 1, result);
                continue;
            }
            if (c == u'(' || c == u';')
                continue;
            state = srIncorrect;
            break;
        }

        case ElementKind::StringLiteral: {
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            const QChar delimiter = stringDelimitter_;
            if (text_[pos - 1] != delimiter) {
                state = srIncorrect;
                break;
            }
            int p = pos + 1;
            bool closed = false;
            while (p <= endPos_) {
                if (text_[p - 1] != delimiter) {
                    ++p;
                } else if (p + 1 <= endPos_ && text_[p] == delimiter) {
                    p += 2;
                } else {
                    ++p;
                    closed = true;
                    break;
                }
            }
            pos = p;
            if (!closed) {
                state = srIncomplete;
                break;
            }
            continue;
        }

        case ElementKind::CustomLexeme:
        case ElementKind::AcceptedCharacter: {
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            bool accepted;
            if (element->kind == ElementKind::CustomLexeme) {
                accepted = customLexemes_[element->character].contains(text_[pos - 1]);
            } else {
                const TNoTerminal *rule = noTerminals_.find(ruleIndex);
                accepted = rule && rule->OnAcceptCharacter && (++notifications_, rule->OnAcceptCharacter(owner, pos));
            }
            if (!accepted) {
                state = srIncorrect;
                break;
            }
            ++pos;
            continue;
        }

        case ElementKind::Blank:
            pos = skipBlanks(pos, result);
            continue;

        case ElementKind::BlankWithLineBreak:
        case ElementKind::BlankWithoutLineBreak: {
            const bool wantBreak = element->kind == ElementKind::BlankWithLineBreak;
            const int start = pos;
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            const char16_t first = text_[pos - 1].unicode();
            bool ok = first <= u' ' && (wantBreak || !isLineBreak(first));
            bool sawBreak = false;
            while (ok) {
                const int runStart = pos;
                while (pos <= endPos_ && text_[pos - 1].unicode() <= u' ')
                    ++pos;
                pos = skipRemarks(pos, result);
                for (int q = runStart; q < pos && q <= endPos_; ++q)
                    sawBreak = sawBreak || isLineBreak(text_[q - 1].unicode());
                if (pos == runStart || (sawBreak && !wantBreak))
                    break;
            }
            if (ok && wantBreak && !sawBreak && pos > endPos_) {
                state = srIncomplete;
                break;
            }
            if (!ok || sawBreak != wantBreak) {
                state = srIncorrect;
                pos = start - 1;
                break;
            }
            continue;
        }

        case ElementKind::Optional: {
            const int childMark = owner->childCount_;
            const int poolMark = pool_.size();
            if (matched(matchRemembered(owner, element->arg, result, ruleIndex, pos))) {
                pos = result.InputPos;
                suggest = true;
            } else {
                rollback(owner, childMark, poolMark, pos);
                suggest = false;
            }
            continue;
        }

        case ElementKind::Repetition: {
            int start = pos;
            std::size_t startDepth = savedInputs_.size();
            const TSyntaxResult first = matchRemembered(owner, element->arg, result, ruleIndex, pos);
            if (!matched(first)) {
                state = first;
                pos = result.InputPos;
                failSyntaxPos = result.SyntaxPos;
                if (suggest)
                    suggestion = result.Suggestion.unicode();
                break;
            }
            pos = result.InputPos;
            suggest = false;
            // A body that matched nothing would match nothing forever. (An
            // included text can end within a pass, so the position alone
            // does not tell.)
            for (;;) {
                if (pos == start && savedInputs_.size() == startDepth)
                    break;
                if (TargetPos > 0 && pos > endPos_)
                    break;
                start = pos;
                startDepth = savedInputs_.size();
                const int childMark = owner->childCount_;
                const int poolMark = pool_.size();
                if (!matched(matchRemembered(owner, element->arg, result, ruleIndex, pos))) {
                    rollback(owner, childMark, poolMark, start);
                    break;
                }
                pos = result.InputPos;
            }
            continue;
        }

        case ElementKind::Alternatives: {
            if (pos > endPos_) {
                state = srIncomplete;
                break;
            }
            const int start = pos;
            const int childMark = owner->childCount_;
            const int poolMark = pool_.size();
            TSyntaxResult combined = srNotDefined;
            int combinedPos = start;
            int combinedSyntaxPos = 0;
            QChar combinedSuggestion;
            bool won = false;
            for (int k = 0; k < element->count; ++k) {
                const TSyntaxResult tried =
                    matchRemembered(owner, compiled_->alternative(element->arg + k), result, ruleIndex, start);
                if (matched(tried)) {
                    won = true;
                    break;
                }
                const int failPos = result.InputPos;
                const int failSyntaxPos = result.SyntaxPos;
                const QChar failSuggestion = result.Suggestion;
                rollback(owner, childMark, poolMark, start);
                if (k == 0) {
                    combined = tried;
                    combinedPos = failPos;
                    combinedSyntaxPos = failSyntaxPos;
                    combinedSuggestion = failSuggestion;
                } else if (tried != combined || tried == srIncorrect) {
                    combined = srIncorrect;
                    combinedSuggestion = QChar();
                    combinedSyntaxPos = 0;
                    if (failPos != combinedPos)
                        combinedPos = start;
                } else if (failSuggestion != combinedSuggestion) {
                    combinedSuggestion = QChar();
                }
            }
            if (won) {
                pos = result.InputPos;
                suggest = true;
                continue;
            }
            state = combined;
            pos = combinedPos;
            failSyntaxPos = combinedSyntaxPos;
            if (suggest)
                suggestion = combinedSuggestion.unicode();
            break;
        }

        case ElementKind::Literal: {
            const TSyntaxResult literal = matchRemembered(owner, element->arg, result, ruleIndex, pos);
            pos = result.InputPos;
            if (matched(literal))
                continue;
            state = literal;
            failSyntaxPos = result.SyntaxPos;
            if (suggest)
                suggestion = result.Suggestion.unicode();
            break;
        }

        case ElementKind::RuleReference: {
            const TSyntaxResult reference = matchRuleReference(owner, element->arg, result, pos);
            if (reference == srCorrect) {
                pos = result.InputPos;
                suggest = true;
                continue;
            }
            state = reference;
            pos = result.InputPos;
            if (element->arg >= 0 && element->arg < noTerminals_.Count()) {
                failSyntaxPos = result.SyntaxPos;
                if (suggest)
                    suggestion = result.Suggestion.unicode();
                bookkeepingRule = element->arg;
            }
            break;
        }

        case ElementKind::GrammarError:
            raiseGrammarError(element->arg);
        }
        // Only a failing element gets here.
        syntaxPos = failSyntaxPos;
        break;
    }

    if (state == srNotDefined)
        state = pos > endPos_ ? srCorrect : srOverFlow;

    result.Result = state;
    result.InputPos = pos;
    result.SyntaxPos = syntaxPos;
    result.Suggestion = QChar(suggestion);
    if (state != srCorrect) {
        if (pos > failureFurthest_) {
            failureFurthest_ = pos;
            failureRule_ = bookkeepingRule;
            failureState_ = state;
        }
        if (pos > result.MaxInputPos) {
            result.MaxInputPos = pos;
            result.NoTerminalIndex = bookkeepingRule;
            result.LastResult = state;
        }
    }
    return state;
}
