/*
 * Defines the process-wide run values declared in the header, which start empty or zero, with no
 * selected-info object until one is assigned, plus two helpers that compose the device and client
 * texts.
 */
#include "services/session_globals.h"

#include "services/json_query.h"
#include "services/selected_info.h"

namespace services {

TAppInfo AppInfo;
TUserInfo UserInfo;
quint8 AppEdition = 0;
QString DeviceInfoText;
QString ClientInfoText;
QString NetInfoText;
QString AppPath;
QString MediaPath;
QString ActiveFirmGUID;
QString ActiveProjectGUID;
QString NotifyDeviceToken;
std::unique_ptr<TMvJSONQuery> ProjectParamsQuery;
TPSelectedInfo *SelectedInfo = nullptr;

void SetWindowsDeviceInfo()
{
    UserInfo.uDeviceModel = QStringLiteral("Windows Machine");
    UserInfo.uDeviceVersion = QStringLiteral("WinVersion");
    UserInfo.uDeviceID = QStringLiteral("WinID");
    // Gives "Windows Machine|WinVersion|WinID", built from the three fields just set.
    DeviceInfoText = UserInfo.uDeviceModel + u'|' + UserInfo.uDeviceVersion + u'|' + UserInfo.uDeviceID;
}

QString FormatClientInfoText(const QString &publicAddress, std::optional<qint64> programFileSize)
{
    QString text = QStringLiteral("WNRE:[") + publicAddress + QStringLiteral("] XX");
    // A size of 1024 gives "WNRE:[host] XX1024 SS"; without a size the text ends at " XX".
    if (programFileSize)
        text += QString::number(*programFileSize) + QStringLiteral(" SS");
    return text;
}

} // namespace services
