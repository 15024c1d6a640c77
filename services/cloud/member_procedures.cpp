// Stored procedures of the signed-in member (projects, joining, account).
#include "services/cloud/cloud_procedures.h"

#include "platform/dialogs.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/client_log.h"
#include "services/cloud/command_text.h"
#include "services/cloud/query_result.h"
#include "services/internet_check.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <optional>

namespace services {

// Answers an empty list, after a message, when the connection check or CheckQueryResult fails.
// Otherwise it answers one project per readable row, so a caller cannot tell a failure from a
// member with no projects.
TProjectInfoList ListOfMemberProjects()
{
    TProjectInfoList projects;
    if (!IsInternetAvailable()) {
        BtMes(kPlainConnectionMessage);
        return projects;
    }
    const QueryReply reply =
        SendLoggedCommand(CloudCommand(kMemberDatabase, QStringLiteral("ListOfMemberProjects"), MemberBlock()));
    if (!CheckQueryResult(reply)) {
        BtMes(QStringLiteral("Error during loading projects"));
        return projects;
    }
    // Row by row from the reply, each member as text: a row that cannot be
    // a project is left out (and logged), the others are listed.
    const Json &rows = reply.rows();
    // This is the 1-based row number used in the log lines. It is counted before any row is
    // skipped, so the numbers match positions in the reply.
    std::size_t number = 0;
    for (const Json &row : rows) {
        ++number;
        TProjectInfo project;
        QString bad;
        // Names and links read as text whatever they are; a key that is no
        // text cannot name a project.
        auto text = [&row, &bad](const char *name, bool key = false) -> std::optional<QString> {
            const Json *member = JsonMember(row, name, Qt::CaseInsensitive);
            if (!member || member->is_null())
                return std::nullopt;
            // Only the first key that is not text is remembered. Its value is still read as text,
            // but the check below drops the whole row.
            if (key && !member->is_string() && bad.isEmpty())
                bad = QLatin1String(name);
            return jsonValueText(*member);
        };
        if (!row.is_object()) {
            AddClientLogLine(QStringLiteral("ERROR -> ListOfMemberProjects reply: row %1 is not a project object, left out")
                                 .arg(number));
            continue;
        }
        if (auto value = text("Project_GUID", true))
            project.Project_GUID = *value;
        if (auto value = text("Firm_GUID", true))
            project.Firm_GUID = *value;
        // Project_Title gets the same text as Project_Name; it is not read from a member of its
        // own.
        if (auto value = text("Project_Name")) {
            project.Project_Name = *value;
            project.Project_Title = *value;
        }
        if (auto value = text("ProjectMetaFile_LINK"))
            project.Project_Logo_URL = *value;
        // Checked only after every member is read. For example, a row with a text Project_GUID and
        // Firm_GUID 42 logs "member Firm_GUID" and is left out.
        if (!bad.isEmpty()) {
            AddClientLogLine(QStringLiteral("ERROR -> ListOfMemberProjects reply: row %1, member %2 is not a text, left out")
                                 .arg(number)
                                 .arg(bad));
            continue;
        }
        projects.push_back(project);
    }
    return projects;
}

bool DoMemberActivationRequest(const QString &code)
{
    if (!IsInternetAvailable()) {
        BtMes(kPlainConnectionMessage);
        return false;
    }
    // The trimmed code and DeviceInfoText follow the member block, each wide-quoted. The result is
    // true only when CheckQueryResult accepts the reply.
    const QStringList arguments = MemberBlock() + QStringList{WideQuotedStr(code.trimmed()), WideQuotedStr(DeviceInfoText)};
    return CheckQueryResult(
        SendLoggedCommand(CloudCommand(kMemberDatabase, QStringLiteral("DoMemberActivationRequest"), arguments)));
}

QString DelMember()
{
    // Unlike its neighbours, this shows the message through platform dialogs and sends a plain
    // command through the auth service, not a logged cloud command.
    if (!IsInternetAvailable()) {
        platform::dialogs().showMessage(kPlainConnectionMessage);
        return QString();
    }
    return GetAuthService().SendQuery2Server(
        PlainCommand(QStringLiteral("PrgProc_QD_DelMember"), {QStringLiteral("''"), GetAuthService().GetSessionGUID()}));
}

QString DoMemberNotifyInfo(const QString &a, const QString &b, const QString &memberGUID)
{
    // An empty memberGUID falls back to the session GUID, passed as it stands; a given GUID is
    // wide-quoted. This procedure makes no connection check.
    const QString member = memberGUID.isEmpty() ? GetAuthService().GetSessionGUID() : WideQuotedStr(memberGUID);
    const QStringList arguments{QStringLiteral("''"), member, WideQuotedStr(a), WideQuotedStr(b)};
    const QueryReply reply =
        SendLoggedCommand(CloudCommand(kMemberDatabase, QStringLiteral("DoMember_NotifyInfo"), arguments));
    // A first row with Notify_Device_Token stores the token globally and answers it. Otherwise any
    // Result_Description is shown and the empty text is answered.
    if (FirstRowHas(reply, QStringLiteral("Notify_Device_Token"))) {
        NotifyDeviceToken = FirstRowValue(reply, QStringLiteral("Notify_Device_Token"));
        return NotifyDeviceToken;
    }
    if (FirstRowHas(reply, QStringLiteral("Result_Description")))
        BtMes(FirstRowValue(reply, QStringLiteral("Result_Description")));
    return QString();
}

QString ListOfMemberInfo()
{
    if (!IsInternetAvailable())
        return QString();
    const QueryReply reply =
        SendLoggedCommand(CloudCommand(kMemberDatabase, QStringLiteral("ListOfMemberInfo"), MemberBlock()));
    // A refused reply answers the literal "User". Being offline answers the empty text.
    if (!CheckQueryResult(reply))
        return QStringLiteral("User");
    return FirstRowValue(reply, QStringLiteral("DisplayName"));
}

} // namespace services
