// T_FrmBaseTemplateForm: clicks on rows, the pick and its hand-overs,
// editing and adding, user actions, going back and closing.
#include "shell/templates/template_form_support.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/named_part.h"
#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/conversions.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/basket_post.h"
#include "shell/templates/csv_export.h"
#include "shell/templates/picked_run_pollex.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/string_list.h"

#include <QFontMetricsF>
#include <QUrl>


namespace shell::templates {

using namespace detail;
using host::NamedPart;
using services::PickLangText;

// ================================================================== clicks

void T_FrmBaseTemplateForm::startClickGuard()
{
    // The guard timer is created on the first guarded click and reused afterwards. It has no owner
    // and lives as long as this unique_ptr member.
    if (!timerForClick) {
        timerForClick = std::make_unique<toolkit::TTimer>(nullptr);
        timerForClick->SetInterval(kClickGuardStepMs);
        timerForClick->OnTimer =
            toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &T_FrmBaseTemplateForm::clickGuardTick, "clickGuardTick");
    }
    // Tag holds the milliseconds elapsed since the click. Resetting it gives every new click the
    // full guard time.
    timerForClick->SetTag(0);
    timerForClick->SetEnabled(true);
}

void T_FrmBaseTemplateForm::clickGuardTick()
{
    // Each tick adds one step to Tag, so the guard releases after kClickGuardMs divided by
    // kClickGuardStepMs ticks, rounded up.
    timerForClick->SetTag(timerForClick->Tag() + kClickGuardStepMs);
    if (timerForClick->Tag() >= kClickGuardMs) {
        wasFormItemClicked = false;
        timerForClick->SetTag(0);
        timerForClick->SetEnabled(false);
    }
}

void T_FrmBaseTemplateForm::FormListViewItemClickEx(QObject *, int itemIndex, const toolkit::TPointF &,
                                                    toolkit::TListItemDrawable *clicked)
{
    // A click that arrives while the guard holds, or that carries an index outside the list, is
    // dropped.
    if (wasFormItemClicked || itemIndex < 0 || itemIndex >= FormListView->Items()->Count())
        return;
    wasFormItemClicked = true;
    // Guide lists run no timer, so their flag is cleared in pickOnMainThread instead of by time.
    if (CallDisplayType != host::fdtGuide)
        startClickGuard();
    toolkit::TListViewItem *item = FormListView->Items()->Item(itemIndex);
    const QString objectName = clicked ? clicked->Name() : QString();
    // The drawable that was hit picks the action. The edit button edits the record whose GUID is
    // its TagString, and the image opens its picture. Anything else picks the row.
    if (objectName == QStringLiteral("BTN_EDIT")) {
        EditRecord(clicked->TagString());
    } else if (objectName == QStringLiteral("IMG_CONTENT")) {
        if (ParamImageInListView && !clicked->TagString().isEmpty())
            showPicture(clicked->TagString());
    } else {
        ListItemClicked(item->Detail(), item->Data(QStringLiteral("MAIN_TEXT")).toString());
    }
}

void T_FrmBaseTemplateForm::FormListViewButtonClick(QObject *sender, toolkit::TListViewItem *item,
                                                    toolkit::TListItemDrawable *button)
{
    // IndexOf returns -1 for an item that is not in the list, and the range check then drops the
    // click.
    FormListViewItemClickEx(sender, FormListView->Items()->IndexOf(item), toolkit::TPointF{}, button);
}

void T_FrmBaseTemplateForm::FormProlistViewClickItemDesignerPanelChild(QObject *, host::TSkinItem *item,
                                                                       host::TSkinFMXItemDesignerPanel *,
                                                                       toolkit::TFmxObject *child)
{
    if (!item)
        return;
    // Our controls carry no style name of their own: the component name
    // stands for it.
    const QString childName = child ? child->Name() : QString();
    // Component names compare case-insensitively here. The part of the row's data text before the
    // first ';' is passed to EditRecord as the GUID.
    if (childName.compare(QStringLiteral("BTN_EDIT"), Qt::CaseInsensitive) == 0) {
        EditRecord(services::mvGetStringTo(item->DataText(), QStringLiteral(";")).trimmed());
        return;
    }
    if (childName.compare(QStringLiteral("IMG_CONTENT"), Qt::CaseInsensitive) == 0) {
        if (ParamImageInListView && !item->PicGroupText().trimmed().isEmpty())
            showPicture(item->PicGroupText().trimmed());
        return;
    }
    ListItemClicked(item->DataText(), item->Caption().trimmed());
}

// ================================================================= gestures

void T_FrmBaseTemplateForm::FormListViewPullRefresh(QObject *)
{
    // The list reloads only when the pull happens at the top of the scroll range.
    if (FormListView->ScrollViewPos() <= 0)
        LoadFormOnStyle(CallDisplayType);
}

void T_FrmBaseTemplateForm::FormProlistViewPullDownRefresh(QObject *)
{
    // The reload may delete the form. The guarded pointer becomes null in that case, so the
    // pull-down indicator is stopped only on a living form.
    QPointer<T_FrmBaseTemplateForm> alive(this);
    LoadFormOnStyle(CallDisplayType);
    if (alive)
        FormProlistView->StopPullDownRefresh();
}

void T_FrmBaseTemplateForm::FormListViewDeletingItem(QObject *, int index, bool &canDelete)
{
    // The swipe's button edits the row; nothing is ever deleted here.
    canDelete = false;
    if (index < 0 || index >= FormListView->Items()->Count())
        return;
    // The text before the first ';' of the row's detail is the GUID to edit.
    EditRecord(services::mvGetStringTo(FormListView->Items()->Item(index)->Detail().trimmed(), QStringLiteral(";")));
}

void T_FrmBaseTemplateForm::showPicture(const QString &link)
{
    // The picture comes from the full-size form of the link. An image that fails to load returns
    // null, and then nothing is shown.
    const QImage picture = listPicture(FullSizePictureLink(link.trimmed()));
    if (picture.isNull())
        return;
    // The picture is saved to one fixed file under the app path, overwritten by each call, and
    // opened only if the save succeeds.
    const QString path = services::AppPath + QStringLiteral("imageTemp.jpg");
    if (picture.save(path, "JPG"))
        toolkit::UrlOpener()(QUrl::fromLocalFile(path));
}

void T_FrmBaseTemplateForm::ListItemClicked(const QString &detailText, const QString &name)
{
    const QString detail = detailText.trimmed();
    // The trimmed detail is split at ';' into the GUID and the code of the picked record.
    const QString guid = services::mvGetStringTo(detail, QStringLiteral(";"));
    const QString code = services::mvGetStringAfter(detail, QStringLiteral(";"));
    // Lists opened for a pick show the progress screen and defer the pick. A background task waits
    // kPickDelayMs, then hands the pick back to the main thread. The captured guarded pointer
    // skips the pick if the form was deleted in between.
    if (CallDisplayType != host::fdtNone) {
        ShowProgressScreen(FrmProgressScreenBaseTemplate, *this);
        QPointer<T_FrmBaseTemplateForm> form(this);
        platform::startTask([form, guid, code, name] {
            platform::clock().sleep(kPickDelayMs);
            platform::runOnMain([form, guid, code, name] {
                if (form)
                    form->pickOnMainThread(guid, code, name);
            });
        });
        return;
    }
    // Plain lists only run the click hook. The picked values are stored first so the script can
    // read them, and with no hook the click does nothing.
    const QString script = hookText(QStringLiteral(".SCRIPT.ListView"), QStringLiteral("OnBeforeClick"));
    if (script.isEmpty())
        return;
    FormGUIDFieldValue = guid;
    FormCodeFieldValue = code;
    FormNameFieldValue = name;
    selectPickedRecord(guid, code, name);
    runHook(script);
}

void T_FrmBaseTemplateForm::pickOnMainThread(const QString &guid, const QString &code, const QString &name)
{
    // The progress screen goes whatever happens below.
    struct HideProgress {
        QPointer<T_FrmBaseTemplateForm> form;
        ~HideProgress()
        {
            if (form)
                HideProgressScreen(form->FrmProgressScreenBaseTemplate);
        }
    } hideProgress{this};
    FormGUIDFieldValue = guid;
    FormCodeFieldValue = code;
    FormNameFieldValue = name;
    selectPickedRecord(guid, code, name);
    // The filter is the GUID field name, " = ", then the quoted GUID. With a field named ID and a
    // GUID of abc, it reads ID = followed by abc in quotes.
    FormSelectedFilter = names_.GUID + QStringLiteral(" = ") + services::WideQuotedStr(guid);
    // Only single and guide lists copy the picked record into the app's selected data set, each
    // with its own call.
    if (app()) {
        if (CallDisplayType == host::fdtSingle)
            app()->BtAssignToSelectedItemDataSet(loadFormDataQry_.get(), FormSelectedFilter);
        else if (CallDisplayType == host::fdtGuide)
            app()->BtAssignToSelectedItemDataSetGuide(loadFormDataQry_.get(), FormSelectedFilter);
    }
    if (const QString script = hookText(QStringLiteral(".SCRIPT.ListView"), QStringLiteral("OnBeforeClick"));
        !script.isEmpty()) {
        runHook(script);
        // A hook that clears fResumeLocalEvent stops the pick before any screen opens.
        if (app() && !app()->fResumeLocalEvent) {
            // A guide list has no click guard timer: release the pick here,
            // or the list would stay frozen.
            wasFormItemClicked = false;
            return;
        }
    }
    TTemplateScreens &screens = TemplateScreens();
    // Thread-view and pollex kinds open the answers form whatever the display type. The screen
    // hook is preferred, and the app's event is the fallback.
    if (CallTemplate == services::ftThreadsView || CallTemplate == services::ftPollexs) {
        if (screens.OpenPollexAnswersForm)
            screens.OpenPollexAnswersForm(*this);
        else if (app() && app()->OpenPollexAnswersEvent)
            app()->OpenPollexAnswersEvent(this, QString(), QString(), QString());
    } else if (CallDisplayType == host::fdtSingle) {
        if (screens.ShowThreadEntry)
            screens.ShowThreadEntry(*this);
    } else if (CallDisplayType == host::fdtGuide) {
        // A guide hands the picked values to its back form, then hides itself.
        GuideValuesTransferToBackForm();
        Hide();
    }
}

void T_FrmBaseTemplateForm::selectPickedRecord(const QString &guid, const QString &code, const QString &name)
{
    // Without selected info, nothing is recorded, not even the pollex selection.
    if (!services::SelectedInfo)
        return;
    services::SetSelectedInfo(*services::SelectedInfo, CallTemplate, guid, code, name);
    // A thread-view pick also selects the run pollex for the picked GUID from the loaded data.
    if (CallTemplate == services::ftThreadsView)
        SelectPickedRunPollex(loadFormDataQry_.get(), names_.GUID, guid, *services::SelectedInfo);
}

void T_FrmBaseTemplateForm::GuideValuesTransferToBackForm()
{
    if (!BackForm)
        return;
    // The back form's script class name chooses the hand-over. Back forms of any other class
    // receive nothing.
    const QString backClass = scriptClassName(*BackForm);
    if (backClass == QStringLiteral("TFrmThread")) {
        if (TemplateScreens().GuideToThreadForm)
            TemplateScreens().GuideToThreadForm(*BackForm);
    } else if (backClass == QStringLiteral("T_FrmBaseTemplateXDetail")) {
        if (TemplateScreens().GuideToDetailForm)
            TemplateScreens().GuideToDetailForm(*BackForm);
    }
}

// ========================================================= edit and actions

void T_FrmBaseTemplateForm::EditRecord(const QString &guid)
{
    // The GUID is trimmed before it is stored, and FrmTemplateDetail is cleared before the detail
    // screen is asked for.
    EditGUIDFieldValue = guid.trimmed();
    FrmTemplateDetail.clear();
    if (TemplateScreens().ShowTemplateDetail)
        TemplateScreens().ShowTemplateDetail(*this);
}

void T_FrmBaseTemplateForm::BtnAddNewRecordClick(QObject *)
{
    // froAddNew opens quick add with this form's record options. froAddNewDetail opens the detail
    // screen with an empty GUID, unlike EditRecord, which sets one.
    if (CallRecordOption == host::froAddNew) {
        if (TemplateScreens().ShowQuickAdd)
            TemplateScreens().ShowQuickAdd(
                *this, templates::TRecordOptions{names_.Reference, BackFormGUIDFiledValue, names_.Code, names_.Name,
                                      FieldNamePrefixStr, CallTemplate, services::SelectedInfo, CallDisplayType,
                                      ParamAddNewImageIsActive});
    } else if (CallRecordOption == host::froAddNewDetail) {
        EditGUIDFieldValue.clear();
        FrmTemplateDetail.clear();
        if (TemplateScreens().ShowTemplateDetail)
            TemplateScreens().ShowTemplateDetail(*this);
    }
}

void T_FrmBaseTemplateForm::BtnUserActionsClick(QObject *)
{
    const int index = CmbUserActionList->ItemIndex();
    // The combo index selects from userActionNames_, so no selection (-1) or an index past the
    // names does nothing.
    if (index < 0 || index >= userActionNames_.size())
        return;
    // The script is the project parameter under the form template name plus ".SCRIPT.USERDEFINED",
    // keyed by the chosen action's name.
    const QString script =
        services::GetProjectParam(fFormTemplateName() + QStringLiteral(".SCRIPT.USERDEFINED"), userActionNames_[index])
            .Value_Text;
    // The resume flag is reset even when no script follows.
    if (app())
        app()->fResumeLocalEvent = true;
    if (script.isEmpty())
        return;
    // When the hook fails, the scripter's log is shown to the user.
    if (!runHook(script) && app())
        services::BtMes(app()->LocalScripterLog);
}

// ========================================================== back and close

void T_FrmBaseTemplateForm::BtnGoBackClick(QObject *)
{
    // Typed amounts are lost only when the form goes (not from the home
    // screen of a single-project run, which stays).
    if (!ThisFormIsFirst && !mayLeaveEntries())
        return;
    // The right menu is freed before any screen changes.
    if (TemplateScreens().FreeMenuRight)
        TemplateScreens().FreeMenuRight();
    TFrmProjectList *projects = FrmProjectList();
    // Applies only to the first form of a single-project run.
    if (projects && projects->AppSingleProject && ThisFormIsFirst) {
        // The home screen's avatar: the profile, on this screen, which runs
        // modally (the project list behind it takes no input). Whatever
        // screen was active when it opened, it never hides: nothing would be
        // left to go back to.
        projects->AppSingleProjectForm = this;
        if (ShellScreens().ShowProfile)
            ShellScreens().ShowProfile();
    } else if (BackForm && scriptClassName(*BackForm) == QStringLiteral("TAppMainForm")) {
        if (projects)
            projects->Show();
        Hide();
    } else {
        // In the ordinary case the lists are cleared, and the back form is reactivated and raised.
        clearLists();
        Hide();
        if (BackForm) {
            BackForm->Activate();
            BackForm->BringToFront();
        }
    }
    // Close goes through FormCloseQuery, which refuses for the first form, so that form stays
    // open.
    Close();
}

void T_FrmBaseTemplateForm::BtnFormMenuClick(QObject *)
{
    if (TemplateScreens().ShowMenuRight)
        TemplateScreens().ShowMenuRight(*this);
}

void T_FrmBaseTemplateForm::FormCloseQuery(QObject *, bool &CanClose)
{
    // The first form never closes. Any other closes only when mayLeaveEntries agrees.
    CanClose = !ThisFormIsFirst && mayLeaveEntries();
}

void T_FrmBaseTemplateForm::FormClose(QObject *, toolkit::TCloseAction &)
{
    // Closing a guide list hands its values back, just as a pick does.
    if (CallDisplayType == host::fdtGuide) {
        GuideValuesTransferToBackForm();
        Hide();
    }
}

void T_FrmBaseTemplateForm::FormHide(QObject *)
{
    TFrmProjectList *projects = FrmProjectList();
    // Hiding closes the form only while the project list is visible. The flag stops the nested
    // Close from re-entering this handler.
    if (closingFromHide_ || !projects || !projects->Visible())
        return;
    closingFromHide_ = true;
    Close();
    closingFromHide_ = false;
}

} // namespace shell::templates
