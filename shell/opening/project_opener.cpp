/*
 * Takes a project from a tile click to its running main script, and back to the list.
 * ProjectClicked runs on the main thread. It makes a new script host and application object, shows
 * the curtain and the loading frame, takes the GUIDs and name from the item, and passes them to
 * startWorker. The pool task downloads the parameters, sleeps kProjectOpenWaitMs on the platform
 * clock and posts continueOpening back to the main thread. Every path through continueOpening ends
 * in endOpening, which clears opening_ and counts the finished opening. FormActivate and
 * EndProject both tear the open project down.
 */
#include "shell/opening/project_opener.h"

#include "host/app/guid_text.h"
#include "host/app/mrv_app.h"
#include "host/app/open_form_params.h"
#include "host/app/script_host.h"
#include "host/controls/lists/skin_list_view.h"
#include "host/controls/styled/pro_edit.h"
#include "languages/app_scripter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "services/cloud/command_text.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/frame_profile.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/opening/project_forms.h"
#include "shell/opening/project_run.h"
#include "shell/opening/project_timer_rule.h"
#include "shell/opening/project_timers.h"
#include "shell/opening/template_form_opener.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <cstdio>

namespace shell {

namespace {

// Of looks for this component name. Since the constructor is private and sets the name, the first
// call creates the opener and every later call finds the same one.
const QString kOpenerName = QStringLiteral("ProjectOpener");

} // namespace

// What the worker and the continuation need, taken from the clicked item.
struct TProjectOpener::Captured {
    QString firmGUID;
    QString projectGUID;
    QString projectName;
};

TProjectOpener &TProjectOpener::Of(TFrmProjectList &list)
{
    if (auto *opener = qobject_cast<TProjectOpener *>(list.FindComponent(kOpenerName)))
        return *opener;
    // Owned by the list.
    return *new TProjectOpener(list);
}

TProjectOpener::TProjectOpener(TFrmProjectList &list) : toolkit::TComponent(&list), list_(list)
{
    SetName(kOpenerName);
    GlobalTimer = new toolkit::TTimer(this);
    GlobalTimer->SetName(QStringLiteral("GlobalTimer"));
    // The global timer starts off. ProjectClicked and EndProject switch it off again.
    GlobalTimer->SetEnabled(false);
    GlobalTimer->SetInterval(kDefaultProjectTimerMs);
    Timers = new TProjectTimers(this);
    // The list's OnActivate is taken over: whatever handler it held before is replaced.
    list.OnActivate = toolkit::TNotifyEvent([this](QObject *) { FormActivate(); }, this,
                                            QStringLiteral("FormActivate"));
}

TProjectOpener::~TProjectOpener()
{
    // The timers drop the project before the main scripter is forgotten and freed.
    Timers->SetProject(nullptr);
    dropMainScripter();
}

host::TMrvApp *TProjectOpener::Project() const { return app_; }

void TProjectOpener::dropMainScripter()
{
    // The scripter is forgotten by the app that knew it before the unique_ptr frees it.
    // mainScripterApp_ is a QPointer, so an app that is already gone is skipped.
    if (mainScripter_ && mainScripterApp_)
        mainScripterApp_->ForgetScripter(mainScripter_.get());
    mainScripter_.reset();
    mainScripterApp_ = nullptr;
}

void TProjectOpener::ProjectClicked(host::TSkinItem &item)
{
    // A click while opening_ is true returns at once. opening_ is cleared in endOpening, or just
    // before RunMainScript.
    if (opening_)
        return;
    opening_ = true;
    // app_ is cleared before list_.Activate, whose OnActivate runs FormActivate. With no app_,
    // that handler only stops the script timer and sets the caption; it does not tear down the
    // project that was open before.
    app_ = nullptr;
    list_.Activate();
    host::InitScriptHost();
    // The application object made by the new host becomes the open project's.
    app_ = host::MrvApp();
    GlobalTimer->SetEnabled(false);

    toolkit::TRectangle &curtain = *list_.RecCurtain;
    curtain.SetAlign(toolkit::TAlignLayout::Contents);
    curtain.Fill()->SetColor(0xFF000000);
    curtain.BringToFront();
    curtain.SetVisible(true);
    FreeProjectEntryForms(list_);

    Timers->SetProject(app_);
    Timers->Stop();

    app_->fAppUserDisplayName = services::UserInfo.userDisplayName;
    app_->fAppUserGUID = services::UserInfo.userGUID;
    // DataText holds the firm and project GUIDs separated by '|'. QStringList::value returns an
    // empty string for a missing part instead of reading out of range.
    const QStringList parts = item.DataText().split(u'|');
    Captured captured;
    captured.firmGUID = parts.value(0).trimmed();
    captured.projectGUID = parts.value(1).trimmed();
    // Tag is the index into ProjectList. An index out of range leaves the name empty rather than
    // reading past the end.
    const int index = item.property("Tag").toInt();
    if (index >= 0 && std::size_t(index) < list_.ProjectList.size())
        captured.projectName = list_.ProjectList[std::size_t(index)].Project_Name;
    app_->fAppProjectName = captured.projectName;
    list_.loadingScreen->ShowProject(item.Pic(), captured.projectName);
    list_.loadingScreen->SetVisible(true);
    list_.loadingScreen->BringToFront();
    list_.loadingScreen->StartLoadingAnimation();

    // The GUIDs name the project in the cloud and its folders.
    if (!host::IsGuidShaped(captured.firmGUID) || !host::IsGuidShaped(captured.projectGUID)) {
        tellOpeningFailed(QStringLiteral("the project's firm or project is not a GUID"));
        endOpening();
        return;
    }
    startWorker(captured);
}

void TProjectOpener::startWorker(const Captured &captured)
{
    // The scope is built from captured values, so the task never touches the item or the list.
    const services::TProjectScope scope{captured.firmGUID, captured.projectGUID};
    // The continuation runs only if the opener still exists when it reaches the main thread.
    QPointer<TProjectOpener> self(this);
    platform::startTask([self, scope, captured] {
        std::exception_ptr downloadError;
        try {
            // Any exception is caught inside the task and carried as an exception_ptr to the main
            // thread, where it is reported.
            services::LoadProjectParams(QString(), QString(), scope);
        } catch (...) {
            downloadError = std::current_exception();
        }
        // The wait happens whether or not the download failed.
        platform::clock().sleep(kProjectOpenWaitMs);
        platform::runOnMain([self, captured, downloadError] {
            if (self)
                self->continueOpening(captured, downloadError);
        });
    });
}

void TProjectOpener::continueOpening(const Captured &captured, std::exception_ptr downloadError)
{
    // If app_ was cleared while the task ran, for example by EndProject, the opening only ends.
    if (!app_) {
        endOpening();
        return;
    }
    if (downloadError) {
        tellOpeningFailed(platform::describeError(downloadError));
        endOpening();
        return;
    }
    QString mainText;
    try {
        mainText = PrepareProjectRun(*app_, captured.firmGUID, captured.projectGUID, *Timers);
    } catch (const std::exception &error) {
        Timers->Stop();
        tellOpeningFailed(services::ExceptionMessage(error));
        endOpening();
        return;
    }
    if (mainText.trimmed().isEmpty()) {
        // Nothing would run and nothing would show: the user learns why.
        const QString message =
            services::PickLangText(QStringLiteral("The project \"%1\" has no main script (parameter MAIN of the "
                                                  "module PROJECT.SCRIPT), so it shows nothing.|\"%1\" projesinin "
                                                  "ana betiği yok (PROJECT.SCRIPT modülünün MAIN parametresi), bu "
                                                  "yüzden hiçbir şey göstermiyor."))
                .arg(captured.projectName);
        // endOpening runs before the message is shown, so the animation has stopped and the count
        // has risen while the user reads it.
        std::fprintf(stderr, "morvane: %s\n", qPrintable(message));
        endOpening();
        platform::dialogs().showMessage(message);
        return;
    }
    // A scripter left from a previous opening is forgotten before the new run fills the slot.
    dropMainScripter();
    mainScripterApp_ = app_;
    TMainScriptRun run{.app = *app_,
                       .reportObject = list_,
                       .mainScripter = mainScripter_,
                       .running = &list_.InOpenMyFormEvent,
                       .openFormEvent = [this](int kind, int display, int record,
                                               int filter) { OpenMyFormEvent(kind, display, record, filter); },
                       .runFormEvent = [this](host::TOpenFormParams *params) { RunFormEvent(params); }};
    // The loading frame goes when the main script returns or fails; while it
    // shows its screens modally the frame stays under them.
    opening_ = false;
    RunMainScript(run, mainText);
    endOpening();
}

void TProjectOpener::tellOpeningFailed(const QString &reason)
{
    const QString message = QStringLiteral("The project could not be opened: %1").arg(reason);
    std::fprintf(stderr, "morvane: %s\n", qPrintable(message));
    platform::dialogs().showError(message);
}

void TProjectOpener::endOpening()
{
    opening_ = false;
    ++openingsDone_;
    list_.loadingScreen->StopLoadingAnimation();
}

void TProjectOpener::FormActivate()
{
    // While the list is busy with a taskbar operation, activation leaves everything as it is.
    if (list_.OnTaskBarOperation)
        return;
    // ProjectScriptTimer stops on every activation that gets this far, even when the project stays
    // open.
    Timers->ProjectScriptTimer->SetEnabled(false);
    // While a project opens its application object is already the new one.
    if (app_ && !list_.InOpenMyFormEvent && !opening_) {
        app_->SetHoldScreen(false);
        app_->ProjectTimer()->SetEnabled(false);
        Timers->SetProject(nullptr);
        app_ = nullptr;
        list_.FrmLastProjectBaseTemplateForm = nullptr;
        list_.FrmThreadsView = nullptr;
        list_.FrmPollex = nullptr;
        ForgetTemplateForm(services::ftBaseCustoms);
        FreeProfileFrame();
        list_.AppSingleProjectForm = nullptr;
        // The only project's tile: once its screens are closed, the way back
        // to it.
        if (list_.AppSingleProject)
            list_.LytBody->SetVisible(true);
    }
    // The caption is set on every activation that gets here, whether or not the project ended.
    list_.SetCaption(QStringLiteral("Win32"));
}

void TProjectOpener::OpenMyFormEvent(int OpenFormTemplate, int OpenDisplayType, int RecordOption, int FilterOption)
{
    if (!app_)
        return;
    // The flag is saved and restored rather than set to false afterwards. A nested opening
    // therefore leaves the outer one's flag true. An exception restores the flag before it is
    // rethrown.
    const bool wasRunning = list_.InOpenMyFormEvent;
    list_.InOpenMyFormEvent = true;
    host::TOpenFormParams *params =
        NewOpenFormParams(*app_, OpenFormTemplate, OpenDisplayType, RecordOption, FilterOption);
    try {
        OpenTemplateForm(*params);
    } catch (...) {
        list_.InOpenMyFormEvent = wasRunning;
        throw;
    }
    list_.InOpenMyFormEvent = wasRunning;
}

void TProjectOpener::RunFormEvent(host::TOpenFormParams *OpenFormParams)
{
    // A null parameter object opens nothing.
    if (OpenFormParams)
        OpenTemplateForm(*OpenFormParams);
}

void TProjectOpener::OpenTemplateForm(host::TOpenFormParams &OpenFormParams)
{
    if (!app_)
        return;
    // The context lets the opened form clear the list's search box and record itself as the last
    // template form.
    TTemplateOpenContext context{.app = *app_,
                                 .projectList = &list_,
                                 .clearSearch = [this] { list_.EdtSearch->SetText(QString()); },
                                 .lastTemplateForm = &list_.FrmLastProjectBaseTemplateForm};
    shell::OpenTemplateForm(OpenFormParams, context);
}

void TProjectOpener::EndProject()
{
    // Timers stop first, then the project's scripts halt, then its windows close once the list's
    // pointers to them are cleared.
    GlobalTimer->SetEnabled(false);
    Timers->Stop();
    if (app_)
        app_->SetHoldScreen(false);
    Timers->SetProject(nullptr);
    // Scripts are halted on the current host's app, which is looked up again rather than taken
    // from app_.
    if (host::TMrvApp *host = host::MrvApp())
        HaltProjectScripts(*host);
    app_ = nullptr;
    FreeProfileFrame();
    list_.AppSingleProjectForm = nullptr;
    list_.FrmLastProjectBaseTemplateForm = nullptr;
    list_.FrmThreadsView = nullptr;
    list_.FrmPollex = nullptr;
    CloseProjectWindows(list_);
}

// Each hook looks up the project list when it is called. When no list exists, EndRunningProject
// does nothing and SingleProjectForm gives nullptr.
void InstallProjectOpening()
{
    AccountHooks().EndRunningProject = [] {
        if (TFrmProjectList *list = FrmProjectList())
            TProjectOpener::Of(*list).EndProject();
    };
    AccountHooks().SingleProjectForm = []() -> toolkit::TForm * {
        const TFrmProjectList *list = FrmProjectList();
        return list ? list->AppSingleProjectForm.data() : nullptr;
    };
    ShellScreens().ProjectClicked = [](TFrmProjectList &list, host::TSkinItem &item) {
        TProjectOpener::Of(list).ProjectClicked(item);
    };
}

} // namespace shell
