#pragma once
// The sign-in step of the sign-in form: the typed address and password,
// trimmed, go to the authentication service; a success fills the user
// record (the member GUID from the session token, never the one a saved
// login of another user left behind).

#include <QString>

namespace shell {

enum class TSignInOutcome {
    // The cloud cannot be reached: the form shows CloudUnreachableMessage.
    NoInternet,
    SignedIn,
    // Wrong credentials, an inactive account or a service that failed: the
    // form shows kCheckCredentialMessage.
    Refused,
};

inline const QString kCheckCredentialMessage =
    QStringLiteral("Please check your credential|Lütfen giriş bilgilerinizi kontrol ediniz");

// What a user who cannot reach the cloud is told (bilingual): where the
// program looked for it and which setting of which settings file names it,
// or that no cloud is set at all.
QString CloudUnreachableMessage();

// Main thread. Never raises: an error of the service client is a refusal.
TSignInOutcome SignIn(const QString &typedUserName, const QString &typedPassword, bool rememberMe);

} // namespace shell
