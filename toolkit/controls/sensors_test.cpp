// Sensors behind the provider: none on the desktop, readings and changes
// from a fake; which Qt gestures a touch manager asks for.

#include "toolkit/control.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/touch_manager.h"
#include "toolkit/records.h"

#include <QApplication>
#include <QGestureEvent>
#include <QPanGesture>
#include <QTapAndHoldGesture>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Offers both sensors at all times; move changes two acceleration values and emits changed, as a
// real sensor would on new data.
class FakeSensors : public TSensorProvider {
public:
    bool hasOrientation() const override { return true; }
    TOrientationReading orientation() const override { return orientationNow; }
    bool hasMotion() const override { return true; }
    TMotionReading motion() const override { return motionNow; }
    void move(double x, double y)
    {
        motionNow.AccelerationX = x;
        motionNow.AccelerationY = y;
        emit changed();
    }
    TOrientationReading orientationNow;
    TMotionReading motionNow;
};

// With the default null provider, activation makes no sensor, so OnSensorChoosing never fires, but
// OnStateChanged fires once.
TEST(Sensors, TheDesktopOffersNoSensorAndReportsNothing)
{
    TMotionSensor motion;
    int stateChanges = 0, choosing = 0;
    motion.OnStateChanged = TNotifyEvent([&](QObject *) { ++stateChanges; });
    motion.OnSensorChoosing = TSensorChoosingEvent([&](QObject *, int, int &) { ++choosing; });
    motion.SetActive(true);
    EXPECT_TRUE(motion.Active());
    EXPECT_EQ(motion.Sensor(), nullptr);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(choosing, 0);
    TOrientationSensor orientation;
    orientation.SetActive(true);
    EXPECT_EQ(orientation.Sensor(), nullptr);
}

TEST(Sensors, AFakeProviderGivesReadingsAndDataChanges)
{
    FakeSensors fake;
    // Declared after fake, so it is destroyed first and puts the previous provider back before
    // fake goes away.
    TScopedSensorProvider installed(fake);
    TMotionSensor motion;
    int dataChanges = 0, choosing = 0;
    motion.OnDataChanged = TNotifyEvent([&](QObject *) { ++dataChanges; });
    motion.OnSensorChoosing = TSensorChoosingEvent([&](QObject *, int count, int &chosen) {
        EXPECT_EQ(count, 1);
        chosen = 0;
        ++choosing;
    });
    // Not active yet, so the component is not connected to changed and this reading goes unheard.
    fake.move(0.5, 0);
    EXPECT_EQ(dataChanges, 0);  // not active yet
    motion.SetActive(true);
    ASSERT_NE(motion.Sensor(), nullptr);
    EXPECT_EQ(choosing, 1);
    // Now connected: this change gives exactly one OnDataChanged, and the getters read the new
    // values live.
    fake.move(0.12, -0.3);
    EXPECT_EQ(dataChanges, 1);
    EXPECT_DOUBLE_EQ(motion.Sensor()->AccelerationX(), 0.12);
    EXPECT_DOUBLE_EQ(motion.Sensor()->AccelerationY(), -0.3);
    motion.SetActive(false);
    EXPECT_EQ(motion.Sensor(), nullptr);
    // After deactivation the connection is gone, so the count stays at 1.
    fake.move(1, 1);
    EXPECT_EQ(dataChanges, 1);

    // Set before activation; TiltX still reports 15 because the getter reads the provider at call
    // time.
    fake.orientationNow.TiltX = 15;
    TOrientationSensor orientation;
    orientation.SetActive(true);
    ASSERT_NE(orientation.Sensor(), nullptr);
    EXPECT_DOUBLE_EQ(orientation.Sensor()->TiltX(), 15);
}

TEST(TouchManager, InteractiveGesturesChooseTheQtGestures)
{
    int changes = 0;
    // The callback counts changes to the interactive gestures; one setter call gives one change.
    TTouchManager touch(nullptr, [&] { ++changes; });
    touch.SetInteractiveGestures(TTouchManager::igPan);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(TTouchManager::qtGesturesFor(touch.InteractiveGestures()), std::vector<Qt::GestureType>{Qt::PanGesture});
    // Zoom and rotate together give a single PinchGesture, long tap gives TapAndHoldGesture, and
    // double tap gives no Qt gesture at all.
    EXPECT_EQ(TTouchManager::qtGesturesFor(TTouchManager::igZoom | TTouchManager::igRotate | TTouchManager::igLongTap),
              (std::vector<Qt::GestureType>{Qt::PinchGesture, Qt::TapAndHoldGesture}));
    EXPECT_TRUE(TTouchManager::qtGesturesFor(TTouchManager::igDoubleTap).empty());
}

TEST(TouchManager, AControlHearsOnlyTheGesturesItsTouchManagerNames)
{
    // A control whose gestures have not been set hears both pan and long tap.
    TControl control;
    QWidget *view = control.view();
    QList<int> heard;
    control.OnGesture = TGestureEvent([&](QObject *, const TGestureEventInfo &info, bool &) { heard << info.GestureID; });
    QPanGesture pan;
    QTapAndHoldGesture hold;
    auto deliver = [&] {
        // One event carries both gestures, so the filtering is seen within a single delivery.
        QGestureEvent event({&pan, &hold});
        QApplication::sendEvent(view, &event);
    };
    deliver();
    EXPECT_EQ(heard, QList<int>({igiPan, igiLongTap}));
    heard.clear();
    // After this, the pan in the same event is dropped and only the long tap reaches OnGesture.
    control.Touch()->SetInteractiveGestures(TTouchManager::igLongTap);
    deliver();
    EXPECT_EQ(heard, QList<int>({igiLongTap}));
}

} // namespace
} // namespace toolkit
