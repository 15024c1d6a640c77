#pragma once
// The screens of the signed-in and the sign-in roads, filled by the shell's
// sign-in and project-list screens when they are built. A road whose screen
// is not there tells the user and ends the run.

#include <functional>

namespace host {
class TSkinItem;
}

namespace shell {

class TFrmBaseLogin;
class TFrmMain;
class TFrmProjectList;

struct TShellScreens {
    // Replaces the project list form with a new one owned by the main form
    // and shows it (the signed-in road's last step).
    std::function<void(TFrmMain &mainForm)> ShowProjectListForm;
    // Creates the sign-in form, hands it the main form and shows it.
    std::function<void(TFrmMain &mainForm)> ShowSignInForm;
    // The project list's FormAppShow: the tray's "Show Morvane" (true) and
    // "Hide Morvane" (false).
    std::function<void(bool show)> ProjectListAppShow;
    // The sign-in form's links: the password reset frame over the form and
    // the registration form. Without them the links do nothing.
    std::function<void(TFrmBaseLogin &loginForm)> ShowPasswordReset;
    std::function<void()> ShowRegistration;
    // The project list's click on a project: opens it (the item's data text
    // is firm GUID, "|", project GUID, "|", name). Without it a click does
    // nothing.
    std::function<void(TFrmProjectList &list, host::TSkinItem &item)> ProjectClicked;
    // The project list's join button and profile entry.
    std::function<void(TFrmProjectList &list)> ShowJoinProject;
    std::function<void()> ShowProfile;
};

TShellScreens &ShellScreens();

} // namespace shell
