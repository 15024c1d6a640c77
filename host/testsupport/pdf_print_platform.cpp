/*
 * Gives each printer a numbered PDF file in the folder and answers print dialogs from a queue.
 * Finished PDFs are read back by running pdftotext, pdftoppm and pdfinfo through runTool.
 */
#include "host/testsupport/pdf_print_platform.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace hosttest {

namespace {

// Returns the tool's standard output. If the tool runs longer than 30 seconds or exits nonzero, it
// adds a test failure with the error output and returns an empty string, so pdfPageCount then
// gives 0 and pdfWords gives no words.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::unique_ptr<QPrinter> PdfPrintPlatform::CreatePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The pre-increment makes the first printer write print-1.pdf, which matches the 1-based
    // numbering of pdfPath.
    printer->setOutputFileName(pdfPath(++printersMade));
    return printer;
}

bool PdfPrintPlatform::ExecPrintDialog(QPrinter &)
{
    // The dialog is counted even when no answer is queued, so a test still sees the unscripted
    // dialog.
    ++dialogsShown;
    if (dialogAnswers.empty()) {
        ADD_FAILURE() << "a print dialog without a scripted answer";
        return false;
    }
    const bool answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

QString PdfPrintPlatform::pdfPath(int printer) const
{
    return QDir(folder_).filePath(QStringLiteral("print-%1.pdf").arg(printer));
}

QString pdfText(const QString &path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

std::vector<PdfWord> pdfWords(const QString &path)
{
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // Captures 1 to 4 are the box and capture 5 is the word, reordered here into PdfWord's
        // text-first layout.
        words.push_back({match.captured(5), match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

QImage pdfFirstPageImage(const QString &path)
{
    const QString stem = path + QStringLiteral(".page");
    // -singlefile renders only the first page and adds no page number to the name, so the image is
    // written to "<path>.page.png".
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".png"));
}

int pdfPageCount(const QString &path)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // Reads the number after "Pages:" in pdfinfo's report; a failed run gives 0.
    return pages.match(runTool(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

} // namespace hosttest
