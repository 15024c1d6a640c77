/*
 * Turns a failure of a project's script into the words the user sees: what failed, then the line,
 * column and script it happened in. Runtime and compile errors of the engine have their unit split
 * off the front of their text, runtime texts also lose the machine's details, and both are then
 * placed by row and column. Any other exception keeps the services' own message.
 * TellEventErrorsInUsersWords sets the application's exception handler so that errors escaping
 * event handlers are worded the same way, with script failures also sent to the exception report
 * first.
 */
#include "shell/script_error_for_user.h"

#include "engine/registry/errors.h"
#include "services/cloud/exception_report.h"
#include "services/lang_texts.h"
#include "toolkit/forms/application.h"

namespace shell {

namespace {

// A failure's text split from the library unit it came from.
struct TFailurePlace {
    QString what;
    QString unit;  // empty: the main script
};

// The engine puts the unit of a library script in front of its text.
TFailurePlace splitUnit(const QString &text, const QString &unitPrefix)
{
    if (!text.startsWith(unitPrefix))
        return {text, QString()};
    // The search starts past the prefix: "Unit Foo: bad" with prefix "Unit " gives unit "Foo" and
    // text "bad".
    const qsizetype colon = text.indexOf(QStringLiteral(": "), unitPrefix.size());
    if (colon < 0)
        return {text, QString()};
    return {text.mid(colon + 2), text.mid(unitPrefix.size(), colon - unitPrefix.size())};
}

// The run-time text without the machine's decoration (instruction,
// operands, stack content, source position).
QString withoutMachineDetails(QString text)
{
    // Each marker found cuts the text there, so the result ends at the earliest marker present;
    // the form with the period also drops that period.
    for (const QString &marker : {QStringLiteral(" when evaluating instruction "), QStringLiteral("\r\nStack content is:"),
                                  QStringLiteral(".\r\nSource position:"), QStringLiteral("\r\nSource position:")}) {
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            text.truncate(at);
    }
    return text.trimmed();
}

QString placed(const TFailurePlace &failure, int row, int col)
{
    using services::PickLangText;
    const QString script = failure.unit.isEmpty() ? PickLangText(QStringLiteral("the main script|ana betik"))
                                                  : PickLangText(QStringLiteral("the unit %1|%1 birimi")).arg(failure.unit);
    return PickLangText(QStringLiteral("%1 (line %2, column %3 of %4)|%1 (%4, satır %2, sütun %3)"))
        .arg(failure.what, QString::number(row), QString::number(col), script);
}

bool isScriptFailure(const std::exception &error)
{
    return dynamic_cast<const EseScripterRuntime *>(&error) || dynamic_cast<const EseCompileError *>(&error);
}

void tellEventError(QObject *, const rtl::Exception &error)
{
    // Only script failures go to the exception report; every error is still shown to the user.
    if (isScriptFailure(error))
        services::ReportScriptException(error, nullptr, QString());
    toolkit::Application()->ShowException(ScriptErrorForUser(error));
}

} // namespace

QString ScriptErrorForUser(const std::exception &error)
{
    if (const auto *runtime = dynamic_cast<const EseScripterRuntime *>(&error)) {
        TFailurePlace failure = splitUnit(runtime->OriginalMessage, QStringLiteral("File library "));
        failure.what = withoutMachineDetails(failure.what);
        return placed(failure, runtime->Row, runtime->Col);
    }
    // Compile texts are only split from their unit, since the machine's details are cut from
    // runtime texts alone.
    if (const auto *compile = dynamic_cast<const EseCompileError *>(&error))
        return placed(splitUnit(compile->originalMessage(), QStringLiteral("Unit ")), compile->row(), compile->col());
    return services::ExceptionMessage(error);
}

void TellEventErrorsInUsersWords()
{
    toolkit::TApplication *application = toolkit::Application();
    // Replaces any handler already set on the application.
    application->OnException =
        toolkit::TExceptionEvent(tellEventError, application, QStringLiteral("TellEventErrorsInUsersWords"));
}

} // namespace shell
