/*
 * Decides which items of a styled list view stay visible for a search edit's text, then applies
 * that result to the list. SearchFilterVisibility works only on plain texts, so it can run without
 * any list. FilterTargetList collects each item's six details and caption and passes them to it.
 * It then sets each item's visibility inside one BeginUpdate/EndUpdate pair.
 */
#include "host/forms/basis/search_filter.h"

#include "host/controls/lists/skin_list_view.h"
#include "host/controls/styled/pro_edit.h"

namespace host {

std::vector<bool> SearchFilterVisibility(const QString &searchText, const std::vector<TSearchItemTexts> &items)
{
    // The text is trimmed and lowered once for all items. For example, "  Ab " matches the caption
    // "Cabin".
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
        // The caption is tested only when no detail matched.
        visible.push_back(hit || item.caption.toLower().contains(text));
    }
    return visible;
}

void FilterTargetList(controls::TMvProSearchEdit &edit)
{
    auto *list = qobject_cast<TSkinFMXListView *>(edit.TargetListView.data());
    // A target that is not the styled list view, or an empty list, is left as it is.
    if (!list || list->ItemCount() == 0)
        return;
    std::vector<TSearchItemTexts> texts;
    texts.reserve(size_t(list->ItemCount()));
    for (int i = 0; i < list->ItemCount(); ++i) {
        const TSkinItem &item = *list->Item(i);
        texts.push_back({{item.Detail(), item.Detail2(), item.Detail3(), item.Detail4(), item.Detail5(),
                          item.Detail6()},
                         item.Caption()});
    }
    const std::vector<bool> visible = SearchFilterVisibility(edit.Text(), texts);
    list->BeginUpdate();
    for (int i = 0; i < list->ItemCount(); ++i)
        list->Item(i)->SetVisible(visible[size_t(i)]);
    list->EndUpdate();
}

} // namespace host
