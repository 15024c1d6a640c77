/*
 * Edits the source of a Pascal-style script: builds declaration texts for registered methods and
 * properties and for script routines, inserts empty routine skeletons before the main block, adds
 * unit names to the uses clause with line wrapping, and rewrites the {$FORM} directive. Each
 * editing method opens a TRefactorBatch, reads the source as a line list or one text, changes it
 * and sets it back. DeclareRoutine and AddUsedUnit first prepare symbols so routine and unit
 * positions are known. The language profile supplies the procedure and function words and the
 * body's opening and closing texts.
 */
#include "languages/base/pascal_refactor.h"

#include "engine/parser/text_lines.h"

namespace {

// The line break written into every inserted text and into the new uses clause.
const QString kLineBreak = QStringLiteral("\r\n");

bool isBlank(QStringView text) { return text.trimmed().isEmpty(); }

} // namespace

namespace baselang {

// Trace: names "Classes" and "SysUtils" at column 4 with separatorFirst false. "Classes" brings
// the column to 11. Then 11 + 2 + 8 = 21 < 61, so ", SysUtils" follows on the same line and the
// column becomes 21.
QString WrappedUnitNames(const QStringList &names, int column, bool separatorFirst)
{
    QString out;
    // With separatorFirst set, the first name also gets a separator, as needed when names follow
    // an existing unit.
    bool first = !separatorFirst;
    for (const QString &name : names) {
        const int length = int(name.size());
        if (first) {
            out += name;
            column += length;
            first = false;
        } else if (column + 2 + length >= 61) {
            out += QStringLiteral(",\r\n  ") + name;
            // The new line starts with a two-space indent, so the column counts the indent plus
            // the name.
            column = length + 2;
        } else {
            out += QStringLiteral(", ") + name;
            column += 2 + length;
        }
    }
    return out;
}

void PrepareSymbols(TseScript &script)
{
    // Each step runs only when the script reports it as not yet done.
    if (!script.SilentCompiled())
        script.SilentCompile();
    if (!script.ExpandedDebugInfo())
        script.ExpandDebugInfo(false);
}

int InsertBeforeMainBlock(TseScript &script, const QStringList &skeleton)
{
    const TseScriptInfo &symbols = script.ScriptInfo();
    QStringList lines = script.SourceCode();
    // Without a main routine declaration, the lines go at the end of the source.
    int row = int(lines.size());
    if (const TseRoutineInfo *main = symbols.MainRoutine; main && main->DeclarationInstruction) {
        // A negative row is clamped to 0.
        row = std::max(0, InstructionRow(main->DeclarationInstruction));
        const int column = InstructionCol(main->DeclarationInstruction);
        // Code before the main block on its row is split off. In "end; begin" with the block at
        // column 5, "begin" moves to the next row and row follows it, so the skeleton lands
        // between the two parts.
        if (column > 0 && row < lines.size() && !isBlank(QStringView(lines[row]).left(column))) {
            lines.insert(row + 1, lines[row].mid(column));
            lines[row] = lines[row].left(column);
            ++row;
        }
    }
    // A non-blank line above gets a blank line after it. Row then moves past that blank line, so
    // the returned row is the skeleton's first line.
    if (row > 0 && row <= lines.size() && !isBlank(lines[row - 1])) {
        lines.insert(row, QString());
        ++row;
    }
    for (int i = 0; i < skeleton.size(); ++i)
        lines.insert(row + i, skeleton[i]);
    script.SetSourceCode(lines);
    return row;
}

QStringList UnitsToAdd(TseScript &script, const QString &unitNames)
{
    TseUsedUnits &used = script.UsedUnits();
    QStringList names;
    // With no unit used yet, "A, , B, A" gives A then B: the empty piece and the repeated A are
    // dropped, and the order is kept.
    for (const QString &piece : unitNames.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (name.isEmpty() || used.FindByName(name))
            continue;
        bool repeated = false;
        for (const QString &taken : names)
            repeated = repeated || SameName(taken, name);
        if (!repeated)
            names << name;
    }
    return names;
}

bool AppendToUsesClause(TseScript &script, const QStringList &names)
{
    TseUsedUnits &used = script.UsedUnits();
    // False makes AddUsedUnit build a new uses clause instead.
    if (used.Count() == 0)
        return false;
    int end = 0;
    for (int i = 0; i < used.Count(); ++i) {
        const TseUsedUnit &unit = used.Items(i);
        if (unit.DeclSourcePos > 0)
            end = std::max(end, unit.DeclSourcePos - 1 + int(unit.UnitName.size()));
    }
    int row = 0;
    int column = 0;
    // The column of that offset is where the wrapping count starts for the appended names.
    StringsPosToRowCol(script.SourceCode(), end, row, column);
    QString text = JoinTextLines(script.SourceCode());
    // separatorFirst is true, so the inserted text begins with ", " (or ",\r\n  " when it wraps)
    // right after the last name.
    text.insert(end, WrappedUnitNames(names, column, true));
    script.SetSourceText(text);
    return true;
}

} // namespace baselang

// Only the profile's address is kept, so the profile must outlive this object.
TseKSTPascalRefactor::TseKSTPascalRefactor(TseScript &script, const TLanguageProfile &profile)
    : TseScriptRefactor(&script), profile_(&profile)
{
}

// ---- declaration texts ----------------------------------------------------------------

QString TseKSTPascalRefactor::DoBuildMethodArgs(const TseMethod &method) const
{
    QStringList arguments;
    for (int k = 0; k < method.ArgCount; ++k) {
        // There may be fewer definitions than ArgCount. An argument without one, or with an empty
        // name, becomes "Param" plus its 0-based index. With ArgCount 2, one definition "AName" of
        // type "string", and a by-reference second argument without a definition, the result is
        // "AName: string; var Param1".
        const TseDataDef *def = k < method.ArgDefs.Count() ? &method.ArgDefs.Items(k) : nullptr;
        QString text = method.IsByRefArg(k) ? QStringLiteral("var ") : QString();
        text += def && !def->Name.isEmpty() ? def->Name : QStringLiteral("Param%1").arg(k);
        if (def && !def->DataTypeName.isEmpty())
            text += QStringLiteral(": ") + def->DataTypeName;
        if (def && !def->DefaultValueText.isEmpty())
            text += QStringLiteral(" = ") + def->DefaultValueText;
        arguments << text;
    }
    return arguments.join(QStringLiteral("; "));
}

QString TseKSTPascalRefactor::BuildRoutineArgs(const TseRoutineInfo &routine) const
{
    QStringList arguments;
    // A routine's first ArgCount variables are its arguments, and the variable count bounds the
    // loop too.
    for (int k = 0; k < routine.ArgCount && k < routine.Variables.Count(); ++k) {
        const TseVariableInfo &argument = routine.Variables.Items(k);
        QString text = (argument.Modifier == moVar ? QStringLiteral("var ") : QString()) + argument.VarName;
        if (!argument.TypeDecl().isEmpty())
            text += QStringLiteral(": ") + argument.TypeDecl();
        arguments << text;
    }
    return arguments.join(QStringLiteral("; "));
}

QString TseKSTPascalRefactor::BuildMethodHeader(const TseMethod &method) const
{
    QString arguments = DoBuildMethodArgs(method);
    if (!arguments.isEmpty())
        arguments = QLatin1Char('(') + arguments + QLatin1Char(')');
    // The function word is used for any result type other than tkNone. Parentheses appear only
    // when there are arguments.
    const QString &word = method.ResultDataType != engine::tkNone ? profile_->FunctionWord : profile_->ProcedureWord;
    return word + QLatin1Char(' ') + method.Name() + arguments;
}

QString TseKSTPascalRefactor::BuildPropertyDeclaration(const TseProperty &property) const
{
    QString indexes = DoBuildPropertyArgs(property);
    // Brackets are added only around a non-empty index list.
    if (!indexes.isEmpty())
        indexes = QLatin1Char('[') + indexes + QLatin1Char(']');
    return QStringLiteral("property ") + property.Name() + indexes;
}

// ---- source edits -------------------------------------------------------------------------

QString TseKSTPascalRefactor::sourceText() const { return JoinTextLines(script().SourceCode()); }

void TseKSTPascalRefactor::setSourceText(const QString &text) { script().SetSourceText(text); }

void TseKSTPascalRefactor::prepareSymbols() { baselang::PrepareSymbols(script()); }

void TseKSTPascalRefactor::UpdateFormHeader(const QString &formClass, const QString &fileName)
{
    TRefactorBatch batch(*this);
    QString text = sourceText();
    const QString directive = QStringLiteral("{$FORM %1, %2}").arg(formClass, fileName);
    // FindInSource's result less one is a 0-based offset, and a value below zero means no
    // directive was found.
    const qsizetype start = FindInSource(QStringLiteral("{$FORM"), 1) - 1;
    if (start >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), start);
        // Without a closing brace, everything from the directive to the end of the text is
        // replaced.
        text.remove(start, (close < 0 ? text.size() : close + 1) - start);
        text.insert(start, directive);
    } else {
        // With no directive present, the new one goes first, on a line of its own.
        text.insert(0, directive + kLineBreak);
    }
    setSourceText(text);
}

// Arguments a and b of type Integer followed by an untyped var c give "(a, b: Integer; var c)".
// Types compare case-insensitively, so "integer" and "Integer" join one group.
QString TseKSTPascalRefactor::routineHeader(const TseRoutineInfo &info) const
{
    // Consecutive arguments of the same type and kind share one group.
    QStringList groups;
    QStringList names;
    const TseVariableInfo *groupStart = nullptr;
    const auto closeGroup = [&] {
        if (!groupStart)
            return;
        QString group = (groupStart->Modifier == moVar ? QStringLiteral("var ") : QString())
            + names.join(QStringLiteral(", "));
        if (!groupStart->TypeDecl().isEmpty())
            group += QStringLiteral(": ") + groupStart->TypeDecl();
        groups << group;
        names.clear();
    };
    for (int k = 0; k < info.ArgCount && k < info.Variables.Count(); ++k) {
        const TseVariableInfo &argument = info.Variables.Items(k);
        if (!groupStart || argument.Modifier != groupStart->Modifier
            || argument.TypeDecl().compare(groupStart->TypeDecl(), Qt::CaseInsensitive) != 0) {
            closeGroup();
            groupStart = &argument;
        }
        names << argument.VarName;
    }
    closeGroup();
    // No parentheses when the routine has no arguments.
    const QString arguments = groups.isEmpty() ? QString() : QLatin1Char('(') + groups.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (!info.IsFunction)
        return profile_->ProcedureWord + QLatin1Char(' ') + info.Name + arguments + QLatin1Char(';');
    // A function without result type text gets no ": " part.
    const QString result = info.ResultTypeDecl().isEmpty() ? QString() : QStringLiteral(": ") + info.ResultTypeDecl();
    return profile_->FunctionWord + QLatin1Char(' ') + info.Name + arguments + result + QLatin1Char(';');
}

int TseKSTPascalRefactor::DeclareRoutine(const TseRoutineInfo &info)
{
    TRefactorBatch batch(*this);
    // Symbols are needed both to find an existing routine and to get the main block's row.
    prepareSymbols();
    const TseScriptInfo &symbols = script().ScriptInfo();
    // An existing routine with a declaration instruction gives two rows below that instruction's
    // row, and nothing is inserted.
    if (const TseRoutineInfo *existing = symbols.RoutineByName(info.Name))
        if (existing->DeclarationInstruction)
            return InstructionRow(existing->DeclarationInstruction) + 2;

    // The skeleton rows are: header, body open, empty line, body close, empty line. The first row
    // plus 2 is the empty line inside the body.
    const QStringList skeleton = {routineHeader(info), profile_->BodyOpen, QString(), profile_->BodyClose, QString()};
    return baselang::InsertBeforeMainBlock(script(), skeleton) + 2;
}

void TseKSTPascalRefactor::AddUsedUnit(const QString &unitNames)
{
    TRefactorBatch batch(*this);
    prepareSymbols();
    const QStringList names = baselang::UnitsToAdd(script(), unitNames);
    // When there is nothing new to add, or the names were appended to an existing clause, the work
    // is done.
    if (names.isEmpty() || baselang::AppendToUsesClause(script(), names))
        return;
    QString text = sourceText();
    // The new clause goes after the line of the later {$FORM or {$CLASS directive. With neither
    // found, the value is negative and the clause goes at the very start.
    const qsizetype directive =
        std::max(FindInSource(QStringLiteral("{$FORM"), 1), FindInSource(QStringLiteral("{$CLASS"), 1)) - 1;
    qsizetype point = 0;
    if (directive >= 0) {
        point = text.indexOf(kLineBreak, directive);
        if (point < 0)
            point = text.size();
    }
    // Trace: text "{$FORM TF, F1}\r\nbegin end" with unit A. Point is 14, where "\r\nuses\r\n
    // A;\r\n" is inserted, leaving a blank line before "begin end". At point 0 the clause starts
    // without a leading break.
    const QString clause = (point > 0 ? kLineBreak : QString()) + QStringLiteral("uses\r\n  ") + baselang::WrappedUnitNames(names, 4, false)
        + QStringLiteral(";\r\n");
    text.insert(point, clause);
    setSourceText(text);
}
