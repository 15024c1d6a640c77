// Sign-in and the account calls of the authentication service.
#include "services/cloud/auth_service.h"

#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/query_result.h"
#include "services/cloud/service_contract.h"
#include "services/internet_check.h"
#include "services/session_globals.h"
#include "services/text_cipher.h"

#include <openssl/evp.h>

namespace services {

namespace {

// Shown when the cloud refuses the machine's address ("-22").
const QString kIPGroupMessage = QStringLiteral("Uygulama Izin Verilen IP Grubunda Calismiyor!");

} // namespace

// Each tag ends with its own ";", and DoLogin puts it directly before the device text; any edition
// outside 0 to 3 gives the empty text.
QString AppEditionTag(int edition)
{
    switch (edition) {
    case 0: return QStringLiteral("App:Morvane;");
    case 1: return QStringLiteral("App:MorvaneLearn;");
    case 2: return QStringLiteral("App:MorvaneGame;");
    case 3: return QStringLiteral("App:MorvaneOffice;");
    default: return QString();
    }
}

QString TAuthService::HashWithSHA256(const QString &textValue)
{
    // The hash covers the text's UTF-16 little-endian bytes, so a non-ASCII character is hashed as
    // its code unit, not as UTF-8.
    const QByteArray bytes = Utf16LEBytes(textValue);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr)
        != 1)
        throw ECloudError(QStringLiteral("SHA-256 is not available"));
    // QByteArray::toHex gives lower-case hex, 64 characters for the 32-byte SHA-256 digest.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), static_cast<int>(length)).toHex());
}

bool TAuthService::UserLogin(const QString &userName, const QString &Password, TdvkLoginType loginType)
{
    if (!IsInternetAvailable())
        return false;
    // The mobile identifier is only trimmed; the address of a normal sign-in is also
    // ASCII-lowered.
    if (loginType == cltMobile)
        return DoMobileLogin(userName.trimmed(), Password);
    return DoLogin(AsciiLowerCase(userName.trimmed()), Password);
}

bool TAuthService::DoLogin(const QString &userName, const QString &password)
{
    // The hash is stored before the call, but GetHashedPassword shows it only once isLoginSuccess_
    // is true.
    const QString hashed = HashWithSHA256(password);
    {
        QMutexLocker lock(&mutex_);
        myHashedPassword = hashed;
    }
    const QString browser = AppEditionTag(AppEdition) + DeviceInfoText + u';' + ClientInfoText;
    const QString answer =
        NewLoginService()->cLogin(ScrambleText(userName), ScrambleText(hashed), ScrambleText(browser), QString(), QString());
    // Answers of up to five characters, such as "-22" or "12345", are refusals that end the
    // sign-in quietly; from six characters on the answer must be a token.
    if (answer.size() < 6) {
        {
            QMutexLocker lock(&mutex_);
            isLoginSuccess_ = false;
        }
        if (answer == QStringLiteral("-22"))
            BtMes(kIPGroupMessage);
        return false;
    }
    // A long answer that is no token, for example a proxy's page, raises instead of being stored.
    if (!IsSessionToken(answer)) {
        QMutexLocker lock(&mutex_);
        isLoginSuccess_ = false;
        throw ECloudReplyError(QStringLiteral("The cloud's sign-in answer is not a session token"));
    }
    // Token and key are set before the success flag, so a thread that sees the flag true finds the
    // session in place.
    SetToken(answer);
    SetSecretKey();
    QMutexLocker lock(&mutex_);
    isLoginSuccess_ = true;
    return true;
}

// Name and password go out plain, neither scrambled nor hashed.
bool TAuthService::DoMobileLogin(const QString &userGUID, const QString &password)
{
    const QString answer = NewLoginService()->cLoginMobile(userGUID, password);
    // A trimmed answer of three characters or fewer is a refusal; " -1 " trims to two.
    if (answer.trimmed().size() <= 3)
        return false;
    if (!IsSessionToken(answer))
        throw ECloudReplyError(QStringLiteral("The cloud's sign-in answer is not a session token"));
    SetToken(answer);
    SetSecretKey();
    return true;
}

void TAuthService::SignOut()
{
    // One lock covers every field, so a reader sees either the whole session or none of it.
    QMutexLocker lock(&mutex_);
    FHeader.clear();
    FPayload.clear();
    FSignature.clear();
    myHashedPassword.clear();
    myUserGUID.clear();
    userName_.clear();
    mySecretKey.clear();
    myToken.clear();
    isLoginSuccess_ = false;
}

QString TAuthService::DoRegister(const QString &Username, const QString &Mail, const QString &Password,
                                 const QString &BirthDate, const QString &Gender, const QString &Inviter_GUID)
{
    // Every value is scrambled, the password hashed first; the service's answer is returned as it
    // came.
    return NewLoginService()->cDoRegister(ScrambleText(Username), ScrambleText(Mail),
                                          ScrambleText(HashWithSHA256(Password)), ScrambleText(BirthDate),
                                          ScrambleText(Gender), ScrambleText(Inviter_GUID));
}

QString TAuthService::ValMemActCode(const QString &Mail, const QString &ActivationCode)
{
    return NewLoginService()->cValMemActCode(ScrambleText(Mail), ScrambleText(ActivationCode));
}

QString TAuthService::ValMemResendActCode(const QString &Mail)
{
    return NewLoginService()->cValMemResendActCode(ScrambleText(Mail));
}

QString TAuthService::DoRecoverPassword(const QString &Mail)
{
    return NewLoginService()->cRecoverPassword(ScrambleText(Mail));
}

QString TAuthService::DoChangePassword(const QString &Mail, const QString &ConfirmCode, const QString &NewPassword,
                                       const QString &ReNewPassword)
{
    // Both password fields are hashed separately before scrambling.
    return NewLoginService()->cChangePassword(ScrambleText(Mail), ScrambleText(ConfirmCode),
                                              ScrambleText(HashWithSHA256(NewPassword)),
                                              ScrambleText(HashWithSHA256(ReNewPassword)));
}

QString TAuthService::GetHashedPassword() const
{
    QMutexLocker lock(&mutex_);
    return isLoginSuccess_ ? myHashedPassword : QStringLiteral("none");
}

bool TAuthService::isLoginSuccess() const
{
    QMutexLocker lock(&mutex_);
    return isLoginSuccess_;
}

QString TAuthService::UserName() const
{
    QMutexLocker lock(&mutex_);
    return userName_;
}

QString TAuthService::GetUserGUID()
{
    // Without a successful DoLogin nothing is sent and the empty text comes back; a mobile sign-in
    // alone does not set the flag.
    if (!isLoginSuccess())
        return QString();
    const QueryReply reply =
        SendQuery(QStringLiteral("EXEC PrgProc_QD_GetMemberProfile ") + GetSessionGUID() + QStringLiteral(",''"));
    // The reply is the profile row; the first counts.
    const QString guid = FirstRowValue(reply, QStringLiteral("Member_GUID"));
    const QString name = FirstRowValue(reply, QStringLiteral("UserName"));
    // GUID and name are stored together under one lock.
    QMutexLocker lock(&mutex_);
    myUserGUID = guid;
    userName_ = name;
    return myUserGUID;
}

TAuthService &GetAuthService() { return AuthServiceHook::getOr<TAuthService>(); }

} // namespace services
