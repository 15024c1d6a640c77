// Dotted property paths, as form texts, scripts and animations name them:
// each name selects an object property, in any case; where a path names
// nothing, which name it was; values converted to the property's type.

#include "toolkit/property_path.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/brush.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(PropertyPath, EachNameSelectsAnObjectPropertyInAnyCase)
{
    TRectangle rectangle;
    struct Case {
        const char *path;
        QObject *object;        // the object the last name belongs to
        const char *property;   // the property found there (nullptr: none)
        const char *missing;    // the name that selected no object
    };
    const Case cases[] = {
        {"Position.X", rectangle.Position(), "X", ""},
        {"position.x", rectangle.Position(), "X", ""},
        {"POSITION.Y", rectangle.Position(), "Y", ""},
        {"fill.color", rectangle.Fill(), "Color", ""},
        {"Fill.Bitmap.Bitmap", rectangle.Fill()->Bitmap(), "Bitmap", ""},
        {"width", &rectangle, "Width", ""},
        {"Position.Nope", rectangle.Position(), nullptr, ""},
        {"Nowhere.X", nullptr, nullptr, "Nowhere"},
        {"Width.X", nullptr, nullptr, "Width"},
        {"Fill.Nowhere.Color", nullptr, nullptr, "Nowhere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const TPropertyPathEnd end = ResolvePropertyPath(&rectangle, QLatin1String(c.path));
        EXPECT_EQ(end.object, c.object);
        EXPECT_EQ(end.missingName, QLatin1String(c.missing));
        if (c.property) {
            ASSERT_TRUE(end.property.isValid());
            EXPECT_STREQ(end.property.name(), c.property);
        } else {
            EXPECT_FALSE(end.property.isValid());
        }
    }
    EXPECT_EQ(PropertyPathObject(&rectangle, QStringLiteral("fill.BITMAP")), rectangle.Fill()->Bitmap());
    EXPECT_EQ(PropertyPathObject(&rectangle, QStringLiteral("Width")), nullptr);
}

TEST(PropertyPath, ValuesAreConvertedToThePropertysType)
{
    TRectangle rectangle;
    struct Case {
        const char *path;
        QVariant value;
        bool written;
        QVariant readBack;
    };
    const Case cases[] = {
        {"position.x", QVariant(12.5), true, QVariant(12.5f)},
        {"Opacity", QVariant(QStringLiteral("0.25")), true, QVariant(0.25f)},
        {"Opacity", QVariant(QStringLiteral("half")), false, QVariant(0.25f)},
        {"Visible", QVariant(0), true, QVariant(false)},
        {"fill.color", QVariant(qint64(0xFF102030)), true, QVariant(0xFF102030u)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const TPropertyPathEnd end = ResolvePropertyPath(&rectangle, QLatin1String(c.path));
        ASSERT_TRUE(end.property.isValid());
        EXPECT_EQ(WritePropertyValue(end.object, end.property, c.value), c.written);
        EXPECT_EQ(end.property.read(end.object), c.readBack);
    }
}

} // namespace
} // namespace toolkit
