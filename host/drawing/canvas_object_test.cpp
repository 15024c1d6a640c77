// Drawing on a control through the canvas object: the control's overlay
// holds what was drawn and shows it over the control once the scene ends.

#include "host/drawing/canvas_object.h"
#include "host/drawing/control_overlay.h"

#include "toolkit/controls/layout.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace host {
namespace {

class CanvasObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientWidth(200);
        form.SetClientHeight(100);
        layout = new toolkit::TLayout(&form);
        layout->SetParent(&form);
        layout->SetBounds(20, 10, 100, 60);
        form.Show();
    }
    QColor shown(int x, int y) const { return form.window()->grab().toImage().pixelColor(x, y); }

    toolkit::TForm form;
    toolkit::TLayout *layout = nullptr;
    TmvCanvas canvas;
};

TEST_F(CanvasObjectTest, WhatIsDrawnShowsOverTheControlWhenTheSceneEnds)
{
    canvas.AssignControl(layout);
    EXPECT_EQ(canvas.Control(), layout);
    ASSERT_NE(canvas.Canvas(), nullptr);
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Canvas()->Stroke()->SetColor(0xFFFF0000);
    canvas.Canvas()->Stroke()->SetThickness(4);
    canvas.DrawLine(toolkit::TPointF(0, 30), toolkit::TPointF(100, 30), 1);
    canvas.DrawRect(toolkit::TRectF(10, 5, 90, 55), 8, 8, toolkit::TCorners(), 1);
    canvas.EndScene();
    // On the form: the layout sits at (20, 10).
    EXPECT_EQ(shown(70, 40), QColor(Qt::red));
    // Left of the layout the form shows through.
    EXPECT_NE(shown(10, 40), QColor(Qt::red));
    const toolkit::TBitmap &picture = TControlOverlay::of(*layout).picture();
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(100, 60));
    EXPECT_EQ(picture.Pixel(50, 30), 0xFFFF0000u);
    // All four corners are rounded although no corner was named: the
    // stroke passes the corner point by.
    EXPECT_LT(picture.Pixel(10, 5) >> 24, 0x80u);
    EXPECT_EQ(picture.Pixel(50, 5) >> 24, 0xFFu);
}

TEST_F(CanvasObjectTest, ScenesNestAndTheOverlayFollowsTheControlsSize)
{
    canvas.AssignControl(layout);
    ASSERT_TRUE(canvas.BeginScene());
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Canvas()->Stroke()->SetColor(0xFF0000FF);
    canvas.DrawEllipse(toolkit::TRectF(0, 0, 20, 20), 1);
    canvas.EndScene();
    canvas.EndScene();
    layout->SetBounds(20, 10, 150, 80);
    ASSERT_TRUE(canvas.BeginScene());
    canvas.DrawArc(toolkit::TPointF(75, 40), toolkit::TPointF(30, 30), 0, 90, 1);
    canvas.EndScene();
    const toolkit::TBitmap &picture = TControlOverlay::of(*layout).picture();
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(150, 80));
    // The earlier drawing stays where it was.
    EXPECT_GT(picture.Pixel(10, 0) >> 24, 0u);
    // A quarter turn clockwise from the X axis: from the right down to the bottom.
    EXPECT_GT(picture.Pixel(75, 70) >> 24, 0u);
    EXPECT_GT(picture.Pixel(105, 40) >> 24, 0u);
    EXPECT_EQ(picture.Pixel(45, 40), 0u);
    EXPECT_EQ(picture.Pixel(75, 10), 0u);
}

TEST_F(CanvasObjectTest, WithoutAControlNothingHappens)
{
    EXPECT_EQ(canvas.Canvas(), nullptr);
    EXPECT_FALSE(canvas.BeginScene());
    canvas.DrawLine(toolkit::TPointF(0, 0), toolkit::TPointF(10, 10), 1);
    canvas.EndScene();
    // A control that goes leaves the object without one.
    {
        auto *gone = new toolkit::TLayout(&form);
        canvas.AssignControl(gone);
        delete gone;
    }
    EXPECT_EQ(canvas.Control(), nullptr);
    EXPECT_FALSE(canvas.BeginScene());
}

} // namespace
} // namespace host
