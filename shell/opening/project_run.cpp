#include "shell/opening/project_run.h"

#include "engine/compiler/script.h"
#include "languages/app_scripter.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/account/user_profile_event.h"
#include "shell/opening/project_forms.h"
#include "shell/opening/project_timers.h"
#include "shell/opening/template_screen.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/script_error_for_user.h"

namespace shell {

namespace {

QString sourceOf(const KSTScripter &scripter)
{
    return scripter.CurrentScript ? scripter.CurrentScript->SourceCode().join(QStringLiteral("\r\n")) : QString();
}

// Clears the flag when the run leaves, whichever way.
struct RunningFlag {
    explicit RunningFlag(bool *flag) : flag_(flag)
    {
        if (flag_)
            *flag_ = true;
    }
    ~RunningFlag()
    {
        if (flag_)
            *flag_ = false;
    }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;
    bool *flag_;
};

} // namespace

QString PrepareProjectRun(host::TMrvApp &app, const QString &firmGUID, const QString &projectGUID,
                          TProjectTimers &timers)
{
    if (services::SelectedInfo)
        services::ClearSelectedInfo(*services::SelectedInfo);
    // Scripts may open the survey form and the profile from here on, also in
    // the offline run.
    InstallPollexAnswersHook();
    NoteScriptPollexOpenings();
    InstallUserProfileEvent(app);
    TellEventErrorsInUsersWords();
    // Morvane.ReloadFormData reloads the template list whose script asks.
    app.ReloadFormDataEvent = [](toolkit::TComponent *activeForm) {
        if (ITemplateScreen *screen = TemplateScreenOf(activeForm))
            screen->ReloadFormData();
    };
    app.fLocationValue.clear();
    app.fRefreshTimePerMS = 0;

    services::ActiveFirmGUID = firmGUID;
    services::ActiveProjectGUID = projectGUID;
    app.Firm_GUID = firmGUID;
    app.Project_GUID = projectGUID;
    app.LoadByProject();

    app.fLocationIsActive =
        services::GetProjectParam(QStringLiteral("PROJECT.LOCATION"), QStringLiteral("Active")).Value_Integer == 1;

    timers.SetProject(&app);
    timers.Arm();

    // The lookup's value is not used: looking it up registers the project's
    // Kestrel units in the library scripter, from which every new scripter
    // takes them, so that the main script's uses clauses find them.
    services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));
    return services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")).Value_Text;
}

TMainScriptResult RunMainScript(TMainScriptRun &run, const QString &mainText)
{
    host::TMrvApp &app = run.app;
    if (run.mainScripter)
        app.ForgetScripter(run.mainScripter.get());
    run.mainScripter.reset();
    run.mainScripter = std::make_unique<KSTScripter>(DetectScriptLanguage(mainText));
    KSTScripter &main = *run.mainScripter;

    TMainScriptResult result;
    RunningFlag running(run.running);
    try {
        // Preparing a fresh scripter already copies the project's library
        // units into it; a second copy would make every unit twice per
        // opening for nothing.
        app.PrepareScripter(main, nullptr, QString());
        main.CurrentScript->SetSourceText(mainText);
        app.OpenFormEvent = run.openFormEvent;
        app.RunOpenFormEvent = run.runFormEvent;
        app.SetActiveScripter(&main);
        // A scripter made at run time has no component name.
        app.AddToScripterList(QString(), &main);
        main.CurrentScript->Compile();
        main.Execute();
    } catch (const std::exception &error) {
        // The report names the scripter active when it failed: the main
        // one, or one the main script started.
        KSTScripter *active = app.ActiveScripter() ? app.ActiveScripter() : &main;
        services::ReportScriptException(error, &run.reportObject,
                                        ScriptLanguageName(active->DefaultLanguage()) + QStringLiteral(" Main Script:") +
                                            sourceOf(*active));
        result.failed = true;
        result.message = ScriptErrorForUser(error);
    }
    return result;
}

} // namespace shell
