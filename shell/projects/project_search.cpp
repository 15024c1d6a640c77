/*
 * Filters project cards for a search: the trimmed text is sought exact-case in six details and the
 * caption, then case-blind in the caption alone.
 */
#include "shell/projects/project_search.h"

#include "host/controls/lists/skin_list_view.h"

namespace shell {

bool ProjectItemMatches(const host::TSkinItem &item, const QString &searchText)
{
    const QString text = searchText.trimmed();
    if (text.isEmpty())
        return true;
    for (const QString &field : {item.Detail(), item.Detail2(), item.Detail3(), item.Detail4(), item.Detail5(),
                                 item.Detail6(), item.Caption()})
        if (field.contains(text, Qt::CaseSensitive))
            return true;
    // Only the caption gets this case-blind second try.
    return item.Caption().toLower().contains(text.toLower());
}

} // namespace shell
