#include "shell/login/sign_in_road.h"

#include "shell/frm_main.h"
#include "shell/login/frm_base_login.h"

namespace shell {

void ShowSignInForm(TFrmMain &mainForm)
{
    // A logout brings the road back: the earlier form must not pile up.
    if (TFrmBaseLogin *earlier = FrmBaseLogin()) {
        earlier->FrmMain = nullptr;
        earlier->Hide();
        // Freed from the event loop (the logout that brings the road back
        // may run in one of its handlers); nameless meanwhile, so that the
        // new form can take the name under the same owner.
        earlier->SetName(QString());
        earlier->deleteLater();
    }
    auto *form = new TFrmBaseLogin(&mainForm);
    form->FrmMain = &mainForm;
    form->Show();
}

} // namespace shell
