#pragma once
// The signed-in road's screen: a new project list (the one before it goes)
// owned by the main form, shown; and the tray's show and hide for it.

namespace shell {

class TFrmMain;

void ShowProjectListForm(TFrmMain &mainForm);
void ProjectListAppShow(bool show);

} // namespace shell
