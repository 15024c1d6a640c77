#include "host/overlays/console_window.h"

#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/forms/screen_form_text.h"
#include "host/overlays/source_font.h"
#include "services/cloud/exception_report.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/memo.h"
#include "toolkit/forms/application.h"
#include "toolkit/graphics/font.h"
#include "toolkit/streaming/form_parts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>

namespace host {

namespace {

constexpr quint16 kConsoleKeyReturn = 13;

// The console holds exception reports, the query log and what scripts
// write. A report opens with the failing script's source (or the routine's
// name) and a rule line; the message and the build line follow, and a rule
// closes it. Only the source is code: a word of an error message is no
// keyword. So a line is source when the next rule below it opens a report,
// that is when the line just above that rule is not the build line. The
// look ahead ends at that rule, not at the top of the console: a report is
// coloured in the time of its own lines however long the console grows.
bool isRule(const QTextBlock &line)
{
    return line.length() == services::kReportRule.size() + 1 && line.text() == services::kReportRule;
}

bool isReportSource(const QTextBlock &line)
{
    if (isRule(line))
        return false;
    QTextBlock above = line;
    for (QTextBlock later = line.next(); later.isValid(); above = later, later = later.next())
        if (isRule(later))
            return above.text() != services::kBuildLine;
    return false;
}

} // namespace

TFrmmvConsole::TFrmmvConsole(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    ReadScreenFormText(this, QStringLiteral(":/host/overlays/console_window.form"),
                       {&controls::TMvRecTangle::staticMetaObject, &controls::TMvSyntaxMemo::staticMetaObject});
    using toolkit::FormPart;
    LytTopBar = FormPart<controls::TMvRecTangle>(this, QStringLiteral("LytTopBar"));
    BtnGoBack = FormPart<toolkit::TButton>(this, QStringLiteral("BtnGoBack"));
    BtnFormMenu = FormPart<toolkit::TButton>(this, QStringLiteral("BtnFormMenu"));
    LblHeader = FormPart<toolkit::TLabel>(this, QStringLiteral("LblHeader"));
    MemConsole = FormPart<controls::TMvSyntaxMemo>(this, QStringLiteral("MemConsole"));
    MemConsoleBack = FormPart<toolkit::TMemo>(this, QStringLiteral("MemConsoleBack"));
    MemConsole->Font()->SetFamily(SourceFontFamily());
    MemConsole->SetSourceLines(isReportSource);
}

QString TFrmmvConsole::OutputText() const
{
    return MemConsole ? MemConsole->Lines()->toStringList().join(u'\n') : QString();
}

QString TFrmmvConsole::HeaderText() const { return LblHeader ? LblHeader->Text() : QString(); }

QRect TFrmmvConsole::OwnerArea() const
{
    for (toolkit::TComponent *owner = Owner(); owner; owner = owner->Owner())
        if (auto *form = qobject_cast<toolkit::TCommonCustomForm *>(owner))
            return form->window()->geometry();
    if (toolkit::TCommonCustomForm *main = toolkit::Application()->MainForm(); main && main->window())
        if (main->window()->isVisible())
            return main->window()->geometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

void TFrmmvConsole::FormShow(QObject *)
{
    // Placed once, when first shown; where the user moves it, it stays.
    if (placed_)
        return;
    placed_ = true;
    const QRect area = OwnerArea();
    if (!area.isValid())
        return;
    // The client areas are centred on each other: Left and Top would place
    // the frame, whose size the window system tells only once it is shown.
    window()->setGeometry(area.left() + (area.width() - ClientWidth()) / 2,
                          area.top() + (area.height() - ClientHeight()) / 2, ClientWidth(), ClientHeight());
}

void TFrmmvConsole::BtnGoBackClick(QObject *) { Hide(); }

bool TFrmmvConsole::LastLineIsExit(const QString &text)
{
    const QString lastLine = text.section(u'\n', -1);
    return lastLine.toUpper() == QLatin1String("EXIT");
}

void TFrmmvConsole::MemConsoleKeyDown(QObject *, quint16 &Key, QChar &KeyChar, toolkit::TShiftState)
{
    if (Key != kConsoleKeyReturn || !MemConsole || !LastLineIsExit(MemConsole->Text()))
        return;
    // Taken: the line stays as typed.
    Key = 0;
    KeyChar = QChar();
    Hide();
}

} // namespace host
