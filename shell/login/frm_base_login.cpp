/*
 * Builds the sign-in form from its form text, finds its parts by name, chains the tab order, sets
 * a minimum window size, fills in the language texts and disables login until consent is given.
 * The consent box's change handler enables the login button, and its resize handler refits the box
 * to the wrapped sentence. A login click runs SignIn and, depending on the outcome, either shows
 * an error or shows FrmMain and hides this form. currentLoginForm tracks the live instance for
 * FrmBaseLogin().
 */
#include "shell/login/frm_base_login.h"
#include "host/forms/screen_form_text.h"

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
#include "toolkit/streaming/form_parts.h"

#include <QWidget>

#include <algorithm>

namespace shell {

namespace {

// It is set by the constructor and cleared by the destructor only while it still points at that
// instance. An older form's destruction therefore never clears a newer form.
TFrmBaseLogin *currentLoginForm = nullptr;

// The bands stacked from the top (logo, title, the two fields with their
// labels, consent, remember-me, login, account row) and the brand line at
// the bottom take 521 pixels; the account row's label and button 318.
inline constexpr int kMinimumClientWidth = 320;
inline constexpr int kMinimumClientHeight = 530;

} // namespace

TFrmBaseLogin *FrmBaseLogin() { return currentLoginForm; }

QString PrivacyPolicyURL() { return MakerSiteURL(QStringLiteral("/gizlilik.html")); }

TFrmBaseLogin::TFrmBaseLogin(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    // The meta-object list lets the reader create the TConsentCheckBox that the form text names.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/login/frm_base_login.form"),
                       {&TConsentCheckBox::staticMetaObject});
    // The parts exist only once the text is read. ChainTabOrder and FormCreate below dereference
    // them, so they must come after this.
    findParts();
    // Tab follows the form from top to bottom, whatever order the parts
    // were made in (the eye button is made before its edit).
    ChainTabOrder({EditUsername, editPassword, PasswordEye, CheckBoxLabel, CheckRemindMe, btnLogin, AccButton,
                   ExitButton});
    // Below this every control still fits, the login button included.
    if (QWidget *own = window())
        own->setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
    // It is registered before FormCreate, so FrmBaseLogin() already returns this form while the
    // texts are set.
    currentLoginForm = this;
    FormCreate();
}

void TFrmBaseLogin::findParts()
{
    using toolkit::FormPart;
    Background = FormPart<toolkit::TRectangle>(this, QStringLiteral("Background"));
    SkinFMXScrollBoxContent1 = FormPart<toolkit::TLayout>(this, QStringLiteral("SkinFMXScrollBoxContent1"));
    MostTopPanel = FormPart<toolkit::TRectangle>(this, QStringLiteral("MostTopPanel"));
    TopLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("TopLabel"));
    ExitButton = FormPart<toolkit::TButton>(this, QStringLiteral("ExitButton"));
    userInfos = FormPart<toolkit::TLayout>(this, QStringLiteral("userInfos"));
    LabelUsername = FormPart<toolkit::TLabel>(this, QStringLiteral("LabelUsername"));
    Username = FormPart<toolkit::TLayout>(this, QStringLiteral("Username"));
    EditUsername = FormPart<toolkit::TEdit>(this, QStringLiteral("EditUsername"));
    LabelPassword = FormPart<toolkit::TLabel>(this, QStringLiteral("LabelPassword"));
    ForgetPassword = FormPart<toolkit::TLabel>(this, QStringLiteral("ForgetPassword"));
    PasswordLayout = FormPart<toolkit::TLayout>(this, QStringLiteral("PasswordLayout"));
    editPassword = FormPart<toolkit::TEdit>(this, QStringLiteral("editPassword"));
    PasswordEye = FormPart<toolkit::TButton>(this, QStringLiteral("PasswordEye"));
    CheckBoxLayout = FormPart<toolkit::TLayout>(this, QStringLiteral("CheckBoxLayout"));
    CheckBoxLabel = FormPart<TConsentCheckBox>(this, QStringLiteral("CheckBoxLabel"));
    PrivacyPolicyLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("PrivacyPolicyLabel"));
    CheckRemindMe = FormPart<toolkit::TCheckBox>(this, QStringLiteral("CheckRemindMe"));
    btnLogin = FormPart<toolkit::TButton>(this, QStringLiteral("btnLogin"));
    AccLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("AccLabel"));
    AccButton = FormPart<toolkit::TButton>(this, QStringLiteral("AccButton"));
    RegisterLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("RegisterLabel"));
    RegisterButton = FormPart<toolkit::TButton>(this, QStringLiteral("RegisterButton"));
    Bilgi = FormPart<toolkit::TText>(this, QStringLiteral("Bilgi"));
    BrandLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("BrandLabel"));
}

TFrmBaseLogin::~TFrmBaseLogin()
{
    if (currentLoginForm == this)
        currentLoginForm = nullptr;
}

void TFrmBaseLogin::FormCreate()
{
    using services::PickLangText;
    // These starting heights are replaced by fitConsentBox at the end of FormCreate.
    CheckBoxLabel->SetHeight(25);
    CheckBoxLayout->SetHeight(50);

    TopLabel->SetText(PickLangText(QStringLiteral("Login|Giriş")));
    // The window caption copies the title, so both show the same language.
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
    // The remember-me caption comes from the form text and is passed through PickLangText in
    // place.
    CheckRemindMe->SetText(PickLangText(CheckRemindMe->Text()));

    // Login stays disabled and half-transparent until consent is given. This is the same pair of
    // settings CheckBoxLabelChange makes for an unticked box.
    btnLogin->SetEnabled(false);
    btnLogin->SetOpacity(0.5f);
    fitConsentBox();
}

void TFrmBaseLogin::CheckBoxLabelResize(QObject *)
{
    // The consent sentence wraps in a narrow window: the box grows to the
    // lines it takes, the policy link stays below it. The box may resize
    // while the form text is still being read, before its parts are found.
    if (CheckBoxLabel && CheckBoxLayout)
        fitConsentBox();
}

void TFrmBaseLogin::fitConsentBox()
{
    // The static_cast relies on findParts having found a TConsentCheckBox under this name. For
    // example, a wrapped height of 40 gives a box of 40 and a layout of 65. An 18-pixel single
    // line is raised to 25, giving a layout of 50, the same as the starting heights.
    const auto *consent = static_cast<const TConsentCheckBox *>(CheckBoxLabel.data());
    const float lines = std::max(25.0f, float(consent->WrappedHeight(consent->Width())));
    CheckBoxLabel->SetHeight(lines);
    CheckBoxLayout->SetHeight(lines + 25);
}

void TFrmBaseLogin::FormShow(QObject *)
{
    // The flag is cleared on every show, so FormClose sees only the result of this visit.
    services::UserInfo.isLoggedIn = false;
    EditUsername->SetFocus();
}

void TFrmBaseLogin::FormClose(QObject *, toolkit::TCloseAction &)
{
    // Closing without a sign-in ends the run through FrmMain, when FrmMain is set.
    if (!services::UserInfo.isLoggedIn && FrmMain)
        FrmMain->Close();
}

void TFrmBaseLogin::CheckBoxLabelChange(QObject *)
{
    const bool consent = CheckBoxLabel->IsChecked();
    btnLogin->SetOpacity(consent ? 1.0f : 0.5f);
    btnLogin->SetEnabled(consent);
}

void TFrmBaseLogin::btnLoginClick(QObject *)
{
    // The switch handles all three outcomes and has no default.
    switch (SignIn(EditUsername->Text(), editPassword->Text(), CheckRemindMe->IsChecked())) {
    case TSignInOutcome::NoInternet:
        platform::dialogs().showError(services::PickLangText(CloudUnreachableMessage()));
        return;
    case TSignInOutcome::SignedIn:
        // FrmMain is shown before this form hides, so a window stays visible throughout.
        if (FrmMain)
            FrmMain->Show();
        Hide();
        return;
    case TSignInOutcome::Refused:
        platform::dialogs().showError(services::PickLangText(kCheckCredentialMessage));
        return;
    }
}

void TFrmBaseLogin::ExitButtonClick(QObject *)
{
    // The application's main form is preferred, with FrmMain as the fallback.
    if (toolkit::TCommonCustomForm *mainForm = toolkit::Application()->MainForm())
        mainForm->Close();
    else if (FrmMain)
        FrmMain->Close();
}

void TFrmBaseLogin::PasswordEyeClick(QObject *)
{
    // The button toggles itself (it stays pressed); the mask follows it.
    editPassword->SetPassword(PasswordEye->IsPressed());
}

void TFrmBaseLogin::ForgetPasswordClick(QObject *)
{
    // Nothing happens while the hook is unset.
    if (ShellScreens().ShowPasswordReset)
        ShellScreens().ShowPasswordReset(*this);
}

void TFrmBaseLogin::AccButtonClick(QObject *)
{
    if (ShellScreens().ShowRegistration)
        ShellScreens().ShowRegistration();
}

void TFrmBaseLogin::PrivacyPolicyLabelClick(QObject *)
{
    const QString url = PrivacyPolicyURL();
    // The address is empty when no site is configured, and then no web view opens.
    if (!url.isEmpty())
        host::OpenWebViewForm(url);
}

} // namespace shell
