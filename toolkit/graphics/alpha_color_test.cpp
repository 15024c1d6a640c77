// Colours: unsigned ARGB, names both ways.

#include "toolkit/graphics/alpha_color.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Each table entry is parsed and compared with its expected value or nullopt. Then values are
// written back as names or hex, including values with a high alpha bit, and round-tripped.
TEST(AlphaColor, NamesAndHexFormsBothWays)
{
    const struct {
        const char *ident;
        std::optional<TAlphaColor> color;
    } cases[] = {
        {"claRed", 0xFFFF0000u},      {"CLAred", 0xFFFF0000u},         {"claAliceblue", 0xFFF0F8FFu},
        {"claNull", 0x00000000u},     {"claWhite", 0xFFFFFFFFu},       {"xFF102030", 0xFF102030u},
        {"x80FFFFFF", 0x80FFFFFFu},   {"#102030", 0xFF102030u},        {"#80102030", 0x80102030u},
        {"$FF102030", 0xFF102030u},   {"claNoSuchColour", std::nullopt}, {"x12", std::nullopt},
        {"xGG000000", std::nullopt},  {"", std::nullopt},
    };
    // The streamed identifier makes a failing case name itself in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(IdentToAlphaColor(QLatin1String(c.ident)), c.color) << c.ident;

    EXPECT_EQ(AlphaColorToIdent(0xFFFF0000u), QStringLiteral("claRed"));
    // Zero is written as claNull because that name is entered before any web name.
    EXPECT_EQ(AlphaColorToIdent(0u), QStringLiteral("claNull"));
    EXPECT_EQ(AlphaColorToIdent(0xFF102030u), QStringLiteral("xFF102030"));
    // Small values still get all eight digits, so the alpha byte stays readable as the first two.
    EXPECT_EQ(AlphaColorToIdent(0x0000000Au), QStringLiteral("x0000000A"));
    // Colours with two names are written with the first: gray, not grey.
    EXPECT_EQ(AlphaColorToIdent(0xFF808080u), QStringLiteral("claGray"));
    // The whole unsigned range round-trips.
    for (TAlphaColor color : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x12345678u})
        EXPECT_EQ(IdentToAlphaColor(AlphaColorToIdent(color)), color);
}

} // namespace
} // namespace toolkit
