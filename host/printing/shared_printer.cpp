#include "host/printing/shared_printer.h"

#include "host/printing/print_platform.h"
#include "host/printing/printer_errors.h"

#include <QCoreApplication>

namespace host::printing {

namespace {

std::shared_ptr<SharedPrinter> &slot()
{
    static std::shared_ptr<SharedPrinter> printer;
    return printer;
}

std::function<void()> &contentHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

std::shared_ptr<SharedPrinter> SharedPrinter::Get()
{
    if (!slot()) {
        slot() = std::make_shared<SharedPrinter>(printPlatform().CreatePrinter());
        // The printer goes with the application object, not after it.
        static const bool dropAtExit = (qAddPostRoutine(&SharedPrinter::Discard), true);
        Q_UNUSED(dropAtExit);
    }
    return slot();
}

void SharedPrinter::Discard()
{
    if (const std::shared_ptr<SharedPrinter> printer = std::move(slot()))
        printer->endDocument();
}

void SharedPrinter::SetContentHandler(std::function<void()> handler) { contentHandler() = std::move(handler); }

SharedPrinter::SharedPrinter(std::unique_ptr<QPrinter> device) : device_(std::move(device)) {}

SharedPrinter::~SharedPrinter() { endDocument(); }

// Through the paged device and paint device of Qt Gui, which answer what the
// printer's own pageRect() and resolution() would: printing reaches Qt's
// printer support only through the platform.
QSizeF SharedPrinter::PageSizePoints() const { return device_->pageLayout().paintRect(QPageLayout::Point).size(); }

double SharedPrinter::DevicePerPoint() const { return device_->logicalDpiX() / 72.0; }

void SharedPrinter::SelectDevice(const QString &name)
{
    if (!printPlatform().HasPrinter(name))
        throw EPrinterError(QStringLiteral("The printer \"%1\" does not exist").arg(name));
    printPlatform().SelectPrinter(*device_, name);
}

bool SharedPrinter::ShowDialog() { return printPlatform().ExecPrintDialog(*device_); }

void SharedPrinter::PrintDocument()
{
    if (painter_)
        throw EPrinterError(QStringLiteral("A document is already being printed"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device_.get()))
        throw EPrinterError(QStringLiteral("The printer could not begin the document"));
    painter_ = std::move(painter);
    // A copy: the handler may replace itself while it runs.
    if (const std::function<void()> handler = contentHandler())
        handler();
    if (painter_ && !painter_->end()) {
        painter_.reset();
        throw EPrinterError(QStringLiteral("The printer could not finish the document"));
    }
    painter_.reset();
}

void SharedPrinter::endDocument()
{
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
}

} // namespace host::printing
