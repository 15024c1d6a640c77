#pragma once
// A machine whose message and input dialogs go to the dialog service
// (platform/dialogs.h): what ShowMessage and InputQuery reach in a host
// without the script forms' user-interface machine, and what tests answer
// from a script. The user-interface machine adds its pause loop to this.

#include "engine/vm/virtual_machine.h"

class TDialogServiceMachine : public TseVirtualMachine {
public:
    using TseVirtualMachine::TseVirtualMachine;

    void ShowMessage(const QString &text) override;
    // The value is written back only when the user confirms.
    bool InputBox(const QString &caption, const QString &prompt, engine::Value &value) override;
};
