// The colour object: its 155 fields in their order with their values, and the
// hexadecimal colour parser.

#include "host/drawing/alpha_color_object.h"

#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

namespace host {
namespace {

// Starts at propertyOffset so that only the colour object's own fields are listed, in the order
// the class declares them.
QStringList fieldNames(const TmvAlphaColor &colors)
{
    QStringList names;
    const QMetaObject *meta = colors.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QLatin1String(meta->property(i).name());
    return names;
}

// Reads a field by name. A name the object lacks gives an invalid QVariant, and toUInt of that is
// 0.
quint32 field(const TmvAlphaColor &colors, const char *name) { return colors.property(name).toUInt(); }

TEST(AlphaColorObject, HasItsFieldsInOrder)
{
    TmvAlphaColor colors;
    const QStringList names = fieldNames(colors);
    ASSERT_EQ(names.size(), 155);
    EXPECT_EQ(names.front(), QStringLiteral("clAlpha"));
    EXPECT_EQ(names[1], QStringLiteral("clAliceblue"));
    // The table-set colours form one block inside the alphabetical web colours, between
    // clLightyellow and clLime.
    const qsizetype older = names.indexOf(QStringLiteral("clLtGray"));
    EXPECT_EQ(names[older - 1], QStringLiteral("clLightyellow"));
    EXPECT_EQ(names.mid(older, 7), QStringList({"clLtGray", "clMedGray", "clDkGray", "clMoneyGreen", "clLegacySkyBlue",
                                                "clCream", "clLime"}));
    // Index 153 is the last web colour, the one just before clNull at 154.
    EXPECT_EQ(names[153], QStringLiteral("clYellowgreen"));
    EXPECT_EQ(names.back(), QStringLiteral("clNull"));
}

TEST(AlphaColorObject, FieldsHoldTheirColours)
{
    TmvAlphaColor colors;
    // The 0 expected for clRebeccapurple fits the opaque check below only if that name is no field
    // at all, so it reads through the invalid-property path of field.
    const struct {
        const char *name;
        quint32 value;
    } spots[] = {
        {"clAlpha", 0xFF000000},        {"clLtGray", 0xFFC0C0C0},     {"clMedGray", 0xFFA0A0A0},
        {"clDkGray", 0xFF808080},       {"clMoneyGreen", 0xFFC0DCC0}, {"clLegacySkyBlue", 0xFFF0CAA6},
        {"clCream", 0xFFF0FBFF},        {"clNull", 0x00000000},       {"clAliceblue", 0xFFF0F8FF},
        {"clBlack", 0xFF000000},        {"clWhite", 0xFFFFFFFF},      {"clRed", 0xFFFF0000},
        {"clLime", 0xFF00FF00},         {"clGreen", 0xFF008000},      {"clGray", 0xFF808080},
        {"clGrey", 0xFF808080},         {"clRebeccapurple", 0},       {"clYellowgreen", 0xFF9ACD32},
        {"clLightgoldenrodyellow", 0xFFFAFAD2}, {"clMediumspringgreen", 0xFF00FA9A},
    };
    for (const auto &spot : spots) {
        EXPECT_EQ(field(colors, spot.name), spot.value) << spot.name;
    }
    // Every colour of the web is opaque.
    const QStringList names = fieldNames(colors);
    // clNull is skipped because its table value is 0, which has no alpha.
    for (const QString &name : names)
        if (name != QLatin1String("clNull")) {
            EXPECT_EQ(field(colors, name.toLatin1().constData()) >> 24, 0xFFu) << qPrintable(name);
        }
}

TEST(AlphaColorObject, HexTextsAreOpaqueColours)
{
    TmvAlphaColor colors;
    EXPECT_EQ(colors.mvHexToColor(QStringLiteral("#FF8000")), 0xFFFF8000);
    EXPECT_EQ(colors.mvHexToColor(QStringLiteral("FF8000")), 0xFFFF8000);
    // The alpha digits of an eight-digit text are dropped, so 80 in the last place still gives
    // opaque black.
    EXPECT_EQ(colors.mvHexToColor(QStringLiteral("#00000080")), 0xFF000000);
    EXPECT_EQ(colors.mvHexToColor(QStringLiteral("#3366cc")), 0xFF3366CC);
    // Too short, empty, non-hex and non-digit texts all throw rtl::EConvertError.
    for (const char *bad : {"#12", "", "null", "#GG0000"}) {
        EXPECT_THROW(colors.mvHexToColor(QString::fromLatin1(bad)), rtl::EConvertError) << bad;
    }
}

} // namespace
} // namespace host
