/*
 * Every caller gets the same screen table, built at the first call.
 */
#include "shell/shell_screens.h"

namespace shell {

TShellScreens &ShellScreens()
{
    static TShellScreens screens;
    return screens;
}

} // namespace shell
