/*
 * Lists the shell's fixed screens once, each with a display name, its embedded form resource under
 * ":/shell/" and a factory that creates the form. Each factory is handed a host form. Frames and
 * child forms take it as their parent, while top-level forms ignore it and get a null parent.
 * Because the vector is a function-local static, it is built on the first call and the same
 * entries are returned on every later call.
 */
#include "shell/testsupport/fixed_screens.h"

#include "services/cloud/auth_service.h"
#include "shell/account/frame_account_validation.h"
#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frame_reset_password.h"
#include "shell/account/frm_base_register.h"
#include "shell/account/frm_menu_right.h"
#include "shell/account/frm_report.h"
#include "shell/frm_main.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/login/frm_base_login.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/testsupport/shell_standin.h"

#include <QTemporaryDir>

namespace shelltest {

namespace {

// For example "login/frm_base_login.form" becomes ":/shell/login/frm_base_login.form", a Qt
// resource path.
QString embedded(const char *path) { return QStringLiteral(":/shell/") + QLatin1String(path); }

} // namespace

const std::vector<FixedScreen> &FixedScreens()
{
    using toolkit::TForm;
    static const std::vector<FixedScreen> screens = {
        // Sign-in and account.
        {"sign-in", embedded("login/frm_base_login.form"), [](TForm &) { return new shell::TFrmBaseLogin(nullptr); }},
        {"registration", embedded("account/frm_base_register.form"),
         [](TForm &) { return new shell::TFrmBaseRegister(nullptr, shell::TAcceptedMails{}); }},
        {"activation", embedded("account/frame_account_validation.form"),
         [](TForm &host) { return new shell::TFrameAccoundValidation(&host); }},
        {"password reset", embedded("account/frame_reset_password.form"),
         [](TForm &host) { return new shell::TFrameResetPassword(&host); }},
        {"join project", embedded("account/frame_join_project.form"),
         [](TForm &) { return new shell::TFrameJoinProject(nullptr); }},
        {"profile", embedded("account/frame_profile.form"), [](TForm &host) { return new shell::TFrameProfile(&host); }},
        {"side menu", embedded("account/frm_menu_right.form"), [](TForm &host) { return new shell::TFrmMenuRight(&host); }},

        // Project list and report.
        {"project list", embedded("projects/frm_project_list.form"),
         [](TForm &) { return new shell::TFrmProjectList(nullptr); }},
        {"report", embedded("account/frm_report.form"), [](TForm &) { return new shell::TFrmReport(nullptr); }},

        // Template list.
        {"template list", embedded("templates/template_form.form"),
         [](TForm &) {
             // Its creation lists the project's threads: signed in first.
             services::GetAuthService().UserLogin(kAnaMail, kAnaPassword, services::cltNormal);
             // The factory signs in again on each call before building the list form for the
             // ftItems kind with no parent.
             return shell::templates::CreateTemplateForm(services::ftItems, nullptr);
         }},
        {"progress screen", embedded("templates/progress_screen.form"),
         [](TForm &host) { return new shell::templates::TFrmProgressScreen(&host); }},

        // Template detail, thread and new record.
        {"template detail", embedded("templates/detail/frm_template_detail.form"),
         [](TForm &) { return new shell::templates::detail::T_FrmBaseTemplateXDetail(nullptr); }},
        {"quick add", embedded("templates/detail/add_new_record.form"),
         [](TForm &host) { return new shell::templates::detail::TFrmAddNewRecord(&host); }},
        {"thread entry", embedded("templates/detail/frm_thread.form"),
         [](TForm &) { return new shell::templates::detail::TFrmThread(nullptr); }},

        // Survey answers, loading screen and main form.
        {"survey answers", embedded("pollex/frm_pollex_answers.form"),
         [](TForm &) { return new shell::TFrmPollexAnswers(nullptr); }},
        {"loading screen", embedded("loading/frm_loading_screen.form"),
         [](TForm &host) { return new shell::TFrmLoadingScreen(&host); }},
        {"main form", embedded("frm_main.form"), [](TForm &) {
             // Its creation runs the start-up, which makes folders under
             // the working folder.
             static QTemporaryDir work;
             // The static temporary folder outlives each form this factory returns and is shared
             // by every call. It is removed when the static is destroyed at program end.
             shell::TMainFormSetup setup;
             // Pointing the working folder at the temporary one keeps the folders made at start-up
             // out of the real working folder.
             setup.environment.workingDirectory = work.path();
             return new shell::TFrmMain(nullptr, setup);
         }},

    };
    return screens;
}

} // namespace shelltest
