#include "shell/opening/project_forms.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_screens.h"

namespace shell {

namespace {

void noteThreadForm()
{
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
    form->Hide();
    form->SetName(QString());
    form->deleteLater();
}

} // namespace

void NoteProjectFormOpenings()
{
    templates::TTemplateScreens &screens = templates::TemplateScreens();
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
    list.FrmThreadsView = nullptr;
    freeLater(templates::detail::CurrentTemplateDetail());
}

} // namespace shell
