/*
 * Wraps the installed dialog service: BtMes hands the message box to the main thread and blocks
 * until it returns, while Ask and AskAndDo demand the main thread before asking.
 */
#include "services/base_dialogs.h"

#include "platform/dialogs.h"
#include "platform/tasks.h"

namespace services {

void BtMes(const QString &text)
{
    // Capturing by reference holds because the call waits.
    platform::runOnMainAndWait([&text] { platform::dialogs().showMessage(text); });
}

bool Ask(const QString &question)
{
    platform::requireMainThread(QStringLiteral("Ask"));
    return platform::dialogs().askYesNo(question);
}

void AskAndDo(const QString &question, const std::function<void()> &onYes,
              const std::function<void()> &onNo)
{
    platform::requireMainThread(QStringLiteral("AskAndDo"));
    if (platform::dialogs().askYesNo(question)) {
        if (onYes)
            onYes();
    } else if (onNo) {
        onNo();
    }
}

} // namespace services
