#pragma once
// The side menu on the template screens: the lists' menu buttons open it,
// its export entry writes the calling list, and its profile entry shows the
// signed-in member's own record in the template detail form.

namespace shell {

void InstallTemplateMenuEntries();

} // namespace shell
