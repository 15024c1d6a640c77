#pragma once
// The one printer of the whole program, made on first use. A document is
// printed in one go: it begins, the content handler draws it (through
// Graphics), and it ends, which sends the job. After an error the printer is
// discarded and the next use makes a new one; the content handler stays.
// Main thread only.

#include <QPainter>
#include <QPrinter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace host::printing {

class SharedPrinter {
public:
    // Holders keep a discarded printer alive until they let go.
    static std::shared_ptr<SharedPrinter> Get();
    // Ends a document in progress and drops the printer.
    static void Discard();
    // Replaces the handler that draws each document's content.
    static void SetContentHandler(std::function<void()> handler);

    explicit SharedPrinter(std::unique_ptr<QPrinter> device);
    ~SharedPrinter();
    SharedPrinter(const SharedPrinter &) = delete;
    SharedPrinter &operator=(const SharedPrinter &) = delete;

    QPrinter &Device() { return *device_; }
    // The printable area in points (1/72 inch); drawing coordinates are in
    // points from its top left corner.
    QSizeF PageSizePoints() const;
    // Raises EPrinterError when no printer has that name.
    void SelectDevice(const QString &name);
    // False when the user cancels.
    bool ShowDialog();
    // Begins a document, lets the content handler draw it, ends it. Raises
    // EPrinterError when the printer cannot begin or finish it; errors of the
    // handler propagate (the document stays open until Discard).
    void PrintDocument();
    // The painter of the document being printed; nullptr between documents.
    QPainter *Graphics() { return painter_.get(); }
    // Device units per point.
    double DevicePerPoint() const;

private:
    void endDocument();

    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace host::printing
