/*
 * Tests Field conversions under both English and Turkish format settings through a GoogleTest
 * parameter. The fixture saves the process settings, installs the chosen ones and builds a DataSet
 * with one field per tested type. It then opens the dataset and appends a row so that writes are
 * allowed. f() finds a field by the same fieldTypeName its definition was created with. TearDown
 * puts the saved settings back, so later tests see the settings they started with.
 */
#include "platform/dataset.h"

#include "platform/errors.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"

#include <gtest/gtest.h>

using platform::DataSet;
using platform::Field;
using platform::FieldType;

namespace {

// Runs each case under both frozen settings, as users of either language
// see them.
class FieldConversionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        saved = rtl::defaultFormatSettings();
        // The settings are installed before any field exists, so every conversion in the case uses
        // them.
        rtl::setDefaultFormatSettings(turkish() ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
        for (FieldType type : {FieldType::String, FieldType::Integer, FieldType::Float, FieldType::Boolean,
                               FieldType::Date, FieldType::DateTime, FieldType::Blob})
            data.addFieldDef({platform::fieldTypeName(type), type});
        data.open();
        // The appended row puts the dataset into insert state, which the setters require.
        data.append();
    }
    void TearDown() override { rtl::setDefaultFormatSettings(saved); }

    bool turkish() const { return GetParam(); }
    Field &f(FieldType type) { return data.fieldByName(platform::fieldTypeName(type)); }

    rtl::FormatSettings saved;
    DataSet data;
};

} // namespace

TEST_P(FieldConversionTest, NumbersAndDatesFollowTheFormatSettings)
{
    // The decimal separator follows the settings: "1,5" parses under Turkish settings and "1.5"
    // parses under English. The other separator raises EConvertError.
    f(FieldType::Float).setAsString(turkish() ? QStringLiteral("1,5") : QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(f(FieldType::Float).asFloat(), 1.5);
    EXPECT_THROW(f(FieldType::Float).setAsString(turkish() ? QStringLiteral("1.5") : QStringLiteral("1,5")),
                 rtl::EConvertError);

    f(FieldType::String).setAsFloat(2.25);
    EXPECT_EQ(f(FieldType::String).asString(), turkish() ? QStringLiteral("2,25") : QStringLiteral("2.25"));

    // The time part, 14:13:14.500, is there to show that a Date field drops it while a DateTime
    // field keeps it through text.
    const rtl::DateTime day = rtl::EncodeDate(2024, 3, 9) + rtl::EncodeTime(14, 13, 14, 500);
    f(FieldType::Date).setAsDateTime(day);
    EXPECT_DOUBLE_EQ(f(FieldType::Date).asDateTime(), rtl::EncodeDate(2024, 3, 9));
    EXPECT_EQ(f(FieldType::Date).asString(), rtl::DateToStr(rtl::EncodeDate(2024, 3, 9)));
    f(FieldType::String).setAsDateTime(day);
    EXPECT_EQ(f(FieldType::String).asString(), rtl::DateTimeToStr(day));
    f(FieldType::DateTime).setAsString(rtl::DateTimeToStr(day));
    EXPECT_EQ(f(FieldType::DateTime).asString(), rtl::DateTimeToStr(day));
}

TEST_P(FieldConversionTest, EmptyTextClearsAndBadTextRaises)
{
    f(FieldType::Integer).setAsInteger(7);
    // Empty text nulls an Integer field, which then reads as 0. On a String field the same text is
    // stored as a non-null value.
    f(FieldType::Integer).setAsString(QString());
    EXPECT_TRUE(f(FieldType::Integer).isNull());
    EXPECT_EQ(f(FieldType::Integer).asInteger(), 0);
    f(FieldType::String).setAsString(QString());
    EXPECT_FALSE(f(FieldType::String).isNull());

    // "12a" and "yes" do not convert. "true" is accepted in any case, but is shown as "True".
    EXPECT_THROW(f(FieldType::Integer).setAsString(QStringLiteral("12a")), rtl::EConvertError);
    EXPECT_THROW(f(FieldType::Boolean).setAsString(QStringLiteral("yes")), rtl::EConvertError);
    f(FieldType::Boolean).setAsString(QStringLiteral("true"));
    EXPECT_TRUE(f(FieldType::Boolean).asBoolean());
    EXPECT_EQ(f(FieldType::Boolean).asString(), QStringLiteral("True"));

    f(FieldType::String).setAsString(QStringLiteral("abc"));
    EXPECT_THROW(f(FieldType::String).asInteger(), rtl::EConvertError);
    f(FieldType::Blob).setAsBytes(QByteArray("\x01\x02", 2));
    // A blob read as a number raises EDatabaseError, not EConvertError.
    EXPECT_THROW(f(FieldType::Blob).asFloat(), platform::EDatabaseError);
}

TEST_P(FieldConversionTest, RealsBeyondTheWholeNumberRangeRaise)
{
    // A real number from a reply may not fit a whole number at all.
    f(FieldType::Float).setAsFloat(1e300);
    // The value 1e300 is outside the qint64 range both when read from a Float field and when
    // written to an Integer field. The value 2.5 is rounded up to 3.
    EXPECT_THROW(f(FieldType::Float).asLargeInt(), rtl::EConvertError);
    EXPECT_THROW(f(FieldType::Integer).setAsFloat(-1e300), rtl::EConvertError);
    f(FieldType::Integer).setAsFloat(2.5);
    EXPECT_EQ(f(FieldType::Integer).asLargeInt(), 3);
}

TEST_P(FieldConversionTest, TextHandlersShapeTheDisplay)
{
    Field &price = f(FieldType::Float);
    price.setAsFloat(3);
    // The handler changes only displayText. asString still gives the plain "3".
    price.onGetText = [](const Field &field) { return QStringLiteral("%1 TL").arg(field.asString()); };
    EXPECT_EQ(price.displayText(), QStringLiteral("3 TL"));
    EXPECT_EQ(price.asString(), QStringLiteral("3"));
}

// The parameter false runs as English and true as Turkish, which names the two instantiations.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FieldConversionTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Turkish" : "English"; });
