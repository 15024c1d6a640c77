#pragma once
// TseBasicRefactor: the source editor of the Basic dialect. It declares
// empty Subs and Functions, adds units to the uses clause, rewrites the
// "#FORM" directive and builds argument lists of registered methods and
// script routines in Basic's syntax.
//
// Like the base language's editor, each operation reads the script's source
// as one text, changes it and sets it again (within one refactoring batch),
// which clears the compiled code.

#include "engine/compiler/script.h"
#include "engine/compiler/script_refactor.h"

class TseBasicRefactor : public TseScriptRefactor {
public:
    explicit TseBasicRefactor(TseScript &script);

    // "Param0, ByRef Param1 AS Integer = 0": the arguments of a registered
    // method, with the type names and defaults its hints give.
    QString DoBuildMethodArgs(const TseMethod &method) const override;
    // The arguments of a script routine: "ByRef " for by-reference ones, the
    // name, " AS " and the type text when there is one; joined by ", ".
    QString BuildRoutineArgs(const TseRoutineInfo &routine) const override;
    // A statement ends at a line break or ":".
    bool IsStatementTerminator(QChar c) const override;
    // "SUB Name(arguments)" or "FUNCTION Name(arguments)" as the editor
    // declares routines, and "PROPERTY Name(indexes)".
    QString BuildMethodHeader(const TseMethod &method) const override;
    QString BuildPropertyDeclaration(const TseProperty &property) const override;

    // Replaces the "#FORM" line's directive, or puts one on a line of its own
    // at the very beginning.
    void UpdateFormHeader(const QString &formClass, const QString &fileName) override;
    // The 0-based line inside the routine: the line after the header of the
    // routine of that name when it exists, else of an empty Sub or Function
    // inserted before the main block.
    int DeclareRoutine(const TseRoutineInfo &info) override;
    using TseScriptRefactor::DeclareRoutine;
    // Adds the units of a comma text to the uses clause, leaving out those the
    // script uses already; a script without one gets a clause after its
    // "#FORM" or "#CLASS" line, or at the beginning.
    void AddUsedUnit(const QString &unitNames) override;

private:
    TseScript &script() const { return *Script(); }
    QString routineHeader(const TseRoutineInfo &info) const;
};
