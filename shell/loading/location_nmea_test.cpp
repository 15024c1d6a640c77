// NMEA fix sentences: which lines carry a position and what it is.

#include "shell/loading/location_nmea.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sentence with its checksum appended.
QString sentence(const char *body)
{
    // The checksum XORs every body character, which is the part written between "$" and "*".
    uint sum = 0;
    for (const char *c = body; *c; ++c)
        sum ^= static_cast<unsigned char>(*c);
    // The sum is padded to two hex digits, so 0x5 becomes "05". toUpper capitalises the whole
    // line, body included, so the digits read A–F.
    return QStringLiteral("$%1*%2").arg(QString::fromLatin1(body)).arg(sum, 2, 16, QChar(u'0')).toUpper();
}

TEST(NmeaSentence, PositionsOfTheFixSentences)
{
    // Each expected value is degrees plus minutes divided by 60. For example, 4100.492 N gives 41
    // + 0.492/60 = 41.0082, 02858.704 E gives 28 + 58.704/60 = 28.9784, and 3436.222 S gives -(34
    // + 36.222/60) = -34.6037.
    const struct {
        const char *body;
        double latitude;
        double longitude;
    } rows[] = {
        {"GPGGA,081837.00,4100.492,N,02858.704,E,1,08,0.9,39.0,M,37.2,M,,", 41.0082, 28.9784},
        {"GNGGA,081837.00,4100.492,N,02858.704,E,2,08,0.9,39.0,M,37.2,M,,", 41.0082, 28.9784},
        {"GPRMC,120000.00,A,3436.222,S,05822.926,W,0.0,,150126,,,A", -34.6037, -58.3821},
        {"GLRMC,000000,A,0000.000,N,18000.000,W,,,010100,,", 0, -180},
        {"GPGGA,000000,9000,S,00000,E,1,04,1.0,0,M,0,M,,", -90, 0},
    };
    // The rows cover a GGA of quality 2 and the GN and GL talkers. They also cover the inclusive
    // edges of the globe, 180 W giving -180 and 90 S giving -90.
    for (const auto &row : rows) {
        const auto fix = shell::ParseNmeaSentence(sentence(row.body));
        // ASSERT ends the test here, because the dereferences below need a value. Streaming the
        // body names the failing row.
        ASSERT_TRUE(fix.has_value()) << row.body;
        EXPECT_NEAR(fix->latitude, row.latitude, 1e-9) << row.body;
        EXPECT_NEAR(fix->longitude, row.longitude, 1e-9) << row.body;
    }
}

TEST(NmeaSentence, LinesWithoutAUsablePositionGiveNothing)
{
    // Each of these gets a correct checksum from sentence(), so each is refused for its content
    // alone.
    const char *const bodies[] = {
        "GPGGA,081836.00,4100.492,N,02858.704,E,0,00,99.9,,M,,M,,",   // no fix yet
        "GPGGA,081836.00,,,,,1,00,99.9,,M,,M,,",                      // empty coordinates
        "GPRMC,081835.00,V,4100.492,N,02858.704,E,,,150126,,,N",      // void
        "GPGSV,1,1,00",                                               // satellites, no position
        "GPGGA,081837.00,4160.000,N,02858.704,E,1,08,0.9,,M,,M,,",    // 60 minutes
        "GPGGA,081837.00,9100.000,N,02858.704,E,1,08,0.9,,M,,M,,",    // beyond the pole
        "GPRMC,081838.00,A,4100.492,X,02858.704,E,,,150126,,,A",      // no such hemisphere
        "GPRMC,081838.00,A,41.00492,N,02858.704,E,,,150126,,,A",      // degrees cut short
        "GPRMC,081838.00,A,4100.4-2,N,02858.704,E,,,150126,,,A",      // not a number
        "GPRMC,081838.00,A,4100.492,N",                               // cut off
    };
    for (const char *body : bodies)
        EXPECT_FALSE(shell::ParseNmeaSentence(sentence(body)).has_value()) << body;

    const QString good = sentence("GPGGA,081837.00,4100.492,N,02858.704,E,1,08,0.9,39.0,M,37.2,M,,");
    QString garbled = good;
    // Index 20 is the second "0" of "4100", so the line reads 4107.492. That is still a valid
    // coordinate, so only the checksum can refuse it.
    garbled[20] = u'7';
    EXPECT_FALSE(shell::ParseNmeaSentence(garbled).has_value()) << "a changed digit fails the checksum";
    EXPECT_FALSE(shell::ParseNmeaSentence(good.left(good.indexOf(u'*'))).has_value()) << "no checksum";
    EXPECT_FALSE(shell::ParseNmeaSentence(good.mid(1)).has_value()) << "no $";
    // Leading blanks and a trailing carriage return, as in a log with CRLF lines, still parse.
    EXPECT_TRUE(shell::ParseNmeaSentence(QStringLiteral("  ") + good + QStringLiteral("\r")).has_value());
}

TEST(NmeaText, TheFixtureDriveHasTwoFixes)
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/loading/location_drive.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read as Latin-1. Its two expected fixes are the same points as the first and
    // third rows of the table above.
    const std::vector<host::TGeoPoint> fixes = shell::ParseNmeaText(QString::fromLatin1(file.readAll()));
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_NEAR(fixes[0].latitude, 41.0082, 1e-9);
    EXPECT_NEAR(fixes[0].longitude, 28.9784, 1e-9);
    EXPECT_NEAR(fixes[1].latitude, -34.6037, 1e-9);
    EXPECT_NEAR(fixes[1].longitude, -58.3821, 1e-9);
}

} // namespace
