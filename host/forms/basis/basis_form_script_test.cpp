// End to end: a script of each language builds a form with the factories
// and registers event texts; a click and a key press from the user run them
// and change what the form shows.

#include "host/forms/basis/basis_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"

#include <QTest>

namespace {

// One run of the test: the language name labels any failure through SCOPED_TRACE, and the script
// must build the same form, so every check in the loop holds for both languages.
struct BasisLanguageCase {
    const char *language;
    QString script;
};

// The click runs a routine of the script that built the form (its
// scripter is the form's); the key press runs a text of its own, which sees
// the form as BasisForm and its controls by name.
const QString kBaseLanguage = QStringLiteral(
    "var\r\n"
    "  F: TFrmMorvaneBasisForm;\r\n"
    "  L: TMvLabel;\r\n"
    "  B: TMvButton;\r\n"
    "  P: TRectangle;\r\n"
    "  E: TMvEdit;\r\n"
    "\r\n"
    "procedure BtnPaintClick;\r\n"
    "begin\r\n"
    "  P.Fill.Color := $FF00A000;\r\n"
    "  L.Text := 'painted by ' + F.mvSender.Name;\r\n"
    "end;\r\n"
    "\r\n"
    "begin\r\n"
    "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
    "  F.Caption := 'Shop';\r\n"
    "  F.SetFormColor('#FFFFFF', '', mvGNone);\r\n"
    "  L := F.AddNewLabel(F, 'LblOut', 'waiting');\r\n"
    "  L.Align := alTop;\r\n"
    "  B := F.AddNewButton(F, 'BtnPaint', 'Paint');\r\n"
    "  B.Align := alTop;\r\n"
    "  P := F.AddNewRectangle(F, 'RecSwatch');\r\n"
    "  P.Align := alClient;\r\n"
    "  E := F.AddNewEdit(F, 'EdtCode', 'code');\r\n"
    "  E.Align := alBottom;\r\n"
    "  F.AddNewEvent(B, tbeOnClick, 'BtnPaintClick');\r\n"
    "  F.AddNewEvent(E, tbeOnKeyDown, 'begin LblOut.Text := ''key '' + IntToStr(BasisForm.mvSenderKey); end;');\r\n"
    "  F.Show;\r\n"
    "  Morvane.GlobalVariableString := F.Name;\r\n"
    "end.\r\n");

// The same form in Kestrel, with = for assignment and braces for blocks. The fill 4278231040 is
// $FF00A000 written in decimal, so the swatch check expects one value for both languages. The
// key-press text is itself a complete Kestrel script, joined with Chr(13) + Chr(10) line breaks,
// because it runs as a text of its own.
const QString kKestrel = QStringLiteral(
    "// Kestrel\r\n"
    "var\r\n"
    "  F: TFrmMorvaneBasisForm;\r\n"
    "  L: TMvLabel;\r\n"
    "  B: TMvButton;\r\n"
    "  P: TRectangle;\r\n"
    "  E: TMvEdit;\r\n"
    "\r\n"
    "void BtnPaintClick\r\n"
    "{\r\n"
    "  P.Fill.Color = 4278231040;\r\n"
    "  L.Text = 'painted by ' + F.mvSender.Name;\r\n"
    "}\r\n"
    "\r\n"
    "{\r\n"
    "  F = TFrmMorvaneBasisForm.Create(Application);\r\n"
    "  F.Caption = 'Shop';\r\n"
    "  F.SetFormColor('#FFFFFF', '', mvGNone);\r\n"
    "  L = F.AddNewLabel(F, 'LblOut', 'waiting');\r\n"
    "  L.Align = alTop;\r\n"
    "  B = F.AddNewButton(F, 'BtnPaint', 'Paint');\r\n"
    "  B.Align = alTop;\r\n"
    "  P = F.AddNewRectangle(F, 'RecSwatch');\r\n"
    "  P.Align = alClient;\r\n"
    "  E = F.AddNewEdit(F, 'EdtCode', 'code');\r\n"
    "  E.Align = alBottom;\r\n"
    "  F.AddNewEvent(B, tbeOnClick, 'BtnPaintClick');\r\n"
    "  F.AddNewEvent(E, tbeOnKeyDown, '// Kestrel' + Chr(13) + Chr(10) + '{' + Chr(13) + Chr(10) +\r\n"
    "    'LblOut.Text = ''key '' + IntToStr(BasisForm.mvSenderKey);' + Chr(13) + Chr(10) + '}' + Chr(13) + Chr(10));\r\n"
    "  F.Show;\r\n"
    "  Morvane.GlobalVariableString = F.Name;\r\n"
    "}\r\n");

using ScriptForms = hosttest::ScriptHostTest;

TEST_F(ScriptForms, AScriptBuildsAFormWhoseEventsChangeWhatItShows)
{
    for (const BasisLanguageCase &c : {BasisLanguageCase{"base language", kBaseLanguage}, BasisLanguageCase{"Kestrel", kKestrel}}) {
        SCOPED_TRACE(c.language);
        // The script reports the form's name through GlobalVariableString. Clearing it first stops
        // a name left by the previous case from finding that case's form if this script fails
        // before setting the name.
        app().fGlobalVariableString.clear();
        ASSERT_TRUE(app().ExecScriptInNewScripter(c.script)) << qPrintable(consoleText());
        // A QPointer, so the check after Close can see the form become null once it is deleted.
        QPointer<host::TFrmMorvaneBasisForm> form = qobject_cast<host::TFrmMorvaneBasisForm *>(
            toolkit::Application()->FindComponent(app().fGlobalVariableString));
        ASSERT_FALSE(form.isNull()) << qPrintable(app().fGlobalVariableString);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
        auto *label = qobject_cast<host::controls::TMvLabel *>(form->FindComponent(QStringLiteral("LblOut")));
        auto *button = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("BtnPaint")));
        auto *swatch = qobject_cast<toolkit::TRectangle *>(form->FindComponent(QStringLiteral("RecSwatch")));
        auto *edit = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("EdtCode")));
        ASSERT_TRUE(label && button && swatch && edit);
        EXPECT_EQ(label->Text(), QStringLiteral("waiting"));

        // The click runs BtnPaintClick in the scripter that built the form. mvSender is then the
        // button, so the label reads "painted by BtnPaint".
        QTest::mouseClick(button->view(), Qt::LeftButton);
        EXPECT_EQ(label->Text(), QStringLiteral("painted by BtnPaint")) << qPrintable(consoleText());
        EXPECT_EQ(swatch->Fill()->Color(), 0xFF00A000u);
        // The grab shows whether the colour reached the screen. The pixel at the swatch's centre
        // must be the low 24 bits of the fill, 00A000, with full alpha.
        const QImage shot = form->window()->grab().toImage();
        const QPointF middle = swatch->AbsoluteRect().toQRectF().center();
        EXPECT_EQ(shot.pixelColor(middle.toPoint()), QColor(0x00, 0xA0, 0x00));
        // The picture is saved next to the build only for inspection; no check reads it.
        shot.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/basis_script_form.png"));

        // The edit must have focus so that Return reaches its OnKeyDown text. That text reports
        // mvSenderKey, which is 13 for Return.
        edit->SetFocus();
        QTest::keyClick(edit->view(), Qt::Key_Return);
        EXPECT_EQ(label->Text(), QStringLiteral("key 13")) << qPrintable(consoleText());

        form->Close();
        // Close frees the form only when deferred deletes are sent; after that the QPointer is
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "a closed script form is freed";
    }
}

} // namespace
