#pragma once
// The classes the entry forms' texts name beyond the toolkit's own: a form
// text can only make what the class table knows.

namespace shell::templates::detail {

// Safe to call again; every entry form calls it before reading its text.
void RegisterEntryFormClasses();

} // namespace shell::templates::detail
