#pragma once
// The classes the entry forms' texts name beyond the class table: the
// forms' own, offered to their texts alone.

#include <vector>

struct QMetaObject;

namespace shell::templates::detail {

std::vector<const QMetaObject *> EntryFormClasses();

} // namespace shell::templates::detail
