#pragma once
// A fixed screen's parts, their look and the names of its handlers come from
// its form text, kept beside its class and embedded in the program as
// ":/<module>/<folder>/<file>.form" (":/host/overlays/…", ":/shell/login/…").

#include <QString>

namespace toolkit {
class TComponent;
}

namespace host {

// Reads the embedded form text `resource` into `screen`; handlers bind to
// the screen's methods by name. Raises the form reader's errors.
void ReadScreenFormText(toolkit::TComponent *screen, const QString &resource);

} // namespace host
