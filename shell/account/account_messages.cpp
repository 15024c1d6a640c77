#include "shell/account/account_messages.h"

#include "platform/dialogs.h"
#include "rtl/exception.h"
#include "services/cloud/auth_service.h"
#include "services/lang_texts.h"

#include <cstdio>

namespace shell {

void ShowAccountMessage(const QString &bilingualText)
{
    platform::dialogs().showMessage(services::PickLangText(bilingualText));
}

void ShowUnknownAnswer(const QString &answer)
{
    // Line breaks and other controls of a stray answer are shown escaped.
    QString shown;
    for (const QChar c : answer.left(40))
        shown += c.isPrint() ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    platform::dialogs().showMessage(services::PickLangText(kUnknownAnswerMessage).arg(shown));
}

std::optional<QString> CallAccountService(const std::function<QString(services::TAuthService &)> &call)
{
    try {
        return call(services::GetAuthService());
    } catch (const rtl::Exception &error) {
        // The cloud client's errors never carry the token or a password.
        std::fprintf(stderr, "morvane: account call failed: %s: %s\n", qPrintable(error.className()),
                     qPrintable(error.message()));
        ShowAccountMessage(kAccountServiceFailedMessage);
        return std::nullopt;
    }
}

} // namespace shell
