/*
 * Gives printing its platform: an installed one when a hook has set it, otherwise one static
 * system platform. Every call of the system platform forwards to the printing plugin's support,
 * which is looked up through pluginEntry on each call.
 */
#include "host/printing/print_platform.h"

#include "host/printing/printer_errors.h"
#include "platform/lazy_library.h"

#include <QApplication>

namespace host::printing {

PrintPlatform::~PrintPlatform() = default;

void PrintPlatform::SelectPrinter(QPrinter &printer, const QString &name) { printSupport().SelectPrinter(printer, name); }

PrintSupport &printSupport()
{
    return *platform::pluginEntry<PrintSupportEntry>(kPrintingPluginFile, kPrintSupportEntry);
}

std::unique_ptr<QPrinter> SystemPrintPlatform::CreatePrinter() { return printSupport().CreatePrinter(); }

bool SystemPrintPlatform::HasPrinter(const QString &name) { return printSupport().HasPrinter(name); }

bool SystemPrintPlatform::ExecPrintDialog(QPrinter &printer)
{
    // The dialog is refused without a QApplication, for example under a plain QCoreApplication,
    // and the plugin is never reached.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw EPrinterError(QStringLiteral("The print dialog needs a window system"));
    return printSupport().ExecPrintDialog(printer);
}

PrintPlatform &printPlatform()
{
    if (PrintPlatform *installed = PrintPlatformHook::get())
        return *installed;
    static SystemPrintPlatform system;
    return system;
}

} // namespace host::printing
