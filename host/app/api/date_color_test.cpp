// DateDiff's part words and HexToColor's texts, as tables.

#include "host/app/api/date_color.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "languages/app_scripter.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int day, int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second, msec));
}

TEST(DateDiff, PartWordsAndTheirOrder)
{
    struct Case {
        const char *part;
        QDateTime start, end;
        qint64 expected;
    };
    const Case cases[] = {
        {"hh", at(9, 10, 0), at(9, 12, 30), 2},
        {"hour", at(9, 10, 0), at(9, 12, 30), 2},
        // "second" holds "d" and "n" as well; the seconds win.
        {"second", at(9, 10, 0), at(9, 12, 30), 9000},
        {"ss", at(9, 10, 0), at(9, 10, 0, 59, 999), 59},
        {"s", at(9, 10, 0), at(9, 10, 1), 60},
        {"minute", at(9, 10, 0), at(9, 12, 30), 150},
        {"mi", at(9, 10, 0), at(9, 12, 30), 150},
        {"n", at(9, 10, 0), at(9, 10, 59, 59), 59},
        {"day", at(1, 12, 0), at(9, 11, 59), 7},
        {"dd", at(1, 12, 0), at(9, 12, 0), 8},
        {"d", at(1, 0, 0), at(31, 0, 0), 30},
        // Later words replace earlier ones: "dd" then "hh".
        {"ddhh", at(1, 0, 0), at(2, 6, 0), 30},
        // The order of the moments does not matter.
        {"hh", at(9, 12, 30), at(9, 10, 0), 2},
        // No word, or the wrong letter case: 0.
        {"week", at(1, 0, 0), at(31, 0, 0), 0},
        {"HH", at(9, 10, 0), at(9, 12, 30), 0},
        {"", at(9, 10, 0), at(9, 12, 30), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host::DateDiffOf(QString::fromLatin1(c.part), c.start, c.end), c.expected) << c.part;
}

TEST(DateDiff, ADaylightSavingChangeInBetweenCountsForNothing)
{
    // Europe's spring change falls on the last Sunday of March.
    EXPECT_EQ(host::DateDiffOf(QStringLiteral("hh"), at(30, 12, 0), at(31, 12, 0)), 24);
}

// Scripts pass dates as numbers: every day the run-time library holds counts,
// and a number outside its years is the library's error, not a made-up
// count.
class ScriptDateDiff : public hosttest::ScriptHostTest {};

TEST_F(ScriptDateDiff, CountsOverTheWholeDateRangeAndRefusesDatesOutsideIt)
{
    KSTScripter scripter(slPascal);
    app().PrepareScripter(scripter, nullptr, QString());
    struct Case {
        const char *arguments;
        const char *expected;
    };
    const Case cases[] = {
        {"'d', -693593, 2958465", "3652058"},
        {"'d', 2958465, -693593", "3652058"},
        {"'hh', -693593, 2958465.5", "87649404"},
        {"'d', 0, 2958465", "2958465"},
        {"'second', 0, 2958465", "2147483647"},
        {"'d', -693594, 2958465", "Invalid argument to date encode"},
        {"'d', 0, 1e7", "Invalid argument to date encode"},
        {"'d', 0, -700000", "Invalid argument to date encode"},
        {"'d', 0, 3000000", "Invalid argument to date encode"},
    };
    for (const Case &c : cases) {
        const QString source = QStringLiteral("begin\r\ntry\r\n  Result := IntToStr(Morvane.DateDiff(%1));\r\n"
                                              "except\r\n  Result := LastExceptionMessage;\r\nend;\r\nend;")
                                   .arg(QLatin1String(c.arguments));
        EXPECT_EQ(scriptResult(scripter, source), QLatin1String(c.expected)) << c.arguments;
    }
}

TEST(HexToColor, Texts)
{
    struct Case {
        const char *text;
        qint64 expected;
    };
    const Case cases[] = {
        {"#FF8000", 0xFFFF8000LL}, {"FF8000", 0xFFFF8000LL}, {"#ff8000", 0xFFFF8000LL},
        {"#000000", 0xFF000000LL}, {"#FFFFFF", 0xFFFFFFFFLL}, {"#00B282", 0xFF00B282LL},
        {"null", 0},               {"NULL", 0},               {"NuLl", 0},
        // Only the first "#" goes; pairs after the third are not read.
        {"#12345678", 0xFF123456LL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host::HexToColorOf(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(HexToColor, APairThatIsNotHexadecimalFailsWithTheIntegerConversionError)
{
    for (const char *text : {"#GG0000", "#12", "", "#"}) {
        try {
            host::HexToColorOf(QString::fromLatin1(text));
            ADD_FAILURE() << text << " was read";
        } catch (const rtl::Exception &error) {
            EXPECT_EQ(error.className(), QStringLiteral("EConvertError")) << text;
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("is not a valid integer value"))) << text;
        }
    }
}

} // namespace
