/*
 * Generates and edits Basic source for the refactoring layer: argument lists and headers for
 * registered methods and script routines, property declarations, the #FORM directive, routine
 * skeletons and the uses clause. The editing methods open a TRefactorBatch. They then either
 * rewrite the joined source text and set it back, or insert through the shared base-language
 * helpers. Argument text uses ByRef and AS, and routine headers with no arguments get no
 * parentheses.
 */
#include "languages/basic/basic_refactor.h"

#include "engine/parser/text_lines.h"
#include "languages/base/pascal_refactor.h"

namespace {

const QString kBasicLineBreak = QStringLiteral("\r\n");

QString joinedArguments(const TseRoutineInfo &routine, const QString &byRefWord, const QString &asWord)
{
    QStringList arguments;
    // Stops at ArgCount or at the variable count, whichever is smaller.
    for (int k = 0; k < routine.ArgCount && k < routine.Variables.Count(); ++k) {
        const TseVariableInfo &argument = routine.Variables.Items(k);
        QString text = (argument.Modifier == moVar ? byRefWord : QString()) + argument.VarName;
        if (!argument.TypeDecl().isEmpty())
            text += asWord + argument.TypeDecl();
        arguments << text;
    }
    return arguments.join(QStringLiteral(", "));
}

} // namespace

TseBasicRefactor::TseBasicRefactor(TseScript &script) : TseScriptRefactor(&script) {}

QString TseBasicRefactor::DoBuildMethodArgs(const TseMethod &method) const
{
    QStringList arguments;
    for (int k = 0; k < method.ArgCount; ++k) {
        // There may be fewer definitions than ArgCount; an argument without one is named Param<k>,
        // e.g. Param0, and gets no type or default.
        const TseDataDef *definition = k < method.ArgDefs.Count() ? &method.ArgDefs.Items(k) : nullptr;
        QString text = method.IsByRefArg(k) ? QStringLiteral("ByRef ") : QString();
        text += definition && !definition->Name.isEmpty() ? definition->Name : QStringLiteral("Param%1").arg(k);
        if (definition && !definition->DataTypeName.isEmpty())
            text += QStringLiteral(" AS ") + definition->DataTypeName;
        if (definition && !definition->DefaultValueText.isEmpty())
            text += QStringLiteral(" = ") + definition->DefaultValueText;
        arguments << text;
    }
    return arguments.join(QStringLiteral(", "));
}

QString TseBasicRefactor::BuildRoutineArgs(const TseRoutineInfo &routine) const
{
    return joinedArguments(routine, QStringLiteral("ByRef "), QStringLiteral(" AS "));
}

bool TseBasicRefactor::IsStatementTerminator(QChar c) const
{
    // Line breaks and ':' each end a Basic statement.
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(':');
}

QString TseBasicRefactor::BuildMethodHeader(const TseMethod &method) const
{
    const QString arguments = DoBuildMethodArgs(method);
    // Any result type makes the header FUNCTION; no result type makes it SUB.
    const QString word = method.ResultDataType != engine::tkNone ? QStringLiteral("FUNCTION") : QStringLiteral("SUB");
    return word + QLatin1Char(' ') + method.Name() + (arguments.isEmpty() ? QString() : u'(' + arguments + u')');
}

QString TseBasicRefactor::BuildPropertyDeclaration(const TseProperty &property) const
{
    const QString indexes = BuildPropertyArgs(property);
    return QStringLiteral("PROPERTY ") + property.Name() + (indexes.isEmpty() ? QString() : u'(' + indexes + u')');
}

void TseBasicRefactor::UpdateFormHeader(const QString &formClass, const QString &fileName)
{
    TRefactorBatch batch(*this);
    QString text = JoinTextLines(script().SourceCode());
    const QString directive = QStringLiteral("#FORM %1, %2").arg(formClass, fileName);
    // FindInSource's result minus one is a text offset; it is negative when no #FORM is found, and
    // then the directive goes in as the first line.
    const qsizetype start = FindInSource(QStringLiteral("#FORM"), 1) - 1;
    if (start >= 0) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        // The directive's line ends at the first CR or LF after it, whichever comes first, or at
        // the end of the text; only that line is replaced.
        if (end < 0 || (feed >= 0 && feed < end))
            end = feed;
        text.replace(start, (end < 0 ? text.size() : end) - start, directive);
    } else {
        text.insert(0, directive + kBasicLineBreak);
    }
    script().SetSourceText(text);
}

QString TseBasicRefactor::routineHeader(const TseRoutineInfo &info) const
{
    // Basic's grammar takes no empty parentheses in a declaration.
    const QString list = joinedArguments(info, QStringLiteral("BYREF "), QStringLiteral(" AS "));
    const QString arguments = list.isEmpty() ? QString() : QLatin1Char('(') + list + QLatin1Char(')');
    if (!info.IsFunction)
        return QStringLiteral("SUB %1%2").arg(info.Name, arguments);
    const QString result = info.ResultTypeDecl().isEmpty() ? QString() : QStringLiteral(" AS ") + info.ResultTypeDecl();
    return QStringLiteral("FUNCTION %1%2%3").arg(info.Name, arguments, result);
}

int TseBasicRefactor::DeclareRoutine(const TseRoutineInfo &info)
{
    TRefactorBatch batch(*this);
    baselang::PrepareSymbols(script());
    // A routine that already has a declaration instruction is not added again; the result is its
    // declaration's row plus one.
    if (const TseRoutineInfo *existing = script().ScriptInfo().RoutineByName(info.Name))
        if (existing->DeclarationInstruction)
            return InstructionRow(existing->DeclarationInstruction) + 1;
    // A header, a blank body line, the END line and a trailing blank line are inserted before the
    // main block; the result is the insertion row plus one.
    const QStringList skeleton = {routineHeader(info), QString(),
                                  info.IsFunction ? QStringLiteral("END FUNCTION") : QStringLiteral("END SUB"),
                                  QString()};
    return baselang::InsertBeforeMainBlock(script(), skeleton) + 1;
}

void TseBasicRefactor::AddUsedUnit(const QString &unitNames)
{
    TRefactorBatch batch(*this);
    baselang::PrepareSymbols(script());
    const QStringList names = baselang::UnitsToAdd(script(), unitNames);
    // The function stops here when there is nothing to add, or when the names went into an
    // existing uses clause.
    if (names.isEmpty() || baselang::AppendToUsesClause(script(), names))
        return;
    QString text = JoinTextLines(script().SourceCode());
    // Takes the later of #FORM and #CLASS; a new uses clause goes after that directive's line, or
    // at the very start when neither directive exists.
    const qsizetype directive =
        std::max(FindInSource(QStringLiteral("#FORM"), 1), FindInSource(QStringLiteral("#CLASS"), 1)) - 1;
    if (directive < 0) {
        text.insert(0, QStringLiteral("uses\r\n  ") + baselang::WrappedUnitNames(names, 4, false) + kBasicLineBreak);
    } else {
        qsizetype point = text.indexOf(kBasicLineBreak, directive);
        // With no CRLF after the directive, the clause goes at the end of the text.
        if (point < 0)
            point = text.size();
        text.insert(point, QStringLiteral("\r\nuses\r\n  ") + baselang::WrappedUnitNames(names, 4, false) + kBasicLineBreak);
    }
    script().SetSourceText(text);
}
