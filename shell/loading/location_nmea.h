#pragma once
// Positions out of NMEA 0183 text, the lines a GPS receiver writes: the
// fix sentences GGA and RMC of any talker ($GPGGA, $GNRMC…). Each line
// carries its checksum ("*hh", the XOR of the characters between "$" and
// "*"); a line whose checksum does not match is garbled and yields nothing.

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace shell {

// Degrees, north and east positive.
struct TNmeaFix {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const TNmeaFix &) const = default;
};

// The position of one sentence; nothing for other sentences, a bad or
// missing checksum, a receiver without a fix (GGA quality 0, RMC status
// "V") or a coordinate that does not parse or lies outside the globe.
std::optional<TNmeaFix> ParseNmeaSentence(QStringView sentence);

// Every position of the text, line by line, in order.
std::vector<TNmeaFix> ParseNmeaText(const QString &text);

} // namespace shell
