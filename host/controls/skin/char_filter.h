#pragma once
// The characters an edit lets the user type (the platform's FilterChar): an
// empty filter lets every character through. Only typing is filtered; a
// text a script sets stays as it is.

#include <QString>

class QLineEdit;

namespace host::controls {

void ApplyCharFilter(QLineEdit *edit, const QString &filter);

} // namespace host::controls
