#pragma once
// Controls that exclude each other by a group name (radio buttons, speed
// buttons) within the form they are on, or their topmost parent.

#include "toolkit/fmx_object.h"

#include <QString>

#include <vector>

namespace toolkit {

// The objects of class T below the root of `member` (itself excluded) whose
// group name, taken by `groupOf`, equals that of `member`, ignoring case.
template <class T, class GroupOf>
std::vector<T *> GroupSiblings(const T *member, GroupOf groupOf)
{
    const TFmxObject *root = member;
    while (root->Parent())
        root = root->Parent();
    std::vector<T *> found;
    std::vector<const TFmxObject *> pending{root};
    while (!pending.empty()) {
        const TFmxObject *object = pending.back();
        pending.pop_back();
        for (TFmxObject *child : object->children()) {
            pending.push_back(child);
            if (auto *same = qobject_cast<T *>(child);
                same && same != member && groupOf(same).compare(groupOf(member), Qt::CaseInsensitive) == 0)
                found.push_back(same);
        }
    }
    return found;
}

} // namespace toolkit
