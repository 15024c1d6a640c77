#include "shell/account/template_menu_entries.h"

#include "shell/account/account_hooks.h"
#include "shell/account/frm_menu_right.h"
#include "shell/templates/detail/detail_caller.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_screens.h"

namespace shell {

namespace {

void showMemberProfileDetail(toolkit::TForm &parent)
{
    templates::detail::TDetailCaller caller;
    caller.role = templates::detail::TDetailCallerRole::Profile;
    caller.form = &parent;
    caller.caption = parent.Caption();
    templates::detail::ShowTemplateDetail(caller);
}

// Only a template list has rows to export; the entry is hidden on script
// screens, and any other form has nothing to write.
void listViewToExcel(toolkit::TForm &parent)
{
    if (auto *list = qobject_cast<templates::T_FrmBaseTemplateForm *>(&parent))
        list->ListViewToExcel();
}

} // namespace

void InstallTemplateMenuEntries()
{
    AccountHooks().ShowMemberProfileDetail = showMemberProfileDetail;
    AccountHooks().ListViewToExcel = listViewToExcel;
    templates::TemplateScreens().ShowMenuRight = ShowMenuRight;
    templates::TemplateScreens().FreeMenuRight = FreeMenuRight;
}

} // namespace shell
