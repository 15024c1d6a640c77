/*
 * Dialogs for a process without a window system. HeadlessDialogs writes each dialog to the info
 * log and gives the negative answer: No, cancel, or an input that was not confirmed. The base
 * class supplies fallbacks for services that implement only the four pure calls. dialogs() returns
 * the service installed through DialogsHook, or a HeadlessDialogs when none is installed.
 */
#include "platform/dialogs.h"

#include <QtDebug>

namespace platform {

DialogService::~DialogService() = default;

void HeadlessDialogs::showMessage(const QString &text)
{
    qInfo().noquote() << "message:" << text;
}

bool HeadlessDialogs::askYesNo(const QString &question)
{
    qInfo().noquote() << "question (answered No):" << question;
    return false;
}

int HeadlessDialogs::taskDialog(const QString &title, const QString &text, const QStringList &)
{
    qInfo().noquote() << "task dialog (cancelled):" << title << text;
    return kTaskDialogCancel;
}

bool HeadlessDialogs::inputQuery(const QString &caption, const QString &prompt, QString &)
{
    qInfo().noquote() << "input (cancelled):" << caption << prompt;
    return false;
}

void DialogService::showError(const QString &text) { showMessage(text); }

int DialogService::inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                                   const QStringList &)
{
    // The captions are ignored. Confirming the input maps to the first button (100) and cancelling
    // maps to 101. A headless service therefore always returns 101 and leaves value as it was.
    return inputQuery(title, prompt, value) ? kTaskDialogFirstButton : kTaskDialogFirstButton + 1;
}

DialogService &dialogs() { return DialogsHook::getOr<HeadlessDialogs>(); }

} // namespace platform
