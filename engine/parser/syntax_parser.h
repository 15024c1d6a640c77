#pragma once
// TseSyntaxParser turns source text into a parse tree by interpreting a
// grammar given as text, one rule a line. It knows nothing of the languages:
// keywords, operators, string delimiters and comment pairs all come from the
// grammar text and from the settings below. Languages hook handlers on rule
// indexes; the compiler checks the source (CheckLanguage) and then walks the
// tree (ScanSyntaxTree), its handlers emitting code as nodes are visited.
//
// Matching is ordered choice with greedy repetition: the order of
// alternatives in the grammar decides, and a failed branch is undone (its
// nodes dropped) before the next one is tried. Most branches fail on their
// very first character (each keyword of a statement tried in turn, each
// operator at the end of an expression); what such a failure does depends on
// that character alone, so the matcher remembers it per sequence and
// character and replays it, with the same effort, result and bookkeeping,
// instead of matching again (matcher.cpp).

#include "engine/parser/compiled_syntax.h"
#include "engine/parser/loaded_grammar.h"
#include "engine/parser/no_terminal.h"
#include "engine/parser/node_pool.h"
#include "engine/parser/parser_types.h"
#include "engine/parser/syntax_comments.h"
#include "engine/parser/syntax_node.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TseSyntaxParser {
public:
    using NodeNotifyEvent = std::function<void(TNoTerminalNode *node)>;
    // Called for every comment the matcher skips, with its first and last
    // positions; the handler may move CurrentInputPos/CurrentMaxInputPos,
    // switch ContinueOnRemarks or call IncludeInput.
    using ExtractRemarkEvent = std::function<void(TseSyntaxParser *parser, int startPos, int finalPos)>;
    // A failed branch began before the end of the last extracted remark.
    using RefuseRemarksEvent = std::function<void(TInclude *include, int inputPos)>;
    // Supplies the text (and an info object) of an include not met before.
    using IncludeInputEvent =
        std::function<void(TseSyntaxParser *parser, const QString &name, QVariant &infoObject, QString &inputBuffer)>;

    // Nested matching deeper than this ends the check with a syntax error at
    // the position reached, instead of exhausting the native stack.
    static constexpr int kMaxNestingDepth = 6000;

    TseSyntaxParser();
    ~TseSyntaxParser();
    TseSyntaxParser(const TseSyntaxParser &) = delete;
    TseSyntaxParser &operator=(const TseSyntaxParser &) = delete;

    // ---- grammar ---------------------------------------------------------
    const QStringList &Grammar() const { return grammar_; }
    // One rule a line; every line counts, an empty one included.
    void SetGrammar(const QStringList &lines);
    // The same from one text (lines split at CR LF, LF or CR).
    void SetGrammarText(const QString &text);
    TNoTerminals &NoTerminals() { return noTerminals_; }
    const TNoTerminals &NoTerminals() const { return noTerminals_; }

    // ---- source ----------------------------------------------------------
    const QStringList &Strings() const { return strings_; }
    // Sets Input to the lines joined by CR LF.
    void SetStrings(const QStringList &lines);
    // Splits the text at CR LF, LF or CR, then as SetStrings.
    void SetStringsText(const QString &text);
    // The text being matched; positions are 1-based indexes into it.
    const QString &Input() const { return input_; }
    // Only while processing remarks (inside OnExtractRemark).
    void SetInput(const QString &text);

    // ---- lexical settings ------------------------------------------------
    // A new parser has one pair, "{" and "}".
    TSyntaxComments &Comments() { return comments_; }
    const TSyntaxComments &Comments() const { return comments_; }
    QChar StringDelimitter() const { return stringDelimitter_; }
    void SetStringDelimitter(QChar delimiter) { stringDelimitter_ = delimiter; }
    QString GetCustomLexeme(int index) const;
    void SetCustomLexeme(int index, const QString &characters);
    // The "@" element also accepts any Unicode letter.
    bool AllowUnicodeIds = false;
    // A keyword written in the grammar does not match when an identifier
    // character follows it in the input: "repeatCount" is an identifier, not
    // "repeat" and "Count". Off by default; the languages switch it on.
    bool WholeWordKeywords = false;
    // When above 0, matching stops at this position and input that ends
    // early counts as matched (completion at a cursor).
    int TargetPos = 0;

    // ---- checking --------------------------------------------------------
    // Parses all of Input with rule 0 into a fresh tree under Node().
    void CheckLanguage(TParsingResults &result);
    // Matches the start syntax without touching the tree.
    void CheckExpression(TParsingResults &result);
    // Drops the tree and the include state; refused while parsing.
    void Clear();
    TNoTerminalNode *Node() const { return root_; }
    // Matcher calls in the last check.
    int Effort() const { return effort_; }
    bool Parsing() const { return parsing_; }

    // ---- tree walk -------------------------------------------------------
    bool ScanSyntaxTree();
    void ScanNode(TNoTerminalNode *node);
    // The start of the node whose before-handler runs, or the end of the node
    // whose after-handler runs.
    int ScanningInputPos() const { return scanningInputPos_; }
    // A before-handler sets this to skip the children of its node.
    bool DisableBranching = false;

    // ---- positions -------------------------------------------------------
    // The deepest node enclosing `pos`.
    TNoTerminalNode *FindNodeByPosition(int pos) const;
    bool TestInputString(int APos, const QString &text, bool ACaseSensitive = false) const;

    // ---- rewriting -------------------------------------------------------
    void ChangeNodeString(TNoTerminalNode *node, const QString &text);
    // Replaces the text of every node whose rule has OnNodeStringChange,
    // children first, and returns the new Input.
    QString RebuildFromNodes();

    // ---- remarks and includes --------------------------------------------
    NodeNotifyEvent OnNewNode;
    NodeNotifyEvent OnRefuseNode;
    ExtractRemarkEvent OnExtractRemark;
    RefuseRemarksEvent OnRefuseRemarks;
    IncludeInputEvent OnIncludeInput;

    bool ProcessingRemarks() const { return processingRemarks_; }
    bool ContinueOnRemarks() const { return continueOnRemarks_; }
    void SetContinueOnRemarks(bool value);
    int CurrentInputPos() const { return currentInputPos_; }
    void SetCurrentInputPos(int pos);
    int CurrentMaxInputPos() const { return currentMaxInputPos_; }
    void SetCurrentMaxInputPos(int pos);
    TInclude *CurrentInclude() const { return currentInclude_; }
    // Continues matching at the start of the named text; the interrupted
    // input resumes where white space runs past the included text's end.
    void IncludeInput(const QString &name);

private:
    friend class TNoTerminalNode;
    friend class TNoTerminalNodes;

    struct SavedInput {
        TInclude *include;
        int inputPos;
        int maxInputPos;
        QString inputBuffer;
    };

    // What a sequence does when it fails at its start position without
    // looking at more than the character there, no callback firing and no
    // node left behind: enough to replay the failure exactly.
    struct FailureMemo {
        int effort;     // matcher calls the attempt makes, its own included
        int depth;      // how far it nests below the call
        int ruleIndex;  // the rule the sequence was matched for
        int syntaxPos;  // the result's syntax position
        int firstRule;  // the rule and result of its first failing exit,
        TSyntaxResult firstState; // which the bookkeeping records
        TSyntaxResult state;
        char16_t suggestion;
    };
    // The memos of one check, by sequence and ASCII character. What happens
    // before a sequence reads past its first character depends on that
    // character alone, so a sequence that once went further on a character
    // ("never") always will, and is not watched again.
    class FailureMemos {
    public:
        enum : std::uint16_t { kUnknown = 0, kNever = 0xFFFF };
        // Forgets every memo; a check of a grammar of that many sequences
        // follows.
        void clear(std::size_t sequenceCount = 0);
        // kUnknown, kNever or a memo's index + 1.
        [[gnu::always_inline]] std::uint16_t entry(int sequenceId, char16_t c) const
        {
            const std::size_t at = std::size_t(sequenceId) * kBlocksPerRow + (c >> kBlockShift);
            return at < blockOf_.size() ? blocks_[blockOf_[at]][c & (kBlockSize - 1)] : std::uint16_t(kUnknown);
        }
        const FailureMemo &memo(std::uint16_t entry) const
        {
            const std::size_t index = entry - 1u;
            return (*memoChunks_[index >> kMemoChunkShift])[index & (kMemoChunkSize - 1)];
        }
        void insert(int sequenceId, char16_t c, const FailureMemo &memo);
        void markNever(int sequenceId, char16_t c)
        {
            if (std::uint16_t *slot = slotOf(sequenceId, c))
                *slot = kNever;
        }

    private:
        // A sequence is tried at a few characters only (mostly letters): its
        // entries come in blocks of 16 characters, made for the blocks it has
        // entries in, where a row of all 128 made a compile touch tens of
        // kilobytes it never read.
        static constexpr int kBlockShift = 4;
        static constexpr int kBlockSize = 1 << kBlockShift;
        static constexpr int kBlocksPerRow = 128 / kBlockSize;
        using Block = std::array<std::uint16_t, kBlockSize>;
        // The entry's place, made on demand; nullptr when no more fit.
        std::uint16_t *slotOf(int sequenceId, char16_t c);
        // Per sequence and block of characters, the block's number; block 0
        // is all kUnknown and stands for every block not made.
        // Made whole at the first memo: grown a sequence at a time it was
        // copied over and over.
        std::vector<std::uint16_t> blockOf_;
        std::size_t sequenceCount_ = 0;
        std::vector<Block> blocks_;
        // In chunks that never move, so that growing the list copies nothing.
        static constexpr int kMemoChunkShift = 6;
        static constexpr int kMemoChunkSize = 1 << kMemoChunkShift;
        std::vector<std::unique_ptr<std::array<FailureMemo, kMemoChunkSize>>> memoChunks_;
        std::size_t memoCount_ = 0;
    };

    // matcher.cpp
    // Matches a sequence, replaying a remembered failure when there is one
    // (matchRemembered inside the matcher, this for the checks).
    TSyntaxResult matchSequence(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                int ruleIndex, int pos);
    TSyntaxResult matchRemembered(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                  int ruleIndex, int pos);
    // Matches while watching for a failure worth remembering.
    TSyntaxResult matchWatched(TNoTerminalNode *owner, int sequenceId, TParsingResults &result, int ruleIndex,
                               int pos);
    TSyntaxResult matchSequenceOnce(TNoTerminalNode *owner, int sequenceId, TParsingResults &result,
                                    int ruleIndex, int pos);
    // One attempt at a sequence, element by element.
    struct SequenceAttempt {
        TNoTerminalNode *owner = nullptr;
        int ruleIndex = -1;
        int pos = 0;
        TSyntaxResult state = srNotDefined;
        // Whether a character missing at the end of the input may be
        // suggested: not after an optional part that was skipped, or a
        // repetition that could have gone on.
        bool suggest = true;
        char16_t suggestion = 0;
        // Where the failing element stands in the grammar text.
        int failSyntaxPos = 0;
        // The rule a failure is reported for.
        int bookkeepingRule = -1;
    };
    TSyntaxResult nestedTooDeep(int ruleIndex, int pos, TParsingResults &result);
    TSyntaxResult finishSequence(const SequenceAttempt &at, int syntaxPos, TParsingResults &result);
    bool fail(SequenceAttempt &at, TSyntaxResult state);
    bool atEnd(SequenceAttempt &at) const;
    bool matchElement(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchCharacter(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchCharacterClass(const syntax_parser::SyntaxElement &element, SequenceAttempt &at,
                             TParsingResults &result);
    bool matchWordEnd(SequenceAttempt &at, TParsingResults &result);
    bool matchStringLiteral(SequenceAttempt &at);
    bool matchAcceptedCharacter(const syntax_parser::SyntaxElement &element, SequenceAttempt &at);
    bool matchBlankRun(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchOptional(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchRepetition(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchAlternatives(const syntax_parser::SyntaxElement &element, SequenceAttempt &at,
                           TParsingResults &result);
    bool matchLiteral(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    bool matchReference(const syntax_parser::SyntaxElement &element, SequenceAttempt &at, TParsingResults &result);
    // A failure at `pos` may be remembered, or replayed, when it can depend
    // on nothing but the character there.
    [[gnu::always_inline]] bool mayRememberFailureAt(int pos) const
    {
        if (pos > endPos_ || !memoEnabled_ || lastRemarkEnd_ != 0 || currentInclude_)
            return false;
        const char16_t c = text_[pos - 1].unicode();
        return c < 128 && ((memoCharacters_[c >> 6] >> (c & 63)) & 1) != 0;
    }
    // Stops remembering for the rest of the check.
    void stopRememberingFailures();
    TSyntaxResult matchRuleReference(TNoTerminalNode *owner, int ruleIndex, TParsingResults &result,
                                     int pos);
    void prepareMatching();
    void rollback(TNoTerminalNode *owner, int childMark, int poolMark, int branchStart);
    int skipRemarks(int pos, TParsingResults &result);
    int skipRemarksSlow(int pos, TParsingResults &result);
    // The last position of a comment opening at `pos` within `limit`, or 0.
    int commentAt(const QChar *text, int pos, int limit) const;
    int skipBlanks(int pos, TParsingResults &result);
    int restoreSavedInput(TParsingResults &result);
    void restoreMainInput();
    void useBuffer();
    bool isLetter(char16_t c) const;
    bool isIdentifierChar(char16_t c) const;
    [[noreturn]] void raiseGrammarError(int messageIndex) const;

    // syntax_parser.cpp
    void useGrammar(std::shared_ptr<const syntax_parser::LoadedGrammar> grammar);
    void freezeTree();
    const QString &bufferOf(const TNoTerminalNode *node) const;
    int strTokenLength(QStringView token) const;
    void requireProcessingRemarks(const char *operation) const;

    // rewriting.cpp
    void collectNodes(TNoTerminalNode *node, std::vector<TNoTerminalNode *> &out) const;
    void rebuildNode(TNoTerminalNode *node);

    QStringList grammar_;
    TNoTerminals noTerminals_;
    // Shared with every parser set to the same grammar text: never changed.
    std::shared_ptr<const syntax_parser::CompiledSyntax> compiled_;
    int startSequence_ = -1;

    QStringList strings_;
    QString input_;
    TSyntaxComments comments_;
    QChar stringDelimitter_ = QLatin1Char('\'');
    std::array<QString, 10> customLexemes_;

    NodePool pool_;
    TNoTerminalNode *root_ = nullptr;
    std::vector<TNoTerminalNode *> childArray_;
    // Nodes of a running RebuildFromNodes, final position highest first.
    std::vector<TNoTerminalNode *> *rewriteNodes_ = nullptr;

    int effort_ = 0;
    bool parsing_ = false;
    int scanningInputPos_ = 0;

    bool processingRemarks_ = false;
    bool continueOnRemarks_ = false;
    int currentInputPos_ = 0;
    int currentMaxInputPos_ = 0;
    int lastRemarkEnd_ = 0;
    TInclude *currentInclude_ = nullptr;
    std::vector<SavedInput> savedInputs_;
    std::vector<std::unique_ptr<TInclude>> includes_;

    // Matching state: the buffer being read and its last position to match
    // (TargetPos in the main input when set, else the buffer's length).
    const QChar *text_ = nullptr;
    int endPos_ = 0;
    int depth_ = 0;
    bool depthExceeded_ = false;
    int depthExceededPos_ = 0;
    int depthExceededRule_ = -1;
    // Bit c set: an ASCII character c may open a comment.
    std::array<quint64, 2> commentStarts_{};
    bool commentStartsNonAscii_ = false;

    // Remembered failures, and what an attempt being watched for one has
    // done so far: the furthest position where a call failed, with the rule
    // and result of the first failure there; the callbacks fired; the
    // deepest nesting reached.
    FailureMemos failureMemos_;
    int failureFurthest_ = 0;
    int failureRule_ = -1;
    TSyntaxResult failureState_ = srNotDefined;
    int notifications_ = 0;
    int depthReached_ = 0;
    // Off for a completion check (TargetPos), after a remark handler changed
    // a setting a remembered failure depends on or left an include open, and
    // once the nesting limit is reached.
    bool memoEnabled_ = false;
    // Bit c set: failures on ASCII character c may be remembered (printable,
    // opening no comment).
    std::array<quint64, 2> memoCharacters_{};
    bool memoWholeWordKeywords_ = false;
    bool memoAllowUnicodeIds_ = false;
    QChar memoStringDelimitter_;
};
