// The event feed: Qt's input reaching the handler slots with the platform's
// key numbers, shift states and coordinates, and handlers that fail or free
// their own control.

#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"

#include "platform/scripted_dialogs.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGestureEvent>
#include <QLineEdit>
#include <QPanGesture>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace toolkit {
namespace {

// A shown form with one control of type T at (10, 10), 100 x 40.
template <class T>
struct OnForm {
    // form is declared first, so it exists before the initializer below passes &form as the owner.
    // The control is never deleted here; it goes with the form.
    TForm form;
    T *control = new T(&form);
    OnForm()
    {
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        control->SetBounds(10, 10, 100, 40);
        control->SetParent(&form);
        form.Show();
        // Makes the form's window active, so that SetFocus and key events reach it during the
        // test.
        QApplication::setActiveWindow(form.window());
    }
    QWidget *view() { return control->existingView(); }
};

TEST(EventFeed, MouseOnAPaintedControl)
{
    // The rectangle is a painted control, so its mouse events come from its own view.
    OnForm<TRectangle> f;
    QStringList heard;
    f.control->OnMouseDown = TMouseEvent([&](QObject *, TMouseButton b, TShiftState s, float x, float y) {
        heard << QStringLiteral("down %1 %2 %3,%4").arg(int(b)).arg(int(s)).arg(x).arg(y);
    });
    f.control->OnMouseUp = TMouseEvent([&](QObject *, TMouseButton b, TShiftState, float x, float y) {
        heard << QStringLiteral("up %1 %2,%3").arg(int(b)).arg(x).arg(y);
    });
    f.control->OnClick = TNotifyEvent([&](QObject *sender) {
        EXPECT_EQ(sender, f.control);
        heard << QStringLiteral("click");
    });
    f.control->OnDblClick = TNotifyEvent([&](QObject *) { heard << QStringLiteral("double"); });

    QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    // ssShift | ssLeft = 1 | 8.
    EXPECT_EQ(heard, QStringList({"down 0 9 5,6", "up 0 5,6", "click"}));

    heard.clear();
    QTest::mouseClick(f.view(), Qt::RightButton, {}, QPoint(5, 6));
    // The right button gives button number 1 and shift state 16, the right-button flag alone; no
    // click follows.
    EXPECT_EQ(heard, QStringList({"down 1 16 5,6", "up 1 5,6"}));

    // Released outside: no click.
    heard.clear();
    QTest::mousePress(f.view(), Qt::LeftButton, {}, QPoint(5, 6));
    // x = 150 lies outside the 100-wide control. The up event is still reported with those
    // coordinates, but no click follows.
    QTest::mouseRelease(f.view(), Qt::LeftButton, {}, QPoint(150, 6));
    EXPECT_EQ(heard.last(), QStringLiteral("up 0 150,6"));
    EXPECT_FALSE(heard.contains(QStringLiteral("click")));

    heard.clear();
    // A double click sends more than one press, so the check looks for the double-flagged down
    // among them rather than comparing the whole list.
    QTest::mouseDClick(f.view(), Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_TRUE(heard.contains(QStringLiteral("double")));
    // ssLeft | ssDouble = 8 | 64.
    EXPECT_TRUE(heard.contains(QStringLiteral("down 0 72 7,8"))) << heard.join(u';').toStdString();

    // Without hit testing nothing is heard.
    heard.clear();
    // With hit testing off, the control hears none of the mouse events.
    f.control->SetHitTest(false);
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_TRUE(heard.isEmpty());
}

TEST(EventFeed, ButtonClicksByMouseAndKeyboardOnce)
{
    OnForm<TButton> f;
    int clicks = 0;
    f.control->OnClick = TNotifyEvent([&](QObject *) { ++clicks; });
    // Press and release together make exactly one click.
    QTest::mouseClick(f.view(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    f.control->SetFocus();
    // Space on the focused button clicks it as the mouse does.
    QTest::keyClick(f.view(), Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    // Script code clicks too.
    f.control->Click();
    EXPECT_EQ(clicks, 3);
}

// One key to send: the Qt key, modifiers and event text, then what the handlers must see, which is
// the platform key number, the character (0 for keys without one) and the shift state.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    quint16 platformKey;
    char16_t keyChar;
    TShiftState shift;
};

TEST(EventFeed, KeysArriveAsThePlatformsKeyNumbers)
{
    OnForm<TEdit> f;
    f.control->SetFocus();
    ASSERT_EQ(f.view()->window()->focusWidget(), f.view());
    // The platform numbers put the arrows at 37 to 40, F5 at 116 and keypad 5 at 101, and give a
    // letter the code of its capital, so 'a' and 'A' both arrive as 65. Ctrl+7 arrives as 55 with
    // no character.
    const KeyCase cases[] = {
        {Qt::Key_Return, {}, "\r", 13, 0, {}},
        {Qt::Key_Escape, {}, "", 27, 0, {}},
        {Qt::Key_Left, {}, "", 37, 0, {}},
        {Qt::Key_Up, {}, "", 38, 0, {}},
        {Qt::Key_Right, {}, "", 39, 0, {}},
        {Qt::Key_Down, {}, "", 40, 0, {}},
        {Qt::Key_Tab, {}, "\t", 9, 0, {}},
        {Qt::Key_Backspace, {}, "", 8, 0, {}},
        {Qt::Key_Delete, {}, "", 46, 0, {}},
        {Qt::Key_F5, {}, "", 116, 0, {}},
        {Qt::Key_A, {}, "a", 65, u'a', {}},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, u'A', ssShift},
        {Qt::Key_7, Qt::ControlModifier, "", 55, 0, ssCtrl},
        {Qt::Key_Space, {}, " ", 32, u' ', {}},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, u'5', {}},
    };
    for (const KeyCase &c : cases) {
        // Tab moves the focus on; each key starts in the edit.
        f.control->SetFocus();
        quint16 downKey = 0, upKey = 0;
        // '?' makes a handler that was never called fail the character check.
        QChar downChar = u'?';
        TShiftState downShift;
        f.control->OnKeyDown = TKeyEvent([&](QObject *, quint16 &key, QChar &keyChar, TShiftState shift) {
            downKey = key;
            downChar = keyChar;
            downShift = shift;
        });
        f.control->OnKeyUp = TKeyEvent([&](QObject *, quint16 &key, QChar &, TShiftState) { upKey = key; });
        // Sent with sendEvent straight to the view, so the event is not routed by focus.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString::fromUtf8(c.text));
        QApplication::sendEvent(f.view(), &press);
        QApplication::sendEvent(f.view(), &release);
        EXPECT_EQ(downKey, c.platformKey) << c.key;
        // Tab moved the focus, so its release went to the next control.
        if (c.key != Qt::Key_Tab) {
            EXPECT_EQ(upKey, c.platformKey) << c.key;
        }
        EXPECT_EQ(downChar, QChar(c.keyChar)) << c.key;
        EXPECT_EQ(downShift, c.shift) << c.key;
    }
}

TEST(EventFeed, TheFormHearsKeysFirstAndEitherMayTakeThem)
{
    OnForm<TEdit> f;
    f.control->SetFocus();
    QStringList heard;
    // The form's handler sees each key before the edit. Setting key and keyChar to zero takes the
    // key, as it does for 'x'.
    f.form.OnKeyDown = TKeyEvent([&](QObject *sender, quint16 &key, QChar &keyChar, TShiftState) {
        EXPECT_EQ(sender, &f.form);
        heard << QStringLiteral("form %1").arg(key);
        if (keyChar == u'x') {
            key = 0;
            keyChar = QChar();
        }
    });
    f.control->OnKeyDown = TKeyEvent([&](QObject *, quint16 &key, QChar &keyChar, TShiftState) {
        heard << QStringLiteral("edit %1").arg(key);
        if (keyChar == u'y') {
            key = 0;
            keyChar = QChar();
        }
    });
    QTest::keyClicks(f.view(), QStringLiteral("axyb"));
    // Trace: 'a' reaches both handlers; 'x' is taken by the form, so the edit never hears it; 'y'
    // reaches the edit, which takes it; 'b' reaches both.
    EXPECT_EQ(heard, QStringList({"form 65", "edit 65", "form 88", "form 89", "edit 89", "form 66", "edit 66"}));
    // Taken keys never reach the edit.
    EXPECT_EQ(f.control->Text(), QStringLiteral("ab"));
}

TEST(EventFeed, EditTypingChangeTrackingAndChange)
{
    OnForm<TEdit> f;
    f.control->SetFocus();
    QStringList heard;
    f.control->OnTyping = TNotifyEvent([&](QObject *) { heard << QStringLiteral("typing"); });
    f.control->OnChangeTracking =
        TNotifyEvent([&](QObject *) { heard << QStringLiteral("tracking ") + f.control->Text(); });
    f.control->OnChange = TNotifyEvent([&](QObject *) { heard << QStringLiteral("change ") + f.control->Text(); });
    QTest::keyClicks(f.view(), QStringLiteral("hi"));
    // For each character, OnTyping comes first and OnChangeTracking follows, by which time Text
    // already holds the new character.
    EXPECT_EQ(heard, QStringList({"typing", "tracking h", "typing", "tracking hi"}));
    heard.clear();
    QTest::keyClick(f.view(), Qt::Key_Return);
    // The second Return finds the same text as the last OnChange, so it adds nothing.
    QTest::keyClick(f.view(), Qt::Key_Return);
    EXPECT_EQ(heard, QStringList({"change hi"}));
    // A script's change fires both, and shows.
    heard.clear();
    f.control->SetText(QStringLiteral("set"));
    // Setting Text from code fires tracking before change, and the view shows the new text.
    EXPECT_EQ(heard, QStringList({"tracking set", "change set"}));
    EXPECT_EQ(static_cast<QLineEdit *>(f.view())->text(), QStringLiteral("set"));
}

TEST(EventFeed, FocusEnterAndExit)
{
    TForm form;
    auto *first = new TEdit(&form);
    auto *second = new TEdit(&form);
    first->SetParent(&form);
    second->SetParent(&form);
    // The second edit sits below the first so that both have room on the form.
    second->SetBounds(0, 30, 100, 22);
    QStringList heard;
    for (TEdit *edit : {first, second}) {
        const QString name = edit == first ? QStringLiteral("first") : QStringLiteral("second");
        edit->OnEnter = TNotifyEvent([&heard, name](QObject *) { heard << name + QStringLiteral(" enter"); });
        edit->OnExit = TNotifyEvent([&heard, name](QObject *) { heard << name + QStringLiteral(" exit"); });
    }
    // Set before Show, so the first edit is focused as the form appears, which gives the opening
    // "first enter".
    form.SetActiveControl(first);
    form.Show();
    QApplication::setActiveWindow(form.window());
    second->SetFocus();
    EXPECT_EQ(heard, QStringList({"first enter", "first exit", "second enter"}));
    EXPECT_TRUE(second->IsFocused());
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(form.ActiveControl(), second);
}

TEST(EventFeed, WheelEnterLeaveAndGestures)
{
    OnForm<TRectangle> f;
    QStringList heard;
    f.control->OnMouseWheel = TMouseWheelEvent([&](QObject *, TShiftState, int delta, bool &handled) {
        heard << QStringLiteral("wheel %1").arg(delta);
        handled = true;
    });
    f.control->OnMouseEnter = TNotifyEvent([&](QObject *) { heard << QStringLiteral("enter"); });
    f.control->OnMouseLeave = TNotifyEvent([&](QObject *) { heard << QStringLiteral("leave"); });
    f.control->OnGesture = TGestureEvent([&](QObject *, const TGestureEventInfo &info, bool &) {
        heard << QStringLiteral("gesture %1").arg(info.GestureID);
    });
    // An angle delta of -120 on the y axis (one notch towards the user) reaches the handler as
    // -120.
    QWheelEvent wheel(QPointF(5, 5), f.view()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view(), &wheel);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(f.view(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.view(), &leave);
    QPanGesture pan;
    // A pan gesture arrives with the GestureID igiPan.
    QGestureEvent gestures({&pan});
    QApplication::sendEvent(f.view(), &gestures);
    EXPECT_EQ(heard, QStringList({"wheel -120", "enter", "leave", QStringLiteral("gesture %1").arg(igiPan)}));
}

TEST(EventFeed, AFailingHandlerNeverCrossesIntoQt)
{
    // While the scope lasts, dialogs are recorded instead of shown, so a handler's error can be
    // read back as a message.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    OnForm<TButton> f;
    // The exception is caught before it reaches Qt's event dispatch and is shown as a message. The
    // test then goes on to check that message.
    f.control->OnClick = TNotifyEvent([](QObject *) { throw EInvalidOperation(QStringLiteral("bad click")); });
    QTest::mouseClick(f.view(), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList({"bad click"}));
}

TEST(EventFeed, AHandlerThatFreesItsOwnControl)
{
    OnForm<TButton> f;
    QPointer<TButton> button = f.control;
    QPointer<QWidget> view = f.view();
    // The handler deletes its own sender, the button, while the click is still being delivered.
    button->OnClick = TNotifyEvent([&](QObject *sender) { delete sender; });
    QTest::mouseClick(view.data(), Qt::LeftButton);
    EXPECT_TRUE(button.isNull());
    // The view goes once the event is done.
    EXPECT_FALSE(view.isNull());
    // Running the posted DeferredDelete events deletes the view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());

    // The same for a painted control pressed and released.
    OnForm<TRectangle> g;
    QPointer<TRectangle> rect = g.control;
    rect->OnMouseDown = TMouseEvent([](QObject *sender, TMouseButton, TShiftState, float, float) { delete sender; });
    QTest::mouseClick(g.view(), Qt::LeftButton);
    EXPECT_TRUE(rect.isNull());
    // Deletes the rectangle's view too, before g leaves scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(EventFeed, TimerTicksOnlyWhenEnabledWithAnIntervalAndAHandler)
{
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    // The timer has no owner; the QPointer shows when it deletes itself.
    QPointer<TTimer> timer = new TTimer();
    EXPECT_FALSE(timer->isActive()); // no handler yet
    int ticks = 0;
    timer->OnTimer = TNotifyEvent([&](QObject *) { ++ticks; });
    // Giving it a handler is enough to start it, at the default interval of 1000 ms.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->qtTimer()->interval(), 1000);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->isActive());
    timer->SetEnabled(true);
    // An interval of 0 stops it even while enabled.
    timer->SetInterval(0);
    EXPECT_FALSE(timer->isActive());
    timer->SetInterval(250);
    EXPECT_TRUE(timer->isActive());
    // Raises the timer's timeout signal by name, which gives one tick without waiting 250 ms.
    QMetaObject::invokeMethod(timer->qtTimer(), "timeout");
    EXPECT_EQ(ticks, 1);

    // A failing handler is reported; one that frees its timer is safe.
    timer->OnTimer = TNotifyEvent([](QObject *) { throw EInvalidOperation(QStringLiteral("tick failed")); });
    QMetaObject::invokeMethod(timer->qtTimer(), "timeout");
    EXPECT_EQ(dialogs.messages(), QStringList({"tick failed"}));
    // The handler deletes the timer, and the QPointer turns null.
    timer->OnTimer = TNotifyEvent([](QObject *sender) { delete sender; });
    QMetaObject::invokeMethod(timer->qtTimer(), "timeout");
    EXPECT_TRUE(timer.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace toolkit
