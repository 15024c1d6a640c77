/*
 * Parses the command line, runs the application with the main form, and returns the form's exit
 * code. Options are parsed before QApplication exists: printed text ends the run with kExitOk, and
 * a parse error ends it with kExitBadInput. Dialogs, the screenshot filter, the program screens
 * and the modal chain are set up before TFrmMain is created. After Run returns, a screenshot that
 * fails turns a clean exit into kExitNotAvailable, and background tasks are awaited before the
 * application and the script host are released.
 */
#include "shell/program.h"

#include "host/app/script_host.h"
#include "platform/tasks.h"
#include "services/session_globals.h"
#include "shell/exit_status.h"
#include "shell/first_form_screenshot.h"
#include "shell/frm_main.h"
#include "shell/launch_options.h"
#include "shell/modal_chain.h"
#include "shell/program_screens.h"
#include "shell/window_dialogs.h"
#include "toolkit/forms/application.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace shell {

int RunProgram(int argc, char **argv)
{
    // Read before the application starts: the usage and the version need no
    // window system.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TLaunchOptionsResult parsed = ParseLaunchOptions(arguments, qEnvironmentVariable(kOfflineConfigVariable));
    if (!parsed.printAndEnd.isEmpty()) {
        std::fputs(qPrintable(parsed.printAndEnd), stdout);
        return kExitOk;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "morvane: %s\n", qPrintable(parsed.error));
        return kExitBadInput;
    }
    const TLaunchOptions &options = *parsed.options;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));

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
        // Installed on the application object, so the filter sees events for every object in the
        // program.
        application.installEventFilter(&*screenshot);
    }

    InstallProgramScreens();
    const TModalChain modalChain;

    TMainFormSetup setup;
    setup.environment = services::CurrentStartupEnvironment();
    setup.environment.offlineConfigPath = options.offlineConfigPath;
    setup.offlineConfigNamed = !options.offlineConfigPath.isEmpty();
    // A screenshot run starts the main form in quiet mode.
    setup.quiet = screenshot.has_value();
    // Owned by the application object, which frees it at the end.
    auto *mainForm = new TFrmMain(toolkit::Application(), setup);
    toolkit::Application()->SetMainForm(mainForm);
    toolkit::Application()->Run();

    int exitCode = mainForm->ExitCode();
    // Only a clean exit is replaced; any other exit code from the form is returned as it is.
    if (screenshot && !screenshot->finish() && exitCode == kExitOk)
        exitCode = kExitNotAvailable;
    // Waiting first means no background task is still running when the application and the script
    // host are released.
    platform::waitForTasks();
    toolkit::ReleaseApplication();
    host::ReleaseScriptHost();
    return exitCode;
}

} // namespace shell
