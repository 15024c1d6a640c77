#include "platform/dialogs.h"

#include <QtDebug>

#include <atomic>

namespace platform {

namespace {
HeadlessDialogs headlessDialogs;
std::atomic<DialogService *> installedDialogs{&headlessDialogs};
} // namespace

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

DialogService &dialogs()
{
    return *installedDialogs.load();
}

ScopedDialogs::ScopedDialogs(DialogService &service)
    : previous_(installedDialogs.exchange(&service))
{
}

ScopedDialogs::~ScopedDialogs()
{
    installedDialogs.store(previous_);
}

} // namespace platform
