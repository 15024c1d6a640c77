#pragma once
// The keyboard order of a screen built in code: Tab walks the controls in
// the order the user sees them, whatever order they were made in (a button
// at the right of a field is made before the field it sits beside).

#include <initializer_list>

namespace toolkit {
class TControl;
}

namespace shell {

// Controls not made (null) are left out.
void ChainTabOrder(std::initializer_list<toolkit::TControl *> controls);

} // namespace shell
