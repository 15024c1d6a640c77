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
    // So a sub-sequence that stops before the input's end still counts as a match for the
    // enclosing one, which then goes on from result.InputPos.
    return result == srCorrect || result == srOverFlow;
}

inline bool isLineBreak(char16_t c)
{
    // CR and LF each count as a break on their own, so matchBlankRun sees a break in a CRLF pair
    // from either character.
    return c == u'\r' || c == u'\n';
}

class DepthGuard {
public:
    // depth_ goes back to its earlier value when the guard leaves scope, even if matching throws
    // from a handler or a grammar error. Copying is deleted so each guard pairs exactly one
    // increment with one decrement.
    explicit DepthGuard(int &depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &depth_;
};

class FlagGuard {
public:
    // The flag is set to false on exit, including when the handler throws. It is not restored to
    // an earlier value.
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
    // text_ points into input_'s data, so this must run again whenever input_ is replaced.
    // Positions are 1-based: the character at pos is text_[pos - 1], and endPos_ is the last
    // readable position. Example: with a length of 10, a TargetPos of 5 gives endPos_ 5, and a
    // TargetPos of 20 gives 10.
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
    // Each parse starts with no remembered failures, sized to the compiled sequences. Failures are
    // remembered only when no TargetPos is set. The three options copied into the memo fields are
    // compared after every remark handler, so remembering stops if a handler changes them.
    failureMemos_.clear(compiled_->allSequences().size());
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
    // Non-ASCII characters count only when AllowUnicodeIds is set, and then only if QChar classes
    // them as letters. Underscore counts as a letter here.
    return c == u'_' || isAsciiLetter(c) || (AllowUnicodeIds && c >= 128 && QChar::isLetter(c));
}

bool TseSyntaxParser::isIdentifierChar(char16_t c) const
{
    return isAsciiIdentifierChar(c) || (AllowUnicodeIds && c >= 128 && QChar::isLetter(c));
}

void TseSyntaxParser::raiseGrammarError(int messageIndex) const
{
    // A GrammarError element becomes this exception only when matching reaches it, not when the
    // grammar is loaded.
    throw EParserError(compiled_->errorMessage(messageIndex));
}

// ---- comments and white space ---------------------------------------------

int TseSyntaxParser::commentAt(const QChar *text, int pos, int limit) const
{
    // Comments are tried in list order, and the first whose opening matches at pos wins. The
    // result is the position of the comment's last character, or 0 when none opens here. Example:
    // with "{" and "}", text "a{b}c" and pos 2, the close search starts at 3, finds "}" at 4 and
    // returns 4.
    for (int i = 0; i < comments_.Count(); ++i) {
        const TSyntaxComment &comment = comments_.Items(i);
        const int openLength = int(comment.OpenString.size());
        // An empty opening would match everywhere, so it is skipped, as is an opening that would
        // run past limit.
        if (openLength == 0 || pos + openLength - 1 > limit)
            continue;
        if (!equalsIgnoreAsciiCase(QStringView(text + pos - 1, openLength), comment.OpenString))
            continue;
        // When PriorDelims is set, the character before the opening must be one of them, except at
        // the very first position.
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
    // Fast path: a bitmap test on the character decides whether a comment can start here, using
    // word c >> 6 and bit c & 63. For example, '/' (47) tests bit 47 of word 0. Every non-ASCII
    // character shares one flag.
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
    // The loop runs until no comment starts at pos, so comments that follow one another directly
    // are all consumed.
    for (;;) {
        if (pos > endPos_)
            return pos;
        const int last = commentAt(text_, pos, endPos_);
        if (last == 0) {
            // Visiting remarks only: step over everything else.
            if (continueOnRemarks_) {
                // In remarks-only mode every other character is passed over, so the loop only
                // stops at the end of the text.
                ++pos;
                continue;
            }
            return pos;
        }
        if (!OnExtractRemark) {
            pos = last + 1;
            continue;
        }
        // The handler sees where the comment ends and may move currentInputPos_ or
        // currentMaxInputPos_. lastRemarkEnd_ lets rollback report this remark as refused if a
        // branch that began before it fails. The notification count stops matchWatched from
        // remembering the attempt.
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
        // Remembered outcomes assume the same input and options. If the handler entered an
        // included text, left saved inputs, switched to remarks-only mode or changed an option
        // captured in prepareMatching, no more failures are remembered in this parse.
        if (currentInclude_ || !savedInputs_.empty() || continueOnRemarks_ || WholeWordKeywords != memoWholeWordKeywords_
            || AllowUnicodeIds != memoAllowUnicodeIds_ || stringDelimitter_ != memoStringDelimitter_)
            stopRememberingFailures();
        // qMax keeps a position set by the handler at 1 or more.
        pos = qMax(1, currentInputPos_);
        result.MaxInputPos = currentMaxInputPos_;
    }
}

int TseSyntaxParser::skipBlanks(int pos, TParsingResults &result)
{
    for (;;) {
        // Any character up to space is blank, control characters included. Blanks and remarks
        // alternate until neither moves pos.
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
    // Saved inputs form a stack, and the innermost one is resumed. MaxInputPos comes back with it
    // because positions belong to that text. useBuffer re-points text_ at the restored buffer.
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
    // The earliest saved entry is taken as the main input, and every later one is dropped.
    currentInclude_ = savedInputs_.front().include;
    input_ = std::move(savedInputs_.front().inputBuffer);
    savedInputs_.clear();
    useBuffer();
}

// ---- failed branches --------------------------------------------------------

void TseSyntaxParser::rollback(TNoTerminalNode *owner, int childMark, int poolMark, int branchStart)
{
    // If the failed branch began before the end of the last remark handed to OnExtractRemark, the
    // handler hears once, with the branch start. Clearing lastRemarkEnd_ keeps an enclosing
    // rollback from repeating the notice.
    if (lastRemarkEnd_ > 0 && branchStart < lastRemarkEnd_) {
        if (OnRefuseRemarks) {
            ++notifications_;
            OnRefuseRemarks(currentInclude_, branchStart);
        }
        lastRemarkEnd_ = 0;
    }
    // Children form a list linked backwards from lastChild_ through prevSibling_. They are
    // unlinked newest first down to childMark, and each one is reported to OnRefuseNode.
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
    // The node is linked under owner before its syntax is matched, so the nodes of nested
    // references attach beneath it.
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

    // The final position is inclusive. Example: a rule that matches "abc" from position 1 leaves
    // InputPos at 4, which gives a final position of 3.
    TSyntaxResult state = matchRemembered(node, rule->compiledSequence, result, ruleIndex, pos);
    node->SetInputFinalPos(result.InputPos - 1);
    // Overflow counts as accepted because the enclosing sequence reads the rest. Input cut short
    // counts too when a TargetPos is set. OnAcceptNode may still veto: the comma operator counts
    // the notification before the call, and a refusal makes both state and result.Result
    // srIncorrect.
    bool accepted = matched(state) || (state == srIncomplete && TargetPos > 0);
    if (accepted && rule->OnAcceptNode && (++notifications_, !rule->OnAcceptNode(node))) {
        state = srIncorrect;
        result.Result = srIncorrect;
        accepted = false;
    }
    if (accepted) {
        // Once a node is accepted, its remarks are no longer reported by a later rollback. Any
        // accepted outcome, overflow included, is returned as srCorrect, which is what
        // matchReference tests for.
        lastRemarkEnd_ = 0;
        return srCorrect;
    }
    rollback(owner, childMark, poolMark, pos);
    return state;
}

// ---- remembered failures -------------------------------------------------------

void TseSyntaxParser::FailureMemos::clear(std::size_t sequenceCount)
{
    // blockOf_ holds kBlocksPerRow entries per sequence. Each entry maps the character block c >>
    // kBlockShift to an index in blocks_, and 0 means none yet. Each block holds one 16-bit slot
    // per character.
    sequenceCount_ = sequenceCount;
    blockOf_.clear();
    blocks_.clear();
    memoChunks_.clear();
    memoCount_ = 0;
}

std::uint16_t *TseSyntaxParser::FailureMemos::slotOf(int sequenceId, char16_t c)
{
    // Example: sequence 2 and a character in block 1 use entry 2 * kBlocksPerRow + 1. The table
    // grows to at least sequenceCount_ rows at once.
    const std::size_t at = std::size_t(sequenceId) * kBlocksPerRow + (c >> kBlockShift);
    if (at >= blockOf_.size())
        blockOf_.resize(std::max(std::size_t(sequenceId) + 1, sequenceCount_) * kBlocksPerRow);
    std::uint16_t &block = blockOf_[at];
    if (block == 0) {
        // Index 0 marks "no block", so blocks_[0] is a placeholder added before the first real
        // block.
        if (blocks_.empty())
            blocks_.emplace_back();
        // Block numbers must fit in 16 bits below kNever. Past that, nullptr makes insert skip the
        // memo.
        if (blocks_.size() > kNever - 1u)
            return nullptr;
        block = std::uint16_t(blocks_.size());
        blocks_.emplace_back();
    }
    return &blocks_[block][c & (kBlockSize - 1)];
}

void TseSyntaxParser::FailureMemos::insert(int sequenceId, char16_t c, const FailureMemo &memo)
{
    // The count stays below kNever, so a stored memo number can never equal that marker.
    if (memoCount_ >= kNever - 1u)
        return;
    std::uint16_t *slot = slotOf(sequenceId, c);
    if (!slot)
        return;
    // Memos live in fixed chunks, so growth adds a chunk rather than moving stored memos. The
    // masks work as remainders only while kMemoChunkSize is a power of two. Each slot is written
    // before it is read, so the chunk's contents need no initial values.
    if ((memoCount_ & (kMemoChunkSize - 1)) == 0)
        memoChunks_.push_back(std::make_unique_for_overwrite<std::array<FailureMemo, kMemoChunkSize>>());
    (*memoChunks_.back())[memoCount_ & (kMemoChunkSize - 1)] = memo;
    *slot = std::uint16_t(++memoCount_);
}

void TseSyntaxParser::stopRememberingFailures()
{
    // Remembering stays off for the rest of the parse, because nothing turns memoEnabled_ back on
    // until prepareMatching runs again.
    memoEnabled_ = false;
    failureMemos_.clear();
}

[[gnu::always_inline]] inline TSyntaxResult TseSyntaxParser::matchRemembered(TNoTerminalNode *owner, int sequenceId,
                                                                            TParsingResults &result, int ruleIndex,
                                                                            int pos)
{
    // A memo is keyed by sequence and by the character at pos, not by position. An unknown key
    // sends the attempt through matchWatched so it can be remembered. kNever, or a memo that
    // cannot be reused, falls through to a plain match.
    if (mayRememberFailureAt(pos)) {
        const std::uint16_t entry = failureMemos_.entry(sequenceId, text_[pos - 1].unicode());
        if (entry == FailureMemos::kUnknown)
            return matchWatched(owner, sequenceId, result, ruleIndex, pos);
        if (entry != FailureMemos::kNever) {
            const FailureMemo &memo = failureMemos_.memo(entry);
            // A memo is reused only for the same rule, since its bookkeeping names rules. It is
            // also skipped when replaying its depth would pass kMaxNestingDepth; the fresh match
            // then reaches nestedTooDeep as the first attempt would.
            if (memo.ruleIndex == ruleIndex && depth_ + memo.depth <= kMaxNestingDepth) {
                // The attempt's effect, as it made it the first time.
                effort_ += memo.effort;
                depthReached_ = std::max(depthReached_, depth_ + memo.depth);
                if (pos > failureFurthest_) {
                    failureFurthest_ = pos;
                    failureRule_ = memo.firstRule;
                    failureState_ = memo.firstState;
                }
                // Memos are stored only for failures that did not move, so InputPos is pos itself.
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
    // An out-of-line entry to the inlined memo lookup.
    return matchRemembered(owner, sequenceId, result, ruleIndex, pos);
}

TSyntaxResult TseSyntaxParser::matchWatched(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                            int ruleIndex, int pos)
{
    // The enclosing bookkeeping is set aside and reset, so afterwards failureFurthest_ and
    // depthReached_ describe this attempt alone. The memo's depth is then relative to depth_.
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
            // Example: with the enclosing furthest at 7 and this attempt's at 5, the enclosing 7
            // and its rule return. At 9 the attempt's values stay. A tie keeps the enclosing,
            // earlier, record.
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
        // The enclosing bookkeeping is restored before the exception goes on, so outer attempts
        // stay consistent.
        merge();
        throw;
    }
    // A remark handler may have stopped remembering meanwhile.
    if (memoEnabled_) {
        // The failure is remembered only if it stayed at pos, fired no handlers, added no nodes,
        // left no remark pending and ran in the main input. An attempt that got further or matched
        // forward marks the key as never to be remembered.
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
//
// A sequence is matched element by element (matchElement); each kind of
// element has its step below, which either moves the attempt on and answers
// true, or sets the attempt's result and answers false, which ends it. The
// end of an attempt (finishSequence) records a failure for the reports.

TSyntaxResult TseSyntaxParser::matchSequenceOnce(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                                 int ruleIndex, int pos)
{
    // Each call is one unit of effort, counted before the depth check, so refused attempts count
    // too.
    ++effort_;
    DepthGuard depth(depth_);
    if (depth_ > depthReached_)
        depthReached_ = depth_;
    // Once the limit is passed, depthExceeded_ makes every later sequence fail at once, and the
    // whole parse unwinds.
    if (depth_ > kMaxNestingDepth || depthExceeded_)
        return nestedTooDeep(ruleIndex, pos, result);

    SequenceAttempt at;
    at.owner = owner;
    at.ruleIndex = ruleIndex;
    at.bookkeepingRule = ruleIndex;
    // Remarks at the start are consumed before the first element; for example, a comment before a
    // keyword is passed over.
    at.pos = skipRemarks(pos, result);
    const SyntaxSequence &sequence = compiled_->sequence(sequenceId);
    const SyntaxElement *element = compiled_->elements() + sequence.firstElement;
    const SyntaxElement *const end = element + sequence.elementCount;
    int syntaxPos = sequence.endSyntaxPos;
    for (; element != end; ++element) {
        // Each element's syntax position is set before it is tried, so a failure reports that
        // element unless its step sets another.
        at.failSyntaxPos = element->syntaxPos;
        if (!matchElement(*element, at, result)) {
            syntaxPos = at.failSyntaxPos;
            break;
        }
    }
    return finishSequence(at, syntaxPos, result);
}

[[gnu::noinline, gnu::cold]] TSyntaxResult TseSyntaxParser::nestedTooDeep(int ruleIndex, int pos,
                                                                          TParsingResults &result)
{
    // Only the first excess is recorded. Failures from then on come from the limit, not from the
    // input, so none of them is remembered.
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

[[gnu::always_inline]] inline TSyntaxResult TseSyntaxParser::finishSequence(const SequenceAttempt &at, int syntaxPos,
                                                                            TParsingResults &result)
{
    TSyntaxResult state = at.state;
    // srNotDefined means every element passed. Example: with endPos_ 10, an at.pos of 11 gives
    // srCorrect and an at.pos of 6 gives srOverFlow.
    if (state == srNotDefined)
        state = at.pos > endPos_ ? srCorrect : srOverFlow;

    result.Result = state;
    result.InputPos = at.pos;
    result.SyntaxPos = syntaxPos;
    result.Suggestion = QChar(at.suggestion);
    // Overflow is recorded like a failure. Only a strictly further position replaces the record,
    // so the first failure at the furthest position is kept.
    if (state != srCorrect) {
        if (at.pos > failureFurthest_) {
            failureFurthest_ = at.pos;
            failureRule_ = at.bookkeepingRule;
            failureState_ = state;
        }
        if (at.pos > result.MaxInputPos) {
            result.MaxInputPos = at.pos;
            result.NoTerminalIndex = at.bookkeepingRule;
            result.LastResult = state;
        }
    }
    return state;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::fail(SequenceAttempt &at, TSyntaxResult state)
{
    // Returning false lets a step end the attempt and set its outcome in one expression, as in
    // "closed || fail(...)".
    at.state = state;
    return false;
}

// The end of the input where an element wanted a character: incomplete.
[[gnu::always_inline]] inline bool TseSyntaxParser::atEnd(SequenceAttempt &at) const { return at.pos > endPos_; }

[[gnu::always_inline]] inline bool TseSyntaxParser::matchElement(const SyntaxElement &element, SequenceAttempt &at,
                                                                 TParsingResults &result)
{
    // Blank never fails, since skipping nothing is allowed. raiseGrammarError throws, so its case
    // never reaches the return below.
    switch (element.kind) {
    case ElementKind::Character: return matchCharacter(element, at, result);
    case ElementKind::Digit:
    case ElementKind::Letter:
    case ElementKind::AnyCharacter: return matchCharacterClass(element, at, result);
    case ElementKind::WordEnd: return matchWordEnd(at, result);
    case ElementKind::StringLiteral: return matchStringLiteral(at);
    case ElementKind::CustomLexeme:
    case ElementKind::AcceptedCharacter: return matchAcceptedCharacter(element, at);
    case ElementKind::Blank:
        at.pos = skipBlanks(at.pos, result);
        return true;
    case ElementKind::BlankWithLineBreak:
    case ElementKind::BlankWithoutLineBreak: return matchBlankRun(element, at, result);
    case ElementKind::Optional: return matchOptional(element, at, result);
    case ElementKind::Repetition: return matchRepetition(element, at, result);
    case ElementKind::Alternatives: return matchAlternatives(element, at, result);
    case ElementKind::Literal: return matchLiteral(element, at, result);
    case ElementKind::RuleReference: return matchReference(element, at, result);
    case ElementKind::GrammarError: raiseGrammarError(element.arg);
    }
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchCharacter(const SyntaxElement &element, SequenceAttempt &at,
                                            TParsingResults &result)
{
    // At the end, the expected character is offered only while at.suggest is set.
    if (atEnd(at)) {
        if (at.suggest)
            at.suggestion = element.character;
        return fail(at, srIncomplete);
    }
    // Case is folded for ASCII only. With WholeWordKeywords, an identifier character right after a
    // keyword's last letter fails, so "IF" does not match the start of "IFFY".
    if (asciiUpper(text_[at.pos - 1].unicode()) != element.folded)
        return fail(at, srIncorrect);
    ++at.pos;
    if (element.endsKeyword && WholeWordKeywords && at.pos <= endPos_ && isIdentifierChar(text_[at.pos - 1].unicode()))
        return fail(at, srIncorrect);
    at.pos = skipRemarks(at.pos, result);
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchCharacterClass(const SyntaxElement &element,
                                                                        SequenceAttempt &at,
                                                 TParsingResults &result)
{
    if (atEnd(at))
        return fail(at, srIncomplete);
    const char16_t c = text_[at.pos - 1].unicode();
    // Digit means ASCII digits only, and AnyCharacter accepts anything, blanks and line breaks
    // included.
    if ((element.kind == ElementKind::Digit && !isAsciiDigit(c))
        || (element.kind == ElementKind::Letter && !isLetter(c)))
        return fail(at, srIncorrect);
    at.pos = skipRemarks(at.pos + 1, result);
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchWordEnd(SequenceAttempt &at, TParsingResults &result)
{
    if (atEnd(at))
        return fail(at, srIncomplete);
    const char16_t c = text_[at.pos - 1].unicode();
    // A blank or control character ends the word and is consumed. '(' and ';' end it without being
    // consumed, so the next element reads them.
    if (c < u'!') {
        at.pos = skipRemarks(at.pos + 1, result);
        return true;
    }
    if (c == u'(' || c == u';')
        return true;
    return fail(at, srIncorrect);
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchStringLiteral(SequenceAttempt &at)
{
    if (atEnd(at))
        return fail(at, srIncomplete);
    // A doubled delimiter inside stands for one. Example: for 'it''s' at positions 1 to 7, the
    // pair at 4 and 5 is stepped over, the quote at 7 closes, and at.pos becomes 8. Without a
    // closing delimiter, at.pos ends past endPos_ as incomplete. No remarks are skipped
    // afterwards.
    const QChar delimiter = stringDelimitter_;
    if (text_[at.pos - 1] != delimiter)
        return fail(at, srIncorrect);
    int p = at.pos + 1;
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
    at.pos = p;
    return closed || fail(at, srIncomplete);
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchAcceptedCharacter(const SyntaxElement &element,
                                                                           SequenceAttempt &at)
{
    if (atEnd(at))
        return fail(at, srIncomplete);
    bool accepted;
    // A missing rule or handler means the character is refused. Neither kind skips remarks after
    // the character.
    if (element.kind == ElementKind::CustomLexeme) {
        accepted = customLexemes_[element.character].contains(text_[at.pos - 1]);
    } else {
        const TNoTerminal *rule = noTerminals_.find(at.ruleIndex);
        accepted = rule && rule->OnAcceptCharacter && (++notifications_, rule->OnAcceptCharacter(at.owner, at.pos));
    }
    if (!accepted)
        return fail(at, srIncorrect);
    ++at.pos;
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchBlankRun(const SyntaxElement &element, SequenceAttempt &at,
                                                                  TParsingResults &result)
{
    // A run of blanks and remarks must hold a line break, or must hold none, as the element says.
    // Breaks inside comments count, since every position consumed is scanned.
    const bool wantBreak = element.kind == ElementKind::BlankWithLineBreak;
    const int start = at.pos;
    if (atEnd(at))
        return fail(at, srIncomplete);
    const char16_t first = text_[at.pos - 1].unicode();
    bool ok = first <= u' ' && (wantBreak || !isLineBreak(first));
    bool sawBreak = false;
    while (ok) {
        const int runStart = at.pos;
        while (at.pos <= endPos_ && text_[at.pos - 1].unicode() <= u' ')
            ++at.pos;
        at.pos = skipRemarks(at.pos, result);
        for (int q = runStart; q < at.pos && q <= endPos_; ++q)
            sawBreak = sawBreak || isLineBreak(text_[q - 1].unicode());
        if (at.pos == runStart || (sawBreak && !wantBreak))
            break;
    }
    // With no break yet and the input ended, a break could still follow, so the result is
    // incomplete.
    if (ok && wantBreak && !sawBreak && at.pos > endPos_)
        return fail(at, srIncomplete);
    if (!ok || sawBreak != wantBreak) {
        // A mismatch is reported just before the run. Example: wanting a break in "a  b" with
        // start 2 gives srIncorrect at position 1.
        at.pos = start - 1;
        return fail(at, srIncorrect);
    }
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchOptional(const SyntaxElement &element, SequenceAttempt &at,
                                                                  TParsingResults &result)
{
    // An optional never fails. A failed try has its nodes rolled back. at.suggest records whether
    // it matched, and it decides whether the next element at the input's end offers a suggestion.
    const int childMark = at.owner->childCount_;
    const int poolMark = pool_.size();
    if (matched(matchRemembered(at.owner, element.arg, result, at.ruleIndex, at.pos))) {
        at.pos = result.InputPos;
        at.suggest = true;
    } else {
        rollback(at.owner, childMark, poolMark, at.pos);
        at.suggest = false;
    }
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchRepetition(const SyntaxElement &element, SequenceAttempt &at,
                                                                    TParsingResults &result)
{
    // The first pass is required, and its failure, syntax position and suggestion become the
    // attempt's own. Later passes repeat until one fails, which is rolled back, or one makes no
    // progress.
    int start = at.pos;
    std::size_t startDepth = savedInputs_.size();
    const TSyntaxResult first = matchRemembered(at.owner, element.arg, result, at.ruleIndex, at.pos);
    if (!matched(first)) {
        at.pos = result.InputPos;
        at.failSyntaxPos = result.SyntaxPos;
        if (at.suggest)
            at.suggestion = result.Suggestion.unicode();
        return fail(at, first);
    }
    at.pos = result.InputPos;
    at.suggest = false;
    // A body that matched nothing would match nothing forever. (An included
    // text can end within a pass, so the position alone does not tell.)
    for (;;) {
        if (at.pos == start && savedInputs_.size() == startDepth)
            break;
        // When a TargetPos is set, passes stop at the end of the cut input.
        if (TargetPos > 0 && at.pos > endPos_)
            break;
        start = at.pos;
        startDepth = savedInputs_.size();
        const int childMark = at.owner->childCount_;
        const int poolMark = pool_.size();
        if (!matched(matchRemembered(at.owner, element.arg, result, at.ruleIndex, at.pos))) {
            rollback(at.owner, childMark, poolMark, start);
            break;
        }
        at.pos = result.InputPos;
    }
    return true;
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchAlternatives(const SyntaxElement &element,
                                                                      SequenceAttempt &at, TParsingResults &result)
{
    if (atEnd(at))
        return fail(at, srIncomplete);
    // Alternatives are tried in order from the same start, and the first match wins. At the
    // input's end none is tried.
    const int start = at.pos;
    const int childMark = at.owner->childCount_;
    const int poolMark = pool_.size();
    // The failures of the alternatives, combined: one result when all failed
    // alike, else an incorrect input at the start.
    TSyntaxResult combined = srNotDefined;
    int combinedPos = start;
    int combinedSyntaxPos = 0;
    QChar combinedSuggestion;
    for (int k = 0; k < element.count; ++k) {
        const TSyntaxResult tried =
            matchRemembered(at.owner, compiled_->alternative(element.arg + k), result, at.ruleIndex, start);
        if (matched(tried)) {
            at.pos = result.InputPos;
            at.suggest = true;
            return true;
        }
        const int failPos = result.InputPos;
        const int failSyntaxPos = result.SyntaxPos;
        const QChar failSuggestion = result.Suggestion;
        rollback(at.owner, childMark, poolMark, start);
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
    at.pos = combinedPos;
    at.failSyntaxPos = combinedSyntaxPos;
    if (at.suggest)
        at.suggestion = combinedSuggestion.unicode();
    return fail(at, combined);
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchLiteral(const SyntaxElement &element, SequenceAttempt &at,
                                                                 TParsingResults &result)
{
    // On failure the position still moves to where the quoted text stopped matching, so the
    // failure is reported inside it.
    const TSyntaxResult literal = matchRemembered(at.owner, element.arg, result, at.ruleIndex, at.pos);
    at.pos = result.InputPos;
    if (matched(literal))
        return true;
    at.failSyntaxPos = result.SyntaxPos;
    if (at.suggest)
        at.suggestion = result.Suggestion.unicode();
    return fail(at, literal);
}

[[gnu::always_inline]] inline bool TseSyntaxParser::matchReference(const SyntaxElement &element, SequenceAttempt &at,
                                                                   TParsingResults &result)
{
    // Only srCorrect is success. For a known rule, the failure's syntax position and suggestion
    // are taken, and bookkeepingRule names the referenced rule, so finishSequence credits the
    // failure to it. An unknown index leaves the credit with the enclosing rule.
    const TSyntaxResult reference = matchRuleReference(at.owner, element.arg, result, at.pos);
    at.pos = result.InputPos;
    if (reference == srCorrect) {
        at.suggest = true;
        return true;
    }
    if (element.arg >= 0 && element.arg < noTerminals_.Count()) {
        at.failSyntaxPos = result.SyntaxPos;
        if (at.suggest)
            at.suggestion = result.Suggestion.unicode();
        at.bookkeepingRule = element.arg;
    }
    return fail(at, reference);
}
