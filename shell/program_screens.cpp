/*
 * Installs the program's screens at start-up. It puts the sign-in and project-list show functions
 * into ShellScreens(), then runs each area's installer for project opening, account, template
 * detail and template screens, and finally NoteProjectFormOpenings.
 */
#include "shell/program_screens.h"

#include "shell/account/account_screens.h"
#include "shell/login/sign_in_road.h"
#include "shell/opening/project_forms.h"
#include "shell/opening/project_opener.h"
#include "shell/projects/project_list_road.h"
#include "shell/shell_screens.h"
#include "shell/templates/detail/install_detail_screens.h"
#include "shell/templates/template_list_screen.h"

namespace shell {

void InstallProgramScreens()
{
    // These assignments go into the same ShellScreens() record that the later installers also
    // fill.
    ShellScreens().ShowSignInForm = ShowSignInForm;
    ShellScreens().ShowProjectListForm = ShowProjectListForm;
    ShellScreens().ProjectListAppShow = ProjectListAppShow;
    InstallProjectOpening();
    InstallAccountScreens();
    templates::detail::InstallTemplateDetailScreens();
    templates::InstallTemplateScreens();
    NoteProjectFormOpenings();
}

} // namespace shell
