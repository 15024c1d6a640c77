/*
 * Keeps keys, codes and controls in parallel lists, one entry per key compared without regard to
 * case; registering a known key overwrites its code and control in place.
 */
#include "host/forms/basis/event_table.h"

#include "rtl/string_routines.h"

namespace host {

void TBasisEventTable::Register(const QString &key, QObject *control, const QString &code)
{
    const int index = IndexOf(key);
    if (index >= 0) {
        codes_[index] = code;
        controls_[std::size_t(index)] = control;
        return;
    }
    keys_.append(key);
    codes_.append(code);
    controls_.emplace_back(control);
}

int TBasisEventTable::IndexOf(const QString &key) const
{
    for (int i = 0; i < keys_.size(); ++i)
        if (rtl::AnsiCompareText(keys_.at(i), key) == 0)
            return i;
    return -1;
}

} // namespace host
