#include "shell/account/frm_base_register.h"

#include "host/services/base_web_view.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/internet_check.h"
#include "services/lang_texts.h"
#include "shell/account/account_checks.h"
#include "shell/account/account_layout.h"
#include "shell/account/account_messages.h"
#include "shell/account/frame_account_validation.h"
#include "shell/login/frm_base_login.h"
#include "shell/tab_chain.h"
#include "shell/window_placement.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/strings.h"
#include "toolkit/forms/application.h"

namespace shell {

namespace {

using namespace account_layout;
using services::PickLangText;

TFrmBaseRegister *currentRegisterForm = nullptr;

const QString kNotValidMail = QStringLiteral("Not a valid email adress|Geçersiz E-Posta Adresi");
inline constexpr int kMinMailLength = 10;
// The bands stacked from the top with every error line shown, and the
// contact line at the bottom, take 612 pixels.
inline constexpr int kMinimumWidth = 320;
inline constexpr int kMinimumHeight = 620;

toolkit::TLabel *errorLabel(TFrmBaseRegister *form, toolkit::TFmxObject *parent, const char *name)
{
    auto *label = Band<toolkit::TLabel>(form, parent, name, 34, 0);
    label->TextSettings()->SetFontColor(kErrorColor);
    label->TextSettings()->SetWordWrap(true);
    label->Font()->SetSize(11);
    return label;
}

} // namespace

TFrmBaseRegister *FrmBaseRegister() { return currentRegisterForm; }

void ShowRegistrationForm()
{
    if (!currentRegisterForm)
        new TFrmBaseRegister(toolkit::Application());
    currentRegisterForm->Show();
    CentreOverWindow(*currentRegisterForm, FrmBaseLogin());
}

TFrmBaseRegister::TFrmBaseRegister(toolkit::TComponent *AOwner, std::optional<TAcceptedMails> acceptedMails)
    : TForm(AOwner), accepted_(acceptedMails ? std::move(*acceptedMails) : AcceptedMails())
{
    SetName(QStringLiteral("FrmBaseRegister"));
    SetCaption(QStringLiteral("Register"));
    SetPosition(toolkit::TFormPosition::ScreenCenter);
    SetClientWidth(360);
    SetClientHeight(720);
    buildParts();

    // Constructor steps: the error labels start hidden, the mail hint shows.
    ExitButton->SetWidth(ExitButton->Height());
    for (toolkit::TLabel *label : {NameError, PasswordError, DateError, GenderError})
        label->SetVisible(false);
    MailError->SetText(PickLangText(MailError->Text()));
    MailError->SetVisible(true);
    accountValidationFrame_ = new TFrameAccoundValidation(this);
    accountValidationFrame_->SetVisible(false);

    OnShow = toolkit::TNotifyEvent([this](QObject *) { FormShow(); }, this, QStringLiteral("FormShow"));
    currentRegisterForm = this;
    FormCreate();
}

TFrmBaseRegister::~TFrmBaseRegister()
{
    if (currentRegisterForm == this)
        currentRegisterForm = nullptr;
}

void TFrmBaseRegister::buildParts()
{
    using toolkit::TAlignLayout;
    BG = Part<toolkit::TRectangle>(this, this, "BG", TAlignLayout::Contents, 720);
    BG->Fill()->SetColor(0xFFF4F6F5);
    BG->Stroke()->SetKind(toolkit::TBrushKind::None);
    ScrollContent = Part<toolkit::TLayout>(this, BG, "ScrollContent", TAlignLayout::Client, 720);

    auto *top = Band<toolkit::TRectangle>(this, ScrollContent, "MostTopPanel", 96, 0);
    top->Margins()->SetRect({0, 0, 0, 0});
    top->Padding()->SetRect({8, 28, 8, 28});
    top->Fill()->SetColor(kBrandColor);
    top->Stroke()->SetKind(toolkit::TBrushKind::None);
    ExitButton = Part<toolkit::TButton>(this, top, "ExitButton", TAlignLayout::Right, 40);
    ExitButton->SetHeight(40);
    ExitButton->SetText(QStringLiteral("✕"));
    ExitButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { ExitButtonClick(); });
    Logo = Part<toolkit::TLabel>(this, top, "Logo", TAlignLayout::Client, 96);
    Logo->SetText(QStringLiteral("Morvane"));
    Logo->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    Logo->TextSettings()->SetFontColor(toolkit::claWhite);
    Logo->Font()->SetSize(26);

    TopLabel = Band<toolkit::TLabel>(this, ScrollContent, "TopLabel", 36, 6);
    TopLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    TopLabel->Font()->SetSize(19);

    EdtName = Band<toolkit::TEdit>(this, ScrollContent, "EdtName", kFieldHeight);
    NameError = errorLabel(this, ScrollContent, "NameError");
    MailEdit = Band<toolkit::TEdit>(this, ScrollContent, "MailEdit", kFieldHeight);
    MailEdit->OnExit = toolkit::TNotifyEvent([this](QObject *) { MailEditExit(); }, this,
                                             QStringLiteral("MailEditExit"));
    MailError = errorLabel(this, ScrollContent, "MailError");
    MailError->SetText(accepted_.hint);

    PasswordLayout = Band<toolkit::TLayout>(this, ScrollContent, "PasswordLayout", kFieldHeight);
    PasswordEye = Part<toolkit::TButton>(this, PasswordLayout, "PasswordEye", TAlignLayout::Right, kFieldHeight + 8);
    PasswordEye->SetText(QStringLiteral("◉"));
    PasswordEye->SetStaysPressed(true);
    PasswordEye->SetIsPressed(true);
    PasswordEye->OnClick = toolkit::TNotifyEvent([this](QObject *) { PasswordEyeClick(); });
    PasswordEdit = Part<toolkit::TEdit>(this, PasswordLayout, "PasswordEdit", TAlignLayout::Client, kFieldHeight);
    PasswordEdit->SetPassword(true);
    PasswordError = errorLabel(this, ScrollContent, "PasswordError");

    // Birth date and gender are designed but not asked for.
    DateEdit = Band<toolkit::TEdit>(this, ScrollContent, "DateEdit", kFieldHeight);
    DateEdit->SetVisible(false);
    DateEdit2 = Band<toolkit::TDateEdit>(this, ScrollContent, "DateEdit2", kFieldHeight);
    DateEdit2->SetVisible(false);
    DateError = errorLabel(this, ScrollContent, "DateError");
    GenderPanel = Band<toolkit::TLayout>(this, ScrollContent, "GenderPanel", kFieldHeight);
    GenderComboBox = Part<toolkit::TComboBox>(this, GenderPanel, "GenderComboBox", TAlignLayout::Client, kFieldHeight);
    GenderError = errorLabel(this, ScrollContent, "GenderError");

    RefEdit = Band<toolkit::TEdit>(this, ScrollContent, "RefEdit", kFieldHeight);

    RegisterPanel = Band<toolkit::TLayout>(this, ScrollContent, "RegisterPanel", 40, 8);
    RegisterPanel->SetHitTest(true);
    RegisterPanel->OnClick = toolkit::TNotifyEvent([this](QObject *) { TermsLabelClick(); });
    TermsLabel1 = Part<toolkit::TLabel>(this, RegisterPanel, "TermsLabel1", TAlignLayout::Top, 20);
    TermsLabel1->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    TermsLabel1->Font()->SetSize(11);
    TermsLabel = Part<toolkit::TLabel>(this, RegisterPanel, "TermsLabel", TAlignLayout::Client, 20);
    TermsLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    TermsLabel->TextSettings()->SetFontColor(kBrandColor);
    TermsLabel->Font()->SetSize(11);
    TermsLabel->SetHitTest(true);
    TermsLabel->OnClick = toolkit::TNotifyEvent([this](QObject *) { TermsLabelClick(); });

    RegisterButton = Band<toolkit::TButton>(this, ScrollContent, "RegisterButton", 44, 8);
    RegisterButton->SetDefault(true);
    RegisterButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { RegisterButtonClick(); }, this,
                                                    QStringLiteral("RegisterButtonClick"));
    DorvakLoginLabel = Band<toolkit::TLabel>(this, ScrollContent, "DorvakLoginLabel", 28, 6);
    DorvakLoginLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    DorvakLoginLabel->TextSettings()->SetFontColor(kBrandColor);
    DorvakLoginLabel->SetHitTest(true);
    DorvakLoginLabel->OnClick = toolkit::TNotifyEvent([this](QObject *) { ExitButtonClick(); });

    ContactPanel = Part<toolkit::TLayout>(this, BG, "ContactPanel", TAlignLayout::Bottom, 28);
    ContactWebLabel = Part<toolkit::TLabel>(this, ContactPanel, "ContactWebLabel", TAlignLayout::Client, 28);
    ContactWebLabel->SetText(QStringLiteral("morvane"));
    ContactWebLabel->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    ContactMailImage = Part<toolkit::TRectangle>(this, ContactPanel, "ContactMailImage", TAlignLayout::Left, 28);
    ContactMailLabel = Part<toolkit::TLabel>(this, ContactPanel, "ContactMailLabel", TAlignLayout::Left, 120);

    // The fields top down, then the button that sends them; the close
    // button of the top band last, as on the sign-in form.
    ChainTabOrder({EdtName, MailEdit, PasswordEdit, PasswordEye, DateEdit, DateEdit2, GenderComboBox, RefEdit,
                   RegisterButton, ExitButton});
    // Escape goes back to the sign-in form as the close button does.
    ExitButton->SetCancel(true);
    // Every band fits at this size with all its error lines shown.
    KeepMinimumClientSize(*this, QSize(kMinimumWidth, kMinimumHeight));

    MemValidMails = host::NamedPart<toolkit::TMemo>(this, this, "MemValidMails");
    MemValidMails->SetVisible(false);
    for (const QString &line : accepted_.contains)
        MemValidMails->Lines()->Add(line);
}

void TFrmBaseRegister::FormCreate()
{
    Logo->SetWidth(100);
    ContactMailLabel->SetVisible(false);
    ContactMailImage->SetVisible(false);
    TopLabel->SetText(PickLangText(QStringLiteral("Register|Hesap Oluşturma")));
    EdtName->SetTextPrompt(PickLangText(QStringLiteral("Account Name|Hesap İsmi")));
    NameError->SetText(PickLangText(
        QStringLiteral("Your name must consist of at least 2 characters.|İsim En Az 2 Karekter Olmalı")));
    MailEdit->SetTextPrompt(PickLangText(QStringLiteral("E-Mail Address|E-Posta Adresi")));
    PasswordEdit->SetTextPrompt(PickLangText(QStringLiteral("Password|Şifre")));
    PasswordError->SetText(PickLangText(
        QStringLiteral("Your password must be 6-50 characters and contain at least one number and one "
                       "letter.|Şifreniz En Az Bir Sayı ve Bir Harf İçermeli ve 6-50 Karekter Arasında Olmalı")));
    GenderComboBox->Items()->Clear();
    for (const char *item : {"your gender|Cinsiyetiniz", "Female|Kadın", "Male|Erkek",
                             "I do not want to specify|Belirtmek İstemiyorum"})
        GenderComboBox->Items()->Add(PickLangText(QString::fromUtf8(item)));
    GenderComboBox->SetItemIndex(3);
    GenderError->SetText(
        PickLangText(QStringLiteral("Please enter a valid gender.|Lütfen Cinsiyet İçin Uygun Birini Seçiniz")));
    TermsLabel1->SetText(
        PickLangText(QStringLiteral("By clicking register you agree|Kayıt Olarak Koşulları Kabul Etmiş Olursunuz")));
    TermsLabel->SetText(
        PickLangText(QStringLiteral("Terms of Use and Policies|Kullanım Koşulları ve Politikalar")));
    RegisterButton->SetText(PickLangText(QStringLiteral("Register|Kayıt Ol")));
    DorvakLoginLabel->SetText(PickLangText(QStringLiteral("Return To Login|Giriş Sayfasına Git")));
    RefEdit->SetTextPrompt(PickLangText(QStringLiteral("Reference|Referans")));
}

void TFrmBaseRegister::FormShow()
{
    ScrollContent->SetVisible(true);
    EdtName->SetText(QString());
    MailEdit->SetText(QString());
    PasswordEdit->SetText(QString());
    GenderPanel->SetVisible(false);
    EdtName->SetFocus();
    GenderComboBox->SetItemIndex(0);
}

void TFrmBaseRegister::ExitButtonClick()
{
    EdtName->SetText(QString());
    MailEdit->SetText(QString());
    PasswordEdit->SetText(QString());
    GenderComboBox->SetItemIndex(0);
    Hide();
}

void TFrmBaseRegister::PasswordEyeClick() { PasswordEdit->SetPassword(PasswordEye->IsPressed()); }

void TFrmBaseRegister::TermsLabelClick()
{
    const QString url = PrivacyPolicyURL();
    if (!url.isEmpty())
        host::OpenWebViewForm(url);
}

bool TFrmBaseRegister::mailListCheck()
{
    MailEdit->SetText(RemoveMailBlanks(MailEdit->Text()));
    if (MailEdit->Text().trimmed().isEmpty())
        return false;
    MailEdit->SetText(MailEdit->Text().trimmed());
    return PassesMailListCheck(MailEdit->Text(), accepted_);
}

void TFrmBaseRegister::MailEditExit()
{
    MailEdit->SetText(RemoveMailBlanks(MailEdit->Text()));
    if (!MailEdit->Text().trimmed().isEmpty() && !mailListCheck())
        ShowAccountMessage(kNotValidMail);
}

void TFrmBaseRegister::RegisterButtonClick()
{
    // Disabled while the form asks the cloud, so a second click waits.
    RegisterButton->SetEnabled(false);
    struct Reenable {
        toolkit::TButton *button;
        ~Reenable() { button->SetEnabled(true); }
    } reenable{RegisterButton};

    const QString name = EdtName->Text().trimmed();
    NameError->SetVisible(!IsValidAccountName(name));

    const QString mail = services::AsciiLowerCase(MailEdit->Text().trimmed());
    if (mail.size() < kMinMailLength) {
        MailError->SetVisible(true);
    } else {
        MailError->SetVisible(false);
        if (!mail.contains(u'@')) {
            MailError->SetText(PickLangText(
                QStringLiteral("Please enter a valid email address.|Geçerli E-Posta Adresinizi Giriniz")));
            MailError->SetVisible(true);
        }
    }
    if (!PassesMailFormatCheck(mail, accepted_)) {
        MailError->SetText(PickLangText(
            QStringLiteral("Please enter a valid email Format.|Geçerli Formatta E-Posta Adresi Giriniz")));
        MailError->SetVisible(true);
    }
    if (!mailListCheck()) {
        ShowAccountMessage(kNotValidMail);
        MailError->SetVisible(true);
    }

    const QString password = PasswordEdit->Text().trimmed();
    PasswordError->SetVisible(!IsValidAccountPassword(password));

    for (const toolkit::TLabel *label : {NameError, MailError, PasswordError, DateError, GenderError})
        if (label->Visible())
            return;
    registerChecked(name, mail, password);
}

void TFrmBaseRegister::registerChecked(const QString &name, const QString &mail, const QString &password)
{
    if (!services::IsInternetAvailable()) {
        ShowAccountMessage(kCheckInternetMessage);
        return;
    }
    const QString gender = QStringLiteral("0");
    const QString birthDate;
    const QString inviter = QStringLiteral("App:Morvane") + ReferencePart(RefEdit->Text());
    const std::optional<QString> answer = CallAccountService([&](services::TAuthService &auth) {
        return auth.DoRegister(name, mail, password, birthDate, gender, inviter);
    });
    if (!answer)
        return;
    const QString &result = *answer;
    // Several rows can apply to one answer ("-2"), in this order.
    if (result == QStringLiteral("2") || result == QStringLiteral("-1"))
        showActivation(mail, password);
    if (result == QStringLiteral("-4"))
        MailError->SetVisible(true);
    if (result == QStringLiteral("-3"))
        PasswordError->SetVisible(true);
    if (result == QStringLiteral("-2"))
        NameError->SetVisible(true);
    if (result == QStringLiteral("1"))
        ShowAccountMessage(QStringLiteral("This mail address was used. Please register with a different mail "
                                          "address.|Bu EPosta adresi zaten kullanılıyor. Başka bir adres deneyiniz."));
    if (result == QStringLiteral("-2"))
        ShowAccountMessage(QStringLiteral(
            "Your mail address was registered but was not activated. You can active it by sign in.|Mail adresi "
            "kayıtlı fakat hesap durumu pasif. Giriş yaparak ayarlardan durumunuzu aktif hale getirebilirsiniz."));
    if (result == QStringLiteral("-5"))
        ShowAccountMessage(
            QStringLiteral("An error occured. Please try again later.|Bir hata oluştu lütfen tekrar deneyiniz."));
    if (result == QStringLiteral("-6"))
        ShowAccountMessage(QStringLiteral("Invalid Reference Code. Please try write Correct Code or Empty.|Geçersiz "
                                          "Referans Kodu. Lütfen Doğru Kodu veya Boş Yazmayı Deneyin."));
    static const QStringList known{QStringLiteral("2"),  QStringLiteral("-1"), QStringLiteral("-4"),
                                   QStringLiteral("-3"), QStringLiteral("-2"), QStringLiteral("1"),
                                   QStringLiteral("-5"), QStringLiteral("-6")};
    if (!known.contains(result))
        ShowUnknownAnswer(result);
}

void TFrmBaseRegister::showActivation(const QString &mail, const QString &password)
{
    if (TFrmBaseLogin *login = FrmBaseLogin()) {
        login->EditUsername->SetText(mail);
        login->editPassword->SetText(password);
    }
    ShowAccountMessage(QStringLiteral(
        "An activation code has been sent to your e-mail address. You need to verify your e-mail address by "
        "entering this code. Please Check Your Emails!|E Posta adresinize aktivasyon kodu gönderildi. Bu kodu "
        "girerek mail adresinizi doğrulamanız gerekiyor. Lütfen Maillerinizi Kontrol Ediniz!"));
    accountValidationFrame_->xBaseRegister = this;
    accountValidationFrame_->SetParent(BG);
    accountValidationFrame_->SetAlign(toolkit::TAlignLayout::Client);
    accountValidationFrame_->SetVisible(true);
    accountValidationFrame_->BringToFront();
    accountValidationFrame_->mail->SetText(mail);
}

} // namespace shell
