/*
 * Keeps the project list's record of the open thread entry and survey forms up to date, and tears
 * down a project's windows and scripts. The Note functions replace hooks of the template screens
 * and of the application object with wrappers. Each wrapper first calls the hook it found, then
 * copies the form just opened onto the list. An empty hook is left empty, so these functions only
 * take effect once the hooks are installed. FreeProjectEntryForms serves a project click, while
 * CloseProjectWindows and HaltProjectScripts serve a project's end.
 */
#include "shell/opening/project_forms.h"

#include "host/app/mrv_app.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "shell/account/frm_base_register.h"
#include "shell/frm_main.h"
#include "shell/login/frm_base_login.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_screens.h"

#include <QPointer>

#include <vector>

namespace shell {

namespace {

void noteThreadForm()
{
    // Reads the current thread form after the wrapped hook has run. Nothing is noted while no
    // project list exists.
    if (TFrmProjectList *list = FrmProjectList())
        list->FrmThreadsView = templates::detail::CurrentThreadForm();
}

void notePollexForm()
{
    if (TFrmProjectList *list = FrmProjectList())
        list->FrmPollex = FrmPollexAnswers();
}

// Freed from the event loop, nameless meanwhile so that a new form can take
// the name.
void freeLater(toolkit::TForm *form)
{
    if (!form)
        return;
    // Hidden at once, so it leaves the screen even though deleteLater frees it only when the event
    // loop runs again.
    form->Hide();
    form->SetName(QString());
    form->deleteLater();
}

} // namespace

void NoteProjectFormOpenings()
{
    templates::TTemplateScreens &screens = templates::TemplateScreens();
    // Each wrapper captures the previous hook by value, so it calls that hook rather than itself.
    // Calling this function twice would wrap twice and note each opening twice.
    if (auto showThreadEntry = screens.ShowThreadEntry)
        screens.ShowThreadEntry = [showThreadEntry](templates::T_FrmBaseTemplateForm &backForm) {
            showThreadEntry(backForm);
            noteThreadForm();
        };
    if (auto openThreadForm = screens.OpenThreadForm)
        screens.OpenThreadForm = [openThreadForm] {
            openThreadForm();
            noteThreadForm();
        };
    if (auto openAnswers = screens.OpenPollexAnswersForm)
        screens.OpenPollexAnswersForm = [openAnswers](templates::T_FrmBaseTemplateForm &form) {
            openAnswers(form);
            notePollexForm();
        };
}

void NoteScriptPollexOpenings()
{
    host::TMrvApp *app = host::MrvApp();
    if (!app || !app->OpenPollexAnswersEvent)
        return;
    app->OpenPollexAnswersEvent = [open = app->OpenPollexAnswersEvent](
                                      toolkit::TForm *OwnerForm, const QString &OnCompletedScript,
                                      const QString &OnCompleteErrorScript, const QString &OnHideScript) {
        open(OwnerForm, OnCompletedScript, OnCompleteErrorScript, OnHideScript);
        notePollexForm();
    };
}

void FreeProjectEntryForms(TFrmProjectList &list)
{
    freeLater(templates::detail::CurrentThreadForm());
    // The list's pointer is cleared, since the form it names is about to be freed.
    list.FrmThreadsView = nullptr;
    freeLater(templates::detail::CurrentTemplateDetail());
}

void CloseProjectWindows(const TFrmProjectList &list)
{
    // The list, the main form and the sign-in and registration forms stay. Every other form is
    // collected for closing.
    const auto staysForTheSession = [&list](const toolkit::TCommonCustomForm *form) {
        return form == &list || qobject_cast<const TFrmMain *>(form) || qobject_cast<const TFrmBaseLogin *>(form) ||
               qobject_cast<const TFrmBaseRegister *>(form);
    };
    // Hiding a form runs its handlers, which may free other forms.
    std::vector<QPointer<toolkit::TCommonCustomForm>> forms;
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (!staysForTheSession(form))
            forms.emplace_back(form);
    // A form freed by an earlier Hide or Release turns its QPointer null, and that entry is
    // skipped.
    for (const QPointer<toolkit::TCommonCustomForm> &form : forms) {
        if (!form)
            continue;
        // A form for which host::FreeRefusal gives a non-empty answer is only hidden. Any other
        // form is released.
        if (!host::FreeRefusal(form).isEmpty())
            form->Hide();
        else
            form->Release();
    }
}

void HaltProjectScripts(host::TMrvApp &app)
{
    // IsAlive is checked before Running, so a scripter that is no longer alive is never touched.
    for (const host::TMrvApp::ScripterEntry &entry : app.ScripterList())
        if (KSTScripter::IsAlive(entry.Scripter) && entry.Scripter->Running())
            entry.Scripter->Halt();
    // Template screens run their hooks in the global scripter.
    if (KSTScripter *global = host::GlobalScripter(); global && global->Running())
        global->Halt();
}

} // namespace shell
