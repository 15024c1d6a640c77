/*
 * Fills the shared TemplateScreens() table with the hand-overs that template list forms call to
 * open the detail form, the quick-add frame and the thread entry form, and to return a guide pick
 * to a thread or detail form. Each opener copies the list's current values into a caller record.
 * It also passes a refresh callback that clicks the list's refresh image, so a post in the opened
 * form reloads the list. The lists reach these functions only after InstallTemplateDetailScreens
 * has stored them in the table.
 */
#include "shell/templates/detail/install_detail_screens.h"

#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/detail_caller.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/thread_caller.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"

#include <QPointer>

namespace shell::templates::detail {
namespace {

// The list may be gone when a form it opened finishes a post.
std::function<void()> pressRefreshOf(T_FrmBaseTemplateForm &list)
{
    // The callback also does nothing when the list exists but has no refresh image, so a list
    // without that control is never reloaded this way.
    return [list = QPointer<T_FrmBaseTemplateForm>(&list)] {
        if (list && list->ImgRefresh)
            list->ImgRefresh->Click();
    };
}

void showDetailFor(T_FrmBaseTemplateForm &list)
{
    TDetailCaller caller;
    caller.role = TDetailCallerRole::TemplateList;
    caller.form = &list;
    caller.caption = list.Caption();
    caller.callTemplate = list.CallTemplate;
    caller.editGUID = list.EditGUIDFieldValue;
    caller.backFormGUID = list.BackFormGUIDFiledValue;
    caller.prefix = list.FieldNamePrefixStr;
    caller.refreshCaller = pressRefreshOf(list);
    // The returned detail form is kept on the list in FrmTemplateDetail, so the list can reach the
    // form it opened.
    list.FrmTemplateDetail = ShowTemplateDetail(caller);
}

TRecordOptions detailRecordOptions(const templates::TRecordOptions &options)
{
    // The two namespaces each define their own TRecordOptions, so the fields are copied one by
    // one; SelectedInfo lands in GlobalSelectedInfo under a different name.
    TRecordOptions converted;
    converted.FormReferenceFieldName = options.FormReferenceFieldName;
    converted.BackFormGUIDFiledValue = options.BackFormGUIDFiledValue;
    converted.FormCodeFieldName = options.FormCodeFieldName;
    converted.FormNameFieldName = options.FormNameFieldName;
    converted.FieldNamePrefixStr = options.FieldNamePrefixStr;
    converted.CallTemplate = options.CallTemplate;
    converted.GlobalSelectedInfo = options.SelectedInfo;
    converted.CallDisplayType = options.CallDisplayType;
    converted.ParamAddNewImageIsActive = options.ParamAddNewImageIsActive;
    return converted;
}

void showQuickAddOver(T_FrmBaseTemplateForm &list, const templates::TRecordOptions &options)
{
    // The frame reports a display type as an int, and the list is reloaded in that style after the
    // cast back to host::TFormDisplayType; a list destroyed meanwhile is skipped through the
    // QPointer.
    AddNewRecord(&list, detailRecordOptions(options),
                 [list = QPointer<T_FrmBaseTemplateForm>(&list)](int displayType) {
                     if (list)
                         list->LoadFormOnStyle(static_cast<host::TFormDisplayType>(displayType));
                 });
}

void showThreadEntryFor(T_FrmBaseTemplateForm &list)
{
    TThreadCaller caller;
    caller.form = &list;
    caller.caption = list.Caption();
    caller.FormGUIDFieldValue = list.FormGUIDFieldValue;
    caller.FormNameFieldValue = list.FormNameFieldValue;
    caller.FormSelectedFilter = list.FormSelectedFilter;
    // When the list has no browse label, the thread form gets an empty browse caption instead of
    // dereferencing null.
    caller.browseCaption = list.LblBrowse ? list.LblBrowse->Text() : QString();
    caller.refreshCaller = pressRefreshOf(list);
    OpenThreadForm(&caller);
}

void guideToThreadForm(toolkit::TForm &backForm)
{
    // qobject_cast yields null for any other form class, so a back form that is not a TFrmThread
    // is left untouched; a thread form gets its selected info refilled with ftNone before it is
    // shown.
    if (auto *thread = qobject_cast<TFrmThread *>(&backForm)) {
        thread->FillSelectedInfo(services::ftNone);
        thread->Show();
    }
}

void guideToDetailForm(toolkit::TForm &backForm)
{
    // Only a T_FrmBaseTemplateXDetail back form reacts; GuideCallAfterDo runs before the form is
    // made visible again.
    if (auto *detail = qobject_cast<T_FrmBaseTemplateXDetail *>(&backForm)) {
        detail->GuideCallAfterDo();
        detail->SetVisible(true);
    }
}

} // namespace

void InstallTemplateDetailScreens()
{
    TTemplateScreens &screens = TemplateScreens();
    // Each assignment replaces the handler the table held, so running the installer twice stores
    // the same functions again.
    screens.ShowTemplateDetail = showDetailFor;
    screens.ShowQuickAdd = showQuickAddOver;
    screens.ShowThreadEntry = showThreadEntryFor;
    screens.GuideToThreadForm = guideToThreadForm;
    screens.GuideToDetailForm = guideToDetailForm;
}

} // namespace shell::templates::detail
