#pragma once
// The GUID and name of the record last selected for a kind, as the guide
// fields of the entry forms show them.

#include "services/selected_info.h"

namespace shell::templates::detail {

struct TSelectedRecord {
    QString GUID;
    QString Name;
};

// Kinds 1 to 5 and 7 to 11; empty texts for the others.
TSelectedRecord SelectedRecordOf(const services::TPSelectedInfo &info, int kind);

} // namespace shell::templates::detail
