// The alignment layout, one table row per align value and the rules that
// combine them.

#include "toolkit/align.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

namespace toolkit {

// Formats a rectangle as its position, then width x height.
void PrintTo(const QRectF &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

using A = TAlignLayout;

// One table row: the name is the failure message, and the row gives the align value, the child's
// bounds and margins, and the expected rectangle.
struct AlignCase {
    const char *name;
    A align;
    QRectF bounds;
    TSideValues margins;
    QRectF expected;
};

// A 200 x 100 container with padding 10 all round, so the working rectangle
// is (10, 10) 180 x 80. The child starts at (30, 20), 40 x 20.
const TSideValues padding{10, 10, 10, 10};
const QRectF child(30, 20, 40, 20);
// The fields are Left 1, Top 2, Right 3, Bottom 4, so the four sides can be told apart in the
// expected rectangles.
const TSideValues m{1, 2, 3, 4};

// For example, the Right row: x = 190 - 3 - 40 = 147, y = 10 + 2, height 80 - 2 - 4 = 74. The
// Contents row deflates (0, 0, 200, 100) by m and gets (1, 2, 196, 94).
const AlignCase oneChildCases[] = {
    {"None keeps its place", A::None, child, m, child},
    {"Top: band at the top, own height", A::Top, child, m, QRectF(11, 12, 176, 20)},
    {"Left: band at the left, own width", A::Left, child, m, QRectF(11, 12, 40, 74)},
    {"Right: band at the right", A::Right, child, m, QRectF(147, 12, 40, 74)},
    {"Bottom: band at the bottom", A::Bottom, child, m, QRectF(11, 66, 176, 20)},
    {"MostTop like Top", A::MostTop, child, m, QRectF(11, 12, 176, 20)},
    {"MostBottom like Bottom", A::MostBottom, child, m, QRectF(11, 66, 176, 20)},
    {"MostLeft like Left", A::MostLeft, child, m, QRectF(11, 12, 40, 74)},
    {"MostRight like Right", A::MostRight, child, m, QRectF(147, 12, 40, 74)},
    {"Client fills the working rectangle", A::Client, child, m, QRectF(11, 12, 176, 74)},
    {"Contents ignores the padding", A::Contents, child, m, QRectF(1, 2, 196, 94)},
    {"Center keeps its size", A::Center, child, {}, QRectF(80, 40, 40, 20)},
    {"VertCenter stretches across", A::VertCenter, child, {}, QRectF(10, 40, 180, 20)},
    {"HorzCenter stretches down", A::HorzCenter, child, {}, QRectF(80, 10, 40, 80)},
    {"Horizontal keeps its Y", A::Horizontal, child, m, QRectF(11, 20, 176, 20)},
    {"Vertical keeps its X", A::Vertical, child, m, QRectF(30, 12, 40, 74)},
    // 40 x 20 into 180 x 80: scale 4 gives 160 x 80.
    {"Fit keeps the aspect ratio, centred", A::Fit, child, {}, QRectF(20, 10, 160, 80)},
    {"FitLeft against the left edge", A::FitLeft, child, {}, QRectF(10, 10, 160, 80)},
    {"FitRight against the right edge", A::FitRight, child, {}, QRectF(30, 10, 160, 80)},
};

class AlignOneChild : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignOneChild, PlacesTheChild)
{
    const AlignCase &c = GetParam();
    TAlignInput input;
    input.ContainerSize = QSizeF(200, 100);
    input.Padding = padding;
    // Aggregate order: Align, Bounds, Margins, Visible.
    input.Children = {{c.align, c.bounds, c.margins, true}};
    EXPECT_EQ(AlignChildren(input).at(0), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, AlignOneChild, ::testing::ValuesIn(oneChildCases),
                         [](const ::testing::TestParamInfo<AlignCase> &info) {
                             // Each case is named by its enum key through Qt's meta-object data.
                             // The names are unique because no two rows share an align value.
                             return std::string(QMetaEnum::fromType<TAlignLayout>().valueToKey(int(info.param.align)));
                         });

TEST(Align, EveryValueHasARowAndTheNumbersOfTheAlignConstants)
{
    const QMetaEnum values = QMetaEnum::fromType<TAlignLayout>();
    // 20 keys: the 19 table rows plus Scale, which is checked by the count below.
    ASSERT_EQ(values.keyCount(), 20);
    EXPECT_EQ(values.keyToValue("None"), 0);
    EXPECT_EQ(values.keyToValue("Client"), 9);
    EXPECT_EQ(values.keyToValue("Center"), 11);
    EXPECT_EQ(values.keyToValue("Scale"), 16);
    EXPECT_EQ(values.keyToValue("FitRight"), 19);
    // Scale has its own test: it needs the container's previous size.
    EXPECT_EQ(std::size(oneChildCases), 19u);
}

TEST(Align, ScaleFollowsTheContainersSize)
{
    TAlignInput input;
    input.ContainerSize = QSizeF(400, 50);
    input.PreviousContainerSize = QSizeF(200, 100);
    input.Children = {{A::Scale, QRectF(30, 20, 40, 20), {}, true}};
    // Scaled by 2 across and 0.5 down, from the origin.
    EXPECT_EQ(AlignChildren(input).at(0), QRectF(60, 10, 80, 10));
    // Without an earlier size there is nothing to scale from.
    input.PreviousContainerSize = QSizeF();
    // An empty previous size fails the positive-size check, so the input bounds come back
    // unchanged.
    EXPECT_EQ(AlignChildren(input).at(0), QRectF(30, 20, 40, 20));
}

TEST(Align, SidesStackInTheOrderOfTheirPositionAndMostGoesFirst)
{
    TAlignInput input;
    input.ContainerSize = QSizeF(100, 100);
    input.Children = {
        {A::Top, QRectF(0, 50, 10, 10), {}, true},       // below the next one
        {A::Top, QRectF(0, 5, 10, 20), {}, true},        // nearest the top
        {A::Bottom, QRectF(0, 0, 10, 5), {}, true},      // higher up: above the next
        {A::Bottom, QRectF(0, 90, 10, 10), {}, true},    // nearest the bottom
        {A::MostLeft, QRectF(0, 0, 15, 10), {}, true},   // full height, before the tops
        {A::Client, QRectF(0, 0, 1, 1), {}, true},
        {A::Left, QRectF(0, 0, 5, 5), {}, false},        // invisible: no band, not moved
        {A::Top, QRectF(0, 5, 10, 20), {}, true},        // same Y as child 1: after it
    };
    // Trace: MostLeft takes x 0 to 15 at full height. Tops sort as 1 and 7 (tie at y 5, input
    // order), then 0, stacking at y 0, 20 and 40. Bottoms sort as 3 (bottom 100) then 2 (bottom
    // 5), at y 90 and 85. Client gets y 50 to 85.
    const std::vector<QRectF> r = AlignChildren(input);
    EXPECT_EQ(r[4], QRectF(0, 0, 15, 100));
    EXPECT_EQ(r[1], QRectF(15, 0, 85, 20));
    EXPECT_EQ(r[7], QRectF(15, 20, 85, 20));
    EXPECT_EQ(r[0], QRectF(15, 40, 85, 10));
    EXPECT_EQ(r[3], QRectF(15, 90, 85, 10));
    EXPECT_EQ(r[2], QRectF(15, 85, 85, 5));
    EXPECT_EQ(r[5], QRectF(15, 50, 85, 35));
    EXPECT_EQ(r[6], QRectF(0, 0, 5, 5));
}

TEST(Align, BandsRunPastTheEndAndSizesNeverGoBelowZero)
{
    TAlignInput input;
    input.ContainerSize = QSizeF(30, 30);
    input.Children = {{A::Top, QRectF(0, 0, 10, 25), {0, 0, 0, 0}, true},
                      {A::Top, QRectF(0, 0, 10, 25), {50, 0, 0, 0}, true},
                      {A::Client, QRectF(), {}, true},
                      {A::Center, QRectF(0, 0, 10, 10), {}, true}};
    // Trace: the first band leaves the top at 25. The second band's left margin of 50 clamps its
    // width to 0 and moves the top to 50, so work is 30 wide with height -20. Client clamps that
    // to 0 high at y 50, and Center sits at (10, 50 - 5).
    const std::vector<QRectF> r = AlignChildren(input);
    EXPECT_EQ(r[1], QRectF(50, 25, 0, 25));
    EXPECT_EQ(r[2], QRectF(0, 50, 30, 0));
    EXPECT_EQ(r[3], QRectF(10, 45, 10, 10));
}

} // namespace
} // namespace toolkit
