#pragma once
// Positions out of NMEA 0183 text, the lines a GPS receiver writes: the
// fix sentences GGA and RMC of any talker ($GPGGA, $GNRMC…). Each line
// carries its checksum ("*hh", the XOR of the characters between "$" and
// "*"); a line whose checksum does not match is garbled and yields nothing.

#include "host/export/location_text.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace shell {

// The position of one sentence; nothing for other sentences, a bad or
// missing checksum, a receiver without a fix (GGA quality 0, RMC status
// "V") or a coordinate that does not parse or lies outside the globe.
// Degrees, north and east positive.
std::optional<host::TGeoPoint> ParseNmeaSentence(QStringView sentence);

// Every position of the text, line by line, in order.
std::vector<host::TGeoPoint> ParseNmeaText(const QString &text);

} // namespace shell
