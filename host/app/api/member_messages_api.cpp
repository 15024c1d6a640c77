// The script API's messages to members: push notifications to one member or
// to every member of the project, and the cloud's no-reply mail.

#include "host/app/api/member_list.h"
#include "host/app/mrv_app.h"
#include "platform/field.h"
#include "services/base_dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/push_sender.h"

namespace host {

namespace {

// The project's members as the cloud lists them under "AllUsersGUID".
QString allUsersGUID()
{
    const std::unique_ptr<services::TMvJSONQuery> answer =
        services::CloudGetFirmProjectUserData(QStringLiteral("AllUsersGUID"));
    if (!answer || !answer->active())
        return QString();
    platform::Field *field = answer->findField(QStringLiteral("RESULT_DATA"));
    return field ? field->asString() : QString();
}

} // namespace

bool TMrvApp::SendNotification(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID)
{
    if (!ListHasMember(allUsersGUID(), UserGUID)) {
        services::BtMes(QStringLiteral("This User [") + UserGUID + QStringLiteral("] is Not a Member of this Project"));
        return false;
    }
    const QString token = services::DoMemberNotifyInfo(QString(), QString(), UserGUID);
    if (token.isEmpty()) {
        services::BtMes(QStringLiteral("Invalid User Token Or Empty"));
        return false;
    }
    return services::SendPushNotification(TitleStr + u' ' + fAppProjectName, BodyStr, token);
}

bool TMrvApp::SendNotifyAllUsers(const QString &TitleStr, const QString &BodyStr, const QString &WithoutUsers)
{
    bool allSent = true;
    for (const QString &member : MemberGUIDs(allUsersGUID()))
        if (!ListHasMember(WithoutUsers, member))
            allSent = SendNotification(TitleStr, BodyStr, member) && allSent;
    return allSent;
}

bool TMrvApp::SendMailNoReplay(const QString &TitleStr, const QString &BodyStr, const QString &UserGUID)
{
    return services::CloudDoMemberSendMailNoReplay(TitleStr, BodyStr, UserGUID);
}

} // namespace host
