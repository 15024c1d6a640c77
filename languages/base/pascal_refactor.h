#pragma once
// TseKSTPascalRefactor: the source editor of the base language (and, through
// the profile's texts, of its family: Kestrel's editor is this one with the
// Kestrel profile). It declares empty routines, adds units to the uses
// clause, rewrites the form directive and builds declaration texts of
// registered methods and properties.
//
// Edits go through the script's source: each operation reads the source as
// one text, changes it and sets it again (within one refactoring batch),
// which clears the compiled code.

#include "engine/compiler/script.h"
#include "engine/compiler/script_refactor.h"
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

class TseKSTPascalRefactor : public TseScriptRefactor {
public:
    TseKSTPascalRefactor(TseScript &script, const TLanguageProfile &profile);

    // "AName: string = 'x'; var Param1" style list of a registered method's
    // arguments: the name, type name and default text of each argument's
    // definition, "Param" + its index when it has no name.
    QString DoBuildMethodArgs(const TseMethod &method) const override;
    // The arguments of a script routine: "var " for by-reference ones, the
    // name, ": " and the type text when there is one; joined by "; ".
    QString BuildRoutineArgs(const TseRoutineInfo &routine) const override;
    bool IsStatementTerminator(QChar c) const override { return c == QLatin1Char(';'); }
    QString BuildMethodHeader(const TseMethod &method) const override;
    QString BuildPropertyDeclaration(const TseProperty &property) const override;

    // Replaces the "{$FORM ...}" directive, or puts one on a line of its own
    // at the very beginning.
    void UpdateFormHeader(const QString &formClass, const QString &fileName) override;
    // The 0-based line inside the routine's body: of the routine of that name
    // when it exists, else of an empty routine inserted before the main block.
    int DeclareRoutine(const TseRoutineInfo &info) override;
    using TseScriptRefactor::DeclareRoutine;
    // Adds the units of a comma text to the uses clause (or makes one),
    // leaving out those the script uses already.
    void AddUsedUnit(const QString &unitNames) override;

private:
    TseScript &script() const { return *Script(); }
    QString sourceText() const;
    void setSourceText(const QString &text);
    // Compiles silently when needed and gives instructions their rows.
    void prepareSymbols();
    QString routineHeader(const TseRoutineInfo &info) const;

    const TLanguageProfile *profile_;
};
