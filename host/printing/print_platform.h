#pragma once
// What printing needs from the platform: a printer device, whether a
// printer of a name exists, the choice of a printer by name, and the print
// dialog. The application uses the system's (Qt's printer support, in the
// printing plugin); tests install their own, which prints to PDF files and
// answers the dialog from a script.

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
    // Makes the device print on the printer of that name (Qt's printer
    // support by default).
    virtual void SelectPrinter(QPrinter &printer, const QString &name);
};

// Everything of Qt's printer support that printing calls: the printing
// plugin (morvane_printing.so, qt_print_support.cpp), which the program
// loads with Qt Print Support and the print system's client on the first
// print job.
class PrintSupport {
public:
    virtual std::unique_ptr<QPrinter> CreatePrinter() = 0;
    virtual bool HasPrinter(const QString &name) = 0;
    virtual bool ExecPrintDialog(QPrinter &printer) = 0;
    virtual void SelectPrinter(QPrinter &printer, const QString &name) = 0;

protected:
    ~PrintSupport() = default;
};

// The plugin's support, loaded on first use; rtl::Exception "Cannot load
// library ..." when it cannot be.
PrintSupport &printSupport();

// The plugin's entry: answers its one support.
using PrintSupportEntry = PrintSupport *();
inline constexpr const char *kPrintingPluginFile = "morvane_printing.so";
inline constexpr const char *kPrintSupportEntry = "morvane_print_support";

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
