// Location texts of records: both decimal marks, the "no place" texts and
// the fall-back to the device's location, and texts that are no place.
#include "host/export/location_text.h"

#include "host/binding/testsupport/binding_fixtures.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <optional>

using host::TGeoPoint;

namespace {

// One row holds the record's own text, the device's text and the expected point, with nullopt for
// no place.
struct LocationCase {
    const char *location;
    const char *current;
    std::optional<TGeoPoint> point;
};

class RecordLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(RecordLocation, GivesThePointWhateverTheDecimalSeparator)
{
    const LocationCase &c = GetParam();
    // Each row runs under English and Turkish settings, whose decimal marks differ, to show that
    // parsing does not follow the format settings.
    for (const rtl::FormatSettings *settings : {&rtl::englishFormatSettings(), &rtl::turkishFormatSettings()}) {
        bindingtest::ScopedFormatSettings scoped(*settings);
        const auto point = host::RecordLocationPoint(QString::fromUtf8(c.location), QString::fromUtf8(c.current));
        ASSERT_EQ(point.has_value(), c.point.has_value()) << c.location;
        if (point) {
            EXPECT_DOUBLE_EQ(point->latitude, c.point->latitude) << c.location;
            EXPECT_DOUBLE_EQ(point->longitude, c.point->longitude) << c.location;
        }
    }
}

// Each row is named by its index, because the texts hold characters such as '|' and '.' that gtest
// does not allow in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLocation,
    ::testing::Values(
        // Real coordinates that hold "0|0" and "00|00" stay as they are.
        LocationCase{"51.4780|0.0015", "41.1|29.2", TGeoPoint{51.478, 0.0015}},
        LocationCase{"10|05", "41.1|29.2", TGeoPoint{10, 5}},
        LocationCase{"51,4780|0,0015", "", TGeoPoint{51.478, 0.0015}},
        LocationCase{" -33.8688 | 151.2093 ", "", TGeoPoint{-33.8688, 151.2093}},
        // No place of its own: the device's current location.
        LocationCase{"0|0", "41,1|29,2", TGeoPoint{41.1, 29.2}}, LocationCase{"00|00", "41.1|29.2", TGeoPoint{41.1, 29.2}},
        LocationCase{"0.000|0,0", "41.1|29.2", TGeoPoint{41.1, 29.2}}, LocationCase{"", "41.1|29.2", TGeoPoint{41.1, 29.2}},
        // Nothing known at all.
        LocationCase{"0|0", "", std::nullopt}, LocationCase{"   ", "0|0", std::nullopt}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(RecordLocation, TextsThatAreNoPlaceRaiseAClearError)
{
    // Ranges exceeded, missing halves, a missing bar, two dots, nan and overflow must all raise.
    // The valid device location shows that a bad own text is not replaced by the fall-back,
    // because the own text is parsed first and throws.
    for (const char *text : {"100|00", "abc", "51.4780", "51.4780|", "|0.0015", "0|181", "1.2.3|4", "nan|0", "1e999|0"}) {
        try {
            host::RecordLocationPoint(QString::fromUtf8(text), QStringLiteral("41.1|29.2"));
            // Reached only when no exception came, which fails this text.
            ADD_FAILURE() << text << " was read";
        } catch (const rtl::EConvertError &error) {
            // The message quotes the text exactly as it was passed in, before trimming.
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid location").arg(QString::fromUtf8(text)));
        }
    }
}

} // namespace
