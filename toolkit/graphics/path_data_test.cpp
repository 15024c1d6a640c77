// Path text: every command, relative forms, and malformed text.

#include "toolkit/graphics/path_data.h"

#include "rtl/exception.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(PathData, ReadsTheSvgCommandsAndWritesMovesLinesCurves)
{
    TPathData path;
    path.SetData(QStringLiteral("M10,10 h 20 v20 H10 z"));
    EXPECT_EQ(path.Data(), QStringLiteral("M 10 10 L 30 10 L 30 30 L 10 30 Z"));
    EXPECT_EQ(path.GetBounds(), TRectF(10, 10, 30, 30));

    // A move followed by more pairs draws lines; relative after absolute.
    path.SetData(QStringLiteral("M0 0 10 0 l 0 10"));
    EXPECT_EQ(path.Data(), QStringLiteral("M 0 0 L 10 0 L 10 10"));

    // Quadratic curves become cubic ones with the same shape.
    path.SetData(QStringLiteral("M0,0 Q 30,30 60,0"));
    EXPECT_EQ(path.Data(), QStringLiteral("M 0 0 C 20 20 40 20 60 0"));

    // A half circle arc ends where it should and bulges the right way.
    path.SetData(QStringLiteral("M0,50 A50,50 0 0 1 100,50"));
    const TRectF bounds = path.GetBounds();
    EXPECT_NEAR(bounds.Left, 0, 1e-3);
    EXPECT_NEAR(bounds.Right, 100, 1e-3);
    EXPECT_NEAR(bounds.Top, 0, 0.05);
    EXPECT_NEAR(bounds.Bottom, 50, 1e-3);

    // Read back what was written.
    const QString written = path.Data();
    TPathData again;
    again.SetData(written);
    EXPECT_EQ(again.Data(), written);
}

TEST(PathData, MalformedTextNamesThePositionAndKeepsTheOldPath)
{
    TPathData path;
    path.SetData(QStringLiteral("M 1 1 L 2 2"));
    for (const char *bad : {"M 1", "10 10", "M 1 1 X 3", "M 1 1 L 2 -"}) {
        EXPECT_THROW(path.SetData(QLatin1String(bad)), rtl::EConvertError) << bad;
        EXPECT_EQ(path.Data(), QStringLiteral("M 1 1 L 2 2"));
    }
    try {
        path.SetData(QStringLiteral("M 1 1 X 3"));
    } catch (const rtl::EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid path data at position 7"));
    }
}

TEST(PathData, BuildingCalls)
{
    TPathData path;
    path.MoveTo({0, 0});
    path.LineTo({10, 0});
    path.CurveTo({10, 5}, {5, 10}, {0, 10});
    path.ClosePath();
    EXPECT_EQ(path.Data(), QStringLiteral("M 0 0 L 10 0 C 10 5 5 10 0 10 Z"));
    path.Clear();
    EXPECT_TRUE(path.IsEmpty());
    path.AddRectangle({0, 0, 20, 10}, 0, 0);
    EXPECT_EQ(path.GetBounds(), TRectF(0, 0, 20, 10));
}

} // namespace
} // namespace toolkit
