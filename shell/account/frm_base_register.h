#pragma once
// TFrmBaseRegister: where a new member creates an account. The inputs are
// checked here first; only a form without error labels asks the cloud, and
// a sent activation code brings the activation frame over the form. The
// form is made on the first "Register" of the sign-in form and kept hidden
// afterwards.

#include "shell/account/accepted_mails.h"
#include "toolkit/forms/form.h"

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

    toolkit::TRectangle *BG = nullptr;
    toolkit::TLayout *ScrollContent = nullptr;
    toolkit::TLabel *TopLabel = nullptr;
    toolkit::TButton *ExitButton = nullptr;
    toolkit::TLabel *Logo = nullptr;
    toolkit::TEdit *EdtName = nullptr;
    toolkit::TLabel *NameError = nullptr;
    toolkit::TEdit *MailEdit = nullptr;
    toolkit::TLabel *MailError = nullptr;
    toolkit::TLayout *PasswordLayout = nullptr;
    toolkit::TEdit *PasswordEdit = nullptr;
    toolkit::TButton *PasswordEye = nullptr;
    toolkit::TLabel *PasswordError = nullptr;
    toolkit::TEdit *DateEdit = nullptr;
    toolkit::TDateEdit *DateEdit2 = nullptr;
    toolkit::TLabel *DateError = nullptr;
    toolkit::TLayout *GenderPanel = nullptr;
    toolkit::TComboBox *GenderComboBox = nullptr;
    toolkit::TLabel *GenderError = nullptr;
    toolkit::TEdit *RefEdit = nullptr;
    toolkit::TLayout *RegisterPanel = nullptr;
    toolkit::TLabel *TermsLabel1 = nullptr;
    toolkit::TLabel *TermsLabel = nullptr;
    toolkit::TButton *RegisterButton = nullptr;
    toolkit::TLabel *DorvakLoginLabel = nullptr;
    toolkit::TLayout *ContactPanel = nullptr;
    toolkit::TLabel *ContactWebLabel = nullptr;
    toolkit::TLabel *ContactMailLabel = nullptr;
    toolkit::TRectangle *ContactMailImage = nullptr;
    toolkit::TMemo *MemValidMails = nullptr;

    TFrameAccoundValidation *AccountValidationFrame() const { return accountValidationFrame_; }
    const TAcceptedMails &acceptedMails() const { return accepted_; }

    void RegisterButtonClick();
    void ExitButtonClick();
    void MailEditExit();
    void PasswordEyeClick();
    void TermsLabelClick();

private:
    void buildParts();
    void FormCreate();
    void FormShow();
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
