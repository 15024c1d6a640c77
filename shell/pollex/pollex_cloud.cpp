/*
 * Builds the answering form's cloud filters, reads its lists and records back as model values, and
 * writes the thread posts of a run. Every filter embeds its GUIDs through quoted, and every thread
 * post starts from the open object that threadHead writes, which each public builder closes.
 * pollexRecord is shared by LoadPollexOptions and LoadPollexRecord, so both return nothing under
 * the same conditions. The remaining functions pass through to the application object, answering a
 * neutral value when there is none.
 */
#include "shell/pollex/pollex_cloud.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"

#include <nlohmann/json.hpp>

namespace shell::pollex {

namespace {

// Doubles each single quote and wraps the text in quotes, so a GUID cannot end the filter literal:
// O'B becomes 'O''B'.
QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', QLatin1String("''"));
    return u'\'' + inner + u'\'';
}

// The three members every thread post of a run begins with, without the
// closing brace: written by the JSON writer, so a code or name with quotes
// stays one member.
QString threadHead(const QString &guid, const QString &code, const QString &name)
{
    nlohmann::ordered_json members;
    members["Thread_GUID"] = guid.toStdString();
    members["Thread_Code"] = code.toStdString();
    members["Thread_Name"] = name.toStdString();
    // Compact output in insertion order, with invalid UTF-8 replaced rather than thrown; e.g.
    // {"Thread_GUID":"g","Thread_Code":"c","Thread_Name":"n"}.
    const std::string text = members.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Drops only the final '}', so callers can append members and must close the object
    // themselves.
    return QString::fromStdString(text.substr(0, text.size() - 1));
}

} // namespace

std::vector<TPollexQuestion> LoadQuestions(const QString &pollexGUID, bool subQuestions)
{
    // Matrix rows are those whose Question_Matrix_ID is set and not -1; a null ID counts as -1, so
    // it is top-level.
    const QString filter = QStringLiteral("Pollex_GUID=") + quoted(pollexGUID) +
                           QStringLiteral(" AND ISNULL(PollexQuestions.Rec_Deleted,0)=0 AND "
                                          "ISNULL(PollexQuestions.Question_Matrix_ID,-1)") +
                           (subQuestions ? QStringLiteral("<>-1") : QStringLiteral("=-1"));
    const auto dataSet = services::ListOfFirmProjectPollexQuestions(QString(), filter);
    return dataSet ? QuestionsFromDataSet(*dataSet) : std::vector<TPollexQuestion>{};
}

std::vector<TPollexChoice> LoadChoices(const QString &pollexGUID)
{
    // The ORDER BY clause rides at the end of the filter text, so the choices arrive sorted by
    // Choice_Name.
    const QString filter = QStringLiteral("Pollex_GUID=") + quoted(pollexGUID) +
                           QStringLiteral(" AND ISNULL(PollexChoices.Rec_Deleted,0) = 0 ") +
                           QStringLiteral(" ORDER BY Choice_Name");
    const auto dataSet = services::ListOfFirmProjectPollexChoices(QString(), filter);
    return dataSet ? ChoicesFromDataSet(*dataSet) : std::vector<TPollexChoice>{};
}

std::optional<TPollexAnswers> LoadSavedAnswers(const QString &threadGUID, const QString &pollexGUID)
{
    const QString filter = QStringLiteral("Thread_GUID=") + quoted(threadGUID) + QStringLiteral(" AND Pollex_GUID=") +
                           quoted(pollexGUID) + QStringLiteral(" AND ISNULL(PollexAnswers.Rec_Deleted,0)=0");
    const auto dataSet = services::ListOfFirmProjectPollexAnswers(QString(), filter);
    // Only a missing dataset gives nothing; an empty one still goes through AnswersFromDataSet.
    if (!dataSet)
        return std::nullopt;
    return AnswersFromDataSet(*dataSet);
}

namespace {

// The Pollex's own record; nullptr when there is none (offline, unknown or
// deleted) or the answer is a refusal's result row instead of the record.
std::unique_ptr<services::TMvJSONQuery> pollexRecord(const QString &pollexGUID)
{
    const QString filter = QStringLiteral("Pollexs.Pollex_GUID=") + quoted(pollexGUID) +
                           QStringLiteral(" AND ISNULL(Pollexs.Rec_Deleted,0)=0");
    auto dataSet = services::ListOfFirmProjectPollexs(QString(), filter);
    if (!dataSet || !dataSet->active() || dataSet->isEmpty())
        return nullptr;
    dataSet->first();
    // A row without a Result_ID column passes; one whose Result_ID is null or at most 0 is treated
    // as a refusal.
    if (const platform::Field *result = dataSet->findField(QStringLiteral("Result_ID"));
        result && (result->isNull() || InvariantNumber(result->asString()) <= 0))
        return nullptr;
    return dataSet;
}

QString text(const platform::DataSet &row, const char *column)
{
    const platform::Field *field = row.findField(QLatin1String(column));
    // A missing column and a null value both read as empty text.
    return field && !field->isNull() ? field->asString() : QString();
}

} // namespace

std::optional<TPollexOptions> LoadPollexOptions(const QString &pollexGUID)
{
    const auto dataSet = pollexRecord(pollexGUID);
    if (!dataSet)
        return std::nullopt;
    const auto whole = [&dataSet](const char *column) { return int(InvariantNumber(text(*dataSet, column))); };
    // Each option is converted as a number, then truncated to int.
    return TPollexOptions{whole("Pollex_Limit"), whole("Pollex_Limit_Type"), whole("Pollex_QuestionLock_Type")};
}

std::optional<TPollexRecord> LoadPollexRecord(const QString &pollexGUID)
{
    const auto dataSet = pollexRecord(pollexGUID);
    if (!dataSet)
        return std::nullopt;
    return TPollexRecord{text(*dataSet, "Pollex_GUID"), text(*dataSet, "Pollex_Code"), text(*dataSet, "Pollex_Name")};
}

int CompletedRunCount(const QString &pollexGUID, bool perMember)
{
    QString filter = QStringLiteral("Pollex_GUID=") + quoted(pollexGUID);
    if (perMember) {
        const QString member = services::GetAuthService().GetUserGUID();
        // With no signed-in member, the count is 0 without querying the cloud.
        if (member.isEmpty())
            return 0;
        filter += QStringLiteral(" AND Member_GUID=") + quoted(member);
    }
    // A run counts as completed when Thread_Value_Integer is 1, as CompletedThreadJSON posts it.
    filter += QStringLiteral(" AND  Thread_Value_Integer=1 AND ISNULL(Rec_Deleted,0)=0");
    const auto dataSet = services::ListOfFirmProjectThreadsView(QString(), filter);
    return dataSet && dataSet->active() ? dataSet->recordCount() : 0;
}

QString OpeningThreadJSON(const QString &guid, const QString &code, const QString &name)
{
    QString links;
    if (services::SelectedInfo)
        links = services::SelectedInfoThreadJSON(*services::SelectedInfo);
    // The links are appended as further members after a comma; with no selected info or no links,
    // the object closes right after Thread_Name.
    return u'[' + threadHead(guid, code, name) + (links.isEmpty() ? QString() : u',' + links) + QStringLiteral("}]");
}

QString CompletedThreadJSON(const QString &guid, const QString &code, const QString &name)
{
    // Unlike an opening post, this carries no links, only the completion mark.
    return u'[' + threadHead(guid, code, name) + QStringLiteral(",\"Thread_Value_Integer\":1 }]");
}

QString AppFilesPath()
{
    const host::TMrvApp *app = host::MrvApp();
    return app ? app->AppFilesPath() : QString();
}

void RunInActiveScripter(const QString &text)
{
    if (host::TMrvApp *app = host::MrvApp())
        app->ExecScriptInActiveScripter(text);
}

bool RunPostHook(const QString &eventName, toolkit::TComponent *form)
{
    host::TMrvApp *app = host::MrvApp();
    // Without an application object, the post goes ahead.
    if (!app)
        return true;
    const QString table = services::FormTypeTableName(15);
    // An absent hook must not cancel the post with a value an earlier hook
    // left behind.
    app->fResumeLocalEvent = true;
    // The parameter is looked up by module and event name, e.g. OnBeforeClick under
    // POLLEXSANSW.SCRIPT.BtnPost.
    const QString script =
        services::GetProjectParam(table + QStringLiteral("ANSW.SCRIPT") + QStringLiteral(".BtnPost"), eventName)
            .Value_Text;
    // A blank or whitespace-only script is skipped, leaving the flag true; a script that sets
    // ResumeLocalEvent to False cancels the post.
    if (!script.trimmed().isEmpty())
        app->ExecScriptInNewScripter(script, form, table + QStringLiteral("AnswerForm"));
    return app->fResumeLocalEvent;
}

} // namespace shell::pollex
