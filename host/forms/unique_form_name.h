#pragma once
// The name a new form takes: its class's form name, with "_1", "_2"... when
// a form of that name exists already (among the owner's components or the
// open forms), so that several forms of one class can live side by side.

#include <QString>

namespace toolkit {
class TComponent;
}

namespace host {

QString UniqueFormName(toolkit::TComponent *owner, const QString &base);

} // namespace host
