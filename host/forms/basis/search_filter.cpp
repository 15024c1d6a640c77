#include "host/forms/basis/search_filter.h"

#include "host/controls/styled/pro_edit.h"

namespace host {

std::vector<bool> SearchFilterVisibility(const QString &searchText, const std::vector<TSearchItemTexts> &items)
{
    const QString text = searchText.trimmed().toLower();
    std::vector<bool> visible;
    visible.reserve(items.size());
    for (const TSearchItemTexts &item : items) {
        if (text.isEmpty()) {
            visible.push_back(true);
            continue;
        }
        bool hit = false;
        for (const QString &detail : item.details)
            if ((hit = detail.toLower().contains(text)))
                break;
        visible.push_back(hit || item.caption.toLower().contains(text));
    }
    return visible;
}

void FilterTargetList(controls::TMvProSearchEdit &)
{
    // The styled list's items have no visibility of their own yet.
}

} // namespace host
