/*
 * Turns a form into a PDF. formLines collects the texts of the visible skinned edits and memos in
 * component order. PageWriter lays them out from top to bottom under a bold header, which is the
 * LblBrowse caption, with a centred footer on each page, and it starts a new page when a text
 * would reach the footer. WriteThreadFormPDF checks for the caption component before it touches
 * the file, then removes any old file, writes, and checks the result. ExportThreadFormToPDF first
 * checks the name and finds the project's files folder, then writes the file and opens it. The
 * painter ends in PageWriter's destructor, so the file is complete only after that scope closes.
 */
#include "host/export/pdf_export.h"

#include "host/binding/control_kinds.h"
#include "host/binding/control_values.h"
#include "host/controls/skin/skin_edit.h"
#include "services/cloud/project_host.h"
#include "toolkit/control.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

namespace host {

namespace {

// With the resolution set to 72 dots per inch, one device unit is one point, so the constants
// below and the paint rectangle in points share one scale.
constexpr int kPointsPerInch = 72;
// The margin applies on every side of the page, and the header and footer bands lie inside it.
constexpr qreal kMargin = 40;
constexpr qreal kHeaderHeight = 30;
constexpr qreal kFooterHeight = 24;
constexpr qreal kGapBelowHeader = 10;

// Reads the first of the Text and Caption properties that the object has. A Text property that
// exists but is empty still wins over Caption. An object with neither gives an empty string.
QString captionOf(const QObject &component)
{
    for (const char *name : {"Text", "Caption"}) {
        const QVariant value = component.property(name);
        if (value.isValid())
            return value.toString();
    }
    return QString();
}

// The texts to write, in component order.
QStringList formLines(toolkit::TComponent &form)
{
    QStringList lines;
    for (int index = 0; index < form.ComponentCount(); ++index) {
        // Components that are not controls add no line, and neither do hidden controls, even
        // though they are on the form.
        auto *control = qobject_cast<toolkit::TControl *>(form.Components(index));
        if (!control || !control->Visible())
            continue;
        // A skinned edit gives its prompt, two spaces and its text, so prompt "Code" and text
        // "T-7" give "Code  T-7". Other controls count only when their input kind is Memo, and
        // then the memo's whole text is one entry.
        if (auto *edit = qobject_cast<controls::TSkinFMXEdit *>(control))
            lines.append(edit->TextPrompt() + QStringLiteral("  ") + edit->Text());
        else if (InputKindOf(control) == TInputKind::Memo)
            lines.append(ControlText(*control));
    }
    return lines;
}

// Paints on the writer's current page from top to bottom, and y_ holds the bottom of the last
// text. The header and footer are drawn as each page starts, so every page carries both even when
// no text follows.
class PageWriter {
public:
    PageWriter(QPdfWriter &writer, QString header) : writer_(writer), header_(std::move(header))
    {
        painter_.begin(&writer_);
        // The page size comes from the paint rectangle in points, and the header band spans it
        // less the two side margins.
        const QRectF page(QPointF(0, 0), writer_.pageLayout().paintRectPoints().size());
        headerRect_ = QRectF(kMargin, kMargin, page.width() - 2 * kMargin, kHeaderHeight);
        // Texts must end above footerTop_. For example, a page 842 points high gives 842 - 40 - 24
        // = 778.
        footerTop_ = page.height() - kMargin - kFooterHeight;
        footerRect_ = QRectF(kMargin, footerTop_, headerRect_.width(), kFooterHeight);
        body_.setPointSizeF(10);
        // The first page's header and footer are drawn here, so a form with no lines still yields
        // a page with both.
        startPage();
    }
    ~PageWriter() { painter_.end(); }

    void write(const QString &text)
    {
        // A rectangle of zero height makes boundingRect measure how tall the wrapped text is at
        // the current y_, in the current body font.
        QRectF bounds = painter_.boundingRect(QRectF(headerRect_.left(), y_, headerRect_.width(), 0),
                                              Qt::AlignLeft | Qt::TextWordWrap, text);
        // A new page starts only when the text would pass footerTop_ and the page already holds a
        // text. A text taller than a whole page is therefore drawn once, from the first line of a
        // page, rather than pushing on to page after page.
        if (bounds.bottom() > footerTop_ && y_ > firstLine()) {
            writer_.newPage();
            startPage();
            // The measured height stays valid on the new page, so only the top moves to the new
            // first line.
            bounds.moveTop(y_);
        }
        painter_.drawText(bounds, Qt::AlignLeft | Qt::TextWordWrap, text);
        // The next text starts right under this one, with no extra spacing.
        y_ = bounds.bottom();
    }

private:
    // For example, 40 + 30 + 10 = 80 points from the top of the page.
    qreal firstLine() const { return headerRect_.bottom() + kGapBelowHeader; }

    // Draws the header in a 14-point bold copy of the body font. It then goes back to the body
    // font for the footer and for the texts that follow, and resets y_ to the first line.
    void startPage()
    {
        QFont title = body_;
        title.setPointSizeF(14);
        title.setBold(true);
        painter_.setPen(Qt::black);
        painter_.setFont(title);
        painter_.drawText(headerRect_, Qt::AlignLeft | Qt::AlignVCenter, header_);
        painter_.setFont(body_);
        painter_.drawText(footerRect_, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Thread Footer"));
        y_ = firstLine();
    }

    QPdfWriter &writer_;
    QString header_;
    QPainter painter_;
    QFont body_;
    QRectF headerRect_;
    QRectF footerRect_;
    qreal footerTop_ = 0;
    qreal y_ = 0;
};

// Refuses an empty name, any name with either kind of slash, and "." or "..", so the joined path
// names a file directly in the files folder. Any other name, such as "{0A1B-2C3D}", passes
// unchanged.
void checkPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".")
        || name == QLatin1String(".."))
        throw toolkit::EInvalidOperation(QStringLiteral("'%1' is not a valid file name for the export").arg(name));
}

} // namespace

void WriteThreadFormPDF(toolkit::TComponent &form, const QString &filePath)
{
    // This check comes before the old file is removed, so a form without the caption component
    // leaves any existing file as it was.
    const toolkit::TComponent *caption = form.FindComponent(QStringLiteral("LblBrowse"));
    if (!caption)
        throw toolkit::EInvalidOperation(QStringLiteral("The form has no component named LblBrowse"));
    const QStringList lines = formLines(form);
    // The old file is deleted first so that the size check below cannot pass on an earlier export.
    QFile::remove(filePath);
    QPdfWriter writer(filePath);
    writer.setResolution(kPointsPerInch);
    writer.setTitle(captionOf(*caption));
    {
        // The inner scope ends the painter through PageWriter's destructor before the file is
        // checked.
        PageWriter pages(writer, captionOf(*caption));
        for (const QString &line : lines)
            pages.write(line);
    }
    // QPdfWriter reports no write error of its own.
    if (!QFileInfo(filePath).isFile() || QFileInfo(filePath).size() == 0)
        throw toolkit::EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(filePath));
}

QString ExportThreadFormToPDF(toolkit::TComponent &form, const QString &Name)
{
    checkPlainFileName(Name);
    // A missing project host and one with an empty files path both count as no open project.
    services::IProjectHost *project = services::ProjectHostHook::get();
    if (!project || project->AppFilesPath().isEmpty())
        throw toolkit::EInvalidOperation(QStringLiteral("No project is open to export into"));
    // For example, files folder /p and Name "long" give /p/long.pdf.
    const QString path = QDir(project->AppFilesPath()).filePath(Name + QStringLiteral(".pdf"));
    WriteThreadFormPDF(form, path);
    // The file is opened only after writing succeeded. Any exception above skips both this call
    // and the return.
    toolkit::UrlOpener()(QUrl::fromLocalFile(path));
    return path;
}

} // namespace host
