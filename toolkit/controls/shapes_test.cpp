// Shapes as the user sees them: pixels of their views.

#include "toolkit/controls/shapes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

namespace toolkit {
namespace {

QImage render(TControl &control) { return control.view()->grab().toImage(); }

QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y); }

TEST(Shapes, RectangleFillStrokeCornersAndSides)
{
    TRectangle rect;
    rect.SetBounds(0, 0, 60, 40);
    rect.Fill()->SetColor(claRed);
    rect.Stroke()->SetColor(claBlue);
    rect.Stroke()->SetThickness(4);
    QImage image = render(rect);
    EXPECT_EQ(at(image, 30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 30, 1), qRgb(0, 0, 255));
    EXPECT_EQ(at(image, 1, 20), qRgb(0, 0, 255));

    // Only the bottom side stroked: the top edge shows the fill.
    rect.SetSides(TSide::Bottom);
    image = render(rect);
    EXPECT_EQ(at(image, 30, 2), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 30, 38), qRgb(0, 0, 255));

    // Rounded corners leave the very corner empty.
    rect.SetSides(TSide::Top | TSide::Left | TSide::Bottom | TSide::Right);
    rect.Stroke()->SetKind(TBrushKind::None);
    rect.SetXRadius(15);
    rect.SetYRadius(15);
    image = render(rect);
    EXPECT_EQ(qAlpha(at(image, 1, 1)), 0);
    rect.SetCorners(TCorner::BottomRight);
    image = render(rect);
    EXPECT_EQ(at(image, 1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(at(image, 58, 38)), 0);
}

TEST(Shapes, CircleGradientAndNoFill)
{
    TCircle circle;
    circle.SetBounds(0, 0, 80, 40);
    circle.Stroke()->SetKind(TBrushKind::None);
    circle.Fill()->SetColor(claLime);
    QImage image = render(circle);
    // A circle of the shorter side, centred: 40 wide from x 20.
    EXPECT_EQ(at(image, 40, 20), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(at(image, 10, 20)), 0);

    // The default gradient runs from black at the top to white at the bottom.
    TRectangle rect;
    rect.SetBounds(0, 0, 10, 100);
    rect.Stroke()->SetKind(TBrushKind::None);
    rect.Fill()->SetKind(TBrushKind::Gradient);
    image = render(rect);
    EXPECT_LT(qRed(at(image, 5, 2)), 20);
    EXPECT_GT(qRed(at(image, 5, 97)), 235);
    EXPECT_NEAR(qRed(at(image, 5, 50)), 128, 8);

    rect.Fill()->SetKind(TBrushKind::None);
    image = render(rect);
    EXPECT_EQ(qAlpha(at(image, 5, 50)), 0);
}

TEST(Shapes, PathStretchedToTheControl)
{
    TPathShape path;
    path.SetBounds(0, 0, 100, 100);
    path.Stroke()->SetKind(TBrushKind::None);
    path.Fill()->SetColor(claBlack);
    // A triangle in a 1 x 1 box, stretched to 100 x 100.
    path.Data()->SetData(QStringLiteral("M 0 0 L 1 0 L 0 1 Z"));
    const QImage image = render(path);
    EXPECT_EQ(at(image, 10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(at(image, 90, 90)), 0);
}

} // namespace
} // namespace toolkit
