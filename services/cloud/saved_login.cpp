/*
 * Keeps one user's login in an encrypted file and reads it back. SaveLoginInfo joins the fields
 * with ";", encrypts them with the installation key and the IV from settings, and replaces the
 * file atomically. parseFields holds the only format check. DecryptSavedLogin uses it to reject
 * garbage that the cipher lets through, and ReadSavedLogin uses it to get the fields, deleting any
 * file that fails. LoadLoginInfo takes the file when it matches this device and otherwise falls
 * back to the local login database.
 */
#include "services/cloud/saved_login.h"

#include "services/base_files.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/installation_key.h"
#include "services/cloud/local_login_db.h"
#include "services/errors.h"
#include "services/text_cipher.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace services {

namespace {

// The last field. A plain text without it, for example a truncated one, is rejected.
const QString kEndMarker = QStringLiteral("EOF");

struct SavedFields {
    QString userName;
    QString userGUID;
    QString password;
    qint32 autoLogin = 0;
    QString deviceID;
};

// Two fields from the left and three from the right, so that a ";" inside
// the password cannot shift the others.
std::optional<SavedFields> parseFields(const QString &plain)
{
    QStringList pieces = plain.split(u';');
    // Drops one empty trailing piece, so "u;g;p;1;id;EOF;" is read like "u;g;p;1;id;EOF".
    if (!pieces.isEmpty() && pieces.last().isEmpty() && plain.endsWith(u';'))
        pieces.removeLast();
    // At least six pieces are needed. For example, "u;g;1;EOF" gives only four and is rejected.
    if (pieces.size() < 6 || pieces.last() != kEndMarker)
        return std::nullopt;
    SavedFields fields;
    fields.userName = pieces[0];
    fields.userGUID = pieces[1];
    fields.password = pieces.mid(2, pieces.size() - 5).join(u';');
    const QString flag = pieces[pieces.size() - 3].trimmed();
    bool ok = true;
    // An empty flag reads as 0. A non-number such as "x" fails toInt and rejects the whole text.
    fields.autoLogin = flag.isEmpty() ? 0 : flag.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Surrounding blanks are dropped, so " WinID " becomes "WinID".
    fields.deviceID = pieces[pieces.size() - 2].trimmed();
    return fields;
}

QString loginIV() { return platform::settings().text(kSavedLoginIV); }

} // namespace

QString SavedLoginFilePath()
{
    // When AppPath is empty the file goes in the current directory.
    return QDir(AppPath.isEmpty() ? QDir::currentPath() : AppPath).filePath(QStringLiteral("voz.dat"));
}

QString EncryptSavedLogin(const QString &text, const QString &keyText)
{
    return AESEncryptTextWithIV(text, keyText, loginIV());
}

QString DecryptSavedLogin(const QString &text, const QString &keyText)
{
    // A wrong key now and then passes the cipher's padding check and gives
    // garbage: only the saved login's own form counts as decrypted.
    const QString plain = AESDecryptTextWithIV(text, keyText, loginIV());
    if (!parseFields(plain))
        throw ECipherError(QStringLiteral("The saved login does not decrypt: the key is wrong or the file is damaged"));
    return plain;
}

void SaveLoginInfo(const QString &userName, const QString &userGUID, const QString &password, qint32 autoLogin)
{
    // The password is kept only when autoLogin is exactly 1. Every other value saves an empty
    // password field.
    const QString kept = autoLogin == 1 ? password : QString();
    const QString plain = QStringList{userName, userGUID, kept, QString::number(autoLogin), UserInfo.uDeviceID,
                                      kEndMarker}
                              .join(u';');
    // Latin-1 holds the Base64 text unchanged. CR LF ends the single line.
    const QByteArray content = EncryptSavedLogin(plain, SavedLoginKey()).toLatin1() + "\r\n";
    const QString path = SavedLoginFilePath();
    // QSaveFile writes to a temporary file and replaces the target only on commit. The permissions
    // are set before any content is written. Any failed step, including a short write, raises
    // EFCreateError with the path and Qt's error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(content) != content.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

void ReadSavedLogin(TUserInfo &info)
{
    const QString path = SavedLoginFilePath();
    const QString text = LoadTextFromFile(path).trimmed();
    // A missing or blank file leaves both info and the file untouched.
    if (text.isEmpty())
        return;
    std::optional<SavedFields> fields;
    try {
        // DecryptSavedLogin has already checked the form. The second parse is how the fields are
        // obtained.
        fields = parseFields(DecryptSavedLogin(text, SavedLoginKey()));
    } catch (const ECipherError &) {
        // Written with another key (another installation) or damaged.
    }
    if (!fields) {
        // The unreadable file is removed, so later reads find nothing instead of failing again.
        QFile::remove(path);
        return;
    }
    info.userName = fields->userName;
    info.userGUID = fields->userGUID;
    info.userPassword = fields->password;
    info.autoLogin = fields->autoLogin;
    info.uDeviceID = fields->deviceID;
}

bool LoadLoginInfo()
{
    TUserInfo saved;
    ReadSavedLogin(saved);
    // The device id is not copied. UserInfo keeps its own, and that is what the check below
    // compares against.
    UserInfo.userName = saved.userName;
    UserInfo.userGUID = saved.userGUID;
    UserInfo.userPassword = saved.userPassword;
    UserInfo.autoLogin = saved.autoLogin;

    LocalLoginDatabase &database = LocalLoginDB();
    if (!UserInfo.userName.isEmpty() && saved.uDeviceID == UserInfo.uDeviceID) {
        // The database is closed before its file is removed. If it was never opened, the default
        // path is used.
        const QString databasePath = database.path().isEmpty() ? LocalLoginDatabasePath() : database.path();
        database.close();
        QFile::remove(databasePath);
        return true;
    }
    const auto row = database.firstRow();
    // With no database row, UserInfo keeps whatever the file supplied, even a login from another
    // device, and false is returned.
    if (!row)
        return false;
    UserInfo.userName = row->userName;
    UserInfo.userGUID = row->userGUID;
    UserInfo.userPassword = row->password;
    UserInfo.autoLogin = row->autoLogin;
    return true;
}

} // namespace services
