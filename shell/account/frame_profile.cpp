/*
 * Provides the slide-in profile panel for the signed-in session: avatar, display name, an ID that
 * can be copied, reports, account deletion, logout and exit. One panel is kept in the file's
 * guarded pointer. ShowProfileFrame places it on the single-project form when there is one, else
 * on the project list, and replaces a panel owned by another form. Delete and logout both go
 * through ask, which fills and runs a confirmation dialog whose first button calls back into
 * ConfirmTaskDialogDialogButtonClick, dispatched on the tag set before asking. Both paths end the
 * session, hide the session's screens and bring up the sign-in form from the main form.
 */
#include "shell/account/frame_profile.h"
#include "host/forms/screen_form_text.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/export/clipboard.h"
#include "host/ui/screen_icons.h"
#include "platform/dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/query_result.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_messages.h"
#include "shell/account/frm_report.h"
#include "shell/account/session_end.h"
#include "shell/account/slide_animation.h"
#include "shell/frm_main.h"
#include "shell/login/sign_in_road.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/font.h"
#include "toolkit/streaming/form_parts.h"

#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace shell {

namespace {

using services::PickLangText;

const QString kProfileFrameName = QStringLiteral("FrameProfile");

// The one profile panel; the QPointer turns null once the panel is deleted, so the checks below
// treat a freed panel as none.
QPointer<TFrameProfile> profilePage;

// Starting size for the ID; fitOnOneLine steps down from it.
constexpr float kUserIDFontSize = 9;

// An ID has no place to break its line: its text shrinks until it fits the
// panel, so that all of it can be read.
void fitOnOneLine(toolkit::TLabel &label, float width)
{
    float size = kUserIDFontSize;
    label.Font()->SetSize(size);
    // Shrinks in steps of 0.5 and stops once the size is 6 or less. From 9 that is at most six
    // steps (9, 8.5 … 6), and a text still too wide at 6 stays at 6.
    while (size > 6 && QFontMetricsF(label.Font()->toQFont()).horizontalAdvance(label.Text()) > width) {
        size -= 0.5f;
        label.Font()->SetSize(size);
    }
}

// The reply of the deletion as the first field of its first row.
QString deletionAnswer()
{
    // A null, empty or fieldless result gives an empty string; exceptions thrown by the request or
    // the parse pass on to the caller.
    const std::unique_ptr<services::TMvJSONQuery> rows = services::JSONToQuery(services::DelMember());
    if (!rows || rows->isEmpty() || rows->fieldCount() == 0)
        return QString();
    rows->first();
    return rows->field(0).asString();
}

// The screens of the signed-in session: the project list, and the single
// project's form when the profile was shown on it.
struct TSessionScreens {
    // Guarded pointers, so a screen freed while the session ends reads as null afterwards.
    QPointer<TFrmProjectList> projectList;
    QPointer<toolkit::TForm> singleProjectForm;
};

// Captured in deleteAccount and logout before EndSignedInSession, and used after it.
TSessionScreens sessionScreens() { return {FrmProjectList(), SingleProjectFormOrNull()}; }

// Once the session has ended the sign-in form is the only screen: nothing
// of the signed-out member's projects stays on view.
void hideSessionScreens(const TSessionScreens &screens)
{
    // The list is emptied before it is hidden.
    if (screens.projectList) {
        screens.projectList->ClearProjectList();
        screens.projectList->Hide();
    }
    if (screens.singleProjectForm)
        screens.singleProjectForm->Hide();
}

} // namespace

void ShowProfileFrame()
{
    // Prefers the single-project form; with neither form present nothing is shown.
    toolkit::TForm *host = SingleProjectFormOrNull();
    if (!host)
        host = FrmProjectList();
    if (!host)
        return;
    // A frame left on another form (its single-project form is gone) does
    // not serve this one.
    if (profilePage && profilePage->Owner() != host)
        FreeProfileFrame();
    // Made once per host form, filling that form's content area.
    if (!profilePage) {
        profilePage = new TFrameProfile(host);
        profilePage->SetParent(host);
        profilePage->SetAlign(toolkit::TAlignLayout::Contents);
    }
    profilePage->Open();
}

TFrameProfile *ProfilePage() { return profilePage.data(); }

void FreeProfileFrame()
{
    if (!profilePage)
        return;
    // The global is cleared first; the panel is then hidden, its animation stopped and its name
    // emptied while deleteLater waits for the event loop.
    TFrameProfile *frame = profilePage.data();
    profilePage = nullptr;
    frame->SetVisible(false);
    frame->FloatContainerAnimation->Stop();
    frame->SetName(QString());
    frame->deleteLater();
}

TFrameProfile::TFrameProfile(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    // The form text is read and the parts looked up before the slide animation is made, because
    // the animation takes RecProfileContainer.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frame_profile.form"));
    findParts();
    showPictures();
    FloatContainerAnimation = new TSlideAnimation(RecProfileContainer, kSlideMs, this);
    // Only these three captions go through PickLangText; LblVersion takes kProfileVersionText as
    // is.
    for (toolkit::TLabel *label : {LblDeleteAccount, LblLogout, LblExit})
        label->SetText(PickLangText(label->Text()));
    LblVersion->SetText(kProfileVersionText);
    // The panel stays hidden until Open.
    SetVisible(false);
}

TFrameProfile::~TFrameProfile() = default;

void TFrameProfile::findParts()
{
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    RecProfileContainer = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecProfileContainer"));
    RecProfileAvatar = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecProfileAvatar"));
    ImgAvatar = FormPart<toolkit::TImage>(this, QStringLiteral("ImgAvatar"));
    LblUserID = FormPart<toolkit::TLabel>(this, QStringLiteral("LblUserID"));
    RecUserFullName = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecUserFullName"));
    LblDisplayName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblDisplayName"));
    RecReports = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecReports"));
    BtLabel1 = FormPart<toolkit::TLabel>(this, QStringLiteral("BtLabel1"));
    RecDeleteAccount = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecDeleteAccount"));
    LblDeleteAccount = FormPart<toolkit::TLabel>(this, QStringLiteral("LblDeleteAccount"));
    ImgDeleteAccount = FormPart<toolkit::TImage>(this, QStringLiteral("ImgDeleteAccount"));
    RecLogout = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecLogout"));
    LblLogout = FormPart<toolkit::TLabel>(this, QStringLiteral("LblLogout"));
    ImgLogout = FormPart<toolkit::TImage>(this, QStringLiteral("ImgLogout"));
    RecExit = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecExit"));
    LblExit = FormPart<toolkit::TLabel>(this, QStringLiteral("LblExit"));
    ImgExit = FormPart<toolkit::TImage>(this, QStringLiteral("ImgExit"));
    LblVersion = FormPart<toolkit::TLabel>(this, QStringLiteral("LblVersion"));
    mvRcQRPanel = FormPart<toolkit::TRectangle>(this, QStringLiteral("mvRcQRPanel"));
}

void TFrameProfile::showPictures()
{
    using host::ui::TScreenIcon;
    const std::pair<toolkit::TImage *, TScreenIcon> pictures[] = {{ImgAvatar, TScreenIcon::Avatar},
                                                                  {ImgDeleteAccount, TScreenIcon::Delete},
                                                                  {ImgLogout, TScreenIcon::Logout},
                                                                  {ImgExit, TScreenIcon::Exit}};
    // Drawn at twice the size they are shown at, for sharp edges when scaled.
    for (const auto &[image, role] : pictures)
        image->Bitmap()->setImage(host::ui::ScreenIconImage(role, 2 * int(std::max(image->Width(), image->Height()))));
}

void TFrameProfile::Open()
{
    // Falls back to the text User when no display name is set.
    LblDisplayName->SetText(services::UserInfo.userDisplayName.isEmpty() ? QStringLiteral("User")
                                                                        : services::UserInfo.userDisplayName);
    LblUserID->SetText(QString());
    // The ID is filled only when the project list is in single-project mode and the app object
    // exists; otherwise it stays empty, which also makes LblUserIDClick do nothing.
    if (const TFrmProjectList *list = FrmProjectList(); list && list->AppSingleProject)
        if (host::TMrvApp *app = host::MrvApp())
            LblUserID->SetText(app->property("AppUserGUID").toString());
    // The ID is fitted to the container's width less the label's left and right margins.
    fitOnOneLine(*LblUserID, RecProfileContainer->Width() - LblUserID->Margins()->Left() -
                                 LblUserID->Margins()->Right());
    SetVisible(true);
    BringToFront();
    // Every opening runs the container's slide from -200 to 0.
    FloatContainerAnimation->Run(-200, 0);
}

void TFrameProfile::LblUserIDClick(QObject *)
{
    // An empty ID is not copied and no message is shown.
    if (LblUserID->Text().isEmpty())
        return;
    host::SetClipboardValue(LblUserID->Text());
    ShowAccountMessage(QStringLiteral("Copied|Kopyalandı"));
}

void TFrameProfile::RecBodyClick(QObject *)
{
    // A click on the backdrop hides the panel and stops any slide still running.
    SetVisible(false);
    FloatContainerAnimation->Stop();
}

bool TFrameProfile::DialogKey(quint16 key)
{
    // Only this one key is handled here: it closes the panel as a backdrop click does and reports
    // the key as handled; every other key goes to the base layout.
    if (key != 27)
        return TLayout::DialogKey(key);
    RecBodyClick();
    return true;
}

void TFrameProfile::PrepareConfirmDialog()
{
    // Resets the tag and the two answer buttons; callers then set the tag for their own question.
    ConfirmTaskDialog.Tag = qDeleteAccount;
    ConfirmTaskDialog.Buttons = {PickLangText(QStringLiteral("Yes|Evet")), PickLangText(QStringLiteral("No|Hayır"))};
}

void TFrameProfile::ask(const QString &question)
{
    ConfirmTaskDialog.Content = PickLangText(question);
    // Asked through the project list's dialog when there is one, as its exit
    // question is.
    TExitTaskDialog *dialog = FrmProjectList() ? &FrmProjectList()->ExitTaskDialog : &ConfirmTaskDialog;
    // Content and buttons are copied onto the chosen dialog, but the tag stays on
    // ConfirmTaskDialog, which is what the button handler reads.
    dialog->Content = ConfirmTaskDialog.Content;
    dialog->Buttons = ConfirmTaskDialog.Buttons;
    const QPointer<TFrameProfile> self(this);
    // The callback holds a guarded pointer, so an answer given after the panel is gone does
    // nothing.
    dialog->OnDialogButtonClick = [self](int buttonID) {
        if (self)
            self->ConfirmTaskDialogDialogButtonClick(buttonID);
    };
    dialog->Execute();
}

void TFrameProfile::RecDeleteAccountClick(QObject *)
{
    PrepareConfirmDialog();
    ConfirmTaskDialog.Tag = qDeleteAccount;
    ask(QStringLiteral(
        "Are you sure you want to delete your user account?|Kullanıcı Hesabınızı Silmek İstediğinizden Emin Misiniz?"));
}

void TFrameProfile::RecLogoutClick(QObject *Sender)
{
    const auto *entry = qobject_cast<const toolkit::TComponent *>(Sender);
    // A null sender, or one that is not a component, counts as tag 0 and gets the question.
    const int senderTag = entry ? int(entry->Tag()) : 0;
    PrepareConfirmDialog();
    ConfirmTaskDialog.Tag = qLogout;
    // A sender with tag 1 skips the question and closes the main form straight away.
    if (senderTag == 1) {
        CloseMainForm();
        return;
    }
    ask(QStringLiteral("Are you sure you want to Logout ?|Oturumu Kapatmak İstediğinizden Emin Misiniz?"));
}

void TFrameProfile::ConfirmTaskDialogDialogButtonClick(int ButtonID)
{
    // Only the first button acts; any other answer leaves everything as it is.
    if (ButtonID != platform::kTaskDialogFirstButton)
        return;
    if (ConfirmTaskDialog.Tag == qDeleteAccount)
        deleteAccount();
    else if (ConfirmTaskDialog.Tag == qLogout)
        logout();
}

void TFrameProfile::deleteAccount()
{
    std::optional<QString> answer;
    // An rtl::Exception from the request shows the cloud-failure message and leaves the session as
    // it is.
    try {
        answer = deletionAnswer();
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the account could not be deleted: %s\n", qPrintable(error.message()));
        ShowAccountMessage(kCloudFailedMessage);
        return;
    }
    // Any reply other than 1, including the empty string from an empty result, is shown in front
    // of the error text and keeps the session; a reply of 0, for example, shows 0 followed by that
    // text.
    if (*answer != QStringLiteral("1")) {
        platform::dialogs().showMessage(
            *answer + PickLangText(QStringLiteral(" : ERROR!!! Unable to Delete Account!| : HATA: Hesap Silinemedi!")));
        return;
    }
    ShowAccountMessage(QStringLiteral("Account Deleted!|Hesap Silindi"));
    SetVisible(false);
    // The remaining steps use only the captured screens and free functions, not this panel's
    // members.
    const TSessionScreens screens = sessionScreens();
    // Ending the project may free this frame with the project's forms.
    EndSignedInSession();
    hideSessionScreens(screens);
    // The sign-in form is shown from the main form before the main form is hidden.
    if (TFrmMain *main = FrmMain()) {
        ShowSignInForm(*main);
        main->Hide();
    }
}

void TFrameProfile::logout()
{
    // Ends the session the same way a successful deletion does, but without any request.
    SetVisible(false);
    const TSessionScreens screens = sessionScreens();
    // Ending the project may free this frame with the project's forms.
    EndSignedInSession();
    hideSessionScreens(screens);
    if (TFrmMain *main = FrmMain()) {
        ShowSignInForm(*main);
        main->Hide();
    }
}

// Reports open on the form this panel sits on.
void TFrameProfile::RecReportsClick(QObject *) { ShowReportForm(toolkit::ParentFormOf(this)); }

} // namespace shell
