#include "shell/account/account_screens.h"

#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frame_reset_password.h"
#include "shell/account/frm_base_register.h"
#include "shell/account/frm_menu_right.h"
#include "shell/account/template_menu_entries.h"
#include "shell/shell_screens.h"

namespace shell {

// Wires the account screens into the shell by assigning this module's show functions to the four
// screen slots of ShellScreens(), then installing the side menu and the template menu entries.
// Calling it again reassigns the same slots.
void InstallAccountScreens()
{
    TShellScreens &screens = ShellScreens();
    screens.ShowPasswordReset = ShowPasswordResetFrame;
    screens.ShowRegistration = ShowRegistrationForm;
    screens.ShowJoinProject = ShowJoinProjectFrame;
    screens.ShowProfile = ShowProfileFrame;
    InstallShellSideMenu();
    InstallTemplateMenuEntries();
}

} // namespace shell
