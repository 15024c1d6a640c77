#pragma once
// The wrappers of the cloud's stored procedures. Each builds its command
// (command_text.h), checks the connection first where it is meant to, offers
// the command to the client log, sends it through the encrypted transport and
// turns the rows into what its caller needs. A returned dataset belongs to the
// caller; nullptr means "no dataset" (offline).
//
// Offline behaviour per wrapper: "silent" returns the empty result; "message"
// shows the bilingual connection message; "plain message" shows it in
// English. Errors of the transport propagate unless a wrapper says otherwise.

#include "services/cloud/command_text.h"
#include "services/cloud/query_reply.h"
#include "services/json_query.h"

#include <QString>

#include <memory>
#include <vector>

namespace services {

// A first filter that matches no record: listing with it brings back only the
// columns, the structure of an empty dataset.
inline const QString kNoRecordFilter = QStringLiteral("C20070707Y");

inline const QString kConnectionMessage =
    QStringLiteral("Please check your internet connection|İnternet Bağlantınızı Kontrol Ediniz");
inline const QString kPlainConnectionMessage = QStringLiteral("Please check your internet connection");

struct TProjectInfo {
    qint32 OrderID = 0;
    QString Project_GUID;
    QString Firm_GUID;
    QString Project_Name;
    QString Project_Title;
    QString Project_Logo_URL;
};
using TProjectInfoList = std::vector<TProjectInfo>;

// ---- member calls (member_procedures.cpp)
// Plain message offline; "Error during loading projects" when the reply
// fails the result check.
TProjectInfoList ListOfMemberProjects();
bool DoMemberActivationRequest(const QString &code);
// The reply text; the offline message is shown directly (main thread).
QString DelMember();
// The member's push token (also kept in NotifyDeviceToken); an empty member
// GUID asks for the signed-in member. No connection check.
QString DoMemberNotifyInfo(const QString &a, const QString &b, const QString &memberGUID);
// "User" when the reply fails the result check; silent offline.
QString ListOfMemberInfo();

// ---- project calls (record_procedures.cpp)
// "Project Not Selected" without an open project. No connection check.
QString ListOfFirmProjectReports();
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectSQLSelect(const QString &sqlText);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectMetaFiles(const QString &a, const QString &b, const QString &c);

// The list family: pair(Filter_GUID, FilterStr), silent offline.
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectProducts(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectMembers(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectPollexs(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectTTypes(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectGroups(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectMasters(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectActivities(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectItems(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectCustomers(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectEmployees(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectTasks(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectThreads(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectPollexAnswers(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectPollexQuestions(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectPollexChoices(const QString &Filter_GUID, const QString &FilterStr);
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectThreadsView(const QString &Filter_GUID, const QString &FilterStr);

// The list family call of a record kind (kind 14 lists threads); silent
// offline. Raises ECloudError for a kind without a procedure.
std::unique_ptr<TMvJSONQuery> ListOfFirmProjectRecords(int kind, const QString &Filter_GUID, const QString &FilterStr);
// The list procedure of a record kind; message offline. Raises ECloudError
// for a kind without a procedure.
std::unique_ptr<TMvJSONQuery> CloudListOfRecords(int kind, const QString &Filter_GUID, const QString &FilterStr);
// Posts one record of a kind; whole numbers written "10.0" lose ".0" before a
// comma. On success keeps the answer's Result_GUID in the application
// object; on failure shows the reply (or, when the cloud answered no result
// row, kWriteNotConfirmedMessage). Message offline. Raises ECloudError for a
// kind without a procedure.
//
// The posts may run in pool tasks: such a task passes the open project's
// scope taken on the main thread; without one the open project is read
// there (ActiveProjectScope).
bool CloudInsertUpdateRecord(int kind, const QString &json, const TProjectScope &scope);
bool CloudInsertUpdateRecord(int kind, const QString &json);
// A thread post; false (logged) when the cloud refuses it or answers no
// result row.
bool InsertUpdatePThread(const QString &json, const TProjectScope &scope);
bool InsertUpdatePThread(const QString &json);
// Shows the reply (or kWriteNotConfirmedMessage) when the result check fails.
bool InsertUpdatePPollexAnswer(const QString &json, const TProjectScope &scope);
bool InsertUpdatePPollexAnswer(const QString &json);
std::unique_ptr<TMvJSONQuery> CloudGetFirmProjectUserData(const QString &xDataID);
std::unique_ptr<TMvJSONQuery> CloudServiceGameEngineGetData(const QString &clCommand, const QString &clData);
// Both answer whether the cloud accepted the call: a reply without a result
// row is a failure.
bool CloudDoMemberActivationRemovedSelf();
bool CloudDoMemberSendMailNoReplay(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID);
std::unique_ptr<TMvJSONQuery> CloudDoMemberIncludeToProjectInApp(const QString &sAppMemberGUID);
// Failures of the sending are swallowed: reporting an error must not raise.
// The call is limited by cloud/error_upload_timeout_ms: the user is waiting
// for the error to be shown.
void CloudAddedProjectErrorUpdate(const QString &errorText);

// Shown when a write was answered without a result row.
inline const QString kWriteNotConfirmedMessage =
    QStringLiteral("The cloud did not confirm the record|Bulut kaydı onaylamadı");

// ---- shared steps (record_procedures.cpp)
// Offers "AuthService.SendQuery2Server " + command to the client log and
// sends the command; a positive `timeoutMs` replaces the cloud's limit.
QueryReply SendLoggedCommand(const QString &command, int timeoutMs = -1);
void ShowConnectionMessage();

} // namespace services
