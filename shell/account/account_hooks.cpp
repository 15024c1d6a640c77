/*
 * Holds the one hook table of the process, made on first use, and a null-safe accessor for one
 * hook.
 */
#include "shell/account/account_hooks.h"

namespace shell {

TAccountHooks &AccountHooks()
{
    static TAccountHooks hooks;
    return hooks;
}

toolkit::TForm *SingleProjectFormOrNull()
{
    return AccountHooks().SingleProjectForm ? AccountHooks().SingleProjectForm() : nullptr;
}

} // namespace shell
