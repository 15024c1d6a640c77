#pragma once
// TFrmMain: the program's only permanent form, "Main Page", never the
// screen the user works in. Its creation makes the tray icon and runs the
// start-up initialisation; each time it is shown it takes one of the three
// roads (offline run, project list, sign-in) and hides itself. Closing it
// ends the run. It also reads the address book for scripts.

#include "services/cloud/startup_init.h"
#include "shell/start_road.h"
#include "toolkit/forms/form.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KSTScripter;
class QWidget;

namespace host::controls {
class TMvRecTangle;
}

namespace shell {

class TContactsReader;
class TMainTrayIcon;
class TTrayMenu;

struct TMainFormSetup {
    services::TStartupEnvironment environment;
    // The configuration file was named by the user (a missing one is then
    // an error).
    bool offlineConfigNamed = false;
    // Messages go to the error output only (no message boxes), as when the
    // run only takes a screenshot.
    bool quiet = false;
    // Whether the desktop has a tray for the icon; the platform's answer
    // when not given.
    std::optional<bool> desktopHasTray;
};

class TFrmMain final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmMain")

public:
    TFrmMain(toolkit::TComponent *AOwner, TMainFormSetup setup);
    ~TFrmMain() override;

    // What the process ends with.
    int ExitCode() const { return exitCode_; }
    // The road the last showing took.
    TStartRoad LastRoad() const { return lastRoad_; }

    // Parts of the form, found by name once its text is read.
    QPointer<host::controls::TMvRecTangle> Fv;
    TMainTrayIcon *Tray() const { return tray_.get(); }
    QString FPermissionReadContacts;
    QString UserDeviceToken;

    void ShowProjectListForm();
    // What the tray menu's items do: show or hide the project list, close.
    void ConnectTrayMenu(TTrayMenu &menu);
    // Ends the run: tells the user (when there is something to tell) and
    // closes the form.
    void EndRun(int exitCode, const QString &message);

private:
    // The form text binds its events to these by name.
    Q_INVOKABLE void FormShow(QObject *Sender);
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);

    void FormCreate();
    // The tray menu's items ("Auto Hide" only toggles its own mark).
    void MnuMorvaneShowAppClick();
    void MnuMorvaneHideClick();
    void MnuMorvaneCloseClick();
    void takeRoad();
    void runOfflineRoad();
    void runSignedInRoad();
    void runSignInRoad();
    void tellUser(const QString &message) const;

    TMainFormSetup setup_;
    std::unique_ptr<TMainTrayIcon> tray_;
    std::unique_ptr<TContactsReader> contactsReader_;
    // The offline project's main scripter.
    std::unique_ptr<KSTScripter> mainScripter_;
    // A configuration problem found at creation, told at the first showing.
    QString startupProblem_;
    TStartRoad lastRoad_ = TStartRoad::SignIn;
    int exitCode_ = 0;
};

// The main form while one exists.
TFrmMain *FrmMain();

// Ends the run as the tray's "Close Morvane" and the profile's exit do: the
// application's main form closes (the shell's main form where no other is
// the application's).
void CloseMainForm();
// The window system's close of `window` (its close button, Alt+F4) ends the
// run. For the one screen that cannot be closed by itself (the home screen
// of a single-project run): otherwise the user could only kill the program.
// `mayEnd`, when given, is asked first (the screen's own question about
// entries not posted); false leaves the run and the screen as they are.
void EndRunOnWindowClose(QWidget &window, std::function<bool()> mayEnd = {});

} // namespace shell
