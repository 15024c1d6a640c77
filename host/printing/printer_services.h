#pragma once
// TmvPrinterServices: printing for scripts. A script names its drawing
// routine, calls PrepareDoc, then BeginDoc: the program's one printer (see
// shared_printer.h) begins a document, the routine draws text boxes with
// DrawText, and the document is sent. Coordinates and sizes are in points.

#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>

namespace toolkit {
class TStream;
}

namespace host::printing {

class TmvPrinterServices : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/data/stream.h")
    Q_PROPERTY(QString OnDrawContentProc MEMBER OnDrawContentProc)
    Q_PROPERTY(bool mvShowPrinterDialog MEMBER mvShowPrinterDialog)
    Q_PROPERTY(QString mvDefaultPrinter MEMBER mvDefaultPrinter)
    Q_PROPERTY(QString JSON READ ToJSON WRITE FromJSON STORED false)
    Q_PROPERTY(TMvTextAlign mvtCenter MEMBER mvtCenter STORED false)
    Q_PROPERTY(TMvTextAlign mvtLeading MEMBER mvtLeading STORED false)
    Q_PROPERTY(TMvTextAlign mvtTrailing MEMBER mvtTrailing STORED false)
    Q_PROPERTY(int mvPageWidth MEMBER mvPageWidth STORED false)
    Q_PROPERTY(int mvPageHeight MEMBER mvPageHeight STORED false)
    Q_PROPERTY(float mvFontSize MEMBER mvFontSize STORED false)

public:
    // Text alignment inside a DrawText box, horizontally and vertically.
    enum TMvTextAlign { mvtaCenter = 0, mvtaLeading = 1, mvtaTrailing = 2 };
    Q_ENUM(TMvTextAlign)

    // Reads the page size of the program's printer (making it when needed).
    Q_INVOKABLE explicit TmvPrinterServices(QObject *owner = nullptr);

    // Makes this service's OnDrawContentProc (looked up in the active
    // scripter when a document needs its content) the printer's content.
    Q_INVOKABLE void PrepareDoc();
    // Picks mvDefaultPrinter when set, shows the print dialog when asked (a
    // cancel ends quietly) and prints one document. An error is shown to the
    // user as "Bir hata oluştu! Hata : " + its message, never raised; the
    // printer is then made anew on the next use.
    Q_INVOKABLE void BeginDoc();
    // Draws black text of mvFontSize points in the box; raises EPrinterError
    // outside a document. Answers the empty text.
    Q_INVOKABLE QString DrawText(int ALeft, int ATop, int ARight, int ABottom, const QString &AText,
                                 bool AWordWrapping, TMvTextAlign AHorizontalAlign, TMvTextAlign AVerticalAlign);

    // The three published properties as one JSON object.
    Q_INVOKABLE QString ToJSON() const;
    // Leaves out the named properties (names compare ignoring case).
    Q_INVOKABLE QString ToJSON(const QStringList &AExcludedProperties) const;
    // Sets the properties the object names; others are ignored. Raises
    // EPrinterError for text that is not a JSON object or a value of the
    // wrong kind.
    Q_INVOKABLE void FromJSON(const QString &Value);
    Q_INVOKABLE void SaveToJSONFile(const QString &AFileName) const;
    Q_INVOKABLE void LoadFromJSONFile(const QString &AFileName);
    void SaveToJSONStream(QIODevice &AStream) const;
    void LoadFromJSONStream(QIODevice &AStream);
    // The scripts' streams: the JSON is written at the stream's position,
    // and read from there to its end. A nil stream raises EPrinterError.
    Q_INVOKABLE void SaveToJSONStream(toolkit::TStream *AStream) const;
    Q_INVOKABLE void LoadFromJSONStream(toolkit::TStream *AStream);
    // Writes the JSON to the log.
    Q_INVOKABLE void Log() const;

    QString OnDrawContentProc;
    bool mvShowPrinterDialog = false;
    QString mvDefaultPrinter;
    TMvTextAlign mvtCenter = mvtaCenter;
    TMvTextAlign mvtLeading = mvtaLeading;
    TMvTextAlign mvtTrailing = mvtaTrailing;
    int mvPageWidth = 0;
    int mvPageHeight = 0;
    float mvFontSize = 12;
};

} // namespace host::printing
