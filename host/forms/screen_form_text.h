#pragma once
// A fixed screen's parts, their look and the names of its handlers come from
// its form text, kept beside its class and embedded in the program as
// ":/<module>/<folder>/<file>.form" (":/host/overlays/…", ":/shell/login/…").

#include <QString>

#include <vector>

struct QMetaObject;

namespace toolkit {
class TComponent;
}

namespace host {

// Reads the embedded form text `resource` into `screen`; handlers bind to
// the screen's methods by name. `partClasses` are the classes of its parts
// beyond the class table: the screen's own, never offered to other texts.
// Raises the form reader's errors.
void ReadScreenFormText(toolkit::TComponent *screen, const QString &resource,
                        std::vector<const QMetaObject *> partClasses = {});

} // namespace host
