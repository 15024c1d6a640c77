#pragma once
// Puts the account screens in the shell's places: the sign-in form's
// password reset and registration, the project list's join frame and
// profile, and the side menu of the script forms and the template lists.

namespace shell {

void InstallAccountScreens();

} // namespace shell
