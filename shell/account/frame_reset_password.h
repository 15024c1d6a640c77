#pragma once
// TFrameResetPassword: laid over the sign-in form. Step 1 finds the account
// by its address (the cloud mails a confirmation code); step 2 takes the
// code and the new password twice. A changed password closes the frame.

#include "toolkit/controls/layout.h"

namespace toolkit {
class TButton;
class TEdit;
class TLabel;
class TRectangle;
} // namespace toolkit

namespace shell {

class TFrmBaseLogin;

class TFrameResetPassword final : public toolkit::TLayout {
    Q_OBJECT

public:
    explicit TFrameResetPassword(toolkit::TComponent *AOwner);

    toolkit::TRectangle *Background = nullptr;
    toolkit::TLabel *TopLabel = nullptr;
    toolkit::TButton *ExitButton = nullptr;
    toolkit::TEdit *MailEdit = nullptr;
    toolkit::TLabel *MailError = nullptr;
    toolkit::TLayout *NewPasswordPanel = nullptr;
    toolkit::TEdit *MailActivationEdit = nullptr;
    toolkit::TLayout *NewPasswordLayout = nullptr;
    toolkit::TEdit *NewPasswordEdit = nullptr;
    toolkit::TButton *NewPasswordEye = nullptr;
    toolkit::TLayout *NewPasswordAgainLayout = nullptr;
    toolkit::TEdit *NewPasswordAgainEdit = nullptr;
    toolkit::TButton *NewPasswordAgainEye = nullptr;
    toolkit::TLabel *NewPasswordInfo = nullptr;
    toolkit::TButton *SubmitButton = nullptr;
    toolkit::TLabel *DorvakLabel = nullptr;
    toolkit::TLabel *DorvakLoginLabel = nullptr;

    void FrameResize();
    void SubmitButtonClick();
    void ExitButtonClick();

private:
    void buildParts();
    void findAccount();
    void changePassword();
};

// The sign-in form's "Forgot my password": the form's frame (made on first
// use, owned by the form) shown over it.
void ShowPasswordResetFrame(TFrmBaseLogin &loginForm);

} // namespace shell
