#pragma once
// The process-wide values that describe the run: how the program was
// launched, who is signed in on which device, the edition, the folders, the
// open project and its parameters.
//
// They belong to the main thread. A pool task receives copies of what it needs
// when it is started (captured by value), never reads these directly.

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace services {

class TMvJSONQuery;
class TPSelectedInfo;

struct TAppInfo {
    QString AppID;
    bool AutoRunOffline = false;
    QString AutoConfig;
    QString AutoFirmGUID;
    QString AutoAppGUID;
    QString AutoProjectFile;
};

struct TUserInfo {
    bool isLoggedIn = false;
    qint32 autoLogin = 0;
    QString userGUID;
    QString userName;
    QString userPassword;
    QString userDisplayName;
    QString uDeviceModel;
    QString uDeviceVersion;
    QString uDeviceID;
};

extern TAppInfo AppInfo;
extern TUserInfo UserInfo;
// 0 base product, 1 learn, 2 game, 3 office edition.
extern quint8 AppEdition;
extern QString DeviceInfoText;
extern QString ClientInfoText;
extern QString NetInfoText;
extern QString AppPath;
extern QString MediaPath;
extern QString ActiveFirmGUID;
extern QString ActiveProjectGUID;
extern QString NotifyDeviceToken;
extern std::unique_ptr<TMvJSONQuery> ProjectParamsQuery;
// Owned by the application object, which creates it.
extern TPSelectedInfo *SelectedInfo;

// The device texts are fixed: the cloud and the saved login compare them.
void SetWindowsDeviceInfo();

// "WNRE:[" + address + "] XX", followed by the program file's size and " SS"
// when the size is known.
QString FormatClientInfoText(const QString &publicAddress, std::optional<qint64> programFileSize);

} // namespace services
