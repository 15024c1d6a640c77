#include "host/app/script_console.h"

#include "host/app/script_held_objects.h"
#include "host/overlays/console_window.h"
#include "toolkit/errors.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace host {

TmvConsole::TmvConsole(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner) {}

void TmvConsole::freeObject()
{
    const QString refusal = FreeRefusal(this);
    if (!refusal.isEmpty())
        throw toolkit::EInvalidOperation(refusal);
    toolkit::TComponent::freeObject();
}

TmvConsole::~TmvConsole()
{
    beginDestroy();
    FreeConsoleForm();
}

void TmvConsole::SetConsoleForm(TFrmmvConsole *window) { window_ = window; }

void TmvConsole::CreateConsoleForm()
{
    FreeConsoleForm();
    window_ = new TFrmmvConsole();
    window_->hide();
}

void TmvConsole::FreeConsoleForm()
{
    // A top-level widget without parent: the console is its owner.
    delete window_.data();
    window_.clear();
}

void TmvConsole::SetHeaderText(const QString &sText)
{
    if (window_)
        window_->LblHeader()->setText(sText);
}

void TmvConsole::Text(const QString &sText)
{
    if (!window_)
        return;
    window_->show();
    window_->MemConsole()->appendPlainText(sText);
}

void TmvConsole::SetLanguageStyle(const QString &) {}

void TmvConsole::AddException(const QString &ExceptMessage)
{
    if (!window_)
        return;
    window_->MemConsoleBack()->appendPlainText(ExceptMessage);
    window_->MemConsole()->setPlainText(window_->MemConsoleBack()->toPlainText());
}

void TmvConsole::Show(bool IsReadOnly)
{
    if (!window_)
        return;
    window_->MemConsole()->setReadOnly(IsReadOnly);
    window_->show();
}

void TmvConsole::SetHeader(const QString &header, const QString &languageStyle)
{
    SetHeaderText(header);
    SetLanguageStyle(languageStyle);
}

void TmvConsole::AppendText(const QString &text) { Text(text); }

} // namespace host
