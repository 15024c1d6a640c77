#pragma once
// TseScriptRefactor: the language-neutral base of the source editors.
//
// Every script of a language with an editor owns one (TseScript::Refactor).
// An editor declares empty routines, adds units to the uses clause, rewrites
// the form directive and builds declaration texts of registered methods and
// properties; the languages supply the syntax by overriding the virtual
// operations below, in the order the base declares them.
//
// Edits go through the script's source, which clears the compiled code. An
// edit runs between BeginRefactor and EndRefactor, so that the clearing it
// causes keeps the script's event bindings (the routines they name are still
// there once the script is compiled again).
//
// Searching the source: the editor keeps an upper-case copy of the whole
// source text (lines joined by CR LF), rebuilt on the first search after the
// script's source changed. Callers search it with upper-case text.

#include <QChar>
#include <QString>
#include <QStringList>

class TseMethod;
class TseProperty;
class TseRoutineInfo;
class TseScript;

class TseScriptRefactor {
public:
    explicit TseScriptRefactor(TseScript *script);
    virtual ~TseScriptRefactor();
    TseScriptRefactor(const TseScriptRefactor &) = delete;
    TseScriptRefactor &operator=(const TseScriptRefactor &) = delete;

    // The script being edited; nullptr for an editor without one.
    TseScript *Script() const { return script_; }

    // Raise and lower the script's refactoring counter (nothing without a
    // script).
    void BeginRefactor();
    void EndRefactor();

    // Declares an empty routine of that name through the language's
    // DeclareRoutine; what that returns (0 in the base).
    int DeclareRoutine(const QString &procName);
    // The argument list of a registered method and the index list of a
    // property, as the language writes them.
    QString BuildMethodArgs(const TseMethod &method) const { return DoBuildMethodArgs(method); }
    QString BuildPropertyArgs(const TseProperty &property) const { return DoBuildPropertyArgs(property); }

    // ---- the language's part, in slot order -------------------------------
    virtual QString DoBuildMethodArgs(const TseMethod &method) const;
    virtual QString BuildRoutineArgs(const TseRoutineInfo &routine) const;
    // "Index" for one index; "Index0;Index1;..." for more; empty for none.
    virtual QString DoBuildPropertyArgs(const TseProperty &property) const;
    virtual QString BuildExtraText(const TseMethod &member) const;
    virtual bool IsStatementTerminator(QChar c) const = 0;
    // Letters, digits, "." and "_": a dotted name counts as one identifier.
    virtual bool IsIdentifierChar(QChar c) const;
    virtual QString BuildMethodHeader(const TseMethod &method) const = 0;
    virtual QString BuildPropertyDeclaration(const TseProperty &property) const = 0;
    virtual void UpdateFormHeader(const QString &formClass, const QString &fileName);
    // Inserts an empty routine and returns its position; 0 in the base.
    virtual int DeclareRoutine(const TseRoutineInfo &info);
    virtual void AddUsedUnit(const QString &unitName);

    // ---- source access for the languages ----------------------------------
    // The script's source lines; nullptr without a script.
    const QStringList *SourceCode() const;
    // The whole source in upper case, lines joined by CR LF.
    const QString &UpcaseSource();
    // The 1-based position of the first occurrence of `upperText` in the
    // upper-case source at or after the 1-based `start`; 0 when there is
    // none, when start is below 1 or when the text cannot fit after start.
    int FindInSource(const QString &upperText, int start);
    // Called by the script whenever its source changes.
    void SourceChanged() { dirtySource_ = true; }

private:
    TseScript *script_;
    bool dirtySource_ = true;
    QString upcaseSource_;
};

// Keeps a script's refactoring counter raised for its lifetime.
class TRefactorBatch {
public:
    explicit TRefactorBatch(TseScriptRefactor &refactor) : refactor_(refactor) { refactor_.BeginRefactor(); }
    ~TRefactorBatch() { refactor_.EndRefactor(); }
    TRefactorBatch(const TRefactorBatch &) = delete;
    TRefactorBatch &operator=(const TRefactorBatch &) = delete;

private:
    TseScriptRefactor &refactor_;
};
