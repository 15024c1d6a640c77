#pragma once
// How the account screens talk to the user: bilingual texts reduced to the
// UI language in a plain message box, and the service's answers.

#include <QString>

#include <functional>
#include <optional>

namespace services {
class TAuthService;
}

namespace shell {

// Shown when the authentication service could not be asked or answered out
// of turn (a failed connection, an error status, a malformed reply).
inline const QString kAccountServiceFailedMessage =
    QStringLiteral("The account service could not be reached. Please try again later.|Hesap hizmetine "
                   "ulaşılamadı. Lütfen daha sonra tekrar deneyiniz.");
// Shown when another call to the cloud failed the same way.
inline const QString kCloudFailedMessage =
    QStringLiteral("The cloud could not be reached. Please try again later.|Buluta ulaşılamadı. Lütfen daha "
                   "sonra tekrar deneyiniz.");
// Shown for an answer that no row of the screen's table names; %1 is the
// answer.
inline const QString kUnknownAnswerMessage =
    QStringLiteral("The account service gave an unexpected answer (%1). Please try again later.|Hesap hizmeti "
                   "beklenmeyen bir yanıt verdi (%1). Lütfen daha sonra tekrar deneyiniz.");
inline const QString kCheckInternetMessage =
    QStringLiteral("Please check your internet connection.|Lütfen internet bağlantınızı kontrol ediniz!");

// PickLangText of the text in the message box.
void ShowAccountMessage(const QString &bilingualText);
void ShowUnknownAnswer(const QString &answer);

// One account call for a screen's slot (main thread): the service's answer,
// or nothing when the call failed, after telling the user. An answer is
// compared exactly as it came ("2\n" is not "2").
std::optional<QString> CallAccountService(const std::function<QString(services::TAuthService &)> &call);

} // namespace shell
