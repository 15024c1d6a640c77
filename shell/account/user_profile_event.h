#pragma once
// Lets a project's scripts open the profile frame (Morvane.CallUserProfile).
// A script that names its form makes that form the single project's form:
// the profile frame moves there, since the project list stays hidden behind
// the project's own screens.

namespace host {
class TMrvApp;
}

namespace shell {

// Fills the application object's CallUserProfileEvent; the application
// object is made anew for every project, so this runs at each opening.
void InstallUserProfileEvent(host::TMrvApp &app);

} // namespace shell
