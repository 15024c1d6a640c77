#pragma once
// The print platform of the tests: every printer writes a PDF file into a
// folder (one file per printer made, "print-<n>.pdf"), the known printer
// names are a list, and the print dialog answers from a queue.

#include "host/printing/print_platform.h"

#include <QImage>
#include <QStringList>

#include <deque>

namespace hosttest {

class PdfPrintPlatform final : public host::printing::PrintPlatform {
public:
    explicit PdfPrintPlatform(QString folder) : folder_(std::move(folder)) {}

    std::unique_ptr<QPrinter> CreatePrinter() override;
    bool HasPrinter(const QString &name) override { return printers.contains(name); }
    // Takes the next answer; a dialog without one is a test failure.
    bool ExecPrintDialog(QPrinter &printer) override;

    // The file the n-th printer writes (1-based).
    QString pdfPath(int printer) const;

    QStringList printers{QStringLiteral("Office PDF")};
    std::deque<bool> dialogAnswers;
    int printersMade = 0;
    int dialogsShown = 0;

private:
    QString folder_;
};

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString &path);

// A word of a PDF with its box in points, as pdftotext -bbox reads it.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
std::vector<PdfWord> pdfWords(const QString &path);
int pdfPageCount(const QString &path);
// The first page drawn at 72 dots per inch (one pixel per point).
QImage pdfFirstPageImage(const QString &path);

} // namespace hosttest
