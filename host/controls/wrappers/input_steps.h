#pragma once
// The arithmetic of two wrappers whose platform controls come with the
// toolkit's data controls: the number box's plus and minus buttons and the
// motion sensor's directions.

#include <QString>

namespace host::controls {

// The number box text after a press of its increase (true) or decrease
// button: an empty text counts as "0"; the value moves by 1 only while it
// stays within [minimum, maximum]. Raises EConvertError "'%s' is not a
// valid integer value" for a text that is not a whole number.
QString NumberBoxStep(const QString &text, bool increase, int minimum, int maximum);

// 2 for a tilt to the right (acceleration x 100 above 11), 1 to the left
// (below -11), 0 within the dead band.
int MotionDirectionX(double accelerationX);
// The reverse sense: 2 when y x 100 is below -11, 1 above 11.
int MotionDirectionY(double accelerationY);

} // namespace host::controls
