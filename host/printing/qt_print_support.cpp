// Qt's printer support behind printing: the printing plugin
// (print_platform.h).

#include "host/printing/print_platform.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace host::printing {

namespace {

class QtPrintSupport final : public PrintSupport {
public:
    // HighResolution sets the device resolution to the printer's own, which DevicePerPoint then
    // divides by 72.
    std::unique_ptr<QPrinter> CreatePrinter() override { return std::make_unique<QPrinter>(QPrinter::HighResolution); }

    // An unknown name gives a null QPrinterInfo, hence false.
    bool HasPrinter(const QString &name) override { return !QPrinterInfo::printerInfo(name).isNull(); }

    bool ExecPrintDialog(QPrinter &printer) override
    {
        QPrintDialog dialog(&printer);
        // Only an accepted dialog counts; cancelling or closing it answers false.
        return dialog.exec() == QDialog::Accepted;
    }

    void SelectPrinter(QPrinter &printer, const QString &name) override { printer.setPrinterName(name); }
};

} // namespace

} // namespace host::printing

// The plugin's entry (print_platform.h).
extern "C" __attribute__((visibility("default"))) host::printing::PrintSupport *morvane_print_support()
{
    // A function-local static: built on the first call, and every later call returns the same
    // object.
    static host::printing::QtPrintSupport support;
    return &support;
}
