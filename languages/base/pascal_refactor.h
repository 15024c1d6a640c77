#pragma once
// TseKSTPascalRefactor: the source editor of the base language (and, through
// the profile's texts, of its family). It declares empty routines, adds units
// to the uses clause, rewrites the form directive and builds declaration
// texts of registered methods and properties.
//
// Edits go through the script's source: each operation reads the source as
// one text, changes it and sets it again, which clears the compiled code.

#include "engine/compiler/script.h"
#include "languages/language_profile.h"

namespace baselang {

// What the source editors of every language share.
// A list of unit names as a uses clause holds them: ", " between names, and a
// line break (with the comma kept) before a name that would reach column 61.
QString WrappedUnitNames(const QStringList &names, int column, bool separatorFirst);
// Compiles silently when needed and gives instructions their rows.
void PrepareSymbols(TseScript &script);
// Inserts the lines before the main block (after an empty line), splitting
// the main block's first line when code stands before it; the first inserted
// line's 0-based row.
int InsertBeforeMainBlock(TseScript &script, const QStringList &skeleton);
// The names of a comma text the script does not use yet, each once.
QStringList UnitsToAdd(TseScript &script, const QString &unitNames);
// Appends the names after the last used unit; false when the script has none.
bool AppendToUsesClause(TseScript &script, const QStringList &names);

} // namespace baselang

class TseKSTPascalRefactor {
public:
    TseKSTPascalRefactor(TseScript &script, const TLanguageProfile &profile);

    TseScript &Script() const { return *script_; }

    // "Param0: ; var Param1" style list of a registered method's arguments.
    // The registry keeps no argument names, types or defaults yet, so every
    // argument is "Param" + its index.
    QString DoBuildMethodArgs(const TseMethod &method) const;
    // The arguments of a script routine: "var " for by-reference ones, the
    // name, ": " and the type text when there is one; joined by "; ".
    QString BuildRoutineArgs(const TseRoutineInfo &routine) const;
    // "Index" for one index, "Index0;Index1;..." for more, empty for none.
    QString DoBuildPropertyArgs(const TseProperty &property) const;
    bool IsStatementTerminator(QChar c) const { return c == QLatin1Char(';'); }
    QString BuildMethodHeader(const TseMethod &method) const;
    QString BuildPropertyDeclaration(const TseProperty &property) const;

    // Replaces the "{$FORM ...}" directive, or puts one on a line of its own
    // at the very beginning.
    void UpdateFormHeader(const QString &formClass, const QString &fileName);
    // The 0-based line inside the routine's body: of the routine of that name
    // when it exists, else of an empty routine inserted before the main block.
    int DeclareRoutine(const TseRoutineInfo &info);
    int DeclareRoutine(const QString &name);
    // Adds the units of a comma text to the uses clause (or makes one),
    // leaving out those the script uses already.
    void AddUsedUnit(const QString &unitNames);

private:
    QString sourceText() const;
    void setSourceText(const QString &text);
    // Compiles silently when needed and gives instructions their rows.
    void prepareSymbols();
    QString routineHeader(const TseRoutineInfo &info) const;

    TseScript *script_;
    const TLanguageProfile *profile_;
};
