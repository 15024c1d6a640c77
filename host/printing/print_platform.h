#pragma once
// What printing needs from the platform: a printer device, whether a
// printer of a name exists, and the print dialog. The application uses the
// system's (Qt's printer support); tests install their own, which prints to
// PDF files and answers the dialog from a script.

#include "services/cloud/installed_hook.h"

#include <QPrinter>
#include <QString>

#include <memory>

namespace host::printing {

class PrintPlatform {
public:
    virtual ~PrintPlatform();
    // A new printer device on the current printer.
    virtual std::unique_ptr<QPrinter> CreatePrinter() = 0;
    virtual bool HasPrinter(const QString &name) = 0;
    // Shows the print dialog for the printer; false when it is cancelled.
    virtual bool ExecPrintDialog(QPrinter &printer) = 0;
};

class SystemPrintPlatform final : public PrintPlatform {
public:
    std::unique_ptr<QPrinter> CreatePrinter() override;
    bool HasPrinter(const QString &name) override;
    // Raises EPrinterError when there is no window system to show it on.
    bool ExecPrintDialog(QPrinter &printer) override;
};

using PrintPlatformHook = services::InstalledHook<PrintPlatform>;

// The installed platform, else the system's.
PrintPlatform &printPlatform();

} // namespace host::printing
