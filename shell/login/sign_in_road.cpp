#include "shell/login/sign_in_road.h"

#include "shell/frm_main.h"
#include "shell/login/frm_base_login.h"

namespace shell {

void ShowSignInForm(TFrmMain &mainForm)
{
    // A logout brings the road back: the earlier form must not pile up.
    if (TFrmBaseLogin *earlier = FrmBaseLogin()) {
        earlier->FrmMain = nullptr;
        earlier->deleteLater();
    }
    auto *form = new TFrmBaseLogin(&mainForm);
    form->FrmMain = &mainForm;
    form->Show();
}

} // namespace shell
