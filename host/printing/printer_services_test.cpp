// Printing to PDF through the shared printer: the content routine, text
// boxes, the dialog, missing printers and failures, and the settings JSON.
#include "host/printing/printer_errors.h"
#include "host/printing/printer_services.h"
#include "host/printing/shared_printer.h"
#include "host/testsupport/host_fakes.h"
#include "host/testsupport/pdf_print_platform.h"
#include "platform/scripted_dialogs.h"
#include "rtl/exception.h"
#include "services/errors.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

using namespace host::printing;
using hosttest::pdfText;

namespace {

class Printing : public ::testing::Test {
protected:
    // Dropping the printer and the handler before and after each test keeps a printer or routine
    // from one test out of the next. Each new printer comes from the installed PDF platform.
    Printing() { SharedPrinter::Discard(); SharedPrinter::SetContentHandler({}); }
    ~Printing() override { SharedPrinter::Discard(); SharedPrinter::SetContentHandler({}); }

    // Members are built in declaration order and destroyed in reverse. pdf reads dir's path, so
    // dir must come first. Each Scoped hook is installed after, and removed before, the object it
    // points to.
    QTemporaryDir dir;
    hosttest::PdfPrintPlatform pdf{dir.path()};
    PrintPlatformHook::Scoped installedPlatform{pdf};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    hosttest::FakeActiveRoutines routines;
    host::ActiveRoutinesHook::Scoped installedRoutines{routines};

    // Where drawing coordinates start on the PDF page, in points.
    static QPointF origin() { return SharedPrinter::Get()->Device().pageRect(QPrinter::Point).topLeft(); }

    // Prints one document whose content routine runs `draw`.
    void printWith(TmvPrinterServices &service, std::function<void()> draw)
    {
        // The routine table is cleared so that DrawPage is the only routine defined. The service
        // is then prepared and printed in one go.
        service.OnDrawContentProc = QStringLiteral("DrawPage");
        routines.routines.clear();
        routines.define(QStringLiteral("DrawPage"), [draw](const QStringList &) { draw(); });
        service.PrepareDoc();
        service.BeginDoc();
    }
};

// Answers the first word whose text matches exactly. Otherwise it records a failure and answers
// null, so callers must check the result.
const hosttest::PdfWord *findWord(const std::vector<hosttest::PdfWord> &words, const QString &text)
{
    for (const auto &word : words)
        if (word.text == text)
            return &word;
    ADD_FAILURE() << "no word " << text.toStdString();
    return nullptr;
}

} // namespace

// Two boxes aligned at opposite corners, both on the first PDF. Positions are offset by the page
// origin and checked to within 1.5 points.
TEST_F(Printing, TwoTextBoxesPrintOnOnePage)
{
    TmvPrinterServices service;
    printWith(service, [&] {
        service.DrawText(50, 60, 400, 90, QStringLiteral("Sipariş listesi"), false, service.mvtLeading, service.mvtLeading);
        service.DrawText(50, 100, 400, 130, QStringLiteral("Toplam: 12,50 TL"), false, service.mvtTrailing,
                         service.mvtTrailing);
    });
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    const QString path = pdf.pdfPath(1);
    EXPECT_EQ(hosttest::pdfPageCount(path), 1);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Sipariş listesi"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam: 12,50 TL"))) << text.toStdString();

    const auto words = hosttest::pdfWords(path);
    const QPointF at = origin();
    // Leading/Leading puts the word's top-left at the box's top-left corner, (50,60).
    if (const auto *first = findWord(words, QStringLiteral("Sipariş"))) {
        EXPECT_NEAR(first->xMin, at.x() + 50, 1.5);
        EXPECT_NEAR(first->yMin, at.y() + 60, 1.5);
    }
    // Trailing/Trailing puts the last word's bottom-right at the box's bottom-right corner,
    // (400,130).
    if (const auto *last = findWord(words, QStringLiteral("TL"))) {
        EXPECT_NEAR(last->xMax, at.x() + 400, 1.5);
        EXPECT_NEAR(last->yMax, at.y() + 130, 1.5);
    }
}

// Each of the nine alignment pairs gets its own box. After those come one wrapped box and one
// narrow box that is not wrapped.
TEST_F(Printing, DrawTextAlignsAndWrapsInItsBox)
{
    struct Box {
        QString word;
        TmvPrinterServices::TMvTextAlign horizontal;
        TmvPrinterServices::TMvTextAlign vertical;
    };
    using A = TmvPrinterServices;
    const std::vector<Box> boxes = {
        {QStringLiteral("LeadLead"), A::mvtaLeading, A::mvtaLeading},
        {QStringLiteral("LeadCent"), A::mvtaLeading, A::mvtaCenter},
        {QStringLiteral("LeadTrai"), A::mvtaLeading, A::mvtaTrailing},
        {QStringLiteral("CentLead"), A::mvtaCenter, A::mvtaLeading},
        {QStringLiteral("CentCent"), A::mvtaCenter, A::mvtaCenter},
        {QStringLiteral("CentTrai"), A::mvtaCenter, A::mvtaTrailing},
        {QStringLiteral("TraiLead"), A::mvtaTrailing, A::mvtaLeading},
        {QStringLiteral("TraiCent"), A::mvtaTrailing, A::mvtaCenter},
        {QStringLiteral("TraiTrai"), A::mvtaTrailing, A::mvtaTrailing},
    };
    const int left = 100, right = 400, height = 60;
    const QString longText = QStringLiteral("bir iki üç dört beş altı yedi sekiz dokuz on on bir on iki");
    TmvPrinterServices service;
    printWith(service, [&] {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The boxes are 60 high with 10 between them: box 0 spans 20..80 and box 8 spans
            // 580..640, all above the boxes at 700.
            const int top = 20 + int(i) * (height + 10);
            service.DrawText(left, top, right, top + height, boxes[i].word, false, boxes[i].horizontal, boxes[i].vertical);
        }
        service.DrawText(20, 700, 120, 800, longText, true, service.mvtLeading, service.mvtLeading);
        service.DrawText(300, 700, 320, 720, QStringLiteral("tek satırda kalan uzun metin"), false, service.mvtLeading,
                         service.mvtLeading);
    });
    const auto words = hosttest::pdfWords(pdf.pdfPath(1));
    const QPointF at = origin();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].word.toStdString());
        const auto *word = findWord(words, boxes[i].word);
        if (!word)
            continue;
        const double top = at.y() + 20 + int(i) * (height + 10);
        // Leading compares the word's left edge with 100, Trailing its right edge with 400, and
        // centring its middle with (100+400)/2 = 250.
        const double x = boxes[i].horizontal == A::mvtaLeading ? word->xMin - (at.x() + left)
                         : boxes[i].horizontal == A::mvtaTrailing ? word->xMax - (at.x() + right)
                                                                   : (word->xMin + word->xMax) / 2 - (at.x() + (left + right) / 2.0);
        // The same three cases vertically: the top edge with the box top, the bottom edge with
        // top+60, and the middle with top+30.
        const double y = boxes[i].vertical == A::mvtaLeading ? word->yMin - top
                         : boxes[i].vertical == A::mvtaTrailing ? word->yMax - (top + height)
                                                                 : (word->yMin + word->yMax) / 2 - (top + height / 2.0);
        EXPECT_NEAR(x, 0, 1.5);
        EXPECT_NEAR(y, 0, 1.5);
    }
    // Wrapped: several lines, none past the box; not wrapped: one line past it.
    std::set<int> lines;
    // Picks the words of the long text that start inside the 20..120 wrap box.
    for (const auto &word : words)
        if (longText.split(u' ').contains(word.text) && word.xMin < at.x() + 121) {
            // Rounded line tops; words that share a line share a key, so the set's size counts the
            // lines.
            lines.insert(qRound(word.yMin));
            EXPECT_LE(word.xMax, at.x() + 120.5) << word.text.toStdString();
        }
    // The wrapped text must spread over at least three lines.
    EXPECT_GE(lines.size(), 3u);
    // The unwrapped text ignores its 20-point box: "metin" starts past x=320 and sits on the same
    // line as "tek".
    if (const auto *last = findWord(words, QStringLiteral("metin"))) {
        EXPECT_GT(last->xMin, at.x() + 320);
        EXPECT_NEAR(last->yMin, findWord(words, QStringLiteral("tek"))->yMin, 0.5);
    }
}

namespace {

// The darkest pixel in a rectangle of a page image, and whether every inked
// pixel there is grey (no colour).
struct Ink {
    // Starts as white with no inked pixels. inked counts pixels whose darkest channel is below
    // 200.
    int darkest = 255;
    bool onlyGrey = true;
    int inked = 0;
};

Ink inkIn(const QImage &page, const QRect &area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // Uses the darkest channel. (30,30,200) has level 30, so it counts as inked, but it is
            // not grey because green and blue differ by 170, well past 12.
            const int level = qMin(pixel.red(), qMin(pixel.green(), pixel.blue()));
            ink.darkest = qMin(ink.darkest, level);
            if (level < 200) {
                ++ink.inked;
                ink.onlyGrey = ink.onlyGrey && qAbs(pixel.red() - pixel.green()) < 12 && qAbs(pixel.green() - pixel.blue()) < 12;
            }
        }
    return ink;
}

} // namespace

TEST_F(Printing, TextIsBlackAtTheFontSizeAndNeverCutOff)
{
    TmvPrinterServices service;
    // 12 points is the default before any change.
    EXPECT_EQ(service.mvFontSize, 12.0f);
    printWith(service, [&] {
        service.DrawText(50, 50, 300, 100, QStringLiteral("Küçük"), false, service.mvtLeading, service.mvtLeading);
        service.mvFontSize = 20;
        service.DrawText(50, 150, 300, 200, QStringLiteral("Büyük"), false, service.mvtLeading, service.mvtLeading);
        // The box is only 20 wide and 10 high, far smaller than the text.
        service.DrawText(50, 250, 70, 260, QStringLiteral("taşan uzun satır"), false, service.mvtLeading, service.mvtLeading);
    });
    const QString path = pdf.pdfPath(1);
    const auto words = hosttest::pdfWords(path);
    const auto *small = findWord(words, QStringLiteral("Küçük"));
    const auto *large = findWord(words, QStringLiteral("Büyük"));
    ASSERT_TRUE(small && large);
    // A line of DejaVu Sans is 1.164 em high.
    EXPECT_NEAR(small->yMax - small->yMin, 12 * 1.164, 0.5);
    // At 20 points the expected height is 23.28, compared with 13.97 at 12 points.
    EXPECT_NEAR(large->yMax - large->yMin, 20 * 1.164, 0.5);

    const QImage page = hosttest::pdfFirstPageImage(path);
    ASSERT_FALSE(page.isNull());
    const QPointF at = origin();
    for (const auto *word : {small, large}) {
        // Each word's bounding box on the rendered first page must hold near-black ink with no
        // colour.
        const Ink ink = inkIn(page, QRect(QPoint(int(word->xMin), int(word->yMin)), QPoint(int(word->xMax), int(word->yMax))));
        EXPECT_LT(ink.darkest, 60) << word->text.toStdString();
        EXPECT_TRUE(ink.onlyGrey) << word->text.toStdString();
    }
    // The line that does not fit its box is drawn past it, not clipped.
    EXPECT_GT(inkIn(page, QRect(int(at.x()) + 100, int(at.y()) + 250, 60, 20)).inked, 20);
}

// The first dialog answer cancels and the second accepts.
TEST_F(Printing, CancellingTheDialogPrintsNothingAndAcceptingPrints)
{
    TmvPrinterServices service;
    service.mvShowPrinterDialog = true;
    pdf.dialogAnswers = {false, true};
    printWith(service, [&] { service.DrawText(0, 0, 200, 20, QStringLiteral("Onaylandı"), false, service.mvtLeading, service.mvtLeading); });
    // The cancel shows the dialog but never runs the routine, writes no file and shows no message.
    EXPECT_EQ(pdf.dialogsShown, 1);
    EXPECT_TRUE(routines.calls.empty());
    EXPECT_FALSE(QFile::exists(pdf.pdfPath(1)));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // No second PrepareDoc is needed because the handler is still in place. Only one printer is
    // ever made, since a cancel does not discard it.
    service.BeginDoc();
    EXPECT_EQ(pdf.dialogsShown, 2);
    EXPECT_EQ(routines.calls.size(), 1u);
    EXPECT_TRUE(pdfText(pdf.pdfPath(1)).contains(QStringLiteral("Onaylandı")));
    EXPECT_EQ(pdf.printersMade, 1);
}

// A printer name the PDF platform does not know fails in BeginDoc.
TEST_F(Printing, AMissingPrinterIsShownAndTheNextPrintWorks)
{
    TmvPrinterServices service;
    service.mvDefaultPrinter = QStringLiteral("Yok Böyle Yazıcı");
    printWith(service, [&] { service.DrawText(0, 0, 200, 20, QStringLiteral("İkinci deneme"), false, service.mvtLeading, service.mvtLeading); });
    // The failure is shown with the prefix, and nothing is drawn or written.
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Bir hata oluştu! Hata : The printer \"Yok Böyle Yazıcı\" does not exist")});
    EXPECT_TRUE(routines.calls.empty());
    EXPECT_FALSE(QFile::exists(pdf.pdfPath(1)));

    // A new printer is made for the next try, with the same content routine.
    service.mvDefaultPrinter = QStringLiteral("Office PDF");
    // Discard made a second printer, whose file is pdfPath(2). The content handler survived the
    // discard.
    service.BeginDoc();
    EXPECT_EQ(pdf.printersMade, 2);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(pdfText(pdf.pdfPath(2)).contains(QStringLiteral("İkinci deneme")));
}

TEST_F(Printing, AFailingContentRoutineIsShownAndDrawingNeedsADocument)
{
    TmvPrinterServices service;
    // Outside any document DrawText raises rather than drawing.
    EXPECT_THROW(service.DrawText(0, 0, 10, 10, QStringLiteral("x"), false, service.mvtLeading, service.mvtLeading),
                 EPrinterError);
    printWith(service, [&] {
        service.DrawText(0, 0, 200, 20, QStringLiteral("yarım"), false, service.mvtLeading, service.mvtLeading);
        // The routine's exception reaches BeginDoc's message with its own text.
        throw rtl::Exception(QStringLiteral("Çizim hatası"));
    });
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Bir hata oluştu! Hata : Çizim hatası")});
    // After the failed print no document is open, so drawing raises again.
    EXPECT_THROW(service.DrawText(0, 0, 10, 10, QStringLiteral("x"), false, service.mvtLeading, service.mvtLeading),
                 EPrinterError);

    printWith(service, [&] {
        // Size 0 raises EPrinterError inside the routine, and BeginDoc shows it.
        service.mvFontSize = 0;
        service.DrawText(0, 0, 200, 20, QStringLiteral("boyutsuz"), false, service.mvtLeading, service.mvtLeading);
    });
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Bir hata oluştu! Hata : The font size 0 is not above 0"));

    service.mvFontSize = 12;
    printWith(service, [&] { service.DrawText(0, 0, 200, 20, QStringLiteral("düzeldi"), false, service.mvtLeading, service.mvtLeading); });
    // Each of the two failures discarded its printer, so the third print uses printer 3.
    EXPECT_EQ(pdf.printersMade, 3);
    EXPECT_TRUE(pdfText(pdf.pdfPath(3)).contains(QStringLiteral("düzeldi")));
}

TEST_F(Printing, WithoutItsRoutineOrItsServiceADocumentIsEmpty)
{
    auto pageText = [](const QString &path) { return pdfText(path).trimmed(); };
    TmvPrinterServices service;
    // With no handler set, one empty page is still printed.
    service.BeginDoc();  // never prepared
    EXPECT_EQ(hosttest::pdfPageCount(pdf.pdfPath(1)), 1);
    EXPECT_EQ(pageText(pdf.pdfPath(1)), QString());

    // A routine name the scripter does not have prints empty too.
    service.OnDrawContentProc = QStringLiteral("NotInTheScript");
    service.PrepareDoc();
    service.BeginDoc();
    EXPECT_EQ(pageText(pdf.pdfPath(1)), QString());

    // A service freed after PrepareDoc leaves no call behind.
    routines.define(QStringLiteral("Draw"));
    {
        TmvPrinterServices gone;
        gone.OnDrawContentProc = QStringLiteral("Draw");
        // This replaces service's handler with gone's; once gone is freed, the guarded pointer is
        // null.
        gone.PrepareDoc();
    }
    service.BeginDoc();
    // The print runs gone's handler, which sees no service and calls nothing.
    EXPECT_TRUE(routines.calls.empty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Printing, PageSizeIsReadAtCreation)
{
    TmvPrinterServices service;
    const QRectF page = SharedPrinter::Get()->Device().pageRect(QPrinter::Point);
    EXPECT_EQ(service.mvPageWidth, qRound(page.width()));
    EXPECT_EQ(service.mvPageHeight, qRound(page.height()));
    // Whatever the paper, the width is over 500 points.
    EXPECT_GT(service.mvPageWidth, 500);
    EXPECT_EQ(service.mvtCenter, TmvPrinterServices::mvtaCenter);
    EXPECT_EQ(int(service.mvtLeading), 1);
    EXPECT_EQ(int(service.mvtTrailing), 2);
    EXPECT_FALSE(service.mvShowPrinterDialog);
}

TEST_F(Printing, SettingsTravelAsJson)
{
    TmvPrinterServices service;
    // The defaults, compact and in the fixed key order.
    EXPECT_EQ(service.ToJSON(), QStringLiteral("{\"OnDrawContentProc\":\"\",\"mvShowPrinterDialog\":false,\"mvDefaultPrinter\":\"\"}"));
    service.OnDrawContentProc = QStringLiteral("Çiz");
    service.mvShowPrinterDialog = true;
    service.mvDefaultPrinter = QStringLiteral("Ofis \"A\"");
    // The excluded name is uppercase yet still matches.
    EXPECT_EQ(service.ToJSON({QStringLiteral("MVDEFAULTPRINTER")}),
              QStringLiteral("{\"OnDrawContentProc\":\"Çiz\",\"mvShowPrinterDialog\":true}"));

    TmvPrinterServices copy;
    copy.FromJSON(service.ToJSON());
    EXPECT_EQ(copy.ToJSON(), service.ToJSON());
    // Writing the JSON property goes through FromJSON. The unknown key is ignored and
    // OnDrawContentProc keeps its earlier value.
    copy.setProperty("JSON", QStringLiteral("{\"mvDefaultPrinter\":\"B\",\"unknown\":1}"));
    EXPECT_EQ(copy.mvDefaultPrinter, QStringLiteral("B"));
    EXPECT_EQ(copy.OnDrawContentProc, QStringLiteral("Çiz"));
    EXPECT_EQ(copy.property("JSON").toString(), copy.ToJSON());

    // A file name with non-ASCII characters.
    const QString file = dir.filePath(QStringLiteral("yazıcı.json"));
    service.SaveToJSONFile(file);
    TmvPrinterServices loaded;
    loaded.LoadFromJSONFile(file);
    EXPECT_EQ(loaded.ToJSON(), service.ToJSON());
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    copy.SaveToJSONStream(buffer);
    // Rewinding is needed because LoadFromJSONStream reads from the current position.
    buffer.seek(0);
    loaded.LoadFromJSONStream(buffer);
    EXPECT_EQ(loaded.mvDefaultPrinter, QStringLiteral("B"));

    // Unparsable text, an array, a text where true or false is needed, and a number as the printer
    // name. In the last, the valid key before the bad one must not be applied either.
    for (const QString &bad : {QStringLiteral("not json"), QStringLiteral("[1]"), QStringLiteral("{\"mvShowPrinterDialog\":\"yes\"}"),
                               QStringLiteral("{\"OnDrawContentProc\":\"X\",\"mvDefaultPrinter\":7}")})
        EXPECT_THROW(loaded.FromJSON(bad), EPrinterError) << bad.toStdString();
    EXPECT_EQ(loaded.OnDrawContentProc, QStringLiteral("Çiz"));  // nothing set by a refused text
    try {
        // A missing file raises EFOpenError naming the path.
        loaded.LoadFromJSONFile(dir.filePath(QStringLiteral("yok.json")));
        ADD_FAILURE() << "no error";
    } catch (const services::EFOpenError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open file \"") + dir.filePath(QStringLiteral("yok.json"))));
    }
    // A folder that does not exist makes the save fail with EFCreateError.
    EXPECT_THROW(service.SaveToJSONFile(dir.filePath(QStringLiteral("yok/yok.json"))), services::EFCreateError);
}
