#include "shell/login/frm_base_login.h"

#include "host/services/base_web_view.h"
#include "platform/dialogs.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/login/consent_check_box.h"
#include "shell/login/sign_in.h"
#include "shell/pictures/picture_fetch.h"
#include "shell/shell_screens.h"
#include "shell/tab_chain.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"

#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <type_traits>

namespace shell {

namespace {

TFrmBaseLogin *currentLoginForm = nullptr;

inline constexpr toolkit::TAlphaColor kBrandColor = 0xFF3CB187;
inline constexpr float kFieldHeight = 36;
inline constexpr float kSideMargin = 24;
// The bands stacked from the top (logo, title, the two fields with their
// labels, consent, remember-me, login, account row) and the brand line at
// the bottom take 521 pixels; the account row's label and button 318.
inline constexpr int kMinimumClientWidth = 320;
inline constexpr int kMinimumClientHeight = 530;

template <typename Control>
Control *makePart(TFrmBaseLogin *form, toolkit::TFmxObject *parent, const char *name, toolkit::TAlignLayout align,
                  float height)
{
    // Bands on one side stack in the order of their position: each new one
    // starts below the ones before it.
    static float nextPosition = 0;
    auto *control = new Control(form);
    control->SetName(QString::fromLatin1(name));
    control->SetParent(parent);
    nextPosition += 10000;
    control->Position()->SetY(nextPosition);
    control->SetAlign(align);
    control->SetHeight(height);
    // The form's own colours and sizes are its look; only the font family
    // follows the style.
    if constexpr (std::is_base_of_v<toolkit::TTextLook, Control>)
        control->SetStyledSettings(toolkit::TStyledSetting::Family);
    return control;
}

// Coloured, underlined and with the hand cursor, so the user sees it can
// be clicked.
void lookLikeALink(toolkit::TLabel *label)
{
    label->TextSettings()->SetFontColor(kBrandColor);
    label->Font()->SetStyle(toolkit::fsUnderline);
    label->SetCursor(toolkit::crHandPoint);
    label->SetHitTest(true);
}

void setSideMargins(toolkit::TControl *control, float top)
{
    control->Margins()->SetLeft(kSideMargin);
    control->Margins()->SetRight(kSideMargin);
    control->Margins()->SetTop(top);
}

} // namespace

TFrmBaseLogin *FrmBaseLogin() { return currentLoginForm; }

QString PrivacyPolicyURL() { return MakerSiteURL(QStringLiteral("/gizlilik.html")); }

TFrmBaseLogin::TFrmBaseLogin(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmBaseLogin"));
    SetCaption(QStringLiteral("Login"));
    SetPosition(toolkit::TFormPosition::ScreenCenter);
    SetClientWidth(360);
    SetClientHeight(640);
    buildParts();

    OnShow = toolkit::TNotifyEvent([this](QObject *) { FormShow(); }, this, QStringLiteral("FormShow"));
    OnClose = toolkit::TCloseEvent([this](QObject *, toolkit::TCloseAction &) { FormClose(); }, this,
                                   QStringLiteral("FormClose"));
    currentLoginForm = this;
    FormCreate();
}

TFrmBaseLogin::~TFrmBaseLogin()
{
    if (currentLoginForm == this)
        currentLoginForm = nullptr;
}

void TFrmBaseLogin::buildParts()
{
    using toolkit::TAlignLayout;
    Background = makePart<toolkit::TRectangle>(this, this, "Background", TAlignLayout::Contents, 640);
    Background->Fill()->SetColor(0xFFF4F6F5);
    Background->Stroke()->SetKind(toolkit::TBrushKind::None);

    SkinFMXScrollBoxContent1 =
        makePart<toolkit::TLayout>(this, this, "SkinFMXScrollBoxContent1", TAlignLayout::Client, 640);

    MostTopPanel = makePart<toolkit::TRectangle>(this, SkinFMXScrollBoxContent1, "MostTopPanel", TAlignLayout::Top, 110);
    MostTopPanel->Fill()->SetColor(kBrandColor);
    MostTopPanel->Stroke()->SetKind(toolkit::TBrushKind::None);
    auto *logo = makePart<toolkit::TLabel>(this, MostTopPanel, "LogoLabel", TAlignLayout::Client, 110);
    logo->SetText(QStringLiteral("Morvane"));
    logo->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    logo->TextSettings()->SetFontColor(toolkit::claWhite);
    logo->Font()->SetSize(28);

    TopLabel = makePart<toolkit::TLabel>(this, SkinFMXScrollBoxContent1, "TopLabel", TAlignLayout::Top, 44);
    TopLabel->SetText(QStringLiteral("Giriş"));
    TopLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    TopLabel->Font()->SetSize(20);
    setSideMargins(TopLabel, 8);
    ExitButton = makePart<toolkit::TButton>(this, TopLabel, "ExitButton", TAlignLayout::Right, 44);
    ExitButton->SetWidth(44);
    ExitButton->SetText(QStringLiteral("✕"));
    ExitButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { ExitButtonClick(); });

    userInfos = makePart<toolkit::TLayout>(this, SkinFMXScrollBoxContent1, "userInfos", TAlignLayout::Client, 480);

    LabelUsername = makePart<toolkit::TLabel>(this, userInfos, "LabelUsername", TAlignLayout::Top, 22);
    LabelUsername->SetText(QStringLiteral("E-posta"));
    setSideMargins(LabelUsername, 8);
    Username = makePart<toolkit::TLayout>(this, userInfos, "Username", TAlignLayout::Top, kFieldHeight);
    setSideMargins(Username, 2);
    EditUsername = makePart<toolkit::TEdit>(this, Username, "EditUsername", TAlignLayout::Client, kFieldHeight);
    EditUsername->SetTextPrompt(QStringLiteral("E-posta adresinizi girin"));

    LabelPassword = makePart<toolkit::TLabel>(this, userInfos, "LabelPassword", TAlignLayout::Top, 22);
    LabelPassword->SetText(QStringLiteral("Şifre"));
    setSideMargins(LabelPassword, 10);
    ForgetPassword = makePart<toolkit::TLabel>(this, LabelPassword, "ForgetPassword", TAlignLayout::Right, 22);
    ForgetPassword->SetWidth(150);
    ForgetPassword->SetText(QStringLiteral("Şifremi Unuttum"));
    ForgetPassword->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    lookLikeALink(ForgetPassword);
    ForgetPassword->OnClick = toolkit::TNotifyEvent([this](QObject *) { ForgetPasswordClick(); });

    PasswordLayout = makePart<toolkit::TLayout>(this, userInfos, "PasswordLayout", TAlignLayout::Top, kFieldHeight);
    setSideMargins(PasswordLayout, 2);
    PasswordEye = makePart<toolkit::TButton>(this, PasswordLayout, "PasswordEye", TAlignLayout::Right, kFieldHeight);
    PasswordEye->SetWidth(kFieldHeight + 8);
    PasswordEye->SetText(QStringLiteral("◉"));
    PasswordEye->SetStaysPressed(true);
    PasswordEye->SetIsPressed(true);
    PasswordEye->OnClick = toolkit::TNotifyEvent([this](QObject *) { PasswordEyeClick(); });
    editPassword = makePart<toolkit::TEdit>(this, PasswordLayout, "editPassword", TAlignLayout::Client, kFieldHeight);
    editPassword->SetPassword(true);
    editPassword->SetTextPrompt(QStringLiteral("Şifrenizi girin"));

    CheckBoxLayout = makePart<toolkit::TLayout>(this, userInfos, "CheckBoxLayout", TAlignLayout::Top, 50);
    setSideMargins(CheckBoxLayout, 10);
    auto *consent = makePart<TConsentCheckBox>(this, CheckBoxLayout, "CheckBoxLabel", TAlignLayout::Top, 25);
    CheckBoxLabel = consent;
    CheckBoxLabel->SetText(QStringLiteral("Kayıt Koşulları"));
    CheckBoxLabel->OnChange = toolkit::TNotifyEvent([this](QObject *) { CheckBoxLabelChange(); });
    // The consent sentence wraps in a narrow window: the box grows to the
    // lines it takes, the policy link stays below it.
    CheckBoxLabel->OnResize = toolkit::TNotifyEvent([this](QObject *) { fitConsentBox(); });
    PrivacyPolicyLabel = makePart<toolkit::TLabel>(this, CheckBoxLayout, "PrivacyPolicyLabel", TAlignLayout::Top, 22);
    PrivacyPolicyLabel->SetText(QStringLiteral("Gizlilik Politikası"));
    lookLikeALink(PrivacyPolicyLabel);
    PrivacyPolicyLabel->OnClick = toolkit::TNotifyEvent([this](QObject *) { PrivacyPolicyLabelClick(); });

    CheckRemindMe = makePart<toolkit::TCheckBox>(this, userInfos, "CheckRemindMe", TAlignLayout::Top, 25);
    CheckRemindMe->SetText(QStringLiteral("Remember Me|Beni Hatırla"));
    setSideMargins(CheckRemindMe, 4);

    btnLogin = makePart<toolkit::TButton>(this, userInfos, "btnLogin", TAlignLayout::Top, 44);
    btnLogin->SetText(QStringLiteral("Giriş"));
    btnLogin->SetDefault(true);
    setSideMargins(btnLogin, 14);
    btnLogin->OnClick = toolkit::TNotifyEvent([this](QObject *) { btnLoginClick(); }, this,
                                              QStringLiteral("btnLoginClick"));

    auto *accountRow = makePart<toolkit::TLayout>(this, userInfos, "AccLayout", TAlignLayout::Top, 32);
    setSideMargins(accountRow, 14);
    AccButton = makePart<toolkit::TButton>(this, accountRow, "AccButton", TAlignLayout::Right, 32);
    AccButton->SetWidth(120);
    AccButton->SetText(QStringLiteral("Kaydol"));
    AccButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { AccButtonClick(); });
    AccLabel = makePart<toolkit::TLabel>(this, accountRow, "AccLabel", TAlignLayout::Client, 32);
    AccLabel->SetText(QStringLiteral("Hesabınız yok mu?"));

    auto *registerRow = makePart<toolkit::TLayout>(this, userInfos, "RegisterLayout", TAlignLayout::Top, 32);
    setSideMargins(registerRow, 6);
    RegisterButton = makePart<toolkit::TButton>(this, registerRow, "RegisterButton", TAlignLayout::Right, 32);
    RegisterButton->SetWidth(120);
    RegisterButton->SetText(QStringLiteral("Keşfet"));
    RegisterLabel = makePart<toolkit::TLabel>(this, registerRow, "RegisterLabel", TAlignLayout::Client, 32);
    RegisterLabel->SetText(QStringLiteral("Üye olmadan"));
    // Designed without a handler: exploring without an account is not
    // offered by this runtime.
    registerRow->SetVisible(false);

    Bilgi = makePart<toolkit::TText>(this, userInfos, "Bilgi", TAlignLayout::Top, 20);
    Bilgi->SetVisible(false);

    BrandLabel = makePart<toolkit::TLabel>(this, this, "BrandLabel", TAlignLayout::Bottom, 28);
    BrandLabel->SetText(QStringLiteral("morvane"));
    BrandLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);

    // Tab follows the form from top to bottom, whatever order the parts
    // were made in (the eye button is made before its edit).
    ChainTabOrder({EditUsername, editPassword, PasswordEye, CheckBoxLabel, CheckRemindMe, btnLogin, AccButton,
                   ExitButton});
    // Below this every control still fits, the login button included.
    if (QWidget *own = window())
        own->setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
}

void TFrmBaseLogin::FormCreate()
{
    using services::PickLangText;
    CheckBoxLabel->SetHeight(25);
    CheckBoxLayout->SetHeight(50);

    TopLabel->SetText(PickLangText(QStringLiteral("Login|Giriş")));
    SetCaption(TopLabel->Text());
    LabelUsername->SetText(PickLangText(QStringLiteral("E-Mail|E-Posta")));
    EditUsername->SetTextPrompt(PickLangText(QStringLiteral("Enter your e-mail address|E-Posta Adresinizi Giriniz")));
    LabelPassword->SetText(PickLangText(QStringLiteral("Password|Şifre")));
    editPassword->SetTextPrompt(PickLangText(QStringLiteral("Enter your password|Şifrenizi Giriniz")));
    ForgetPassword->SetText(PickLangText(QStringLiteral("Forgot my password|Şifremi Unuttum")));
    CheckBoxLabel->SetText(PickLangText(QStringLiteral(
        "MORVANE PRIVACY POLICY. DO YOU ACCEPT?|Morvane Gizlilik Politikası. Kabul Ediyor Musunuz?")));
    PrivacyPolicyLabel->SetText(PickLangText(QStringLiteral("Privacy Policy|Gizlilik Politikası")));
    btnLogin->SetText(PickLangText(QStringLiteral("Login|Giriş")));
    AccLabel->SetText(PickLangText(QStringLiteral("Don't have an account?|Hesabınız Yok Mu?")));
    AccButton->SetText(PickLangText(QStringLiteral("Register|Kayıt Ol")));
    CheckRemindMe->SetText(PickLangText(CheckRemindMe->Text()));

    btnLogin->SetEnabled(false);
    btnLogin->SetOpacity(0.5f);
    fitConsentBox();
}

void TFrmBaseLogin::fitConsentBox()
{
    const auto *consent = static_cast<const TConsentCheckBox *>(CheckBoxLabel);
    const float lines = std::max(25.0f, float(consent->WrappedHeight(consent->Width())));
    CheckBoxLabel->SetHeight(lines);
    CheckBoxLayout->SetHeight(lines + 25);
}

void TFrmBaseLogin::FormShow()
{
    services::UserInfo.isLoggedIn = false;
    EditUsername->SetFocus();
}

void TFrmBaseLogin::FormClose()
{
    if (!services::UserInfo.isLoggedIn && FrmMain)
        FrmMain->Close();
}

void TFrmBaseLogin::CheckBoxLabelChange()
{
    const bool consent = CheckBoxLabel->IsChecked();
    btnLogin->SetOpacity(consent ? 1.0f : 0.5f);
    btnLogin->SetEnabled(consent);
}

void TFrmBaseLogin::btnLoginClick()
{
    switch (SignIn(EditUsername->Text(), editPassword->Text(), CheckRemindMe->IsChecked())) {
    case TSignInOutcome::NoInternet:
        platform::dialogs().showMessage(services::PickLangText(CloudUnreachableMessage()));
        return;
    case TSignInOutcome::SignedIn:
        if (FrmMain)
            FrmMain->Show();
        Hide();
        return;
    case TSignInOutcome::Refused:
        platform::dialogs().showMessage(services::PickLangText(kCheckCredentialMessage));
        return;
    }
}

void TFrmBaseLogin::ExitButtonClick()
{
    if (toolkit::TCommonCustomForm *mainForm = toolkit::Application()->MainForm())
        mainForm->Close();
    else if (FrmMain)
        FrmMain->Close();
}

void TFrmBaseLogin::PasswordEyeClick()
{
    // The button toggles itself (it stays pressed); the mask follows it.
    editPassword->SetPassword(PasswordEye->IsPressed());
}

void TFrmBaseLogin::ForgetPasswordClick()
{
    if (ShellScreens().ShowPasswordReset)
        ShellScreens().ShowPasswordReset(*this);
}

void TFrmBaseLogin::AccButtonClick()
{
    if (ShellScreens().ShowRegistration)
        ShellScreens().ShowRegistration();
}

void TFrmBaseLogin::PrivacyPolicyLabelClick()
{
    const QString url = PrivacyPolicyURL();
    if (!url.isEmpty())
        host::OpenWebViewForm(url);
}

} // namespace shell
