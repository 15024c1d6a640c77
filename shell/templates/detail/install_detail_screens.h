#pragma once
// Connects the template lists' hand-overs (TemplateScreens()) to the entry
// forms of this folder: the detail form, the quick-add frame, the thread
// entry form and the guide picks returned to the last two.

namespace shell::templates::detail {

void InstallTemplateDetailScreens();

} // namespace shell::templates::detail
