#pragma once
// TFrmBaseLogin: where a user who is not signed in types an e-mail address
// and a password. The login button works only once the privacy-policy
// consent box is ticked. A sign-in shows the main form again (which opens
// the project list) and hides this form; closing it without signing in
// ends the run.

#include "toolkit/forms/form.h"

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

    toolkit::TRectangle *Background = nullptr;
    toolkit::TLayout *SkinFMXScrollBoxContent1 = nullptr;
    toolkit::TRectangle *MostTopPanel = nullptr;
    toolkit::TLabel *TopLabel = nullptr;
    toolkit::TButton *ExitButton = nullptr;
    toolkit::TLayout *userInfos = nullptr;
    toolkit::TLabel *LabelUsername = nullptr;
    toolkit::TLayout *Username = nullptr;
    toolkit::TEdit *EditUsername = nullptr;
    toolkit::TLabel *LabelPassword = nullptr;
    toolkit::TLabel *ForgetPassword = nullptr;
    toolkit::TLayout *PasswordLayout = nullptr;
    toolkit::TEdit *editPassword = nullptr;
    toolkit::TButton *PasswordEye = nullptr;
    toolkit::TLayout *CheckBoxLayout = nullptr;
    toolkit::TCheckBox *CheckBoxLabel = nullptr;
    toolkit::TLabel *PrivacyPolicyLabel = nullptr;
    toolkit::TCheckBox *CheckRemindMe = nullptr;
    toolkit::TButton *btnLogin = nullptr;
    toolkit::TLabel *AccLabel = nullptr;
    toolkit::TButton *AccButton = nullptr;
    toolkit::TLabel *RegisterLabel = nullptr;
    toolkit::TButton *RegisterButton = nullptr;
    toolkit::TText *Bilgi = nullptr;
    toolkit::TLabel *BrandLabel = nullptr;

    void btnLoginClick();
    void CheckBoxLabelChange();
    void PasswordEyeClick();
    void ExitButtonClick();
    void ForgetPasswordClick();
    void AccButtonClick();
    void PrivacyPolicyLabelClick();

private:
    void buildParts();
    void FormCreate();
    void FormShow();
    void FormClose();
    void fitConsentBox();
};

// The sign-in form while one exists.
TFrmBaseLogin *FrmBaseLogin();

// The address of the privacy-policy page: "/gizlilik.html" on the maker's
// web site (setting web/site_url); empty when no site is configured.
QString PrivacyPolicyURL();

} // namespace shell
