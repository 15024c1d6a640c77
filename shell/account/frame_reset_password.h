#pragma once
// TFrameResetPassword: laid over the sign-in form. Step 1 finds the account
// by its address (the cloud mails a confirmation code); step 2 takes the
// code and the new password twice. A changed password closes the frame.

#include "toolkit/controls/layout.h"

#include <QPointer>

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

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> Background;
    QPointer<toolkit::TLabel> TopLabel;
    QPointer<toolkit::TButton> ExitButton;
    QPointer<toolkit::TEdit> MailEdit;
    QPointer<toolkit::TLabel> MailError;
    QPointer<toolkit::TLayout> NewPasswordPanel;
    QPointer<toolkit::TEdit> MailActivationEdit;
    QPointer<toolkit::TLayout> NewPasswordLayout;
    QPointer<toolkit::TEdit> NewPasswordEdit;
    QPointer<toolkit::TButton> NewPasswordEye;
    QPointer<toolkit::TLayout> NewPasswordAgainLayout;
    QPointer<toolkit::TEdit> NewPasswordAgainEdit;
    QPointer<toolkit::TButton> NewPasswordAgainEye;
    QPointer<toolkit::TLabel> NewPasswordInfo;
    QPointer<toolkit::TButton> SubmitButton;
    QPointer<toolkit::TLabel> DorvakLabel;
    QPointer<toolkit::TLabel> DorvakLoginLabel;

    // The form text binds its events to these by name.
    Q_INVOKABLE void FrameResize(QObject *Sender = nullptr);
    Q_INVOKABLE void SubmitButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ExitButtonClick(QObject *Sender = nullptr);
    // Each eye button stays pressed while its password is masked.
    Q_INVOKABLE void NewPasswordEyeClick(QObject *Sender);
    Q_INVOKABLE void NewPasswordAgainEyeClick(QObject *Sender);

private:
    void findParts();
    void findAccount();
    void changePassword();
};

// The sign-in form's "Forgot my password": the form's frame (made on first
// use, owned by the form) shown over it.
void ShowPasswordResetFrame(TFrmBaseLogin &loginForm);

} // namespace shell
