#pragma once
// TFrmBaseRegister: where a new member creates an account (its parts are
// its form text, frm_base_register.form beside this file). The inputs are
// checked here first; only a form without error labels asks the cloud, and
// a sent activation code brings the activation frame over the form. The
// form is made on the first "Register" of the sign-in form and kept hidden
// afterwards.

#include "shell/account/accepted_mails.h"
#include "toolkit/forms/form.h"

#include <QPointer>

#include <optional>

namespace toolkit {
class TButton;
class TComboBox;
class TDateEdit;
class TEdit;
class TLabel;
class TLayout;
class TMemo;
class TRectangle;
} // namespace toolkit

namespace shell {

class TFrameAccoundValidation;

class TFrmBaseRegister final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmBaseRegister")

public:
    // The accepted mails come from AcceptedMails() unless given.
    explicit TFrmBaseRegister(toolkit::TComponent *AOwner, std::optional<TAcceptedMails> acceptedMails = {});
    ~TFrmBaseRegister() override;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> BG;
    QPointer<toolkit::TLayout> ScrollContent;
    QPointer<toolkit::TLabel> TopLabel;
    QPointer<toolkit::TButton> ExitButton;
    QPointer<toolkit::TLabel> Logo;
    QPointer<toolkit::TEdit> EdtName;
    QPointer<toolkit::TLabel> NameError;
    QPointer<toolkit::TEdit> MailEdit;
    QPointer<toolkit::TLabel> MailError;
    QPointer<toolkit::TLayout> PasswordLayout;
    QPointer<toolkit::TEdit> PasswordEdit;
    QPointer<toolkit::TButton> PasswordEye;
    QPointer<toolkit::TLabel> PasswordError;
    QPointer<toolkit::TEdit> DateEdit;
    QPointer<toolkit::TDateEdit> DateEdit2;
    QPointer<toolkit::TLabel> DateError;
    QPointer<toolkit::TLayout> GenderPanel;
    QPointer<toolkit::TComboBox> GenderComboBox;
    QPointer<toolkit::TLabel> GenderError;
    QPointer<toolkit::TEdit> RefEdit;
    QPointer<toolkit::TLayout> RegisterPanel;
    QPointer<toolkit::TLabel> TermsLabel1;
    QPointer<toolkit::TLabel> TermsLabel;
    QPointer<toolkit::TButton> RegisterButton;
    QPointer<toolkit::TLabel> DorvakLoginLabel;
    QPointer<toolkit::TLayout> ContactPanel;
    QPointer<toolkit::TLabel> ContactWebLabel;
    QPointer<toolkit::TLabel> ContactMailLabel;
    QPointer<toolkit::TRectangle> ContactMailImage;
    QPointer<toolkit::TMemo> MemValidMails;

    TFrameAccoundValidation *AccountValidationFrame() const { return accountValidationFrame_; }
    const TAcceptedMails &acceptedMails() const { return accepted_; }

    // The form text binds its events to these by name.
    Q_INVOKABLE void RegisterButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ExitButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void MailEditExit(QObject *Sender = nullptr);
    Q_INVOKABLE void PasswordEyeClick(QObject *Sender = nullptr);
    Q_INVOKABLE void TermsLabelClick(QObject *Sender = nullptr);
    Q_INVOKABLE void FormShow(QObject *Sender);

private:
    void findParts();
    void FormCreate();
    // The list check on the mail edit, with the edit's text cleaned first.
    bool mailListCheck();
    void registerChecked(const QString &name, const QString &mail, const QString &password);
    void showActivation(const QString &mail, const QString &password);

    TAcceptedMails accepted_;
    TFrameAccoundValidation *accountValidationFrame_ = nullptr;
};

// The registration form while one exists.
TFrmBaseRegister *FrmBaseRegister();

// The sign-in form's "Register": makes the form (owned by the application)
// when there is none and shows it.
void ShowRegistrationForm();

} // namespace shell
