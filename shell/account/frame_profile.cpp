#include "shell/account/frame_profile.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/export/clipboard.h"
#include "platform/dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/query_result.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_layout.h"
#include "shell/account/account_messages.h"
#include "shell/account/frm_report.h"
#include "shell/account/session_end.h"
#include "shell/account/slide_animation.h"
#include "shell/frm_main.h"
#include "shell/login/sign_in_road.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/graphics/font.h"

#include <QFontMetricsF>
#include <QPointer>

#include <cstdio>

namespace shell {

namespace {

using namespace account_layout;
using services::PickLangText;

const QString kProfileFrameName = QStringLiteral("FrameProfile");

QPointer<TFrameProfile> profilePage;

toolkit::TRectangle *entry(TFrameProfile *frame, const char *name, const char *labelName, toolkit::TLabel *&label,
                           float y)
{
    auto *rectangle = Part<toolkit::TRectangle>(frame, frame->RecProfileContainer, name, toolkit::TAlignLayout::Top, 40);
    rectangle->Position()->SetY(y);
    rectangle->Margins()->SetRect({8, 4, 8, 0});
    rectangle->SetXRadius(8);
    rectangle->SetYRadius(8);
    rectangle->Fill()->SetColor(0xFFF1F3F2);
    rectangle->Stroke()->SetKind(toolkit::TBrushKind::None);
    rectangle->SetHitTest(true);
    label = Part<toolkit::TLabel>(frame, rectangle, labelName, toolkit::TAlignLayout::Client, 40);
    label->Margins()->SetLeft(12);
    return rectangle;
}

constexpr float kUserIDFontSize = 9;

// An ID has no place to break its line: its text shrinks until it fits the
// panel, so that all of it can be read.
void fitOnOneLine(toolkit::TLabel &label, float width)
{
    float size = kUserIDFontSize;
    label.Font()->SetSize(size);
    while (size > 6 && QFontMetricsF(label.Font()->toQFont()).horizontalAdvance(label.Text()) > width) {
        size -= 0.5f;
        label.Font()->SetSize(size);
    }
}

// The reply of the deletion as the first field of its first row.
QString deletionAnswer()
{
    const std::unique_ptr<services::TMvJSONQuery> rows = services::JSONToQuery(services::DelMember());
    if (!rows || rows->isEmpty() || rows->fieldCount() == 0)
        return QString();
    rows->first();
    return rows->field(0).asString();
}

// The screens of the signed-in session: the project list, and the single
// project's form when the profile was shown on it.
struct TSessionScreens {
    QPointer<TFrmProjectList> projectList;
    QPointer<toolkit::TForm> singleProjectForm;
};

TSessionScreens sessionScreens() { return {FrmProjectList(), SingleProjectFormOrNull()}; }

// Once the session has ended the sign-in form is the only screen: nothing
// of the signed-out member's projects stays on view.
void hideSessionScreens(const TSessionScreens &screens)
{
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
    toolkit::TForm *host = SingleProjectFormOrNull();
    if (!host)
        host = FrmProjectList();
    if (!host)
        return;
    // A frame left on another form (its single-project form is gone) does
    // not serve this one.
    if (profilePage && profilePage->Owner() != host)
        FreeProfileFrame();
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
    TFrameProfile *frame = profilePage.data();
    profilePage = nullptr;
    frame->SetVisible(false);
    frame->FloatContainerAnimation->Stop();
    frame->SetName(QString());
    frame->deleteLater();
}

TFrameProfile::TFrameProfile(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    SetName(kProfileFrameName);
    buildParts();
    FloatContainerAnimation = new TSlideAnimation(RecProfileContainer, kSlideMs, this);
    for (toolkit::TLabel *label : {LblDeleteAccount, LblLogout, LblExit})
        label->SetText(PickLangText(label->Text()));
    LblVersion->SetText(kProfileVersionText);
    SetVisible(false);
}

TFrameProfile::~TFrameProfile() = default;

void TFrameProfile::buildParts()
{
    using toolkit::TAlignLayout;
    RecBody = Veil(this, this, [this] { RecBodyClick(); });

    RecProfileContainer = Part<toolkit::TRectangle>(this, this, "RecProfileContainer", TAlignLayout::Left,
                                                    kContainerWidth);
    RecProfileContainer->Fill()->SetColor(toolkit::claWhite);
    RecProfileContainer->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecProfileContainer->SetXRadius(15);
    RecProfileContainer->SetYRadius(15);
    RecProfileContainer->SetCorners(toolkit::TCorners{toolkit::TCorner::TopRight, toolkit::TCorner::BottomRight});
    RecProfileContainer->Padding()->SetTop(16);

    RecProfileAvatar = Part<toolkit::TRectangle>(this, RecProfileContainer, "RecProfileAvatar", TAlignLayout::Top, 64);
    RecProfileAvatar->Position()->SetY(1000);
    RecProfileAvatar->Margins()->SetRect({53, 0, 53, 0});
    RecProfileAvatar->SetXRadius(32);
    RecProfileAvatar->SetYRadius(32);
    RecProfileAvatar->Fill()->SetColor(kBrandColor);
    RecProfileAvatar->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecProfileAvatar->SetHitTest(true);
    RecProfileAvatar->OnClick = toolkit::TNotifyEvent([this](QObject *) { LblUserIDClick(); });
    ImgAvatar = Part<toolkit::TLabel>(this, RecProfileAvatar, "ImgAvatar", TAlignLayout::Client, 64);
    ImgAvatar->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    ImgAvatar->TextSettings()->SetFontColor(toolkit::claWhite);
    ImgAvatar->Font()->SetSize(26);

    RecUserFullName = Part<toolkit::TRectangle>(this, RecProfileContainer, "RecUserFullName", TAlignLayout::Top, 30);
    RecUserFullName->Position()->SetY(2000);
    RecUserFullName->Margins()->SetTop(8);
    RecUserFullName->Fill()->SetKind(toolkit::TBrushKind::None);
    RecUserFullName->Stroke()->SetKind(toolkit::TBrushKind::None);
    LblDisplayName = Part<toolkit::TLabel>(this, RecUserFullName, "LblDisplayName", TAlignLayout::Client, 30);
    LblDisplayName->SetText(QStringLiteral("User"));
    LblDisplayName->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    LblDisplayName->Font()->SetSize(15);
    LblUserID = Part<toolkit::TLabel>(this, RecProfileContainer, "LblUserID", TAlignLayout::Top, 34);
    LblUserID->Position()->SetY(3000);
    LblUserID->Margins()->SetRect({8, 0, 8, 6});
    LblUserID->SetText(QStringLiteral("1234567890*12"));
    LblUserID->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    LblUserID->TextSettings()->SetWordWrap(true);
    LblUserID->Font()->SetSize(kUserIDFontSize);
    LblUserID->SetHitTest(true);
    LblUserID->OnClick = toolkit::TNotifyEvent([this](QObject *) { LblUserIDClick(); });

    RecReports = entry(this, "RecReports", "BtLabel1", BtLabel1, 4000);
    BtLabel1->SetText(QStringLiteral("Project Reports"));
    RecReports->SetVisible(false);
    RecReports->OnClick = toolkit::TNotifyEvent([this](QObject *) { RecReportsClick(); });
    RecDeleteAccount = entry(this, "RecDeleteAccount", "LblDeleteAccount", LblDeleteAccount, 5000);
    LblDeleteAccount->SetText(QStringLiteral("Delete Account|Hesabı Sil"));
    RecDeleteAccount->OnClick = toolkit::TNotifyEvent([this](QObject *) { RecDeleteAccountClick(); });
    RecLogout = entry(this, "RecLogout", "LblLogout", LblLogout, 6000);
    LblLogout->SetText(QStringLiteral("Logout|Oturum Kapat"));
    RecLogout->SetTag(0);
    RecLogout->OnClick = toolkit::TNotifyEvent([this](QObject *) { RecLogoutClick(0); });
    RecExit = entry(this, "RecExit", "LblExit", LblExit, 7000);
    LblExit->SetText(QStringLiteral("Exit|Çıkış"));
    RecExit->SetTag(1);
    RecExit->OnClick = toolkit::TNotifyEvent([this](QObject *) { RecLogoutClick(1); });

    LblVersion = Part<toolkit::TLabel>(this, RecProfileContainer, "LblVersion", TAlignLayout::Bottom, 36);
    LblVersion->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    LblVersion->Font()->SetSize(9);
    mvRcQRPanel = Part<toolkit::TRectangle>(this, RecProfileContainer, "mvRcQRPanel", TAlignLayout::Bottom, 0);
    mvRcQRPanel->SetVisible(false);
}

void TFrameProfile::Open()
{
    LblDisplayName->SetText(services::UserInfo.userDisplayName.isEmpty() ? QStringLiteral("User")
                                                                        : services::UserInfo.userDisplayName);
    ImgAvatar->SetText(LblDisplayName->Text().left(1).toUpper());
    LblUserID->SetText(QString());
    if (const TFrmProjectList *list = FrmProjectList(); list && list->AppSingleProject)
        if (host::TMrvApp *app = host::MrvApp())
            LblUserID->SetText(app->property("AppUserGUID").toString());
    fitOnOneLine(*LblUserID, RecProfileContainer->Width() - LblUserID->Margins()->Left() -
                                 LblUserID->Margins()->Right());
    SetVisible(true);
    BringToFront();
    FloatContainerAnimation->Run(-200, 0);
}

void TFrameProfile::LblUserIDClick()
{
    if (LblUserID->Text().isEmpty())
        return;
    host::SetClipboardValue(LblUserID->Text());
    ShowAccountMessage(QStringLiteral("Copied|Kopyalandı"));
}

void TFrameProfile::RecBodyClick()
{
    SetVisible(false);
    FloatContainerAnimation->Stop();
}

bool TFrameProfile::DialogKey(quint16 key)
{
    if (key != 27)
        return TLayout::DialogKey(key);
    RecBodyClick();
    return true;
}

void TFrameProfile::PrepareConfirmDialog()
{
    ConfirmTaskDialog.Tag = qDeleteAccount;
    ConfirmTaskDialog.Buttons = {PickLangText(QStringLiteral("Yes|Evet")), PickLangText(QStringLiteral("No|Hayır"))};
}

void TFrameProfile::ask(const QString &question)
{
    ConfirmTaskDialog.Content = PickLangText(question);
    // Asked through the project list's dialog when there is one, as its exit
    // question is.
    TExitTaskDialog *dialog = FrmProjectList() ? &FrmProjectList()->ExitTaskDialog : &ConfirmTaskDialog;
    dialog->Content = ConfirmTaskDialog.Content;
    dialog->Buttons = ConfirmTaskDialog.Buttons;
    const QPointer<TFrameProfile> self(this);
    dialog->OnDialogButtonClick = [self](int buttonID) {
        if (self)
            self->ConfirmTaskDialogDialogButtonClick(buttonID);
    };
    dialog->Execute();
}

void TFrameProfile::RecDeleteAccountClick()
{
    PrepareConfirmDialog();
    ConfirmTaskDialog.Tag = qDeleteAccount;
    ask(QStringLiteral(
        "Are you sure you want to delete your user account?|Kullanıcı Hesabınızı Silmek İstediğinizden Emin Misiniz?"));
}

void TFrameProfile::RecLogoutClick(int senderTag)
{
    PrepareConfirmDialog();
    ConfirmTaskDialog.Tag = qLogout;
    if (senderTag == 1) {
        if (toolkit::TCommonCustomForm *mainForm = toolkit::Application()->MainForm())
            mainForm->Close();
        else if (TFrmMain *main = FrmMain())
            main->Close();
        return;
    }
    ask(QStringLiteral("Are you sure you want to Logout ?|Oturumu Kapatmak İstediğinizden Emin Misiniz?"));
}

void TFrameProfile::ConfirmTaskDialogDialogButtonClick(int ButtonID)
{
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
    try {
        answer = deletionAnswer();
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the account could not be deleted: %s\n", qPrintable(error.message()));
        ShowAccountMessage(kCloudFailedMessage);
        return;
    }
    if (*answer != QStringLiteral("1")) {
        platform::dialogs().showMessage(
            *answer + PickLangText(QStringLiteral(" : ERROR!!! Unable to Delete Account!| : HATA: Hesap Silinemedi!")));
        return;
    }
    ShowAccountMessage(QStringLiteral("Account Deleted!|Hesap Silindi"));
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

void TFrameProfile::logout()
{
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

void TFrameProfile::RecReportsClick() { ShowReportForm(toolkit::ParentFormOf(this)); }

} // namespace shell
