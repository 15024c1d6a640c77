#pragma once
// The keyboard manners of the shell's screens: Tab walks the controls in
// the order the user sees them (row by row from the top, left to right
// within a row) whatever order they were made in, and a screen opens with
// the keyboard in its first field.

#include <vector>

namespace toolkit {
class TCommonCustomForm;
class TControl;
} // namespace toolkit

namespace shell {

// Makes Tab go through `controls` in the given order; controls not made
// (null) or never stopped at by Tab are left out. For screens whose order
// is fixed when they are built.
void ChainTabOrder(const std::vector<toolkit::TControl *> &controls);

// The controls of the form (or of one part of a window) that take the
// keyboard (shown, enabled, reached by Tab), in reading order.
std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TCommonCustomForm &form);
std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TControl &part);

// Makes Tab follow the reading order as the screen is laid out now (for
// screens whose controls come and go with their data); answers that order.
std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TCommonCustomForm &form);
std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TControl &part);

// Puts the keyboard into the first control of the reading order that is an
// input (not a button); when there is none, into `fallback` if it takes the
// keyboard, else into the first control.
void FocusFirstField(toolkit::TCommonCustomForm &form, toolkit::TControl *fallback = nullptr);

} // namespace shell
