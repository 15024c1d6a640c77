// Stored procedures of the open project: record lists, posts, user data,
// reports and the error upload.
#include "services/cloud/cloud_procedures.h"

#include "platform/settings.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/client_log.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/project_host.h"
#include "services/cloud/query_result.h"
#include "services/internet_check.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"

namespace services {

// Every command in this file passes through here. It is written to the client log as plain text
// before SendQuery encrypts it. SendQuery raises ECloudSessionError when there is no session token
// or key, and that passes on to the caller.
QueryReply SendLoggedCommand(const QString &command, int timeoutMs)
{
    AddClientLogLine(QStringLiteral("AuthService.SendQuery2Server ") + command);
    return GetAuthService().SendQuery(command, timeoutMs);
}

void ShowConnectionMessage() { BtMes(PickLangText(kConnectionMessage)); }

namespace {

// Chooses what listing does offline. Silent returns nullptr without a word, and Message shows the
// connection text first.
enum class Offline { Silent, Message };

// Sends a record-database command and loads its rows; nullptr offline.
std::unique_ptr<TMvJSONQuery> listing(const QString &procedure, const QStringList &arguments, Offline offline)
{
    // Connectivity is checked first, so nothing is logged or sent while offline. Callers must
    // handle a nullptr result.
    if (!IsInternetAvailable()) {
        if (offline == Offline::Message)
            ShowConnectionMessage();
        return nullptr;
    }
    return JSONToQuery(SendLoggedCommand(CloudCommand(kRecordDatabase, procedure, arguments)));
}

// Backs the MV_LIST_FAMILY functions: two filter arguments from PairBlock, silent when offline.
std::unique_ptr<TMvJSONQuery> listFamily(const char *procedure, const QString &filterGUID, const QString &filterText)
{
    return listing(QString::fromLatin1(procedure), PairBlock(filterGUID, filterText), Offline::Silent);
}

QString procedureOfKind(const QString &procedure, int kind)
{
    // An empty name means the kind has no procedure. For example, an unmapped kind 42 raises
    // "There is no cloud procedure for the record kind 42". Callers resolve it before the
    // connectivity check, so this throws even offline.
    if (procedure.isEmpty())
        throw ECloudError(QStringLiteral("There is no cloud procedure for the record kind %1").arg(kind));
    return procedure;
}

QStringList recordPostArguments(const QString &json, const TProjectScope &scope)
{
    QStringList arguments = CommonBlock(scope);
    // The JSON is appended to the last common argument rather than added as a new one, so
    // CommonBlock(scope) must return at least one element.
    arguments.last() += NationalJSONArgument(json);
    return arguments;
}

QueryReply postRecord(const QString &procedure, const QString &json, const TProjectScope &scope)
{
    return SendLoggedCommand(CloudCommand(kRecordDatabase, procedure, recordPostArguments(json, scope)));
}

// Shows why a write failed: the cloud's refusal, or that it confirmed nothing.
void showWriteFailure(const QueryReply &reply)
{
    // A reply with a first row carries the cloud's own text, which is shown as it is. With no row,
    // the generic not-confirmed message is shown instead.
    BtMes(reply.firstRow() ? reply.text() : PickLangText(kWriteNotConfirmedMessage));
}

} // namespace

QString ListOfFirmProjectReports()
{
    // Both the active firm and the active project must be set. Otherwise the user sees a message
    // and gets an empty string, and nothing is sent.
    if (ActiveFirmGUID.isEmpty() || ActiveProjectGUID.isEmpty()) {
        BtMes(QStringLiteral("Project Not Selected"));
        return QString();
    }
    // Uses the member database and returns text, not rows. The result is the first row's HTML
    // column. Otherwise a Description is shown to the user, and the result is an empty string.
    const QueryReply reply =
        SendLoggedCommand(CloudCommand(kMemberDatabase, QStringLiteral("ListOfFirmProjectReports"), CommonBlock()));
    if (FirstRowHas(reply, QStringLiteral("HTML")))
        return FirstRowValue(reply, QStringLiteral("HTML"));
    if (FirstRowHas(reply, QStringLiteral("Description")))
        BtMes(FirstRowValue(reply, QStringLiteral("Description")));
    return QString();
}

std::unique_ptr<TMvJSONQuery> ListOfFirmProjectSQLSelect(const QString &sqlText)
{
    // The SQL text is quoted by WideQuotedStr and sent as one extra argument after the common
    // block.
    return listing(QStringLiteral("ListOfFirmProjectSQLSelect"), CommonBlock() << WideQuotedStr(sqlText),
                   Offline::Silent);
}

std::unique_ptr<TMvJSONQuery> ListOfFirmProjectMetaFiles(const QString &a, const QString &b, const QString &c)
{
    return listing(QStringLiteral("ListOfFirmProjectMetaFiles"), PairBlock(a, b) << WideQuotedStr(c),
                   Offline::Silent);
}

// #Name turns the function's own name into the procedure name, so each generated function calls
// the cloud procedure spelled exactly like itself.
#define MV_LIST_FAMILY(Name)                                                                          \
    std::unique_ptr<TMvJSONQuery> Name(const QString &Filter_GUID, const QString &FilterStr)          \
    {                                                                                                 \
        return listFamily(#Name, Filter_GUID, FilterStr);                                             \
    }
MV_LIST_FAMILY(ListOfFirmProjectProducts)
MV_LIST_FAMILY(ListOfFirmProjectMembers)
MV_LIST_FAMILY(ListOfFirmProjectPollexs)
MV_LIST_FAMILY(ListOfFirmProjectTTypes)
MV_LIST_FAMILY(ListOfFirmProjectGroups)
MV_LIST_FAMILY(ListOfFirmProjectMasters)
MV_LIST_FAMILY(ListOfFirmProjectActivities)
MV_LIST_FAMILY(ListOfFirmProjectItems)
MV_LIST_FAMILY(ListOfFirmProjectCustomers)
MV_LIST_FAMILY(ListOfFirmProjectEmployees)
MV_LIST_FAMILY(ListOfFirmProjectTasks)
MV_LIST_FAMILY(ListOfFirmProjectThreads)
MV_LIST_FAMILY(ListOfFirmProjectPollexAnswers)
MV_LIST_FAMILY(ListOfFirmProjectPollexQuestions)
MV_LIST_FAMILY(ListOfFirmProjectPollexChoices)
MV_LIST_FAMILY(ListOfFirmProjectThreadsView)
#undef MV_LIST_FAMILY

std::unique_ptr<TMvJSONQuery> ListOfFirmProjectRecords(int kind, const QString &Filter_GUID, const QString &FilterStr)
{
    // This and CloudListOfRecords send the same command and differ only when offline. This one
    // returns nullptr silently, while the other shows the connection message first.
    const QString procedure = procedureOfKind(ListProcedureOfKind(kind), kind);
    return listing(procedure, PairBlock(Filter_GUID, FilterStr), Offline::Silent);
}

std::unique_ptr<TMvJSONQuery> CloudListOfRecords(int kind, const QString &Filter_GUID, const QString &FilterStr)
{
    const QString procedure = procedureOfKind(ListProcedureOfKind(kind), kind);
    return listing(procedure, PairBlock(Filter_GUID, FilterStr), Offline::Message);
}

bool CloudInsertUpdateRecord(int kind, const QString &json, const TProjectScope &scope)
{
    // The JSON passes through DropWholeNumberFractions before posting. The kind's procedure is
    // resolved before the connectivity check.
    const QString record = DropWholeNumberFractions(json);
    const QString procedure = procedureOfKind(InsertProcedureOfKind(kind), kind);
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return false;
    }
    // The last result GUID is cleared before sending. After a failed write, or a reply without
    // Result_GUID, the host then holds an empty key, not the previous write's.
    WithProjectHost([](IProjectHost &host) { host.SetLastResultGUID(QString()); });
    const QueryReply reply = postRecord(procedure, record, scope);
    if (!CheckWriteResult(reply)) {
        showWriteFailure(reply);
        return false;
    }
    // Only a confirmed write whose first row has a Result_GUID column publishes that key to the
    // host.
    if (FirstRowHas(reply, QStringLiteral("Result_GUID"))) {
        const QString key = FirstRowValue(reply, QStringLiteral("Result_GUID"));
        WithProjectHost([&key](IProjectHost &host) { host.SetLastResultGUID(key); });
    }
    return true;
}

bool CloudInsertUpdateRecord(int kind, const QString &json)
{
    // Writes into the active project's scope. The other one-argument overloads below follow the
    // same pattern.
    return CloudInsertUpdateRecord(kind, json, ActiveProjectScope());
}

bool InsertUpdatePThread(const QString &json, const TProjectScope &scope)
{
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return false;
    }
    // A refused write just returns false. Unlike InsertUpdatePPollexAnswer, no failure text is
    // shown.
    return CheckWriteResult(postRecord(QStringLiteral("InsertUpdatePThread"), json, scope));
}

bool InsertUpdatePThread(const QString &json) { return InsertUpdatePThread(json, ActiveProjectScope()); }

bool InsertUpdatePPollexAnswer(const QString &json, const TProjectScope &scope)
{
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return false;
    }
    const QueryReply reply = postRecord(QStringLiteral("InsertUpdatePPollexAnswer"), json, scope);
    if (CheckWriteResult(reply))
        return true;
    showWriteFailure(reply);
    return false;
}

bool InsertUpdatePPollexAnswer(const QString &json)
{
    return InsertUpdatePPollexAnswer(json, ActiveProjectScope());
}

std::unique_ptr<TMvJSONQuery> CloudGetFirmProjectUserData(const QString &xDataID)
{
    return listing(QStringLiteral("GetFirmProjectUserData"), CommonBlock() << WideQuotedStr(xDataID),
                   Offline::Message);
}

std::unique_ptr<TMvJSONQuery> CloudServiceGameEngineGetData(const QString &clCommand, const QString &clData)
{
    return listing(QStringLiteral("ServiceGameEngineGetData"),
                   CommonBlock() << WideQuotedStr(clCommand) << WideQuotedStr(clData), Offline::Message);
}

bool CloudDoMemberActivationRemovedSelf()
{
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return false;
    }
    // Sends only the common block, and the result is only the write check.
    return CheckWriteResult(SendLoggedCommand(
        CloudCommand(kRecordDatabase, QStringLiteral("DoMemberActivationRemovedSelf"), CommonBlock())));
}

bool CloudDoMemberSendMailNoReplay(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID)
{
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return false;
    }
    // Title, body and user GUID follow the common arguments in this order.
    const QStringList arguments =
        CommonBlock() << WideQuotedStr(TitleStr) << WideQuotedStr(BodyStr) << WideQuotedStr(UserGUID);
    return CheckWriteResult(
        SendLoggedCommand(CloudCommand(kRecordDatabase, QStringLiteral("DoMemberSendMailNoReplay"), arguments)));
}

std::unique_ptr<TMvJSONQuery> CloudDoMemberIncludeToProjectInApp(const QString &sAppMemberGUID)
{
    return listing(QStringLiteral("DoMemberIncludeToProjectInApp"), CommonBlock() << WideQuotedStr(sAppMemberGUID),
                   Offline::Message);
}

void CloudAddedProjectErrorUpdate(const QString &errorText)
{
    if (!IsInternetAvailable()) {
        ShowConnectionMessage();
        return;
    }
    try {
        // The upload has its own timeout, read from kErrorUploadTimeoutMs, and its reply is
        // ignored.
        SendLoggedCommand(CloudCommand(kRecordDatabase, QStringLiteral("AddedProjectErrorUpdate"),
                                       CommonBlock() << WideQuotedStr(errorText)),
                          platform::settings().integer(kErrorUploadTimeoutMs));
    } catch (const rtl::Exception &) {
        // An error report that cannot be delivered must not become a new error.
    }
}

} // namespace services
