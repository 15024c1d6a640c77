// Forms and the application: showing, the close actions, modal results, the
// main form, the screen's list, the stacking of the form's children, and
// errors that escape handlers.

#include "toolkit/control.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/errors.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include "platform/scripted_dialogs.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <array>
#include <vector>

namespace toolkit {
namespace {

// Runs the deletions that deleteLater queued, so a test sees a freed form go without running an
// event loop.
void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(Form, ShowHideAndTheirEventsInOrder)
{
    TForm form;
    QStringList heard;
    form.OnShow = TNotifyEvent([&](QObject *) { heard << QStringLiteral("show"); });
    form.OnHide = TNotifyEvent([&](QObject *) { heard << QStringLiteral("hide"); });
    EXPECT_FALSE(form.Visible());
    form.Show();
    // A second Show on a shown form fires no second OnShow: the log ends with one show and one
    // hide, and SetVisible(false) hides like Hide.
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.window()->isVisible());
    form.SetVisible(false);
    EXPECT_FALSE(form.window()->isVisible());
    EXPECT_EQ(heard, QStringList({"show", "hide"}));
}

// One row per close action: stillThere says whether the form survives the queued deletion, visible
// whether it is still shown afterwards.
struct CloseCase {
    const char *name;
    TCloseAction action;
    bool stillThere, visible;
};

class FormClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(FormClose, TheCloseActionDecides)
{
    const CloseCase &c = GetParam();
    // Made on the heap and watched by a QPointer, since caFree deletes it and the QPointer then
    // turns null.
    QPointer<TForm> form = new TForm(Application());
    form->Show();
    form->OnClose = TCloseEvent([&](QObject *, TCloseAction &action) {
        // The handler gets caHide as the default action before it changes it.
        EXPECT_EQ(action, TCloseAction::caHide);
        action = c.action;
    });
    form->Close();
    // A freed form goes from the event loop, never inside its handler.
    EXPECT_FALSE(form.isNull()) << c.name;
    // The deletion that caFree queued runs only here.
    flushDeferredDeletes();
    EXPECT_EQ(!form.isNull(), c.stillThere) << c.name;
    if (form) {
        EXPECT_EQ(form->Visible(), c.visible) << c.name;
        // caMinimize leaves the form visible; only its window state changes.
        if (c.action == TCloseAction::caMinimize) {
            EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
        }
        // A surviving form is deleted here so it does not outlive the test under its application
        // owner.
        delete form.data();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FormClose,
                         ::testing::Values(CloseCase{"caNone keeps it shown", TCloseAction::caNone, true, true},
                                           CloseCase{"caHide hides it", TCloseAction::caHide, true, false},
                                           CloseCase{"caFree frees it", TCloseAction::caFree, false, false},
                                           CloseCase{"caMinimize minimises it", TCloseAction::caMinimize, true,
                                                     true}));

TEST(Form, CloseQueryCanRefuse)
{
    TForm form;
    form.Show();
    bool allow = false;
    int closes = 0;
    // OnCloseQuery is asked before OnClose: while it refuses, the form stays shown and OnClose
    // never runs.
    form.OnCloseQuery = TCloseQueryEvent([&](QObject *, bool &canClose) { canClose = allow; });
    form.OnClose = TCloseEvent([&](QObject *, TCloseAction &) { ++closes; });
    form.Close();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(closes, 0);
    allow = true;
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closes, 1);
    // The window's own close button goes the same way.
    form.Show();
    allow = false;
    // QWidget::close sends a close event, which the window ignores and hands to the form, so the
    // refusal still holds.
    form.window()->close();
    EXPECT_TRUE(form.Visible());
}

TEST(Form, ShowModalReturnsTheModalResult)
{
    TForm form;
    int queried = 0;
    // canClose is false on the first query and true from the second on.
    form.OnCloseQuery = TCloseQueryEvent([&](QObject *, bool &canClose) { canClose = ++queried > 1; });
    // The first close is refused, so the form stays until the second.
    QTimer::singleShot(0, &form, [&] {
        // Setting mrOk tries to close the form; the first query refuses, so the loop runs on until
        // the inner timer sets mrYes, the second query allows it, and ShowModal returns mrYes
        // after exactly two queries.
        form.SetModalResult(mrOk);
        QTimer::singleShot(0, &form, [&] { form.SetModalResult(mrYes); });
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(queried, 2);
    EXPECT_FALSE(form.Visible());
    // The result stays readable after the modal loop has ended.
    EXPECT_EQ(form.ModalResult(), mrYes);

    // Closed without a result: Cancel.
    form.OnCloseQuery = TCloseQueryEvent();
    // With OnCloseQuery emptied, nothing refuses, so this one Close ends the loop.
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    // A shown form cannot go modal.
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST(Form, FreedWhileModal)
{
    QPointer<TForm> form = new TForm();
    // The form is deleted inside its own modal loop; ShowModal still returns mrCancel, and the
    // QPointer shows the form is gone.
    QTimer::singleShot(0, form.data(), [&] { delete form.data(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(form.isNull());
}

TEST(Form, ClientSizeAlignsTheControlsAndFollowsTheWindow)
{
    TForm form;
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    form.Show();
    auto *bar = new TControl(&form);
    bar->SetParent(&form);
    bar->SetAlign(TAlignLayout::Bottom);
    // A bottom-aligned control keeps its own height and takes the full client width: 200 - 50
    // gives the top of 150.
    EXPECT_EQ(bar->BoundsRect(), TRectF(0, 150, 300, 200));
    // The control's view sits directly in the form's window.
    EXPECT_EQ(bar->existingView()->parentWidget(), form.window());
    // Bottom padding of 10 lifts the bar: 200 - 10 - 50 = 140.
    form.Padding()->SetBottom(10);
    EXPECT_EQ(bar->BoundsRect(), TRectF(0, 140, 300, 190));
    int resizes = 0;
    form.OnResize = TNotifyEvent([&](QObject *) { ++resizes; });
    // The user resizes the window.
    form.window()->resize(400, 250);
    // The resize reaches the form through the window's resizeEvent, so the client size, the
    // alignment (250 - 10 - 50 = 190) and one OnResize all follow.
    EXPECT_EQ(form.ClientWidth(), 400);
    EXPECT_EQ(bar->BoundsRect(), TRectF(0, 190, 400, 240));
    EXPECT_EQ(resizes, 1);
}

// Three overlapping squares, red, green and blue in child order, either
// straight on the form or in a layout on it: the child list and what the
// user sees on the spot all three cover must agree after a restack.
struct RestackCase {
    const char *name;
    bool nested;
    bool toFront; // BringToFront on the first child, else SendToBack on the last
    std::array<int, 3> order;
    QRgb onTop;
};

// Lets gtest print a case by its name.
void PrintTo(const RestackCase &c, std::ostream *out) { *out << c.name; }

class Restack : public ::testing::TestWithParam<RestackCase> {};

TEST_P(Restack, ChildListAndViewsChangeTogether)
{
    const RestackCase &c = GetParam();
    TForm form;
    form.SetClientWidth(100);
    form.SetClientHeight(100);
    TFmxObject *parent = &form;
    if (c.nested) {
        auto *layout = new TLayout(&form);
        layout->SetParent(&form);
        layout->SetAlign(TAlignLayout::Client);
        parent = layout;
    }
    const QRgb colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::vector<TRectangle *> squares;
    for (int i = 0; i < 3; ++i) {
        auto *square = new TRectangle(&form);
        // Squares at 0, 20 and 40 with side 60 all cover the point 50,50.
        square->SetBounds(float(i * 20), float(i * 20), 60, 60);
        square->Fill()->SetColor(colours[i]);
        square->Stroke()->SetKind(TBrushKind::None);
        square->SetParent(parent);
        squares.push_back(square);
    }
    form.Show();
    // The window is rendered to an image; the pixel at 50,50 shows whichever square is drawn on
    // top.
    const auto colourOnTop = [&] { return form.window()->grab().toImage().pixelColor(50, 50); };
    // Before any restack blue, the last child, is on top: later children draw over earlier ones.
    ASSERT_EQ(colourOnTop(), QColor::fromRgba(colours[2])) << c.name;

    if (c.toFront)
        squares[0]->BringToFront();
    else
        squares[2]->SendToBack();

    ASSERT_EQ(parent->ChildrenCount(), 3) << c.name;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parent->Children(i), squares[std::size_t(c.order[std::size_t(i)])]) << c.name << " at " << i;
    EXPECT_EQ(colourOnTop(), QColor::fromRgba(c.onTop)) << c.name;
}

// BringToFront on red moves it from first to last, giving green, blue, red ({1,2,0}) with red on
// top; SendToBack on blue gives blue, red, green ({2,0,1}) with green on top.
INSTANTIATE_TEST_SUITE_P(
    Table, Restack,
    ::testing::Values(RestackCase{"form child to front", false, true, {1, 2, 0}, 0xFFFF0000},
                      RestackCase{"form child to back", false, false, {2, 0, 1}, 0xFF00FF00},
                      RestackCase{"nested child to front", true, true, {1, 2, 0}, 0xFFFF0000},
                      RestackCase{"nested child to back", true, false, {2, 0, 1}, 0xFF00FF00}));

TEST(Application, CreateFormMainFormAndTheScreen)
{
    // Counts are taken relative to the forms that already exist.
    const int before = Screen()->FormCount();
    TComponent *made = nullptr;
    // CreateForm builds the form from its metaobject with the application as owner, and the first
    // form so made becomes the main form; the second one below leaves it unchanged.
    Application()->CreateForm(&TForm::staticMetaObject, made);
    auto *form = qobject_cast<TForm *>(made);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner(), Application());
    EXPECT_EQ(Application()->MainForm(), form);
    EXPECT_EQ(Screen()->FormCount(), before + 1);
    EXPECT_EQ(Screen()->Forms(before), form);
    // One past the last index raises EListError.
    EXPECT_THROW(Screen()->Forms(before + 1), EListError);

    TComponent *second = nullptr;
    Application()->CreateForm(&TForm::staticMetaObject, second);
    EXPECT_EQ(Application()->MainForm(), form);

    // Closing the main form ends the application.
    form->Show();
    // Closing the main form marks the application terminated and, with the default action, hides
    // the form.
    form->Close();
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(form->Visible());

    delete second;
    // Deleting the main form clears MainForm and takes the form off the screen's list.
    delete form;
    EXPECT_EQ(Application()->MainForm(), nullptr);
    EXPECT_EQ(Screen()->FormCount(), before);
    // Free on the application is refused; ReleaseApplication below replaces it instead.
    EXPECT_THROW(Application()->Free(), EInvalidOperation);
    // A new application for the tests that follow.
    ReleaseApplication();
    EXPECT_FALSE(Application()->Terminated());
}

TEST(Application, ErrorsOfHandlersFedFromQtReachOnExceptionOrADialog)
{
    // The scripted dialogs record the messages shown while they are installed for this scope.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    TForm form;
    form.Show();
    form.OnResize = TNotifyEvent([](QObject *) { throw EInvalidOperation(QStringLiteral("boom")); });
    // From Qt: the window is resized by the window system.
    form.window()->resize(123, 45);
    // With no OnException handler, the handler's error is shown as a message.
    EXPECT_EQ(dialogs.messages(), QStringList({"boom"}));

    QString seen;
    // Once set, OnException gets the error instead, with the application as sender.
    Application()->OnException = TExceptionEvent([&](QObject *sender, const rtl::Exception &e) {
        EXPECT_EQ(sender, Application());
        seen = e.className() + QStringLiteral(": ") + e.message();
    });
    form.window()->resize(124, 45);
    EXPECT_EQ(seen, QStringLiteral("EInvalidOperation: boom"));
    // Cleared so later errors go to the dialogs again.
    Application()->OnException = TExceptionEvent();

    // Called from code (a script), the error goes to the caller.
    EXPECT_THROW(form.SetClientWidth(10), EInvalidOperation);
}

} // namespace
} // namespace toolkit
