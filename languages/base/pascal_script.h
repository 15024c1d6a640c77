#pragma once
// TseKSTPascalScript: a script of the base language, or of a language of the
// same family given by another profile (Kestrel shares every rule number,
// every generator and every field; only the profile's texts differ).
//
// The constructor hands the parser the profile's grammar and lexical
// settings and hooks the code generators on the grammar's rules (one table,
// in pascal_script.cpp). Compiling walks the parse tree; each generator runs
// before or after its rule's node and emits instructions through the emission
// toolkit of TseScript. The generators are grouped by what they compile:
// declarations and routines, statements, expressions and literals, member
// chains and calls, each in its own file.

#include "engine/compiler/script.h"
#include "engine/parser/reserved_words.h"
#include "engine/scripter/scripter.h"
#include "languages/base/grammar_rules.h"
#include "languages/base/pascal_refactor.h"
#include "languages/language_profile.h"

#include <functional>
#include <memory>
#include <vector>

enum TLoopStatement : std::uint8_t { lsNone, lsFor, lsWhile, lsRepeat };

namespace baselang {

// Loads the library a uses or imports clause names. Returns whether the
// library is script-based; raises the loading error when it cannot be loaded,
// and answers false without raising in a silent compilation.
using UnitLoader = std::function<bool(TseScript &script, const QString &name, bool isDefault, bool silent)>;

// The loader every script of this family uses: the scripter's library
// loading (TseCustomScripter::LoadLibrary). Tests may put another in place.
UnitLoader &DefaultUnitLoader();

} // namespace baselang

class TseKSTPascalScript : public TseScript {
public:
    explicit TseKSTPascalScript(TseScripts &collection, const TLanguageProfile &profile = BaseLanguageProfile());
    ~TseKSTPascalScript() override;

    // A scripter's script factory that makes scripts of this class with `profile`.
    static TseCustomScripter::ScriptFactoryProc Factory(const TLanguageProfile &profile = BaseLanguageProfile());

    const TLanguageProfile &Profile() const { return *profile_; }
    // The script's source editor: the base language's, unless a dialect
    // puts its own in place.
    TseScriptRefactor *Refactor() override { return refactor_.get(); }
    void Clear() override;
    QString WatchScriptText(const QString &variable, const QString &expression) const override;

    // Brings a directive written in a comment into effect ({$FORM class, file}
    // and {$CLASS class}); `comment` runs from its first to its last character.
    virtual void ExtractDirective(const QString &comment);

protected:
    // For a language of its own grammar (Basic): the parser gets the
    // profile's grammar and lexical settings, but the generators are left for
    // the derived class to hook on its own rule numbers.
    struct OwnRules {};
    TseKSTPascalScript(TseScripts &collection, const TLanguageProfile &profile, OwnRules);
    // A dialect's own source editor takes the base language's place.
    void SetRefactor(std::unique_ptr<TseScriptRefactor> refactor) { refactor_ = std::move(refactor); }

    // The number of a base-family rule in this script's grammar.
    int R(TBaseRule rule) const { return profile_->Rules[std::size_t(rule)]; }
    // Whether an if statement's node has an else part (its then part must
    // then jump over it).
    virtual bool ifHasElse(const TNoTerminalNode *ifNode) const;

    // A form or class directive in a comment: the comment's openings that
    // make it one (upper case) and the errors for a missing argument.
    struct DirectiveTexts {
        QString FormOpening;
        QString ClassOpening;
        QString FormError;
        QString ClassError;
    };
    void applyDirective(const QString &comment, const DirectiveTexts &texts);

    using Handler = void (TseKSTPascalScript::*)(TNoTerminalNode *node);
    struct RuleBinding {
        int rule;
        Handler before;
        Handler after;
    };
    static const std::vector<RuleBinding> &ruleBindings();
    void hookRules();

    // An argument list's by-reference pushes, which the callee settles.
    struct PushEntry {
        TSimplifiedCode *Code;
        int ArgIndex;
    };
    using PushList = std::vector<PushEntry>;

    // ---- declarations and routines (declarations.cpp) --------------------
    void GlobalDeclBefore(TNoTerminalNode *node);      // 1
    void MainBefore(TNoTerminalNode *node);            // 2
    void MainAfter(TNoTerminalNode *node);             // 2
    void UsesAfter(TNoTerminalNode *node);             // 4
    void ImportsAfter(TNoTerminalNode *node);          // 5
    void SubroutineBefore(TNoTerminalNode *node);      // 6
    void SubroutineAfter(TNoTerminalNode *node);       // 6
    void ExternalAfter(TNoTerminalNode *node);         // 8
    void InputArgsAfter(TNoTerminalNode *node);        // 13
    void ConstExprAfter(TNoTerminalNode *node);        // 17
    void VarListAfter(TNoTerminalNode *node);          // 20
    void LabelAfter(TNoTerminalNode *node);            // 51
    void IdAfter(TNoTerminalNode *node);               // 52
    void loadUnits(TNoTerminalNode *node, bool isDefault);
    void BeginRoutine(TNoTerminalNode *node, bool isMain);
    // The routine's label and inPrepare (unless it is a prototype) and its
    // declaration; for the main block of a debug script, the routine it runs in.
    TseRoutineInfo &openRoutine(const QString &name, const TNoTerminalNode *node, bool prototype, bool isFunction,
                                bool isMain);
    // The routine becomes the current one; the main block gets its result.
    void enterRoutine(TseRoutineInfo &routine, bool isMain);
    // The lookup of a routine about to be declared: the redeclaration and
    // reimplementation errors, the link to its prototype.
    TseRoutineInfo &declareRoutine(const QString &name, TSimplifiedCode *prepare, int sourcePos, bool prototype,
                                   bool isFunction);
    void EndRoutine();
    // The preparation of an external routine's calls; it is then renamed "@" + name.
    void prepareExternal(TseRoutineInfo &routine);
    // The name of a function's result variable.
    virtual QString resultVariableName(const TseRoutineInfo &routine) const;
    void declareResult(TseRoutineInfo &routine);
    void checkAgainstPrototype(TseRoutineInfo &routine);
    // After the arguments: a function's result variable, and the check
    // against the routine's prototype.
    void finishArguments(TseRoutineInfo &routine);
    // The convention a word names ("cdecl", any case); the fallback for none.
    static TseCallingConvention callingConventionOf(const QString &word, TseCallingConvention fallback);

    // ---- statements (statements.cpp) --------------------------------------
    void ForBefore(TNoTerminalNode *node);             // 37
    void ForAfter(TNoTerminalNode *node);              // 37
    void ForControlAfter(TNoTerminalNode *node);       // 38, 39
    void StepAfter(TNoTerminalNode *node);             // 40
    void WhileBefore(TNoTerminalNode *node);           // 41
    void WhileAfter(TNoTerminalNode *node);            // 41
    void WhileControlBefore(TNoTerminalNode *node);    // 42
    void WhileControlAfter(TNoTerminalNode *node);     // 42
    void RepeatBefore(TNoTerminalNode *node);          // 43
    void UntilBefore(TNoTerminalNode *node);           // 44
    void UntilAfter(TNoTerminalNode *node);            // 44
    // Jumps back to the repeat loop's start with `jump`, then closes it.
    void closeRepeat(TInstruction jump);
    void IfBefore(TNoTerminalNode *node);              // 45
    void IfAfter(TNoTerminalNode *node);               // 45
    void ThenBefore(TNoTerminalNode *node);            // 46
    void ThenAfter(TNoTerminalNode *node);             // 46
    void ElseBefore(TNoTerminalNode *node);            // 47
    void TryBefore(TNoTerminalNode *node);             // 59
    void TryStatementsAfter(TNoTerminalNode *node);    // 62
    void TryUpshotAfter(TNoTerminalNode *node);        // 63
    void CaseBefore(TNoTerminalNode *node);            // 64
    void CaseAfter(TNoTerminalNode *node);             // 64
    void CaseExprAfter(TNoTerminalNode *node);         // 65
    void CaseBranchBefore(TNoTerminalNode *node);      // 66
    void CaseBranchAfter(TNoTerminalNode *node);       // 66
    void CaseTestAfter(TNoTerminalNode *node);         // 67
    void CaseMatchBefore(TNoTerminalNode *node);       // 68
    void CaseMatchAfter(TNoTerminalNode *node);        // 68
    // Exit, Break, Continue, Abort, Nothing; false for any other word.
    bool emitStatementWord(const QString &upperName);
    void enterLoop(TLoopStatement kind);
    void leaveLoop();
    // The jump of a break or continue. A plain jump: the machine leaves every
    // protected block that the jump leaves (running finally parts, dropping
    // except frames) before it goes on at the target.
    void emitLoopJump(const QString &label);

    // ---- expressions and literals (expressions.cpp) -----------------------
    void ExpressionBefore(TNoTerminalNode *node);      // 48
    void ExpressionAfter(TNoTerminalNode *node);       // 48
    void OperatorAfter(TNoTerminalNode *node);         // 49
    void UnaryAfter(TNoTerminalNode *node);            // 50
    void RealAfter(TNoTerminalNode *node);             // 53
    void HexAfter(TNoTerminalNode *node);              // 54
    void StringAfter(TNoTerminalNode *node);           // 57
    void VectorAfter(TNoTerminalNode *node);           // 58
    void emitPendingOperator(std::int64_t entry);
    // The profile's value words; false for any other word.
    bool emitValueWord(const QString &upperName);

    // ---- member chains, calls, with and casts (members.cpp) ---------------
    void CallCodeBefore(TNoTerminalNode *node);        // 26
    void CallPtrCodeBefore(TNoTerminalNode *node);     // 28
    void DataValCodeBefore(TNoTerminalNode *node);     // 30
    void DataRefCodeBefore(TNoTerminalNode *node);     // 32
    void ArgListBefore(TNoTerminalNode *node);         // 33
    void ArgListAfter(TNoTerminalNode *node);          // 33
    void IndexingBefore(TNoTerminalNode *node);        // 34
    void IndexingAfter(TNoTerminalNode *node);         // 34
    void WithAfter(TNoTerminalNode *node);             // 69
    void WithObjAfter(TNoTerminalNode *node);          // 70
    void AsClassAfter(TNoTerminalNode *node);          // 71
    struct Element;
    void EmitElement(TNoTerminalNode *codeNode, TDataOperation operation, bool isNewClause = false);
    bool lookupElement(Element &element);
    bool lookupNewClass(Element &element);
    // Fires OnUnknownElement; true when the handler asks for another lookup.
    bool askUnknownElement(const Element &element);
    // An argument or index count for vByte; a compile error beyond what it holds.
    std::uint8_t instructionCount(int count);
    void emitVariable(Element &element);
    void emitProperty(Element &element, TseProperty *property, const QString &name, int indexCount);
    void emitMethod(Element &element);
    void emitRoutine(Element &element);
    bool checkByRefArguments(const Element &element, const std::function<bool(int)> &isByRef,
                             const QString &message);
    void settlePushList(const std::function<bool(int)> &isByRef);
    void reportUnknownElement(const Element &element);
    bool isStockBooleanConstant(const TseProperty &property) const;
    void releaseLastPushList();

    // Counts the argument expressions of an argument or index list.
    int expressionsIn(const TNoTerminalNode *list) const;

public:
    // ---- compile-time state (reset by Clear) --------------------------------
    int FForCount = 0, FCurrentFor = 0;
    // How many for loops and case statements enclose the one being compiled
    // (their hidden variables are named for it).
    int FForDepth = 0, FCaseDepth = 0;
    int FWhileCount = 0, FCurrentWhile = 0;
    int FRepeatCount = 0, FCurrentRepeat = 0;
    int FIfCount = 0, FCurrentIf = 0;
    int FCaseCount = 0, FCurrentCase = 0;
    int FWithCount = 0, FCurrentWith = 0;
    std::int64_t FOperatorCount = 0, FCurrentOperator = 0;
    int FCaseVarIndex = 0;
    int FCaseBranchLevel = 0;
    TLoopStatement FCurrentLoop = lsNone;
    TseClass *FCurrentClass = nullptr;
    bool FIsClassReference = false;
    std::uint32_t FByRefArgMask = 0, FLastByRefArgMask = 0;
    bool FThereIsAnySubrot = false;

private:
    void applyProfile(const TLanguageProfile &profile);

    const TLanguageProfile *profile_;
    std::unique_ptr<TReservedWords> reservedWords_;
    std::unique_ptr<TseScriptRefactor> refactor_;

    // Every push list made while compiling; a list goes when its call is compiled.
    std::vector<std::unique_ptr<PushList>> FPushVarListObjects;
    PushList *FPushVarList = nullptr;
    PushList *FLastPushVarList = nullptr;

    // What enclosing constructs keep while a nested one is compiled. Typed
    // stacks rather than the variant context stack: they hold pointers.
    struct ArgListState {
        PushList *PushVarList;
        bool HasArgs;
        TseClass *CurrentClass;
        bool IsClassReference;
        std::uint32_t ByRefArgMask;
    };
    std::vector<ArgListState> argListStates_;
    struct IndexState {
        bool HasIndexes;
        TseClass *CurrentClass;
        bool IsClassReference;
        PushList *LastPushVarList;
    };
    std::vector<IndexState> indexStates_;
    // The try instructions waiting for their handler start and block end,
    // innermost last; each try pushes its instruction twice.
    std::vector<TSimplifiedCode *> tryStates_;
    // The hidden variables of the open with objects, innermost last.
    std::vector<TseVariableInfo *> withVariables_;
};
