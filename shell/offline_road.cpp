#include "shell/offline_road.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "services/cloud/project_params.h"
#include "services/session_globals.h"
#include "shell/offline_input.h"
#include "shell/opening/project_run.h"
#include "shell/opening/project_timers.h"
#include "shell/opening/template_form_opener.h"

#include "engine/scripter/scripter.h"

#include <QFileInfo>

namespace shell {

namespace {

QString &offlineProjectFolder()
{
    static QString folder;
    return folder;
}

// An offline project's own files (the form texts its scripts' form
// directives name, script units) lie beside its project file: every
// scripter made from here on looks there first.
void searchBesideTheProjectFile(const QString &projectFile)
{
    static const bool installed = [] {
        TseCustomScripter::ScripterHook &created = TseCustomScripter::ScripterCreatedHook();
        created = [previous = std::move(created)](TseCustomScripter &scripter) {
            if (previous)
                previous(scripter);
            if (!offlineProjectFolder().isEmpty())
                scripter.LibOptions().SearchPath.prepend(offlineProjectFolder());
        };
        return true;
    }();
    (void)installed;
    offlineProjectFolder() = QFileInfo(projectFile).absolutePath();
}

// The host, the parameters from the project file, then what opening a
// project from the list does too. Answers the main script's text.
QString prepareProject(host::TMrvApp *&app, TProjectTimers &timers)
{
    using namespace services;
    host::InitScriptHost();
    app = host::MrvApp();
    app->fAppUserDisplayName = UserInfo.userDisplayName;
    app->fAppUserGUID = UserInfo.userGUID;
    ActiveFirmGUID = AppInfo.AutoFirmGUID;
    ActiveProjectGUID = AppInfo.AutoAppGUID;
    app->fAppProjectName.clear();

    CheckProjectFile(AppInfo.AutoProjectFile);
    searchBesideTheProjectFile(AppInfo.AutoProjectFile);
    LoadProjectParams(QString(), QString());
    const QString mainText = PrepareProjectRun(*app, AppInfo.AutoFirmGUID, AppInfo.AutoAppGUID, timers);
    CheckMainScript(AppInfo.AutoProjectFile, mainText);
    return mainText;
}

} // namespace

TOfflineRunResult RunOfflineProject(QObject &mainForm, std::unique_ptr<KSTScripter> &mainScripter)
{
    TOfflineRunResult result;
    host::TMrvApp *app = nullptr;
    // The project's timers tick while the main script shows its screens.
    TProjectTimers timers(nullptr);
    QString mainText;
    try {
        mainText = prepareProject(app, timers);
    } catch (const std::exception &error) {
        result.outcome = TOfflineRunResult::Outcome::BadInput;
        result.message = services::ExceptionMessage(error);
        return result;
    }

    // Template screens open as from the list, with no list to go back to.
    const auto openTemplate = [app](host::TOpenFormParams &params) {
        TTemplateOpenContext context{.app = *app, .projectList = nullptr, .clearSearch = {}, .lastTemplateForm = {}};
        OpenTemplateForm(params, context);
    };
    TMainScriptRun run{.app = *app,
                       .reportObject = mainForm,
                       .mainScripter = mainScripter,
                       .running = nullptr,
                       .openFormEvent =
                           [app, openTemplate](int kind, int display, int record, int filter) {
                               openTemplate(*NewOpenFormParams(*app, kind, display, record, filter));
                           },
                       .runFormEvent =
                           [openTemplate](host::TOpenFormParams *params) {
                               if (params)
                                   openTemplate(*params);
                           }};
    const TMainScriptResult main = RunMainScript(run, mainText);
    if (main.failed) {
        result.outcome = TOfflineRunResult::Outcome::ScriptFailed;
        result.message = QStringLiteral("The main script of the project file %1 failed: %2")
                             .arg(services::AppInfo.AutoProjectFile, main.message);
    }
    return result;
}

} // namespace shell
