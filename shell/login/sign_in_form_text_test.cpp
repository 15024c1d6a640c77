// The sign-in form's text binds its events by name: a click through the
// window runs the method the text names.

#include "shell/login/frm_base_login.h"

#include "services/session_globals.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/events.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace shelltest;

class SignInFormText : public ShellStandInTest {};

// Clicks and keys go to the window, as a user's do.
TEST_F(SignInFormText, ClicksThroughTheWindowRunTheMethodsTheTextNames)
{
    // The form lives on the stack with no parent; FrmMain points at a plain form, so a sign-in has
    // a main form to show.
    toolkit::TForm mainStandIn(nullptr);
    shell::TFrmBaseLogin form(nullptr);
    form.FrmMain = &mainStandIn;
    form.Show();
    QWidget *top = form.window();
    QApplication::setActiveWindow(top);
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    // Clicks 8 pixels in from the control's left edge at half its height, mapped into top-level
    // coordinates, then lets the click's effects run.
    const auto click = [&](toolkit::TControl *control) {
        QWidget *view = control->view();
        QTest::mouseClick(window, Qt::LeftButton, {}, view->mapTo(top, QPoint(8, view->height() / 2)));
        QCoreApplication::processEvents();
    };
    // Focuses the field with a click, then sends each character as its Latin-1 key.
    const auto type = [&](toolkit::TControl *field, const QString &text) {
        click(field);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    };

    // Rows run in order: the eye unmasks the password, the consent box enables the login button,
    // and the login click signs in, which needs the typed values and the consent from the row
    // before. Each row also checks that the event names the expected method on this form.
    const struct {
        toolkit::TControl *control;
        const toolkit::TEventSlot<toolkit::TNotifyEvent> &event;
        const char *method;
        std::function<bool()> ran;
    } rows[] = {
        {form.PasswordEye, form.PasswordEye->OnClick, "PasswordEyeClick", [&] { return !form.editPassword->Password(); }},
        {form.CheckBoxLabel, form.CheckBoxLabel->OnChange, "CheckBoxLabelChange",
         [&] { return form.btnLogin->Enabled(); }},
        {form.btnLogin, form.btnLogin->OnClick, "btnLoginClick", [] { return services::UserInfo.isLoggedIn; }},
    };
    type(form.EditUsername, kAnaMail);
    type(form.editPassword, kAnaPassword);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.method);
        EXPECT_EQ(row.event.handler().name(), QLatin1String(row.method));
        EXPECT_EQ(row.event.handler().target(), &form);
        click(row.control);
        EXPECT_TRUE(row.ran());
    }
}

} // namespace
