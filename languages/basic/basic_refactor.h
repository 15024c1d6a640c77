#pragma once
// TseBasicRefactor: the source editor of the Basic dialect. It declares
// empty Subs and Functions, adds units to the uses clause, rewrites the
// "#FORM" directive and builds argument lists of registered methods and
// script routines in Basic's syntax.
//
// Like the base language's editor, each operation reads the script's source
// as one text, changes it and sets it again, which clears the compiled code.

#include "engine/compiler/script.h"

class TseBasicRefactor {
public:
    explicit TseBasicRefactor(TseScript &script);

    TseScript &Script() const { return *script_; }

    // "Param0, ByRef Param1 AS Integer = 0": the arguments of a registered
    // method, with the type names and defaults its hints give.
    QString DoBuildMethodArgs(const TseMethod &method) const;
    // The arguments of a script routine: "ByRef " for by-reference ones, the
    // name, " AS " and the type text when there is one; joined by ", ".
    QString BuildRoutineArgs(const TseRoutineInfo &routine) const;
    // A statement ends at a line break or ":".
    bool IsStatementTerminator(QChar c) const;

    // Replaces the "#FORM" line's directive, or puts one on a line of its own
    // at the very beginning.
    void UpdateFormHeader(const QString &formClass, const QString &fileName);
    // The 0-based line inside the routine: the line after the header of the
    // routine of that name when it exists, else of an empty Sub or Function
    // inserted before the main block.
    int DeclareRoutine(const TseRoutineInfo &info);
    int DeclareRoutine(const QString &name);
    // Adds the units of a comma text to the uses clause, leaving out those the
    // script uses already; a script without one gets a clause after its
    // "#FORM" or "#CLASS" line, or at the beginning.
    void AddUsedUnit(const QString &unitNames);

private:
    QString routineHeader(const TseRoutineInfo &info) const;

    TseScript *script_;
};
