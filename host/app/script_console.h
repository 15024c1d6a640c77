#pragma once
// TmvConsole: the runtime's one place for diagnostic text (exception
// reports, the cloud query log, what scripts write). Scripts reach it as
// "Console"; the exception report and the client log reach it through
// services::IScriptConsole, which the console installs while it is the
// current one.
//
// AddException keeps the output equal to the accumulated exception lines:
// lines that Text appended since are replaced by that copy.

#include "host/overlays/console_window.h"
#include "services/cloud/script_console.h"
#include "toolkit/component.h"

#include <QPointer>

namespace host {

class TmvConsole : public toolkit::TComponent, public services::IScriptConsole {
    Q_OBJECT
    Q_PROPERTY(QString mvName MEMBER mvName)

public:
    Q_INVOKABLE explicit TmvConsole(toolkit::TComponent *AOwner = nullptr);
    ~TmvConsole() override;

    Q_INVOKABLE void SetHeaderText(const QString &sText);
    Q_INVOKABLE void Text(const QString &sText);
    // No effect: the output has one style for every language.
    Q_INVOKABLE void SetLanguageStyle(const QString &ALan);
    Q_INVOKABLE void AddException(const QString &ExceptMessage) override;
    Q_INVOKABLE void Show(bool IsReadOnly);

    // The window, a part of the console (scripts reach it among the
    // console's components but cannot Free it); nullptr once InitScriptHost
    // freed it.
    TFrmmvConsole *ConsoleForm() const { return window_; }
    void SetConsoleForm(TFrmmvConsole *window);
    // Makes the hidden window (InitScriptHost step 6).
    void CreateConsoleForm();
    // Frees the window and forgets it.
    void FreeConsoleForm();

    // services::IScriptConsole
    void SetHeader(const QString &header, const QString &languageStyle) override;
    void AppendText(const QString &text) override;
    void ShowReadOnly() override { Show(true); }

    QString mvName;

protected:
    // The console the host hands to scripts ("Console") refuses.
    void freeObject() override;

private:
    QPointer<TFrmmvConsole> window_;
};

} // namespace host
