#include "shell/offline_road.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "engine/compiler/script.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/session_globals.h"
#include "shell/offline_input.h"

namespace shell {

namespace {

const QString kMainModule = QStringLiteral("PROJECT.SCRIPT");
const QString kMainParam = QStringLiteral("MAIN");

// Steps 2 to 7: the host, the parameters, the project's folders and units.
// Answers the main script's text.
QString prepareProject(host::TMrvApp *&app)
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
    LoadProjectParams(QString(), QString());
    app->Firm_GUID = ActiveFirmGUID;
    app->Project_GUID = ActiveProjectGUID;
    app->LoadByProject();
    // The project's library units, as opening a project online registers
    // them, so that the main script's uses clauses find them.
    GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));

    const QString mainText = GetProjectParam(kMainModule, kMainParam).Value_Text;
    CheckMainScript(AppInfo.AutoProjectFile, mainText);
    return mainText;
}

QString sourceOf(const KSTScripter &scripter)
{
    return scripter.CurrentScript ? scripter.CurrentScript->SourceCode().join(QStringLiteral("\r\n")) : QString();
}

} // namespace

TOfflineRunResult RunOfflineProject(QObject &mainForm, std::unique_ptr<KSTScripter> &mainScripter)
{
    TOfflineRunResult result;
    host::TMrvApp *app = nullptr;
    QString mainText;
    try {
        mainText = prepareProject(app);
    } catch (const std::exception &error) {
        result.outcome = TOfflineRunResult::Outcome::BadInput;
        result.message = services::ExceptionMessage(error);
        return result;
    }

    const TScriptLanguage language = DetectScriptLanguage(mainText);
    mainScripter = std::make_unique<KSTScripter>(language);
    KSTScripter &main = *mainScripter;
    try {
        app->PrepareScripter(main, nullptr, QString());
        host::CopyScripterScripts(*host::LibraryScripter(), main);
        main.CurrentScript->SetSourceText(mainText);
        app->SetActiveScripter(&main);
        // A scripter made at run time has no component name.
        app->AddToScripterList(QString(), &main);
        main.CurrentScript->Compile();
        main.Execute();
    } catch (const std::exception &error) {
        // The report names the scripter active when it failed: the main
        // one, or one the main script started.
        KSTScripter *active = app->ActiveScripter() ? app->ActiveScripter() : &main;
        services::ReportScriptException(error, &mainForm,
                                        ScriptLanguageName(active->DefaultLanguage()) + QStringLiteral(" Main Script:") +
                                            sourceOf(*active));
        result.outcome = TOfflineRunResult::Outcome::ScriptFailed;
        result.message = QStringLiteral("The main script of the project file %1 failed: %2")
                             .arg(services::AppInfo.AutoProjectFile, services::ExceptionMessage(error));
    }
    return result;
}

} // namespace shell
