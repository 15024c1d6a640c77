/*
 * Formats version texts and draws random whole numbers for the script objects.
 */
#include "host/controls/wrappers/utility_objects.h"

#include "rtl/random.h"

namespace host::controls {

QString TmvControl::GetVersionNumber(qint8 AMaj, qint8 AMin, qint8 ARel, qint8 ABld) const
{
    return QStringLiteral("%1.%2.%3.%4").arg(AMaj).arg(AMin).arg(ARel).arg(ABld);
}

int TMvMath::GenerateRandom(int xMinRange, int xMaxRange) const
{
    // Taken in 64 bits, so int's two ends give 4294967295 with no overflow.
    const qint64 range = qint64(xMaxRange) - xMinRange;
    if (range < 1)
        return xMinRange;
    return int(xMinRange + rtl::Random(range));
}

} // namespace host::controls
