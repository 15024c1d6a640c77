// Controls a script makes with the form's factories, used the way a user
// uses them: clicks and keys go to the window, and Qt picks the widget.

#include "host/forms/basis/basis_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_edit.h"
#include "toolkit/testsupport/window_input.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "toolkit/forms/application.h"

#include <QPointer>
#include <QSet>
#include <QTest>

namespace {

using FactoryRoads = hosttest::ScriptHostTest;

// Finds the form a script made by looking up, among the application's components, the name the
// script left in the app's global string. A QPointer is returned so a form deleted meanwhile reads
// as null instead of dangling. The wait for exposure runs only when the lookup found something, so
// a missing form is left to the caller's ASSERT to report.
QPointer<host::TFrmMorvaneBasisForm> shownForm(host::TMrvApp &app)
{
    QPointer<host::TFrmMorvaneBasisForm> form = qobject_cast<host::TFrmMorvaneBasisForm *>(
        toolkit::Application()->FindComponent(app.fGlobalVariableString));
    if (form) {
        // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void, and this one returns the form.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    }
    return form;
}

// The box's text starts at "0", as the factory test checks for a new number box, so two increases
// give "2" and one decrease gives "1".
TEST_F(FactoryRoads, NumberBoxButtonsTakeMouseClicks)
{
    // The script runs in a fresh scripter; if it fails, the scripter's console text is printed
    // with the failure.
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "var F: TFrmMorvaneBasisForm; N: TControl;\r\n"
        "begin\r\n"
        "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
        "  F.Width := 300; F.Height := 200;\r\n"
        "  N := F.AddNewNumberBox(F, 'NbxCount');\r\n"
        "  N.Width := 160; N.Height := 40;\r\n"
        "  F.Show;\r\n"
        "  Morvane.GlobalVariableString := F.Name;\r\n"
        "end.\r\n")))
        << qPrintable(consoleText());
    QPointer<host::TFrmMorvaneBasisForm> form = shownForm(app());
    ASSERT_FALSE(form.isNull());
    // The name looked up here is the one the script passed to AddNewNumberBox, so the two must be
    // kept in step.
    auto *box = qobject_cast<host::controls::TMvNumberBox *>(form->FindComponent(QStringLiteral("NbxCount")));
    ASSERT_TRUE(box && box->increaseButton() && box->decreaseButton());
    EXPECT_FALSE(box->HitTest()) << "the box's own text takes no clicks";

    // Click goes through the window under the button, not straight to the widget, so Qt's own hit
    // testing picks the target as it would for a user.
    windowinput::Click(*box->increaseButton());
    windowinput::Click(*box->increaseButton());
    EXPECT_EQ(box->Text(), QStringLiteral("2"));
    windowinput::Click(*box->decreaseButton());
    EXPECT_EQ(box->Text(), QStringLiteral("1"));
    // A click on the box itself lands at its centre, between the two buttons. Because the box does
    // not take clicks on its text, nothing steps.
    windowinput::Click(*box);
    EXPECT_EQ(box->Text(), QStringLiteral("1")) << "a click on the text between the buttons steps nothing";
    // Deleted here so the shown window does not outlive the test; the QPointer then reads null.
    delete form.data();
}

// The styled list's rows: caption, then Detail and Detail2 (MvText, MvText2).
TEST_F(FactoryRoads, TypingIntoASearchEditHidesTheRowsItDoesNotMatch)
{
    // Rows are added in the order Apple, Carrot, Orange, Leek, which is also the order of the
    // marks in visibleRows below.
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "var F: TFrmMorvaneBasisForm; L: TMvProListView; S: TMvProSearchEdit;\r\n"
        "\r\n"
        "procedure AddRow(ACaption, ADetail, ADetail2: string);\r\n"
        "var I: TMvProItems;\r\n"
        "begin\r\n"
        "  I := TMvProItems.Create;\r\n"
        "  I.MvCaption := ACaption; I.MvText := ADetail; I.MvText2 := ADetail2;\r\n"
        "  L.mvAddItem(I);\r\n"
        "  I.Free;\r\n"
        "end;\r\n"
        "\r\n"
        "begin\r\n"
        "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
        "  F.Width := 400; F.Height := 400;\r\n"
        "  L := F.AddNewProListView(F, 'LvwGoods');\r\n"
        "  L.Align := alClient;\r\n"
        "  S := F.AddNewProSearchEdit(F, 'EdtFind', 'Find');\r\n"
        "  S.Align := alTop; S.Height := 40;\r\n"
        "  S.TargetListView := L;\r\n"
        "  AddRow('Apple', 'Fruit', '');\r\n"
        "  AddRow('Carrot', 'vegetable', 'Orange coloured');\r\n"
        "  AddRow('Orange', 'fruit', '');\r\n"
        "  AddRow('Leek', 'vegetable', '');\r\n"
        "  F.Show;\r\n"
        "  Morvane.GlobalVariableString := F.Name;\r\n"
        "end.\r\n")))
        << qPrintable(consoleText());
    QPointer<host::TFrmMorvaneBasisForm> form = shownForm(app());
    ASSERT_FALSE(form.isNull());
    auto *list = qobject_cast<host::TMvProListView *>(form->FindComponent(QStringLiteral("LvwGoods")));
    auto *edit = qobject_cast<host::controls::TMvProSearchEdit *>(form->FindComponent(QStringLiteral("EdtFind")));
    ASSERT_TRUE(list && edit);
    // The four rows added by the script must all be present before any filtering.
    ASSERT_EQ(list->ItemCount(), 4);
    // Builds one mark per row in row order: '+' for a visible row, '-' for a hidden one. For
    // example, "-++-" means only the second and third rows show.
    auto visibleRows = [&] {
        QString rows;
        for (int i = 0; i < list->ItemCount(); ++i)
            rows += list->Item(i)->Visible() ? QLatin1Char('+') : QLatin1Char('-');
        return rows;
    };

    // For "oran", Apple ('Fruit', '') and Leek ('vegetable', '') match in none of their three
    // texts, so they hide.
    windowinput::Type(*edit, QStringLiteral("oran"));
    EXPECT_EQ(edit->Text(), QStringLiteral("oran"));
    EXPECT_EQ(visibleRows(), QStringLiteral("-++-")) << "detail 2 of the carrot, caption of the orange";

    // Later keys go to the window, and Qt routes them to the focused edit, as a user's keystrokes
    // would be.
    QWindow *window = windowinput::WindowUnder(*edit);
    // Four backspaces remove the four typed letters. 'F' then matches 'Fruit' and 'fruit', in the
    // first and third rows, giving "+-+-".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, 'F');
    EXPECT_EQ(visibleRows(), QStringLiteral("+-+-")) << "the case of the text does not matter";

    // Removing 'F' and typing a space leaves " ". The test expects text that is only blank to
    // filter nothing.
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, ' ');
    EXPECT_EQ(visibleRows(), QStringLiteral("++++")) << "a blank text shows every row";
    delete form.data();
}

} // namespace

namespace {

// Maps the control's widget origin into window coordinates and keeps its size, so the rectangle
// indexes directly into a grab of the whole window.
QRect topBarAreaOf(toolkit::TControl &control)
{
    QWidget *view = control.view();
    return QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
}

// Counts distinct pixel values in the area. The loops include bottom() and right(), because
// QRect's bottom() is top + height - 1. For example, a 40x40 area at (10,10) is scanned from 10 to
// 49 on each axis.
int topBarColoursIn(const QImage &picture, const QRect &area)
{
    QSet<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            seen.insert(picture.pixel(x, y));
    // The test treats more than four distinct colours in a button's area as a picture being drawn
    // there.
    return int(seen.size());
}

// The top bar of a script's form: back, menu and share show pictures and
// answer the mouse being over them; a click on the bar's empty part does
// nothing, least of all close the form.
TEST_F(FactoryRoads, TheTopBarButtonsShowPicturesAndItsEmptyPartClosesNothing)
{
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "var F: TFrmMorvaneBasisForm;\r\n"
        "begin\r\n"
        "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
        "  F.Width := 400; F.Height := 300;\r\n"
        "  F.Show;\r\n"
        "  Morvane.GlobalVariableString := F.Name;\r\n"
        "end.\r\n")))
        << qPrintable(consoleText());
    QPointer<host::TFrmMorvaneBasisForm> form = shownForm(app());
    ASSERT_FALSE(form.isNull());
    // The bar's fill is set before any picture is taken, so every grab below includes it.
    form->LytTopBar->Fill()->SetColor(0xFF3CB187);
    int closes = 0;
    // The handler counts every close request. The lambda captures closes by reference, so the
    // count can be read after the click.
    form->OnClose = toolkit::TCloseEvent([&](QObject *, toolkit::TCloseAction &) { ++closes; });
    QWindow *window = windowinput::WindowUnder(*form->BtnGoBack);
    // The pointer is moved near the window's far corner, away from the top bar. In the first grab
    // no button is hovered, so that grab serves as the resting baseline.
    QTest::mouseMove(window, QPoint(390, 290));
    const QImage picture = form->window()->grab().toImage();
    // Each of the three buttons is checked the same way; the cast gives the initializer list one
    // element type.
    for (toolkit::TControl *button : {static_cast<toolkit::TControl *>(form->BtnGoBack),
                                      static_cast<toolkit::TControl *>(form->BtnFormMenu),
                                      static_cast<toolkit::TControl *>(form->BtnFormPictureShare)}) {
        SCOPED_TRACE(button->Name().toStdString());
        const QRect area = topBarAreaOf(*button);
        EXPECT_GT(topBarColoursIn(picture, area), 4);
        // Hovering the button centre, then comparing the fresh grab's crop with the baseline crop,
        // shows that hovering changes how the button is drawn.
        QTest::mouseMove(window, area.center());
        EXPECT_NE(form->window()->grab().toImage().copy(area), picture.copy(area));
    }

    // The bar's own rectangle, in window coordinates like the buttons' rectangles.
    const QRect bar = topBarAreaOf(*form->LytTopBar);
    // The click lands 20 pixels inside the bar's right edge at its vertical centre, the spot this
    // test takes as the bar's empty part.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(bar.right() - 20, bar.center().y()));
    // Delivers anything the click queued, so a delayed close would be counted before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(form->Visible());
    delete form.data();
}

} // namespace
