#pragma once
// TSaveDialog: asks the user for a file to save into. Filter is written as
// the platform writes it ("PNG|*.png"), FileName is the name offered and,
// after Execute answered true, the file chosen. The asking goes through an
// interface that the desktop answers with the window system's file dialog
// and tests replace.

#include "platform/installed_hook.h"
#include "toolkit/component.h"

namespace host {

class ISaveFileDialog {
public:
    virtual ~ISaveFileDialog();
    // The file chosen; empty when the user gave up.
    virtual QString Execute(const QString &filter, const QString &fileName) = 0;
};
using SaveFileDialogHook = platform::InstalledHook<ISaveFileDialog>;
ISaveFileDialog &SaveFileDialog();

class TSaveDialog : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(QString FileName MEMBER FileName)

public:
    Q_INVOKABLE explicit TSaveDialog(toolkit::TComponent *AOwner = nullptr) : toolkit::TComponent(AOwner) {}
    // True when a file was chosen (then in FileName).
    Q_INVOKABLE bool Execute();

    QString Filter;
    QString FileName;
};

} // namespace host
