#include "languages/basic/basic_refactor.h"

#include "engine/parser/text_lines.h"
#include "languages/base/pascal_refactor.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString joinedArguments(const TseRoutineInfo &routine, const QString &byRefWord, const QString &asWord)
{
    QStringList arguments;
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

TseBasicRefactor::TseBasicRefactor(TseScript &script) : script_(&script) {}

QString TseBasicRefactor::DoBuildMethodArgs(const TseMethod &method) const
{
    QStringList arguments;
    for (int k = 0; k < method.ArgCount; ++k) {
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
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(':');
}

void TseBasicRefactor::UpdateFormHeader(const QString &formClass, const QString &fileName)
{
    QString text = JoinTextLines(script_->SourceCode());
    const QString directive = QStringLiteral("#FORM %1, %2").arg(formClass, fileName);
    const qsizetype start = text.toUpper().indexOf(QLatin1String("#FORM"));
    if (start >= 0) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0 || (feed >= 0 && feed < end))
            end = feed;
        text.replace(start, (end < 0 ? text.size() : end) - start, directive);
    } else {
        text.insert(0, directive + kLineBreak);
    }
    script_->SetSourceText(text);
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
    baselang::PrepareSymbols(*script_);
    if (const TseRoutineInfo *existing = script_->ScriptInfo().RoutineByName(info.Name))
        if (existing->DeclarationInstruction)
            return InstructionRow(existing->DeclarationInstruction) + 1;
    const QStringList skeleton = {routineHeader(info), QString(),
                                  info.IsFunction ? QStringLiteral("END FUNCTION") : QStringLiteral("END SUB"),
                                  QString()};
    return baselang::InsertBeforeMainBlock(*script_, skeleton) + 1;
}

int TseBasicRefactor::DeclareRoutine(const QString &name)
{
    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, name);
    return DeclareRoutine(info);
}

void TseBasicRefactor::AddUsedUnit(const QString &unitNames)
{
    baselang::PrepareSymbols(*script_);
    const QStringList names = baselang::UnitsToAdd(*script_, unitNames);
    if (names.isEmpty() || baselang::AppendToUsesClause(*script_, names))
        return;
    QString text = JoinTextLines(script_->SourceCode());
    const QString upper = text.toUpper();
    const qsizetype directive = std::max(upper.indexOf(QLatin1String("#FORM")), upper.indexOf(QLatin1String("#CLASS")));
    if (directive < 0) {
        text.insert(0, QStringLiteral("uses\r\n  ") + baselang::WrappedUnitNames(names, 4, false) + kLineBreak);
    } else {
        qsizetype point = text.indexOf(kLineBreak, directive);
        if (point < 0)
            point = text.size();
        text.insert(point, QStringLiteral("\r\nuses\r\n  ") + baselang::WrappedUnitNames(names, 4, false) + kLineBreak);
    }
    script_->SetSourceText(text);
}
