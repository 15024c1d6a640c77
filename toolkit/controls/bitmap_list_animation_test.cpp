// The bitmap list animation: frames cut from the strip, shown in the
// parent's bitmap property as the clock moves, looping or ending on the
// last frame.

#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/brush.h"

#include "platform/clock.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// A strip of 6 frames in 2 rows, 10 by 10 pixels each, frame i filled with
// the colour kFrames[i].
const QRgb kFrames[] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000, 0xFF600000};

// Frame i fills column i % 3 and row i / 3 of a 30 by 20 picture, so frame 4 covers x 10 to 19, y
// 10 to 19; the six squares cover every pixel.
QImage strip()
{
    QImage image(30, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int i = 0; i < 6; ++i)
        painter.fillRect((i % 3) * 10, (i / 3) * 10, 10, 10, QColor::fromRgba(kFrames[i]));
    return image;
}

class BitmapListAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rectangle owns the animation, and the bitmap property is looked up on the parent, so
        // the parent is set as well.
        animation->SetParent(&rectangle);
        animation->PropertyName = QStringLiteral("Fill.Bitmap.Bitmap");
        animation->AnimationBitmap()->setImage(strip());
        animation->SetAnimationCount(6);
        animation->SetAnimationRowCount(2);
        // Six frames over 0.6 seconds give each frame 100 ms, the unit the clock steps below are
        // counted in.
        animation->Duration = 0.6f;
    }
    QRgb shown() const
    {
        const QImage &image = rectangle.Fill()->Bitmap()->Bitmap()->image();
        // The centre of a 10 by 10 frame; every frame colour is opaque, so 0 can only mean nothing
        // was shown.
        return image.isNull() ? 0 : image.pixel(5, 5);
    }

    // Declared before the rectangle, so the clock is installed before the animation is made and
    // stays installed until after the rectangle is destroyed.
    platform::ManualClock clock;
    platform::ScopedClock installed{clock};
    TRectangle rectangle;
    TBitmapListAnimation *animation = new TBitmapListAnimation(&rectangle);
};

TEST_F(BitmapListAnimationTest, FramesFollowTheClockAndTheRunEndsOnTheLastFrame)
{
    // Frame 4 is one 10 by 10 cell of the strip; index 6 is past AnimationCount and gives a null
    // image.
    EXPECT_EQ(animation->frame(4).size(), QSize(10, 10));
    EXPECT_TRUE(animation->frame(6).isNull());
    animation->Start();
    EXPECT_FALSE(animation->Running()) << "disabled";
    EXPECT_EQ(shown(), 0u);

    int finished = 0;
    animation->OnFinish = TNotifyEvent([&](QObject *) { ++finished; });
    animation->SetEnabled(true);
    EXPECT_TRUE(animation->Running());
    EXPECT_EQ(shown(), kFrames[0]);
    struct Step {
        int advanceMs;
        QRgb frame;
    };
    // At 100 ms a frame: 99 ms is still frame 0, 100 ms frame 1, 350 ms frame 3, 599 ms frame 5.
    for (const Step &step : {Step{99, kFrames[0]}, Step{1, kFrames[1]}, Step{250, kFrames[3]}, Step{249, kFrames[5]}}) {
        clock.advance(step.advanceMs);
        animation->tick();
        EXPECT_EQ(shown(), step.frame);
    }
    EXPECT_EQ(finished, 0);
    // At 600 ms the run has lasted its Duration: it stops on the last frame and fires OnFinish
    // exactly once.
    clock.advance(1);
    animation->tick();
    EXPECT_FALSE(animation->Running());
    EXPECT_EQ(shown(), kFrames[5]);
    EXPECT_EQ(finished, 1);
}

// The path names the bitmap in any case, as a form text or a script may.
TEST_F(BitmapListAnimationTest, ThePathIsFoundInAnyCase)
{
    for (const char *path : {"fill.bitmap.bitmap", "FILL.Bitmap.BITMAP"}) {
        SCOPED_TRACE(path);
        // Emptied so that a frame left from the previous path can't pass the check.
        rectangle.Fill()->Bitmap()->Bitmap()->setImage(QImage());
        animation->PropertyName = QLatin1String(path);
        // Each pass starts a new run at the clock's current time, so 250 ms later frame 2 (200 to
        // 299 ms) shows.
        animation->SetEnabled(true);
        clock.advance(250);
        animation->tick();
        EXPECT_EQ(shown(), kFrames[2]);
        animation->SetEnabled(false);
        EXPECT_EQ(shown(), kFrames[5]);
    }
}

TEST_F(BitmapListAnimationTest, ALoopStartsOverAndStopShowsTheLastFrame)
{
    animation->Loop = true;
    animation->SetEnabled(true);
    // With Loop set, 850 ms is 250 ms into the second run: frame 2, and the run goes on.
    clock.advance(600 + 250);
    animation->tick();
    EXPECT_TRUE(animation->Running());
    EXPECT_EQ(shown(), kFrames[2]);
    animation->SetEnabled(false);
    EXPECT_FALSE(animation->Running());
    EXPECT_EQ(shown(), kFrames[5]);
}

TEST_F(BitmapListAnimationTest, TheDelayComesFirstAndAPauseHoldsTheFrame)
{
    animation->Delay = 0.2f;
    animation->SetEnabled(true);
    clock.advance(199);
    animation->tick();
    EXPECT_EQ(shown(), kFrames[0]) << "within the delay";
    // With a 0.2 s delay, 500 ms after the start the frames have run 300 ms: frame 3.
    clock.advance(1 + 300);
    animation->tick();
    EXPECT_EQ(shown(), kFrames[3]);
    animation->SetPause(true);
    EXPECT_TRUE(animation->Running());
    // Ten seconds pass during the pause without moving the frame.
    clock.advance(10000);
    animation->tick();
    EXPECT_EQ(shown(), kFrames[3]) << "paused";
    animation->SetPause(false);
    // The 300 ms held by the pause plus 100 ms gives 400 ms, frame 4; 200 ms more reach 600 ms and
    // end the run.
    clock.advance(100);
    animation->tick();
    EXPECT_EQ(shown(), kFrames[4]) << "goes on from where it stood";
    clock.advance(200);
    animation->tick();
    EXPECT_FALSE(animation->Running());
}

} // namespace
} // namespace toolkit
