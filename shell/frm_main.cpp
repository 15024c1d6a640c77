/*
 * Builds the shell's main form and the functions that end a run through it. Creating the form
 * reads its form text, keeps its window off the screen, makes the tray icon and the contacts
 * reader, and checks the offline configuration, keeping any problem for later. Each showing queues
 * takeRoad, which reports that problem or runs the offline, signed-in or sign-in road and hides
 * the form. EndRun stores the exit code, tells the user and closes the form, and FormCloseQuery
 * never refuses the close. A file-level pointer tracks the live main form for FrmMain and
 * CloseMainForm, and the destructor clears it along with the hooks the form installed.
 */
#include "shell/frm_main.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "languages/app_scripter.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/push_sender.h"
#include "services/cloud/saved_login.h"
#include "services/session_globals.h"
#include "shell/contacts_reader.h"
#include "shell/exit_status.h"
#include "shell/offline_input.h"
#include "shell/offline_road.h"
#include "host/forms/screen_form_text.h"
#include "shell/shell_screens.h"
#include "shell/tray_menu.h"
#include "shell/window_dialogs.h"
#include "toolkit/forms/application.h"
#include "toolkit/streaming/form_parts.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace shell {

namespace {

// Set in the constructor and cleared by a destructor only while it still points at that form, so
// freeing an older form leaves a newer one registered.
TFrmMain *currentMainForm = nullptr;

const QString kNoProjectList = QStringLiteral(
    "The project list of signed-in users is not part of this program yet: only offline projects run (see README.md)");
const QString kNoSignIn = QStringLiteral(
    "Signing in is not part of this program yet: only offline projects run, started by an offline configuration "
    "file (see README.md)");

// On the error output, where a terminal shows it (and a run without any
// window leaves it).
void printForUser(const QString &message)
{
    // CRLF becomes LF so a message of several lines prints as plain lines; for example "a\r\nb"
    // prints as "morvane: a" and then "b".
    const QString lines = QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "morvane: %s\n", qPrintable(lines));
}

} // namespace

TFrmMain *FrmMain() { return currentMainForm; }

// The application's main form is preferred, even when it is not this shell form; with neither form
// present nothing happens.
void CloseMainForm()
{
    if (toolkit::TCommonCustomForm *mainForm = toolkit::Application()->MainForm())
        mainForm->Close();
    else if (TFrmMain *main = FrmMain())
        main->Close();
}

namespace {

// Sees the close event before the window's own handling, which passes it to
// its form; the form goes on refusing its own close.
class TWindowCloseEndsRun final : public QObject {
public:
    // As a child of the window, the filter is freed with it, and EndRunOnWindowClose finds it
    // again among the window's children.
    TWindowCloseEndsRun(QWidget &window, std::function<bool()> mayEnd)
        : QObject(&window), mayEnd_(std::move(mayEnd))
    {
        window.installEventFilter(this);
    }

    void setMayEnd(std::function<bool()> mayEnd) { mayEnd_ = std::move(mayEnd); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            platform::guard([this] {
                // An empty mayEnd ends the run at once; a false answer leaves both the run and the
                // window as they are.
                if (!mayEnd_ || mayEnd_())
                    CloseMainForm();
            });
        // The event is never consumed: the window and its form still handle the close as they
        // would without the filter.
        return false;
    }

private:
    std::function<bool()> mayEnd_;
};

} // namespace

void EndRunOnWindowClose(QWidget &window, std::function<bool()> mayEnd)
{
    // A filter left by an earlier call only gets the new question, so repeated calls never stack
    // filters that would each call CloseMainForm.
    for (QObject *child : window.children())
        if (auto *ender = dynamic_cast<TWindowCloseEndsRun *>(child)) {
            ender->setMayEnd(std::move(mayEnd));
            return;
        }
    new TWindowCloseEndsRun(window, std::move(mayEnd));
}

TFrmMain::TFrmMain(toolkit::TComponent *AOwner, TMainFormSetup setup) : TForm(AOwner), setup_(std::move(setup))
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/frm_main.form"), {&host::controls::TMvRecTangle::staticMetaObject});
    // Fv can only be found after the text is read, since reading the text is what creates it.
    Fv = toolkit::FormPart<host::controls::TMvRecTangle>(this, QStringLiteral("Fv"));

    // Every road hides the form at once: its window never reaches the
    // screen, so no empty page flashes up before the road's own screen.
    if (QWidget *own = window())
        own->setAttribute(Qt::WA_DontShowOnScreen, true);

    // Registered before FormCreate, so anything FormCreate calls already reaches this form through
    // FrmMain().
    currentMainForm = this;
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // The hook is removed only while it still holds this form's reader, so a reader installed
    // later by other code stays in place.
    if (host::ContactsReaderHook::get() == contactsReader_.get())
        host::ContactsReaderHook::install(nullptr);
    // The app forgets the scripter before it is freed, so it keeps no pointer to a freed scripter.
    if (mainScripter_)
        if (host::TMrvApp *app = host::MrvApp())
            app->ForgetScripter(mainScripter_.get());
    mainScripter_.reset();
    if (currentMainForm == this)
        currentMainForm = nullptr;
}

void TFrmMain::FormCreate()
{
    // A desktopHasTray value in the setup overrides the platform's answer; where no icon is made,
    // tray_ stays null and no menu is connected.
    tray_ = TMainTrayIcon::CreateMainTrayIcon(toolkit::Application()->Title(),
                                              setup_.desktopHasTray.value_or(TMainTrayIcon::DesktopHasTray()));
    if (tray_)
        ConnectTrayMenu(tray_->Menu());
    contactsReader_ = std::make_unique<TContactsReader>();
    host::ContactsReaderHook::install(contactsReader_.get());

    services::InitCloudMobileLib(setup_.environment);
    // A bad configuration does not stop creation: its message waits in startupProblem_ until
    // takeRoad runs at the first showing.
    try {
        CheckOfflineConfiguration(services::OfflineConfigFile(setup_.environment), setup_.offlineConfigNamed,
                                  services::AppInfo);
    } catch (const EOfflineInputError &problem) {
        startupProblem_ = problem.message();
    }
}

void TFrmMain::ConnectTrayMenu(TTrayMenu &menu)
{
    connect(&menu, &TTrayMenu::showRequested, this, &TFrmMain::MnuMorvaneShowAppClick);
    connect(&menu, &TTrayMenu::hideRequested, this, &TFrmMain::MnuMorvaneHideClick);
    connect(&menu, &TTrayMenu::closeRequested, this, &TFrmMain::MnuMorvaneCloseClick);
}

void TFrmMain::MnuMorvaneShowAppClick()
{
    // With no show hook set, both the Show and the Hide item do nothing.
    if (ShellScreens().ProjectListAppShow)
        ShellScreens().ProjectListAppShow(true);
}

void TFrmMain::MnuMorvaneHideClick()
{
    if (ShellScreens().ProjectListAppShow)
        ShellScreens().ProjectListAppShow(false);
}

void TFrmMain::MnuMorvaneCloseClick() { Close(); }

// Each showing queues its own road, so showing the form twice takes a road twice.
void TFrmMain::FormShow(QObject *)
{
    // The road runs once the showing is over, so that hiding the form on
    // the road is not undone by the rest of the showing.
    QMetaObject::invokeMethod(
        this, [this] { platform::guard([this] { takeRoad(); }); }, Qt::QueuedConnection);
}

void TFrmMain::FormCloseQuery(QObject *, bool &CanClose)
{
    // The push sender is closed on every close query, before the close is allowed.
    services::ClosePushSender();
    CanClose = true;
}

void TFrmMain::takeRoad()
{
    // When a startup problem exists, the run ends with kExitBadInput before any road is chosen, so
    // lastRoad_ keeps its earlier value (SignIn on a first showing).
    if (!startupProblem_.isEmpty()) {
        EndRun(kExitBadInput, startupProblem_);
        return;
    }
    lastRoad_ = ChooseStartRoad(services::AppInfo, services::UserInfo);
    switch (lastRoad_) {
    case TStartRoad::OfflineAutoRun: runOfflineRoad(); break;
    case TStartRoad::SignedIn: runSignedInRoad(); break;
    case TStartRoad::SignIn: runSignInRoad(); break;
    }
}

void TFrmMain::runOfflineRoad()
{
    Hide();
    // mainScripter_ is handed to the offline run, and the destructor later has the app forget
    // whatever scripter it holds.
    const TOfflineRunResult result = RunOfflineProject(*this, mainScripter_);
    switch (result.outcome) {
    // A finished project closes the form, leaving the exit code as it is (0 unless EndRun set it
    // earlier).
    case TOfflineRunResult::Outcome::Finished: Close(); break;
    case TOfflineRunResult::Outcome::BadInput: EndRun(kExitBadInput, result.message); break;
    case TOfflineRunResult::Outcome::ScriptFailed:
        // With a tray the user reads the report and ends the run from its
        // menu; without one nothing could reach the hidden program.
        if (tray_)
            printForUser(result.message);
        else
            EndRun(kExitScriptFailed, result.message);
        break;
    }
}

void TFrmMain::runSignedInRoad()
{
    // The QPointer lets the work on the main thread notice that the form was freed before that
    // work ran.
    QPointer<TFrmMain> self(this);
    // The task only hands the rest to the main thread, after this showing.
    platform::startTask([self] {
        platform::runOnMain([self] {
            if (!self)
                return;
            using namespace services;
            UserInfo.userDisplayName = ListOfMemberInfo();
            // The password is kept only for a user who asked to be signed in
            // automatically.
            SaveLoginInfo(UserInfo.userName, UserInfo.userGUID,
                          UserInfo.autoLogin == 1 ? UserInfo.userPassword : QString(), UserInfo.autoLogin);
            LoadLoginInfo();
            self->ShowProjectListForm();
        });
    });
}

void TFrmMain::ShowProjectListForm()
{
    // Without a project list screen, the run ends with kExitNotAvailable; otherwise the screen is
    // shown first and the main form hides after it.
    if (!ShellScreens().ShowProjectListForm) {
        EndRun(kExitNotAvailable, kNoProjectList);
        return;
    }
    ShellScreens().ShowProjectListForm(*this);
    Hide();
}

void TFrmMain::runSignInRoad()
{
    if (!ShellScreens().ShowSignInForm) {
        EndRun(kExitNotAvailable, kNoSignIn);
        return;
    }
    ShellScreens().ShowSignInForm(*this);
    Hide();
}

void TFrmMain::EndRun(int exitCode, const QString &message)
{
    exitCode_ = exitCode;
    // An empty message closes without telling the user anything; EndRun(kExitOk, QString()) only
    // closes the form.
    if (!message.isEmpty())
        tellUser(message);
    Close();
}

void TFrmMain::tellUser(const QString &message) const
{
    printForUser(message);
    // The error output always gets the message, and a message box also appears only when the setup
    // is not quiet and a window system exists.
    if (!setup_.quiet && HasWindowSystem())
        platform::dialogs().showError(message);
}

} // namespace shell
