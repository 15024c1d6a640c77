#pragma once
// What the account screens need from screens that other parts of the shell
// build: set where those are wired, left empty they do nothing.

#include <functional>

namespace toolkit {
class TForm;
}

namespace shell {

struct TAccountHooks {
    // Ends the running project: stops its timers (the single project's one
    // included) and frees its application object and forms. Called before a
    // logout or an account deletion forgets the session.
    std::function<void()> EndRunningProject;
    // The single project's form, which the profile frame goes on: the form a
    // project's script named when it opened the profile; null otherwise.
    std::function<toolkit::TForm *()> SingleProjectForm;
    // The member's own profile as a template detail over `parent`.
    std::function<void(toolkit::TForm &parent)> ShowMemberProfileDetail;
    // The export of `parent`'s template list to a spreadsheet file.
    std::function<void(toolkit::TForm &parent)> ListViewToExcel;
};

TAccountHooks &AccountHooks();

// The single project's form when there is one.
toolkit::TForm *SingleProjectFormOrNull();

} // namespace shell
