/*
 * Implements the script-facing printing service on top of the shared printer. The constructor
 * copies the page size. PrepareDoc installs a content handler that runs the named script routine.
 * BeginDoc selects, asks and prints, and turns any failure into a message plus a discarded
 * printer. DrawText only works while that printing is under way, on the printer's painter. The
 * three settings travel as JSON: every file and stream variant goes through ToJSON or FromJSON.
 */
#include "host/printing/printer_services.h"

#include "host/active_routines.h"
#include "host/printing/printer_errors.h"
#include "host/printing/shared_printer.h"
#include "platform/dialogs.h"
#include "rtl/bounded_file.h"
#include "services/cloud/exception_report.h"
#include "services/errors.h"
#include "services/json_text.h"
#include "toolkit/data/stream.h"

#include <QPointer>
#include <QSaveFile>
#include <QtDebug>

#include <nlohmann/json.hpp>

namespace host::printing {

namespace {

using Json = nlohmann::ordered_json;

// BeginDoc puts this before the exception's message.
const QString kPrintErrorMessage = QStringLiteral("Bir hata oluştu! Hata : ");

// Leading maps to the left, Trailing to the right, and Center, like any other value, to the
// horizontal centre.
Qt::Alignment horizontalAlignment(TmvPrinterServices::TMvTextAlign align)
{
    switch (align) {
    case TmvPrinterServices::mvtaLeading: return Qt::AlignLeft;
    case TmvPrinterServices::mvtaTrailing: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

// The same mapping as horizontalAlignment, but on the vertical axis.
Qt::Alignment verticalAlignment(TmvPrinterServices::TMvTextAlign align)
{
    switch (align) {
    case TmvPrinterServices::mvtaLeading: return Qt::AlignTop;
    case TmvPrinterServices::mvtaTrailing: return Qt::AlignBottom;
    default: return Qt::AlignVCenter;
    }
}

QString jsonText(const Json &json)
{
    // Indent -1 gives compact output with no spaces. ensure_ascii false keeps non-ASCII text as
    // UTF-8 rather than escaping it. The replace handler substitutes invalid UTF-8 instead of
    // throwing.
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

TmvPrinterServices::TmvPrinterServices(QObject *owner) : QObject(owner)
{
    // Rounded to whole points; a width of 595.3 points becomes 595.
    const QSizeF page = SharedPrinter::Get()->PageSizePoints();
    mvPageWidth = qRound(page.width());
    mvPageHeight = qRound(page.height());
}

// Each call replaces the printer's one handler, so the last service prepared wins. The routine
// name is read when the handler runs, not when PrepareDoc is called.
void TmvPrinterServices::PrepareDoc()
{
    // The handler outlives nothing: a service freed before its document is
    // printed leaves an empty document, not a dangling call.
    SharedPrinter::SetContentHandler([service = QPointer<TmvPrinterServices>(this)] {
        // A missing service, or a name with no routine in the scripter, draws nothing and prints
        // an empty page.
        if (service)
            RunActiveRoutineIfExists(service->OnDrawContentProc);
    });
}

void TmvPrinterServices::BeginDoc()
{
    // The local reference keeps the printer alive through the catch, even after Discard drops the
    // shared one.
    const std::shared_ptr<SharedPrinter> printer = SharedPrinter::Get();
    try {
        // An empty name leaves the current printer selected.
        if (!mvDefaultPrinter.isEmpty())
            printer->SelectDevice(mvDefaultPrinter);
        // A cancel returns quietly: no message, and the printer is kept.
        if (mvShowPrinterDialog && !printer->ShowDialog())
            return;
        printer->PrintDocument();
    } catch (const std::exception &error) {
        platform::dialogs().showMessage(kPrintErrorMessage + services::ExceptionMessage(error));
        SharedPrinter::Discard();
    }
}

QString TmvPrinterServices::DrawText(int ALeft, int ATop, int ARight, int ABottom, const QString &AText,
                                     bool AWordWrapping, TMvTextAlign AHorizontalAlign, TMvTextAlign AVerticalAlign)
{
    const std::shared_ptr<SharedPrinter> printer = SharedPrinter::Get();
    QPainter *graphics = printer->Graphics();
    // The painter is null unless a document is being printed.
    if (!graphics)
        throw EPrinterError(QStringLiteral("DrawText needs a document being printed"));
    // Written as not-greater-than-zero so that NaN is refused as well as 0 and negative sizes.
    if (!(mvFontSize > 0))
        throw EPrinterError(QStringLiteral("The font size %1 is not above 0").arg(mvFontSize));
    // The painter's font family is kept; only its size changes. The pen is set to black on every
    // call.
    QFont font = graphics->font();
    font.setPointSizeF(mvFontSize);
    graphics->setFont(font);
    graphics->setPen(Qt::black);
    // Converts points to device units. With 2 device units per point, the box (50,60)-(400,90)
    // becomes (100,120)-(800,180).
    const double scale = printer->DevicePerPoint();
    const QRectF box(QPointF(ALeft * scale, ATop * scale), QPointF(ARight * scale, ABottom * scale));
    // No trimming: text that does not fit is drawn whole, past the box.
    const int flags = int(horizontalAlignment(AHorizontalAlign) | verticalAlignment(AVerticalAlign)) | Qt::TextDontClip
                      | (AWordWrapping ? int(Qt::TextWordWrap) : 0);
    // For example, Leading horizontally with Trailing vertically draws with AlignLeft, AlignBottom
    // and TextDontClip.
    graphics->drawText(box, flags, AText);
    return QString();
}

QString TmvPrinterServices::ToJSON() const { return ToJSON(QStringList()); }

// Names are compared ignoring case, so "MVDEFAULTPRINTER" drops mvDefaultPrinter. Because
// ordered_json keeps insertion order, the keys always come out in the order they are added below.
QString TmvPrinterServices::ToJSON(const QStringList &AExcludedProperties) const
{
    Json object = Json::object();
    auto add = [&](const char *name, Json value) {
        if (!AExcludedProperties.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            object[name] = std::move(value);
    };
    add("OnDrawContentProc", OnDrawContentProc.toStdString());
    add("mvShowPrinterDialog", mvShowPrinterDialog);
    add("mvDefaultPrinter", mvDefaultPrinter.toStdString());
    return jsonText(object);
}

void TmvPrinterServices::FromJSON(const QString &Value)
{
    // Text that fails to parse and valid JSON that is not an object, such as "[1]", are both
    // refused.
    const services::ParsedJson parsed = services::ParseJsonText(Value);
    const Json &object = parsed.value;
    if (!parsed.ok() || !object.is_object())
        throw EPrinterError(QStringLiteral("The printer settings are not a JSON object"));
    auto wrongKind = [](const char *name, const char *kind) {
        return EPrinterError(QStringLiteral("The printer setting \"%1\" must be %2").arg(QLatin1String(name), QLatin1String(kind)));
    };
    // All values are checked before any is set.
    for (const char *name : {"OnDrawContentProc", "mvDefaultPrinter"})
        if (object.contains(name) && !object[name].is_string())
            throw wrongKind(name, "a text");
    if (object.contains("mvShowPrinterDialog") && !object["mvShowPrinterDialog"].is_boolean())
        throw wrongKind("mvShowPrinterDialog", "true or false");
    // Keys not named here are ignored. {"mvDefaultPrinter":"B","unknown":1} sets only
    // mvDefaultPrinter.
    if (object.contains("OnDrawContentProc"))
        OnDrawContentProc = QString::fromStdString(object["OnDrawContentProc"].get<std::string>());
    if (object.contains("mvDefaultPrinter"))
        mvDefaultPrinter = QString::fromStdString(object["mvDefaultPrinter"].get<std::string>());
    if (object.contains("mvShowPrinterDialog"))
        mvShowPrinterDialog = object["mvShowPrinterDialog"].get<bool>();
}

void TmvPrinterServices::SaveToJSONFile(const QString &AFileName) const
{
    // QSaveFile replaces the target only on commit, so a failed open, short write or commit leaves
    // any existing file as it was.
    QSaveFile file(AFileName);
    const QByteArray bytes = ToJSON().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw services::EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
}

void TmvPrinterServices::LoadFromJSONFile(const QString &AFileName)
{
    // Regular files only, of a size settings can have: a device or a FIFO
    // under the name would hold the program.
    const rtl::BoundedRead file = rtl::ReadBoundedFile(AFileName, rtl::kScriptFileMaxBytes);
    // The reader's problem text follows the file name in the message.
    if (!file.ok())
        throw services::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.problem));
    FromJSON(QString::fromUtf8(file.bytes));
}

void TmvPrinterServices::SaveToJSONStream(QIODevice &AStream) const
{
    const QByteArray bytes = ToJSON().toUtf8();
    // A short write is an error; nothing is flushed or rolled back.
    if (AStream.write(bytes) != bytes.size())
        throw EPrinterError(QStringLiteral("The printer settings could not be written: %1").arg(AStream.errorString()));
}

// Reads from the device's current position to its end; read errors are not checked separately.
void TmvPrinterServices::LoadFromJSONStream(QIODevice &AStream) { FromJSON(QString::fromUtf8(AStream.readAll())); }

namespace {

// Both TStream overloads pass their argument through here first.
toolkit::TStream &neededStream(toolkit::TStream *stream)
{
    if (!stream)
        throw EPrinterError(QStringLiteral("No stream was given for the printer settings"));
    return *stream;
}

} // namespace

void TmvPrinterServices::SaveToJSONStream(toolkit::TStream *AStream) const
{
    neededStream(AStream).writeAll(ToJSON().toUtf8());
}

void TmvPrinterServices::LoadFromJSONStream(toolkit::TStream *AStream)
{
    FromJSON(QString::fromUtf8(neededStream(AStream).readToEnd()));
}

// noquote keeps the JSON from being wrapped in quotes in the log.
void TmvPrinterServices::Log() const { qInfo().noquote() << ToJSON(); }

} // namespace host::printing
