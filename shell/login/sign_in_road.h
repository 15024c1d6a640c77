#pragma once
// The not-signed-in road's screen: a new sign-in form (the one before it, if
// any, goes) owned by the main form, shown.

namespace shell {

class TFrmMain;

void ShowSignInForm(TFrmMain &mainForm);

} // namespace shell
