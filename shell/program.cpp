#include "shell/program.h"

#include "host/app/script_host.h"
#include "platform/tasks.h"
#include "services/session_globals.h"
#include "shell/account/account_screens.h"
#include "shell/exit_status.h"
#include "shell/first_form_screenshot.h"
#include "shell/frm_main.h"
#include "shell/launch_options.h"
#include "shell/login/sign_in_road.h"
#include "shell/opening/project_opener.h"
#include "shell/projects/project_list_road.h"
#include "shell/shell_screens.h"
#include "shell/templates/detail/install_detail_screens.h"
#include "shell/templates/template_list_screen.h"
#include "shell/window_dialogs.h"
#include "toolkit/forms/application.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace shell {

int RunProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morvane"));

    const TLaunchOptionsResult parsed =
        ParseLaunchOptions(QApplication::arguments(), qEnvironmentVariable(kOfflineConfigVariable));
    if (!parsed.options) {
        std::fprintf(stderr, "morvane: %s\n", qPrintable(parsed.error));
        return kExitBadInput;
    }
    const TLaunchOptions &options = *parsed.options;

    // Message boxes only where somebody can see and answer them.
    WindowDialogs windowDialogs;
    std::optional<platform::ScopedDialogs> dialogsInPlace;
    if (HasWindowSystem() && options.screenshotPath.isEmpty())
        dialogsInPlace.emplace(windowDialogs);

    services::AppEdition = 1;
    toolkit::Application()->SetTitle(QStringLiteral("Morvane"));

    std::optional<TFirstFormScreenshot> screenshot;
    if (!options.screenshotPath.isEmpty()) {
        screenshot.emplace(options.screenshotPath);
        application.installEventFilter(&*screenshot);
    }

    ShellScreens().ShowSignInForm = ShowSignInForm;
    ShellScreens().ShowProjectListForm = ShowProjectListForm;
    ShellScreens().ProjectListAppShow = ProjectListAppShow;
    InstallProjectOpening();
    InstallAccountScreens();
    templates::detail::InstallTemplateDetailScreens();
    templates::InstallTemplateScreens();

    TMainFormSetup setup;
    setup.environment = services::CurrentStartupEnvironment();
    setup.environment.offlineConfigPath = options.offlineConfigPath;
    setup.offlineConfigNamed = !options.offlineConfigPath.isEmpty();
    setup.quiet = screenshot.has_value();
    // Owned by the application object, which frees it at the end.
    auto *mainForm = new TFrmMain(toolkit::Application(), setup);
    toolkit::Application()->SetMainForm(mainForm);
    toolkit::Application()->Run();

    int exitCode = mainForm->ExitCode();
    if (screenshot && !screenshot->finish() && exitCode == kExitOk)
        exitCode = kExitNotAvailable;
    platform::waitForTasks();
    toolkit::ReleaseApplication();
    host::ReleaseScriptHost();
    return exitCode;
}

} // namespace shell
