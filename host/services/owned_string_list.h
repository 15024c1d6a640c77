#pragma once
// A string list an object creates on first use and owns as its Qt child.
// Scripts reach the list as an object and may free it; the guarded pointer
// then forgets it and the next use creates a new one.

#include "toolkit/data/string_list.h"

#include <QPointer>

namespace host {

inline toolkit::TStringList &OwnedStringList(QPointer<toolkit::TStringList> &slot, QObject &owner)
{
    if (!slot) {
        auto list = std::make_unique<toolkit::TStringList>();
        list->setParent(&owner);
        slot = list.release();
    }
    return *slot;
}

} // namespace host
