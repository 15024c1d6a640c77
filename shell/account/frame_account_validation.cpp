#include "shell/account/frame_account_validation.h"

#include "services/lang_texts.h"
#include "shell/account/account_layout.h"
#include "shell/account/account_messages.h"
#include "shell/account/frm_base_register.h"
#include "shell/login/frm_base_login.h"
#include "services/cloud/auth_service.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

namespace shell {

namespace {

using namespace account_layout;
using services::PickLangText;

const QString kAgainCaption = QStringLiteral("request code again|Tekrar kod iste");
const QString kMailEmpty = QStringLiteral("Mail address could not be empty.|Mail adresi boş olamaz.");
const QString kCodeEmpty = QStringLiteral("Activation code could not be empty.|Aktivasyon kodu boş olamaz.");

} // namespace

TFrameAccoundValidation::TFrameAccoundValidation(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    SetName(QStringLiteral("AccountValidationFrame"));
    buildParts();
    AgainButton->SetEnabled(false);
    TimerSayac->SetTag(kResendSeconds);
    OnResize = toolkit::TNotifyEvent([this](QObject *) { FrameResize(); }, this, QStringLiteral("FrameResize"));
    FrameResize();
}

void TFrameAccoundValidation::buildParts()
{
    using toolkit::TAlignLayout;
    Background = Backdrop(this, this);
    const TTitleRow title = TitleRow(this, this, "TopLabelFirst", [this] { ExitButtonClick(); });
    TopLabelFirst = title.label;
    ExitButton = title.exitButton;
    TopLabelSecond = Band<toolkit::TLabel>(this, this, "TopLabelSecond", 60, 8);
    TopLabelSecond->TextSettings()->SetWordWrap(true);
    TopLabelSecond->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    mail = Band<toolkit::TLabel>(this, this, "mail", 24, 4);
    mail->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    mail->TextSettings()->SetFontColor(kBrandColor);
    ConfirmationEdit = Band<toolkit::TEdit>(this, this, "ConfirmationEdit", kFieldHeight, 12);
    ConfirmationButton = Band<toolkit::TButton>(this, this, "ConfirmationButton", 44, 10);
    ConfirmationButton->SetText(QStringLiteral("Kodu doğrula"));
    ConfirmationButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { ConfirmationButtonClick(); }, this,
                                                        QStringLiteral("ConfirmationButtonClick"));
    AgainButton = Band<toolkit::TButton>(this, this, "AgainButton", 36, 8);
    AgainButton->SetText(QStringLiteral("Tekrar kod iste"));
    AgainButton->OnClick = toolkit::TNotifyEvent([this](QObject *) { AgainButtonClick(); }, this,
                                                 QStringLiteral("AgainButtonClick"));
    DorvakLabel = CentredLine(this, this, "DorvakLabel", 16);
    DorvakLoginLabel = CentredLine(this, this, "DorvakLoginLabel", 4, [this] { ExitButtonClick(); });

    Timer1 = host::NamedPart<toolkit::TTimer>(this, this, "Timer1");
    Timer1->SetInterval(kResendWaitMs);
    Timer1->OnTimer = toolkit::TNotifyEvent([this](QObject *) { Timer1Timer(); }, this, QStringLiteral("Timer1Timer"));
    TimerSayac = host::NamedPart<toolkit::TTimer>(this, this, "TimerSayac");
    TimerSayac->SetInterval(1000);
    TimerSayac->OnTimer = toolkit::TNotifyEvent([this](QObject *) { TimerSayacTimer(); }, this,
                                                QStringLiteral("TimerSayacTimer"));
}

void TFrameAccoundValidation::FrameResize()
{
    TopLabelFirst->SetText(PickLangText(QStringLiteral("Confirmation code|Onay Kodu Girişi")));
    TopLabelSecond->SetText(PickLangText(QStringLiteral(
        "Please enter the confirmation code sent to your e-mail address to complete the transactions.|İşlemleri "
        "tamamlamak için lütfen e-posta adresinize gelen onay kodunu giriniz.")));
    ConfirmationEdit->SetTextPrompt(PickLangText(QStringLiteral("Enter Activation code|Onay kodunu giriniz")));
    AgainButton->SetText(PickLangText(kAgainCaption));
    ConfirmationButton->SetText(PickLangText(QStringLiteral("verify code|Kodu doğrula")));
    DorvakLabel->SetText(QStringLiteral("Vazev Urudid Ezoded"));
    DorvakLoginLabel->SetText(PickLangText(QStringLiteral("Login|Giriş")));
}

void TFrameAccoundValidation::TimerSayacTimer()
{
    TimerSayac->SetTag(TimerSayac->Tag() - 1);
    AgainButton->SetText(PickLangText(kAgainCaption) + u'(' + QString::number(TimerSayac->Tag()) + u')');
}

void TFrameAccoundValidation::Timer1Timer()
{
    AgainButton->SetEnabled(true);
    Timer1->SetEnabled(false);
    TimerSayac->SetEnabled(false);
    TimerSayac->SetTag(kResendSeconds);
    AgainButton->SetText(PickLangText(kAgainCaption));
}

void TFrameAccoundValidation::AgainButtonClick()
{
    AgainButton->SetEnabled(false);
    Timer1->SetEnabled(true);
    TimerSayac->SetEnabled(true);
    TimerSayac->SetTag(kResendSeconds);
    const QString address = mail->Text();
    const std::optional<QString> answer =
        CallAccountService([&](services::TAuthService &auth) { return auth.ValMemResendActCode(address); });
    if (!answer)
        return;
    if (*answer == QStringLiteral("-4")) {
        ShowAccountMessage(kMailEmpty);
        ExitButtonClick();
    } else if (*answer == QStringLiteral("2")) {
        ShowAccountMessage(QStringLiteral("There is pending activation.|Aktivasyon bekleniyor."));
    } else if (*answer == QStringLiteral("-5")) {
        ShowAccountMessage(QStringLiteral("Mail address was not found.|Mail adresi bulunamadı."));
        ExitButtonClick();
    } else if (*answer == QStringLiteral("1")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered and activated.|EPosta adresi kayıtlı ve durumu aktif."));
    } else if (*answer == QStringLiteral("-2")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered but inactivated.|Mail adresi kayıtlı ve durumu pasif."));
    } else {
        ShowUnknownAnswer(*answer);
    }
}

void TFrameAccoundValidation::ConfirmationButtonClick()
{
    if (ConfirmationEdit->Text().trimmed().isEmpty()) {
        ShowAccountMessage(kCodeEmpty);
        return;
    }
    const QString address = mail->Text();
    const QString code = ConfirmationEdit->Text();
    const std::optional<QString> answer =
        CallAccountService([&](services::TAuthService &auth) { return auth.ValMemActCode(address, code); });
    if (!answer)
        return;
    if (*answer == QStringLiteral("-4")) {
        ShowAccountMessage(kMailEmpty);
        ExitButtonClick();
    } else if (*answer == QStringLiteral("-3")) {
        ShowAccountMessage(kCodeEmpty);
    } else if (*answer == QStringLiteral("1")) {
        TopLabelSecond->SetTag(1);
        TopLabelSecond->SetText(PickLangText(QStringLiteral("Successfully activated.|Aktivasyon işlemi tamamlandı.")));
        ExitButtonClick();
    } else if (*answer == QStringLiteral("-1")) {
        ShowAccountMessage(QStringLiteral("Activation has been done before.|Daha Önce aktivasyon yapılmış."));
    } else if (*answer == QStringLiteral("-2")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered but  inactivated.|Mail adresi kayıtlı ve durumu pasif."));
    } else if (*answer == QStringLiteral("2")) {
        ShowAccountMessage(QStringLiteral("Member record not found.|Hesap kaydı bulunamadı."));
    } else {
        ShowUnknownAnswer(*answer);
    }
}

void TFrameAccoundValidation::ExitButtonClick()
{
    SetVisible(false);
    if (TopLabelSecond->Tag() != 1)
        return;
    if (xBaseRegister)
        xBaseRegister->Hide();
    if (TFrmBaseLogin *login = FrmBaseLogin())
        login->Show();
}

} // namespace shell
