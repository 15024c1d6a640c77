#pragma once
// How the entry screens behave as windows: Tab walks their controls in the
// order the eye reads them (row by row from the top, left to right within a
// row) rather than in the order they were made, a screen opens with the
// keyboard in its first field, it comes up centred over the window it was
// opened from, and it cannot be made smaller than its controls need.


#include <initializer_list>
#include <vector>

namespace toolkit {
class TCommonCustomForm;
class TControl;
} // namespace toolkit

namespace shell::templates::detail {

// The controls of the form (or of one part of a window) that take the
// keyboard (shown, enabled, reached by Tab), in reading order.
std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TCommonCustomForm &form);
std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TControl &part);

// Makes Tab follow the reading order; answers that order.
std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TCommonCustomForm &form);
std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TControl &part);

// Makes Tab go through `controls` in the given order.
void ChainTabs(std::initializer_list<toolkit::TControl *> controls);

// Puts the keyboard into the first control of the reading order that is an
// input (not a button); when there is none, into `fallback` if it takes the
// keyboard, else into the first control.
void FocusFirstField(toolkit::TCommonCustomForm &form, toolkit::TControl *fallback = nullptr);

} // namespace shell::templates::detail
