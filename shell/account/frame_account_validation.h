#pragma once
// TFrameAccoundValidation: laid over the registration form after a code was
// mailed. The member types the code; a new code can be asked for once a
// minute, the seconds left counting down in the button's caption. A
// completed activation (TopLabelSecond's tag 1) leaves the registration form
// for the sign-in form, which already holds the new address and password.
// Its parts are its form text, frame_account_validation.form beside this
// file.

#include "toolkit/controls/layout.h"

#include <QPointer>

namespace toolkit {
class TButton;
class TEdit;
class TLabel;
class TRectangle;
class TTimer;
} // namespace toolkit

namespace shell {

class TFrmBaseRegister;

class TFrameAccoundValidation final : public toolkit::TLayout {
    Q_OBJECT

public:
    explicit TFrameAccoundValidation(toolkit::TComponent *AOwner);

    static constexpr int kResendWaitMs = 60000;
    static constexpr int kResendSeconds = 60;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> Background;
    QPointer<toolkit::TLabel> TopLabelFirst;
    QPointer<toolkit::TButton> ExitButton;
    QPointer<toolkit::TLabel> TopLabelSecond;
    QPointer<toolkit::TEdit> ConfirmationEdit;
    QPointer<toolkit::TButton> ConfirmationButton;
    QPointer<toolkit::TButton> AgainButton;
    QPointer<toolkit::TLabel> DorvakLabel;
    QPointer<toolkit::TLabel> DorvakLoginLabel;
    // The address being activated.
    QPointer<toolkit::TLabel> mail;
    QPointer<toolkit::TTimer> Timer1;
    QPointer<toolkit::TTimer> TimerSayac;

    TFrmBaseRegister *xBaseRegister = nullptr;

    // The form text binds its events to these by name.
    Q_INVOKABLE void FrameResize(QObject *Sender = nullptr);
    Q_INVOKABLE void TimerSayacTimer(QObject *Sender = nullptr);
    Q_INVOKABLE void Timer1Timer(QObject *Sender = nullptr);
    Q_INVOKABLE void AgainButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ConfirmationButtonClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ExitButtonClick(QObject *Sender = nullptr);

private:
    void findParts();
};

} // namespace shell
