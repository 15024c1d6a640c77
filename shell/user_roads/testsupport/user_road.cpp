/*
 * Runs user-road tests: the real main form is built in this process, and scripted steps then wait
 * for what a user would see and act on it through the windows. `then` queues steps. `drive` posts
 * `poll` to the event loop and pumps events until `poll` sets `finished_`. Each `poll` either runs
 * the front step's action or re-posts itself, so steps keep running inside any modal loop an
 * action starts. The constructor and destructor change and restore the working directory, the
 * global screen tables and the modal chain. The destructor also closes leftover forms, so each
 * test starts from the same state.
 */
#include "shell/user_roads/testsupport/user_road.h"

#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "toolkit/controls/list_widget.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/tasks.h"
#include "services/session_globals.h"
#include "shell/account/frame_profile.h"
#include "shell/account/slide_animation.h"
#include "shell/login/frm_base_login.h"
#include "shell/program_screens.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace roadtest {

namespace {

// Each step may wait this long (20 s) for its `ready` before the road stops and names it.
inline constexpr qint64 kStepPatienceMs = 20000;
inline constexpr int kPollMs = 5;

// One clock for the process, started on first use; only differences between its readings are used.
QElapsedTimer &roadClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

// Null when the control has no view.
QWidget *windowOf(toolkit::TControl &control)
{
    QWidget *view = control.view();
    return view ? view->window() : nullptr;
}

} // namespace

UserRoad::UserRoad() : UserRoad(QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud/sample_seed.json")) {}

// `previousDir` is captured in the initializer, before the body changes the current directory, so
// the destructor can restore it.
UserRoad::UserRoad(const QString &seedFile) : ShellStandInTest(seedFile), previousDir(QDir::currentPath())
{
    // Projects keep their files under the folder the program starts in.
    QDir::setCurrent(dir.path());
    shell::InstallProgramScreens();
    // Held until the destructor resets it, after the forms are gone.
    modalChain_ = std::make_unique<shell::TModalChain>();
}

UserRoad::~UserRoad()
{
    // Ends any modal loop first, so that no nested event loop is still running while the forms
    // below are destroyed.
    abandonModalScreens();
    QPointer<shell::TFrmMain> main(mainForm.get());
    mainForm.reset();
    // What the main form did not own (the forms of the project's scripts).
    for (toolkit::TCommonCustomForm *form : std::vector(toolkit::TCommonCustomForm::allForms()))
        form->Release();
    // Background tasks finish first; the events they post are then delivered, and every pending
    // deleteLater runs before the script host goes.
    platform::waitForTasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host::ReleaseScriptHost();
    // The global screen tables go back to fresh defaults, so the next test does not see this one's
    // forms.
    shell::ShellScreens() = shell::TShellScreens();
    shell::templates::TemplateScreens() = shell::templates::TTemplateScreens();
    modalChain_.reset();
    QDir::setCurrent(previousDir);
}

void UserRoad::startProgram(bool withTray)
{
    shell::TMainFormSetup setup;
    setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
    setup.desktopHasTray = withTray;
    mainForm = std::make_unique<shell::TFrmMain>(nullptr, setup);
    // Counts each close of the main form, so a test can tell whether the run was ended.
    mainForm->OnClose = toolkit::TCloseEvent([this](QObject *, toolkit::TCloseAction &) { ++runEnded; });
    mainForm->Show();
}

// Steps only queue here; nothing runs until `drive`.
void UserRoad::then(const QString &what, std::function<bool()> ready, std::function<void()> act)
{
    steps_.push_back(Step{what, std::move(ready), std::move(act)});
}

void UserRoad::drive()
{
    finished_ = false;
    stuckAt_.clear();
    stepStartedMs_ = roadClock().elapsed();
    // The first poll comes from the event loop, not from this call, so even the first action can
    // open a modal loop that later polls run inside.
    QTimer::singleShot(0, QApplication::instance(), [this] { poll(); });
    while (!finished_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(stuckAt_.isEmpty()) << "the road stopped at: " << stuckAt_.toStdString()
                                    << "\nvisible windows: " << visibleWindowTitles().join(u'|').toStdString();
}

void UserRoad::poll()
{
    if (finished_)
        return;
    if (steps_.empty()) {
        // A modal screen still up runs its own loop around this one: the
        // road would never return to the test.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            stuckAt_ = QStringLiteral("the road's end, with the modal window \"%1\" still open")
                           .arg(modal->windowTitle());
            abandonModalScreens();
        }
        finished_ = true;
        return;
    }
    Step &step = steps_.front();
    // A step with no `ready` runs at once.
    if (!step.ready || step.ready()) {
        // The step is moved out and popped before its action runs, because the action can start a
        // nested loop in which later polls take the next steps from `steps_`.
        Step taken = std::move(step);
        steps_.pop_front();
        // The next step's 20 s patience starts now. For example, a step taken at 1000 ms leaves
        // the next one waiting until the clock passes 21000 ms.
        stepStartedMs_ = roadClock().elapsed();
        // The next poll is due before the action, which may run a modal
        // screen's loop until the road's later steps close it.
        QTimer::singleShot(0, QApplication::instance(), [this] { poll(); });
        if (taken.act) {
            // Failures inside the action carry the step's description.
            SCOPED_TRACE(taken.what.toStdString());
            taken.act();
        }
        return;
    }
    // Measured from when this step became the front one, not from the road's start.
    if (roadClock().elapsed() - stepStartedMs_ > kStepPatienceMs) {
        stuckAt_ = step.what;
        // Later steps are dropped, so a stuck road ends instead of running actions against the
        // wrong screen.
        steps_.clear();
        finished_ = true;
        abandonModalScreens();
        return;
    }
    // Pool tasks hand their results to the main thread.
    QTimer::singleShot(kPollMs, QApplication::instance(), [this] { poll(); });
}

void UserRoad::abandonModalScreens()
{
    // Modal screens left open would keep their loops, and the test, going.
    for (int guard = 0; guard < 20; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        bool closed = false;
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (form->window() == modal) {
                // A form of the toolkit is released; any other modal widget is only hidden.
                form->Release();
                closed = true;
                break;
            }
        if (!closed)
            modal->hide();
        // Lets the closed modal's own event loop see the change and return before the next round.
        QCoreApplication::processEvents();
    }
}

QStringList UserRoad::visibleWindowTitles()
{
    QStringList titles;
    // Hidden windows, windows kept off screen, and popups or tooltips (anything not a Window or
    // Dialog) are left out.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen) &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            titles << widget->windowTitle();
    // Sorted, so comparisons do not depend on stacking order.
    titles.sort();
    return titles;
}

bool UserRoad::blocked(const QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !window || modal == window)
        return false;
    // A window inside the modal one's family is not blocked by it.
    for (const QWindow *w = window->windowHandle(); w; w = w->transientParent())
        if (w == modal->windowHandle())
            return false;
    return true;
}

bool UserRoad::usable(const toolkit::TCommonCustomForm *form)
{
    // Both the form's own flag and its Qt window must be visible, and no other modal window may be
    // in the way; a null form is never usable.
    return form && form->Visible() && form->window()->isVisible() && !blocked(form->window());
}

toolkit::TForm *UserRoad::visibleFormCaptioned(const QString &caption)
{
    // Returns the first visible match in `allForms()` order, or null when that form is not a
    // TForm.
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (form->Visible() && form->Caption() == caption)
            return qobject_cast<toolkit::TForm *>(form);
    return nullptr;
}

toolkit::TForm *UserRoad::formNamed(const QString &name)
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (form->Name() == name)
            return qobject_cast<toolkit::TForm *>(form);
    return nullptr;
}

void UserRoad::clickAt(QWidget *widget, const QPoint &onWidget, Qt::MouseButton button)
{
    // A failed ASSERT returns from this function only; the calling step goes on.
    ASSERT_NE(widget, nullptr);
    QWidget *top = widget->window();
    ASSERT_TRUE(top->isVisible()) << "the window \"" << top->windowTitle().toStdString() << "\" is not on screen";
    // The window is activated first, and the click goes through its QWindow, so a window blocked
    // by a modal one does not get the click.
    QApplication::setActiveWindow(top);
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, widget->mapTo(top, onWidget));
}

void UserRoad::click(toolkit::TControl &control)
{
    QWidget *view = control.view();
    ASSERT_NE(view, nullptr) << control.Name().toStdString() << " has no view";
    // Checks the view and every parent up to its window, not the view's own flag alone.
    ASSERT_TRUE(view->isVisibleTo(view->window())) << control.Name().toStdString() << " is not on screen";
    clickAt(view, view->rect().center());
}

void UserRoad::type(toolkit::TControl &control, const QString &text)
{
    // The click focuses the control, so the keys sent to the window reach it.
    click(control);
    QWindow *window = windowOf(control)->windowHandle();
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void UserRoad::closeWindow(toolkit::TCommonCustomForm &form)
{
    ASSERT_TRUE(form.window()->isVisible());
    // What the window manager's close button does.
    form.window()->windowHandle()->close();
}

void UserRoad::clickProject(shell::TFrmProjectList &list, const QString &name, Qt::MouseButton button)
{
    toolkit::TListViewWidget *rows = list.ListProjects->listWidget();
    for (int i = 0; i < list.ListProjects->ItemCount(); ++i)
        if (list.ListProjects->Item(i)->Caption() == name) {
            // Row `i` of the items is taken to be row `i` of the widget's model.
            const QRect tile = rows->visualRect(rows->model()->index(i, 0));
            clickAt(rows->viewport(), tile.center(), button);
            return;
        }
    // Records a failure without stopping the step.
    ADD_FAILURE() << "no project " << name.toStdString() << " in the list";
}

bool UserRoad::listShows(const shell::TFrmProjectList &list, const QString &name)
{
    for (int i = 0; i < list.ListProjects->ItemCount(); ++i)
        if (list.ListProjects->Item(i)->Caption() == name)
            return true;
    return false;
}

void UserRoad::signInThroughForm(const QString &mail, const QString &password, bool rememberMe)
{
    then(QStringLiteral("the sign-in form is on screen"), [] { return usable(shell::FrmBaseLogin()); },
         [=] {
             shell::TFrmBaseLogin &form = *shell::FrmBaseLogin();
             // Expects the sign-in form to be the only visible window when the step starts.
             EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Login")});
             type(*form.EditUsername, mail);
             type(*form.editPassword, password);
             click(*form.CheckBoxLabel);
             // Checks that the consent box was actually ticked before the form is sent.
             EXPECT_TRUE(form.CheckBoxLabel->IsChecked()) << "the consent click did not land";
             if (rememberMe)
                 click(*form.CheckRemindMe);
             click(*form.btnLogin);
         });
}

void UserRoad::logoutThroughProfile()
{
    then(QStringLiteral("the project list is usable for the profile"),
         [] { return usable(shell::FrmProjectList()); },
         [this] {
             click(*shell::FrmProjectList()->ImgMenu);
             shell::TFrameProfile *profile = shell::ProfilePage();
             ASSERT_NE(profile, nullptr) << "the menu click did not open the profile";
             ASSERT_TRUE(profile->Visible());
             // The slide-in takes a tenth of a second; a user waits for it.
             profile->FloatContainerAnimation->Finish();
             // The answer is queued before the click, because the confirmation is asked during the
             // click.
             dialogs.answerTask(platform::kTaskDialogFirstButton);
             click(*profile->RecLogout);
         });
}

} // namespace roadtest
