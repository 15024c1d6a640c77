#pragma once
// The system clipboard as text, for the application object and the forms.
// Without a clipboard (no GUI application) both do nothing.

#include <QVariant>

namespace host {

// Puts the value's text, trimmed, on the clipboard; a value whose text is
// blank leaves the clipboard as it is.
void SetClipboardValue(const QVariant &Value);
// Stores the clipboard's text in Value.
void GetClipboardValue(QVariant &Value);

} // namespace host
