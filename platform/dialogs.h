#pragma once
// Every dialog the runtime shows goes through one injectable service: the
// application installs its window-system implementation, tests install a
// ScriptedDialogs that answers from a script. All calls are made on the main
// thread (helpers that may run elsewhere hand over first).

#include "platform/installed_hook.h"

#include <QString>
#include <QStringList>

namespace platform {

// Result of a task dialog: the identifiers of its custom buttons (the first
// is 100 and means Yes), or kTaskDialogCancel when it is closed otherwise.
constexpr int kTaskDialogFirstButton = 100;
constexpr int kTaskDialogCancel = 2;

class DialogService {
public:
    virtual ~DialogService();
    // An information box with an OK button; returns when it is closed.
    virtual void showMessage(const QString &text) = 0;
    // The same with the error icon: something the user asked for failed.
    // A service without one shows a message.
    virtual void showError(const QString &text);
    // A confirmation with the buttons Yes and No; true for Yes. What is
    // confirmed may not be undone: No is the default button, and Escape and
    // closing the box answer No.
    virtual bool askYesNo(const QString &question) = 0;
    // A task dialog whose custom buttons get the identifiers 100, 101, ...
    // The first one says Yes to what is asked: with more than one, the last
    // is the default button; Escape and closing answer kTaskDialogCancel.
    virtual int taskDialog(const QString &title, const QString &text, const QStringList &buttons) = 0;
    // A line input prefilled with `value`; false when cancelled (value kept).
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // A line input prefilled with `value` whose buttons carry these captions
    // and answer as a task dialog's (100, 101, ...); `value` takes the
    // entered text when the first button closes it. Without buttons of its
    // own a service asks inputQuery: its OK is 100, its Cancel 101.
    virtual int inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                                const QStringList &buttons);
};

// The service in place when nothing was installed: no window system, so
// messages go to the log, questions are answered No and inputs cancelled.
class HeadlessDialogs final : public DialogService {
public:
    void showMessage(const QString &text) override;
    bool askYesNo(const QString &question) override;
    int taskDialog(const QString &title, const QString &text, const QStringList &buttons) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
};

DialogService &dialogs();

using DialogsHook = InstalledHook<DialogService>;
// Installs a service for its own lifetime and puts the previous one back.
using ScopedDialogs = DialogsHook::Scoped;

} // namespace platform
