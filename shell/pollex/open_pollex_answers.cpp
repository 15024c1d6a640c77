#include "shell/pollex/open_pollex_answers.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_controls.h"
#include "services/base_dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/pollex_cloud.h"
#include "shell/window_placement.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"

#include <QWidget>

namespace shell {

namespace {

QPointer<TFrmPollexAnswers> currentForm;

inline constexpr int kBrowseLimit = 100;

QString browseText(const TPollexListOwner &owner)
{
    const auto compose = [&owner](const QString &name) {
        return owner.BrowseCaption.isEmpty() ? QStringLiteral(">>") + name
                                             : owner.BrowseCaption + u'\\' + name;
    };
    const QString text = compose(owner.PickedName);
    return text.length() > kBrowseLimit ? compose(owner.PickedName.left(10) + QStringLiteral("...")) : text;
}

void freePreviousForm()
{
    if (!currentForm)
        return;
    // Freed from the event loop: the call may come from a script that the
    // old form is running. Its name is given up now for the new form.
    TFrmPollexAnswers *previous = currentForm;
    currentForm.clear();
    previous->Hide();
    previous->SetName(QString());
    previous->deleteLater();
}

} // namespace

TFrmPollexAnswers *FrmPollexAnswers() { return currentForm; }

TFrmPollexAnswers *OpenPollexAnswersForm(const TPollexOpening &opening)
{
    using services::PickLangText;
    freePreviousForm();

    services::TPSelectedInfo none;
    const services::TPSelectedInfo &selected = services::SelectedInfo ? *services::SelectedInfo : none;
    host::TMrvApp *app = host::MrvApp();
    const auto stopped = [] {
        services::BtMes(PickLangText(QStringLiteral("Pollex Thread Update Post Failed And Stopped!|Anket ve Test "
                                                    "İçin Kayıt Güncelleme Başarısız. Devam Edilemiyor!")));
        return nullptr;
    };
    if (!services::CloudInsertUpdateRecord(
            14, pollex::OpeningThreadJSON(selected.Rec_Thread_GUID, selected.Rec_Thread_Code,
                                          selected.Rec_Thread_Name)))
        return stopped();
    // A run started on a Pollex, with no thread picked (the survey list),
    // belongs to the thread that this post has just made: its answers, its
    // answers file and its completion go to that thread. Answers that no
    // thread owns are never sent.
    QString threadGUID = selected.Rec_Thread_GUID;
    if (threadGUID.isEmpty() && app)
        threadGUID = app->fLastResultGUID;
    if (threadGUID.isEmpty())
        return stopped();

    auto *form = new TFrmPollexAnswers(app ? app->FormMain() : nullptr);
    currentForm = form;
    form->PollexGUID = selected.Rec_Pollex_GUID;
    form->PollexName = selected.Rec_Pollex_Name;
    form->ThreadGUID = threadGUID;
    form->ThreadCode = selected.Rec_Thread_Code;
    form->ThreadName = selected.Rec_Thread_Name;
    form->SetFormTheme();
    form->OnCompletedScript = opening.OnCompletedScript;
    form->OnCompleteErrorScript = opening.OnCompleteErrorScript;
    form->OnHideScript = opening.OnHideScript;

    if (opening.ListOwner) {
        const TPollexListOwner &owner = *opening.ListOwner;
        form->SetCaption(owner.Caption + PickLangText(QStringLiteral(" Answers| Cevaplar")));
        form->BackFormGUIDFiledValue = owner.FormGUIDFieldValue;
        form->BackFormSelectedFilter = owner.FormSelectedFilter;
        form->SetBrowseText(browseText(owner));
        // The list may be gone by the time a run is sent.
        const QPointer<toolkit::TForm> ownerForm = opening.OwnerForm;
        form->RefreshBackForm = [ownerForm, refresh = owner.Refresh] {
            if (ownerForm && refresh)
                refresh();
        };
    } else {
        form->PnlBrowse->SetVisible(false);
    }

    form->BtnStartPollex->SetCaption(PickLangText(QStringLiteral("Start|Başla")));
    form->BtnStartPollex->SetTag(-1);
    form->LblQuestion_Type->SetText(QString());
    form->LblRecordCount->SetText(QString());
    form->LblRecordCount->SetVisible(false);
    form->NewAnswersDataset();
    form->Question_Description->SetText(QString());
    form->PnlQuestionDescription->SetHeight(30);
    form->BackForm = opening.OwnerForm;

    form->LoadSavedAnswers();
    form->SetupPollexOptions();

    form->ShowLayout(form->BtnStartPollex->Visible() ? TFrmPollexAnswers::lkBody : TFrmPollexAnswers::lkStart);
    // Over the list it was opened from (or the main form) rather than at
    // the screen's centre, when that window is on screen.
    const toolkit::TCommonCustomForm *over =
        opening.OwnerForm ? static_cast<const toolkit::TCommonCustomForm *>(opening.OwnerForm.data())
                          : (app ? app->FormMain() : nullptr);
    if (over && over->window() && over->window()->isVisible()) {
        form->SetPosition(toolkit::TFormPosition::Designed);
        CentreOverWindow(*form, over);
    }
    form->Show();
    form->keyboardToPage();
    return form;
}

void InstallPollexAnswersHook()
{
    host::TMrvApp *app = host::MrvApp();
    if (!app)
        return;
    app->OpenPollexAnswersEvent = [](toolkit::TForm *OwnerForm, const QString &OnCompletedScript,
                                     const QString &OnCompleteErrorScript, const QString &OnHideScript) {
        OpenPollexAnswersForm({OwnerForm, std::nullopt, OnCompletedScript, OnCompleteErrorScript, OnHideScript});
    };
}

} // namespace shell
