#pragma once
// TFrmBaseLogin: where a user who is not signed in types an e-mail address
// and a password. Its parts and their looks are its form text,
// frm_base_login.form beside this file. The login button works only once the privacy-policy
// consent box is ticked. A sign-in shows the main form again (which opens
// the project list) and hides this form; closing it without signing in
// ends the run.

#include "toolkit/forms/form.h"

#include <QPointer>

namespace toolkit {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TLayout;
class TRectangle;
class TText;
} // namespace toolkit

namespace shell {

class TFrmBaseLogin final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmBaseLogin")

public:
    explicit TFrmBaseLogin(toolkit::TComponent *AOwner);
    ~TFrmBaseLogin() override;

    // The main form to show after a sign-in, set by whoever creates this form.
    toolkit::TForm *FrmMain = nullptr;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> Background;
    QPointer<toolkit::TLayout> SkinFMXScrollBoxContent1;
    QPointer<toolkit::TRectangle> MostTopPanel;
    QPointer<toolkit::TLabel> TopLabel;
    QPointer<toolkit::TButton> ExitButton;
    QPointer<toolkit::TLayout> userInfos;
    QPointer<toolkit::TLabel> LabelUsername;
    QPointer<toolkit::TLayout> Username;
    QPointer<toolkit::TEdit> EditUsername;
    QPointer<toolkit::TLabel> LabelPassword;
    QPointer<toolkit::TLabel> ForgetPassword;
    QPointer<toolkit::TLayout> PasswordLayout;
    QPointer<toolkit::TEdit> editPassword;
    QPointer<toolkit::TButton> PasswordEye;
    QPointer<toolkit::TLayout> CheckBoxLayout;
    QPointer<toolkit::TCheckBox> CheckBoxLabel;
    QPointer<toolkit::TLabel> PrivacyPolicyLabel;
    QPointer<toolkit::TCheckBox> CheckRemindMe;
    QPointer<toolkit::TButton> btnLogin;
    QPointer<toolkit::TLabel> AccLabel;
    QPointer<toolkit::TButton> AccButton;
    QPointer<toolkit::TLabel> RegisterLabel;
    QPointer<toolkit::TButton> RegisterButton;
    QPointer<toolkit::TText> Bilgi;
    QPointer<toolkit::TLabel> BrandLabel;

    // The form text binds its events to these by name.
    Q_INVOKABLE void btnLoginClick(QObject *Sender = nullptr);
    Q_INVOKABLE void CheckBoxLabelChange(QObject *Sender = nullptr);
    Q_INVOKABLE void CheckBoxLabelResize(QObject *Sender = nullptr);
    Q_INVOKABLE void PasswordEyeClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ExitButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ForgetPasswordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void AccButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void PrivacyPolicyLabelClick(QObject *Sender = nullptr);
    Q_INVOKABLE void FormShow(QObject *Sender);
    Q_INVOKABLE void FormClose(QObject *Sender, toolkit::TCloseAction &Action);

private:
    void findParts();
    void FormCreate();
    void fitConsentBox();
};

// The sign-in form while one exists.
TFrmBaseLogin *FrmBaseLogin();

// The address of the privacy-policy page: "/gizlilik.html" on the maker's
// web site (setting web/site_url); empty when no site is configured.
QString PrivacyPolicyURL();

} // namespace shell
