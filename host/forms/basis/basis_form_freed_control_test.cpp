// A script frees a control of its form from a click: the controls stacked
// below it close the gap, as they do when it is hidden.

#include "host/forms/basis/basis_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "toolkit/forms/application.h"
#include "toolkit/testsupport/window_input.h"

#include <QPointer>
#include <QTest>

namespace {

// Three buttons stacked at the top; the middle one frees itself or the one
// above it, and the click on the last one tells whether it still lands.
const QString kStackedButtons = QStringLiteral(
    "var\r\n"
    "  F: TFrmMorvaneBasisForm;\r\n"
    "  BtnTop, BtnMiddle, BtnLast;\r\n"
    "\r\n"
    "procedure Stack(C: TControl; Y: Integer);\r\n"
    "begin\r\n"
    "  C.Align := alTop;\r\n"
    "  C.Height := 40;\r\n"
    "  C.Position.Y := Y;\r\n"
    "end;\r\n"
    "\r\n"
    "procedure BtnMiddleClick;\r\n"
    "begin\r\n"
    "  %1.Free;\r\n"
    "end;\r\n"
    "\r\n"
    "procedure BtnLastClick;\r\n"
    "begin\r\n"
    "  BtnLast.Text := 'clicked';\r\n"
    "end;\r\n"
    "\r\n"
    "begin\r\n"
    "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
    "  F.ClientWidth := 300;\r\n"
    "  F.ClientHeight := 400;\r\n"
    "  BtnTop := F.AddNewButton(F, 'BtnTop', 'Top');\r\n"
    "  Stack(BtnTop, 100);\r\n"
    "  BtnMiddle := F.AddNewButton(F, 'BtnMiddle', 'Middle');\r\n"
    "  Stack(BtnMiddle, 200);\r\n"
    "  BtnLast := F.AddNewButton(F, 'BtnLast', 'Last');\r\n"
    "  Stack(BtnLast, 300);\r\n"
    "  F.AddNewEvent(BtnMiddle, tbeOnClick, 'BtnMiddleClick');\r\n"
    "  F.AddNewEvent(BtnLast, tbeOnClick, 'BtnLastClick');\r\n"
    "  F.Show;\r\n"
    "  Morvane.GlobalVariableString := F.Name;\r\n"
    "end.\r\n");

using FreedStackedControl = hosttest::ScriptHostTest;

TEST_F(FreedStackedControl, TheControlsBelowMoveUpIntoItsPlace)
{
    for (const char *freed : {"BtnMiddle", "BtnTop"}) {
        SCOPED_TRACE(freed);
        app().fGlobalVariableString.clear();
        ASSERT_TRUE(app().ExecScriptInNewScripter(kStackedButtons.arg(QLatin1String(freed)))) << qPrintable(consoleText());
        QPointer<host::TFrmMorvaneBasisForm> form = qobject_cast<host::TFrmMorvaneBasisForm *>(
            toolkit::Application()->FindComponent(app().fGlobalVariableString));
        ASSERT_FALSE(form.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
        auto *middle = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("BtnMiddle")));
        auto *last = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("BtnLast")));
        ASSERT_TRUE(middle && last);
        const QRect lastBefore = windowinput::PlaceOf(*last).whole;
        const QPoint freedSpot = windowinput::CentreInWindow(
            *qobject_cast<toolkit::TControl *>(form->FindComponent(QLatin1String(freed))));

        windowinput::Click(*middle);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->FindComponent(QLatin1String(freed)), nullptr) << qPrintable(consoleText());

        const QRect lastAfter = windowinput::PlaceOf(*last).whole;
        EXPECT_EQ(lastAfter.top(), lastBefore.top() - 40) << "a gap is left where the freed button was";
        // What the user sees at the freed button's place: the next button,
        // which takes the click.
        if (QLatin1String(freed) == QLatin1String("BtnMiddle")) {
            QTest::mouseClick(form->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, freedSpot);
            EXPECT_EQ(last->property("Text").toString(), QStringLiteral("clicked"));
        }
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
