#pragma once
// The list filter of a styled search edit: as the user types, the items of
// the edit's target list stay visible when the trimmed text is empty, or
// when the text (lower case) occurs in the item's detail, detail 2 to 6 or
// caption (lower case), tested in that order.

#include <QString>
#include <QStringList>

#include <vector>

namespace host {

namespace controls {
class TMvProSearchEdit;
}

struct TSearchItemTexts {
    // Detail, detail 2 ... detail 6, in that order.
    QStringList details;
    QString caption;
};

// Whether each item stays visible for the search text.
std::vector<bool> SearchFilterVisibility(const QString &searchText, const std::vector<TSearchItemTexts> &items);

// Hides the items of the edit's target list view that the edit's text does
// not match, in one update of the list; only the styled list view has the
// texts the filter reads, so another target is left as it is.
void FilterTargetList(controls::TMvProSearchEdit &edit);

} // namespace host
