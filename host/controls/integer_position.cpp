/*
 * Each setter stores the whole number and then moves the control's float position on that same
 * axis.
 */
#include "host/controls/integer_position.h"

namespace host::controls {

// The int converts to float exactly within the usual screen range, so the control lands on the
// stored value.
void TIntegerPosition::setLeft(int value)
{
    left_ = value;
    control_.Position()->SetX(float(value));
}

void TIntegerPosition::setTop(int value)
{
    top_ = value;
    control_.Position()->SetY(float(value));
}

} // namespace host::controls
