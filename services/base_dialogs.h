#pragma once
// Message and confirmation helpers over the injectable dialog service.

#include <QString>

#include <functional>

namespace services {

// Shows the text in a message box on the main thread and returns when it is
// closed; callable from pool tasks (the call is handed to the main thread and
// waited for; on the main thread it runs directly).
void BtMes(const QString &text);

// Yes/No confirmation; main thread only (raises EPlatformError elsewhere).
bool Ask(const QString &question);
// The same question; runs `onYes` or `onNo` (each only when given).
void AskAndDo(const QString &question, const std::function<void()> &onYes,
              const std::function<void()> &onNo);

} // namespace services
