#pragma once
// TFrameAccoundValidation: laid over the registration form after a code was
// mailed. The member types the code; a new code can be asked for once a
// minute, the seconds left counting down in the button's caption. A
// completed activation (TopLabelSecond's tag 1) leaves the registration form
// for the sign-in form, which already holds the new address and password.

#include "toolkit/controls/layout.h"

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

    toolkit::TRectangle *Background = nullptr;
    toolkit::TLabel *TopLabelFirst = nullptr;
    toolkit::TButton *ExitButton = nullptr;
    toolkit::TLabel *TopLabelSecond = nullptr;
    toolkit::TEdit *ConfirmationEdit = nullptr;
    toolkit::TButton *ConfirmationButton = nullptr;
    toolkit::TButton *AgainButton = nullptr;
    toolkit::TLabel *DorvakLabel = nullptr;
    toolkit::TLabel *DorvakLoginLabel = nullptr;
    // The address being activated.
    toolkit::TLabel *mail = nullptr;
    toolkit::TTimer *Timer1 = nullptr;
    toolkit::TTimer *TimerSayac = nullptr;

    TFrmBaseRegister *xBaseRegister = nullptr;

    void FrameResize();
    void TimerSayacTimer();
    void Timer1Timer();
    void AgainButtonClick();
    void ConfirmationButtonClick();
    void ExitButtonClick();

private:
    void buildParts();
};

} // namespace shell
