/*
 * Sets the application's profile event: a named form first frees the old profile frame and becomes
 * the project list's single-project form, and then the frame is shown.
 */
#include "shell/account/user_profile_event.h"

#include "host/app/mrv_app.h"
#include "shell/account/frame_profile.h"
#include "shell/projects/frm_project_list.h"

namespace shell {

void InstallUserProfileEvent(host::TMrvApp &app)
{
    app.CallUserProfileEvent = [](toolkit::TForm *OnForm) {
        if (OnForm) {
            // Freed first, so the next show makes a fresh frame on the new form.
            FreeProfileFrame();
            if (TFrmProjectList *list = FrmProjectList())
                list->AppSingleProjectForm = OnForm;
        }
        ShowProfileFrame();
    };
}

} // namespace shell
