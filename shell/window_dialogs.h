#pragma once
// The dialog service of the running program: message boxes on the window
// system. Without one (the offscreen and minimal platforms) nothing can be
// answered, so the program keeps the headless service, which logs.

#include "platform/dialogs.h"

namespace shell {

class WindowDialogs final : public platform::DialogService {
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &question) override;
    int taskDialog(const QString &title, const QString &text, const QStringList &buttons) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    int inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                        const QStringList &buttons) override;
};

// Whether windows can be seen and answered on this platform.
bool HasWindowSystem();

} // namespace shell
