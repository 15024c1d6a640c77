#pragma once
// The saved login "voz.dat" in AppPath: user name, user GUID, password,
// automatic-sign-in flag, device id and "EOF", joined by ";", encrypted with
// this installation's key (installation_key.h), Base64 and one CR LF. The
// file is readable by its owner only.
//
// The password is kept only when the user asked to be signed in
// automatically; otherwise its field stays empty.

#include "services/session_globals.h"

#include <QString>

namespace services {

QString SavedLoginFilePath();

void SaveLoginInfo(const QString &userName, const QString &userGUID, const QString &password, qint32 autoLogin);
// Fills the record from voz.dat; leaves it as it was when the file is
// missing or blank. A file that does not decrypt or is not six fields ending
// with "EOF" is deleted and counts as missing.
void ReadSavedLogin(TUserInfo &info);
// Fills UserInfo from voz.dat when it is valid for this device (and then
// deletes voz.s3db), else from the first row of the local login database,
// which is opened (again) when needed. Raises ELocalLoginDatabaseError when
// that database cannot be read.
bool LoadLoginInfo();

QString EncryptSavedLogin(const QString &text, const QString &keyText);
// Raises ECipherError unless the text decrypts to the saved login's form
// (six fields ending with "EOF").
QString DecryptSavedLogin(const QString &text, const QString &keyText);

} // namespace services
