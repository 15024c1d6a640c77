/*
 * Reads positions from NMEA 0183 text. ParseNmeaText splits the text into lines and keeps each
 * line for which ParseNmeaSentence returns a fix. A sentence must start with '$' and carry, after
 * its last '*', a two-digit hex checksum equal to the XOR of the characters between. It must also
 * be a GGA with a non-zero fix quality or an RMC with status A. fixAt then converts the four
 * coordinate fields and drops the sentence if either coordinate is malformed or out of range.
 */
#include "shell/loading/location_nmea.h"

#include <QStringList>

namespace shell {

namespace {

bool checksumMatches(QStringView body, QStringView written)
{
    // The checksum must be exactly two characters; base 16 accepts either letter case.
    if (written.size() != 2)
        return false;
    bool ok = false;
    const uint expected = written.toString().toUInt(&ok, 16);
    if (!ok)
        return false;
    uint sum = 0;
    // XOR of the UTF-16 code units of everything between '$' and '*'.
    for (const QChar c : body)
        sum ^= c.unicode();
    return sum == expected;
}

// "ddmm.mmmm" (latitude, two degree digits) or "dddmm.mmmm" (longitude,
// three) with its hemisphere letter.
std::optional<double> coordinate(const QString &value, const QString &hemisphere, int degreeDigits,
                                 QChar positive, QChar negative, double limit)
{
    const int point = value.indexOf(u'.');
    // The minutes start two digits before the point, and that position must equal the degree
    // width. E.g. "4807.038" has its point at 4, so the minutes start at 2, which fits a latitude:
    // 48 + 7.038/60 = 48.1173.
    const int minutesStart = (point < 0 ? value.size() : point) - 2;
    if (minutesStart != degreeDigits || hemisphere.size() != 1)
        return std::nullopt;
    // Only digits and '.' pass, so a sign inside the number is refused; the hemisphere letter
    // gives the sign.
    for (const QChar c : value)
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    bool degreesOk = false;
    bool minutesOk = false;
    const double degrees = value.left(degreeDigits).toDouble(&degreesOk);
    const double minutes = value.mid(degreeDigits).toDouble(&minutesOk);
    if (!degreesOk || !minutesOk || minutes >= 60)
        return std::nullopt;
    const double result = degrees + minutes / 60;
    // The limit (90 or 180) is checked before the sign is applied, so it bounds both hemispheres.
    if (result > limit)
        return std::nullopt;
    if (hemisphere.front() == positive)
        return result;
    if (hemisphere.front() == negative)
        return -result;
    return std::nullopt;
}

std::optional<host::TGeoPoint> fixAt(const QStringList &fields, int first)
{
    // The coordinate fields start at first and need four fields: value, hemisphere, value,
    // hemisphere.
    if (fields.size() < first + 4)
        return std::nullopt;
    const auto latitude = coordinate(fields[first], fields[first + 1], 2, u'N', u'S', 90);
    const auto longitude = coordinate(fields[first + 2], fields[first + 3], 3, u'E', u'W', 180);
    if (!latitude || !longitude)
        return std::nullopt;
    return host::TGeoPoint{*latitude, *longitude};
}

} // namespace

std::optional<host::TGeoPoint> ParseNmeaSentence(QStringView sentence)
{
    sentence = sentence.trimmed();
    const qsizetype star = sentence.lastIndexOf(u'*');
    if (!sentence.startsWith(u'$') || star < 0)
        return std::nullopt;
    // The body excludes the leading '$' and everything from the last '*' on.
    const QStringView body = sentence.mid(1, star - 1);
    if (!checksumMatches(body, sentence.mid(star + 1)))
        return std::nullopt;
    const QStringList fields = body.toString().split(u',');
    // The two-letter talker prefix is ignored, so "GPGGA" and "GNGGA" both give "GGA". An
    // identifier not five characters long matches no kind.
    const QString kind = fields.front().size() == 5 ? fields.front().mid(2) : QString();
    // GGA: time, latitude, N/S, longitude, E/W, fix quality (0: none).
    if (kind == QStringLiteral("GGA")) {
        // Field 6 is the fix quality; empty or "0" means no fix.
        if (fields.size() < 7 || fields[6].isEmpty() || fields[6] == QStringLiteral("0"))
            return std::nullopt;
        return fixAt(fields, 2);
    }
    // RMC: time, status (A valid, V void), latitude, N/S, longitude, E/W.
    if (kind == QStringLiteral("RMC")) {
        // Field 2 is the status; only "A" gives a fix, and the coordinates then start at field 3.
        if (fields.size() < 3 || fields[2] != QStringLiteral("A"))
            return std::nullopt;
        return fixAt(fields, 3);
    }
    return std::nullopt;
}

std::vector<host::TGeoPoint> ParseNmeaText(const QString &text)
{
    std::vector<host::TGeoPoint> fixes;
    // Lines are split on '\n' only; a trailing '\r' is removed by the trim in ParseNmeaSentence.
    for (const QStringView line : QStringView(text).split(u'\n'))
        if (const auto fix = ParseNmeaSentence(line))
            fixes.push_back(*fix);
    return fixes;
}

} // namespace shell
