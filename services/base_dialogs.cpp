#include "services/base_dialogs.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/tasks.h"

#include <QCoreApplication>

namespace services {

namespace {
void requireMainThread(const char *routine)
{
    if (QCoreApplication::instance() && !platform::isMainThread())
        throw platform::EPlatformError(
            QStringLiteral("%1 must be called on the main thread").arg(QLatin1String(routine)));
}
} // namespace

void BtMes(const QString &text)
{
    platform::runOnMainAndWait([&text] { platform::dialogs().showMessage(text); });
}

bool Ask(const QString &question)
{
    requireMainThread("Ask");
    return platform::dialogs().askYesNo(question);
}

void AskAndDo(const QString &question, const std::function<void()> &onYes,
              const std::function<void()> &onNo)
{
    requireMainThread("AskAndDo");
    if (platform::dialogs().askYesNo(question)) {
        if (onYes)
            onYes();
    } else if (onNo) {
        onNo();
    }
}

} // namespace services
