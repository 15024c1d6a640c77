#pragma once
// The screens the program's roads reach (sign-in, project list, project
// opening, account screens, template screens), put in place as the program
// starts. The user-road tests start from the same.

namespace shell {

void InstallProgramScreens();

} // namespace shell
