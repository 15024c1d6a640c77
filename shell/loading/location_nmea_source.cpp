/*
 * Replays the fixes parsed once from the NMEA text in the constructor. Each off-to-on switch posts
 * reportNextFix on a zero-delay timer, which advances next_ and hands the handler the previous and
 * the new fix.
 */
#include "shell/loading/location_nmea_source.h"

#include "platform/tasks.h"

#include <QTimer>

namespace shell {

TNmeaLocationSource::TNmeaLocationSource(const QString &nmeaText, bool permissionGranted)
    : fixes_(ParseNmeaText(nmeaText)), permissionGranted_(permissionGranted)
{
}

void TNmeaLocationSource::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active_)
        QTimer::singleShot(0, this, [this] { platform::guard([this] { reportNextFix(); }); });
}

void TNmeaLocationSource::reportNextFix()
{
    if (!active_ || next_ >= fixes_.size())
        return;
    // Before the first report last_ is still default-constructed, so that default is the first
    // report's old position.
    const host::TGeoPoint previous = last_;
    last_ = fixes_[next_++];
    if (OnLocationChanged)
        OnLocationChanged(previous, last_);
}

} // namespace shell
