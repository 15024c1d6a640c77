#pragma once
// Where the shell's own windows come up and how small they may get: over
// the window the user opened them from (not at the screen's corner), and
// never so small that a control of theirs falls outside.

#include <QSize>

namespace toolkit {
class TCommonCustomForm;
}

namespace shell {

// Centres the form's window over `over`'s window when that one is on
// screen; otherwise leaves the form where its own position puts it. Shown,
// the window is kept inside its screen's free area (toolkit forms).
void CentreOverWindow(toolkit::TCommonCustomForm &form, const toolkit::TCommonCustomForm *over);

// The window can no longer be made smaller than `client`.
void KeepMinimumClientSize(toolkit::TCommonCustomForm &form, QSize client);

} // namespace shell
