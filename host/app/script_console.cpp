/*
 * Backs the script console with a guarded pointer to its window. CreateConsoleForm makes the
 * window hidden, and every output method first checks that pointer and the sub-control it needs.
 * Calls made before the window exists or after FreeConsoleForm therefore do nothing. Text shows
 * the window and appends to the visible memo. AddException appends to a back memo and then copies
 * the whole back memo over the visible one. Freeing from scripts goes through freeObject, which
 * throws whenever FreeRefusal gives a message.
 */
#include "host/app/script_console.h"

#include "host/app/script_held_objects.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/overlays/console_window.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/memo.h"
#include "toolkit/errors.h"

namespace host {

TmvConsole::TmvConsole(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner) {}

void TmvConsole::freeObject()
{
    // An empty refusal means the free may go ahead; otherwise the message becomes the exception
    // text and the component stays alive.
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
    // Freeing any earlier window first means repeated calls leave exactly one window.
    FreeConsoleForm();
    // A part of the console: scripts reach it through the console's
    // components, and Free from them refuses; only the host frees it.
    window_ = new HostPart<TFrmmvConsole>(this, this);
    window_->Hide();
}

void TmvConsole::FreeConsoleForm()
{
    // QPointer::data is null if the window was already destroyed elsewhere, and deleting null does
    // nothing; clear then forgets the pointer either way.
    delete window_.data();
    window_.clear();
}

void TmvConsole::SetHeaderText(const QString &sText)
{
    if (window_ && window_->LblHeader)
        window_->LblHeader->SetText(sText);
}

void TmvConsole::Text(const QString &sText)
{
    if (!window_)
        return;
    window_->Show();
    if (controls::TMvSyntaxMemo *output = window_->MemConsole) {
        output->Lines()->Add(sText);
        // The newest line in view, as a log reads.
        output->GoToTextEnd();
    }
}

void TmvConsole::SetLanguageStyle(const QString &) {}

void TmvConsole::AddException(const QString &ExceptMessage)
{
    if (!window_ || !window_->MemConsoleBack)
        return;
    // The back memo holds only exception lines; copying it over the output drops what Text added
    // since. For example, Text A, then exception B, gives "B"; then Text C and exception D give
    // "B\nD".
    window_->MemConsoleBack->Lines()->Add(ExceptMessage);
    if (window_->MemConsole)
        window_->MemConsole->Lines()->Assign(window_->MemConsoleBack->Lines());
}

void TmvConsole::Show(bool IsReadOnly)
{
    if (!window_)
        return;
    if (window_->MemConsole)
        window_->MemConsole->SetReadOnly(IsReadOnly);
    window_->Show();
}

void TmvConsole::SetHeader(const QString &header, const QString &languageStyle)
{
    SetHeaderText(header);
    SetLanguageStyle(languageStyle);
}

// Forwards to Text, so writes through the interface also show the window.
void TmvConsole::AppendText(const QString &text) { Text(text); }

} // namespace host
