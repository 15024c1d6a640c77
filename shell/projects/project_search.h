#pragma once
// Whether a card of the project list stays visible for a search text.

#include <QString>

namespace host {
class TSkinItem;
}

namespace shell {

// Visible when the trimmed text is empty, occurs (exact case) in the item's
// details or caption, or occurs lower-cased in the lower-cased caption.
bool ProjectItemMatches(const host::TSkinItem &item, const QString &searchText);

} // namespace shell
