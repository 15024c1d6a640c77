#include "host/controls/wrappers/input_steps.h"

#include "rtl/conversions.h"

#include <cmath>

namespace host::controls {

QString NumberBoxStep(const QString &text, bool increase, int minimum, int maximum)
{
    int value = rtl::StrToInt(text.isEmpty() ? QStringLiteral("0") : text);
    if (increase && value < maximum)
        ++value;
    else if (!increase && value > minimum)
        --value;
    return rtl::IntToStr(value);
}

namespace {

// The reading times 100, rid of the binary representation's last bits:
// 0.11 x 100 is 11.000000000000002 in doubles, and a reading of 0.11 lies
// within the dead band.
double hundredths(double acceleration) { return std::round(acceleration * 100 * 1e9) / 1e9; }

} // namespace

int MotionDirectionX(double accelerationX)
{
    const double scaled = hundredths(accelerationX);
    if (scaled > 11)
        return 2;
    if (scaled < -11)
        return 1;
    return 0;
}

int MotionDirectionY(double accelerationY)
{
    const double scaled = hundredths(accelerationY);
    if (scaled < -11)
        return 2;
    if (scaled > 11)
        return 1;
    return 0;
}

} // namespace host::controls
