/*
 * Sends a script's message and input dialogs to the platform dialog service, passing the input
 * value to it as text and back.
 */
#include "languages/dialog_machine.h"

#include "engine/registry/conversions.h"
#include "platform/dialogs.h"

void TDialogServiceMachine::ShowMessage(const QString &text) { platform::dialogs().showMessage(text); }

bool TDialogServiceMachine::InputBox(const QString &caption, const QString &prompt, engine::Value &value)
{
    // The box starts with the current value shown as text.
    QString text = engine::VariantToStr(value);
    if (!platform::dialogs().inputQuery(caption, prompt, text))
        return false;
    // On confirm, the value becomes a string even if it held a number before.
    value = engine::Value::makeUString(text);
    return true;
}
