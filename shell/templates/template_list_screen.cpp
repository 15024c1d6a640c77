/*
 * Adapts a T_FrmBaseTemplateForm to the ITemplateScreen interface the project opener drives, and
 * each screen call forwards straight to the form's fields, labels or methods. The factory builds a
 * form of the requested class name and wraps it in a screen whose Qt parent is that form, so the
 * screen is destroyed with it. InstallTemplateScreens registers one static factory with
 * TemplateScreenFactoryHook and fills two TemplateScreens() hooks. One hook hands a pick in a list
 * to the answering form, along with a snapshot of the list's state; the other opens the thread
 * entry form with no owner.
 */
#include "shell/templates/template_list_screen.h"

#include "shell/opening/template_form_opener.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/label.h"

namespace shell::templates {

// The form is the QObject parent, so Qt deletes the screen when the form goes, and form_ never
// outlives the form it refers to.
TTemplateListScreen::TTemplateListScreen(T_FrmBaseTemplateForm &form) : QObject(&form), form_(form) {}

toolkit::TForm &TTemplateListScreen::Form() { return form_; }

// The int is cast to services::TFormTemplate as it is, with no range check here.
void TTemplateListScreen::SetupTemplate(int kind) { form_.SetupTemplate(services::TFormTemplate(kind)); }

// Only the pointer is stored on the form.
void TTemplateListScreen::SetCustomOpenParams(host::TOpenFormParams *params) { form_.CustomOpenParams = params; }

void TTemplateListScreen::SetProjectNameText(const QString &text) { form_.LblProjectName->SetText(text); }

QString TTemplateListScreen::BrowseText() const { return form_.LblBrowse->Text(); }

void TTemplateListScreen::SetBrowseText(const QString &text) { form_.LblBrowse->SetText(text); }

void TTemplateListScreen::SetBackForm(toolkit::TCommonCustomForm *form)
{
    // qobject_cast yields null when the given form is not a toolkit::TForm, so such a back form is
    // stored as null rather than under the wrong type.
    form_.BackForm = qobject_cast<toolkit::TForm *>(form);
}

void TTemplateListScreen::SetOpenOptions(int recordOption, int filterOption, int listObject)
{
    // All three ints are cast and stored before SetFormOptions runs, so it sees the new record,
    // filter and list-object options together.
    form_.CallRecordOption = host::TFormRecordOption(recordOption);
    form_.CallFilterOption = host::TFormFilterOption(filterOption);
    form_.CallListObject = host::TFormListObject(listObject);
    form_.SetFormOptions();
}

QString TTemplateListScreen::FormNameFieldValue() const { return form_.FormNameFieldValue; }

QString TTemplateListScreen::FormGUIDFieldValue() const { return form_.FormGUIDFieldValue; }

QString TTemplateListScreen::FormSelectedFilter() const { return form_.FormSelectedFilter; }

void TTemplateListScreen::SetBackFormValues(const QString &guid, const QString &selectedFilter)
{
    // Both back-form values are written here, and nothing is reloaded.
    form_.BackFormGUIDFiledValue = guid;
    form_.BackFormSelectedFilter = selectedFilter;
}

void TTemplateListScreen::LoadFormOnStyle(int displayType)
{
    form_.LoadFormOnStyle(host::TFormDisplayType(displayType));
}

// Reloading goes through the refresh image's click handler, the same path a user click takes.
void TTemplateListScreen::ReloadFormData() { form_.ImgRefreshClick(); }

ITemplateScreen *TTemplateListScreenFactory::CreateTemplateScreen(const QString &className,
                                                                 toolkit::TComponent *owner)
{
    // CreateTemplateFormOfClass gives null for an unknown class name (the test's TFrmNoSuchList),
    // and the factory passes that null on.
    T_FrmBaseTemplateForm *form = CreateTemplateFormOfClass(className, owner);
    // Owned by its form.
    return form ? new TTemplateListScreen(*form) : nullptr;
}

void TTemplateListScreenFactory::OpenThreadForm()
{
    // Without this check, calling an empty std::function would throw std::bad_function_call; this
    // throws ETemplateScreenError with a readable message instead.
    if (!TemplateScreens().OpenThreadForm)
        throw ETemplateScreenError(QStringLiteral("No thread entry form is installed"));
    TemplateScreens().OpenThreadForm();
}

namespace {

void openAnswersFromList(T_FrmBaseTemplateForm &list)
{
    // The QPointer turns null once the list is destroyed, so a Refresh that runs after the
    // answering form outlives its list does nothing.
    const QPointer<T_FrmBaseTemplateForm> guarded(&list);
    // Caption, GUID, filter, browse text and picked name are copied now, and later changes on the
    // list do not reach the owner; only Refresh acts on the list later.
    TPollexListOwner owner{.Caption = list.Caption(),
                           .FormGUIDFieldValue = list.FormGUIDFieldValue,
                           .FormSelectedFilter = list.FormSelectedFilter,
                           .BrowseCaption = list.LblBrowse->Text(),
                           .PickedName = list.FormNameFieldValue,
                           .Refresh =
                               [guarded] {
                                   if (guarded)
                                       guarded->ImgRefreshClick();
                               }};
    TPollexOpening opening;
    opening.OwnerForm = &list;
    opening.ListOwner = std::move(owner);
    OpenPollexAnswersForm(opening);
}

} // namespace

void InstallTemplateScreens()
{
    // This is a function-local static, so there is one factory for the program. A second call
    // reinstalls the same object and overwrites both hooks.
    static TTemplateListScreenFactory factory;
    TemplateScreenFactoryHook::install(&factory);
    TemplateScreens().OpenPollexAnswersForm = openAnswersFromList;
    // The thread entry form is opened with a null owner.
    TemplateScreens().OpenThreadForm = [] { detail::OpenThreadForm(nullptr); };
}

} // namespace shell::templates
