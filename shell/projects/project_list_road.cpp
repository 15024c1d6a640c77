#include "shell/projects/project_list_road.h"

#include "shell/frm_main.h"
#include "shell/projects/frm_project_list.h"

namespace shell {

void ShowProjectListForm(TFrmMain &mainForm)
{
    if (TFrmProjectList *earlier = FrmProjectList()) {
        // Its close would ask to end the program.
        earlier->OnCloseQuery = toolkit::TCloseQueryEvent();
        earlier->Hide();
        // Nameless until the event loop frees it, so that the new list can
        // take the name under the same owner.
        earlier->SetName(QString());
        earlier->deleteLater();
    }
    auto *form = new TFrmProjectList(&mainForm);
    form->Show();
}

void ProjectListAppShow(bool show)
{
    if (TFrmProjectList *list = FrmProjectList())
        list->FormAppShow(show);
}

} // namespace shell
