#pragma once
// The hooks of the application object that the shell fills when it
// prepares a project, by name, for the tests of both opening roads.

#include <QStringList>

namespace host {
class TMrvApp;
}

namespace shelltest {

// The names of the shell's hooks that are still empty on app.
QStringList EmptyShellHooks(const host::TMrvApp &app);

} // namespace shelltest
