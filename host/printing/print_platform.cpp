#include "host/printing/print_platform.h"

#include "host/printing/printer_errors.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace host::printing {

PrintPlatform::~PrintPlatform() = default;

std::unique_ptr<QPrinter> SystemPrintPlatform::CreatePrinter()
{
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool SystemPrintPlatform::HasPrinter(const QString &name)
{
    return !QPrinterInfo::printerInfo(name).isNull();
}

bool SystemPrintPlatform::ExecPrintDialog(QPrinter &printer)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw EPrinterError(QStringLiteral("The print dialog needs a window system"));
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

PrintPlatform &printPlatform()
{
    if (PrintPlatform *installed = PrintPlatformHook::get())
        return *installed;
    static SystemPrintPlatform system;
    return system;
}

} // namespace host::printing
