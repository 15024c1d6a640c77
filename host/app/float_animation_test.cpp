// Float animations a script starts: with durations and delays far beyond
// what an animation can run they run for the longest time an animation can
// hold, and nothing overflows on the way; paths in any case; the delay, the
// easing and the end as time moves on the installed clock; and the
// TFloatAnimation component on the same engine.

#include "host/app/float_animation.h"
#include "host/app/testsupport/script_host_fixture.h"

#include "languages/app_scripter.h"
#include "toolkit/controls/button.h"

#include "host/controls/wrappers/float_animation.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace {

class HugeAnimations : public hosttest::ScriptHostTest {
protected:
    HugeAnimations()
    {
        app().PrepareScripter(scripter, nullptr, QString());
        button.SetName(QStringLiteral("Btn"));
        scripter.AddObject(QStringLiteral("Btn"), &button);
    }
    KSTScripter scripter{slPascal};
    toolkit::TButton button;
};

TEST_F(HugeAnimations, RunForTheLongestTimeAnAnimationHolds)
{
    constexpr int kLongest = std::numeric_limits<int>::max() / 2;
    struct Case {
        const char *statement;
        int run;     // the animation's own duration
        int total;   // with its delay
    };
    const Case cases[] = {
        {"mvAnimateFloat(Btn, 'Position.X', 100, 2147483647);", kLongest, kLongest},
        {"mvAnimateFloat(Btn, 'Position.X', 100, -2147483648);", -1, -1},
        {"mvAnimateFloatDelay(Btn, 'Position.X', 100, 2147483647, 2147483647);", kLongest, 2 * kLongest},
        {"mvAnimateFloatDelay(Btn, 'Position.X', 100, 30, 2147483647);", 3000, kLongest + 3000},
    };
    for (const Case &c : cases) {
        scriptResult(scripter, QStringLiteral("begin\r\n%1\r\nend;").arg(QLatin1String(c.statement)));
        // The animation belongs to the object that holds the property.
        const auto running =
            button.Position()->findChildren<host::FloatAnimationRun *>(Qt::FindDirectChildrenOnly);
        if (c.run < 0) {
            // No time at all: the value is set at once.
            EXPECT_TRUE(running.isEmpty()) << c.statement;
            EXPECT_FLOAT_EQ(button.Position()->X(), 100.0f) << c.statement;
        } else {
            ASSERT_EQ(running.size(), 1) << c.statement;
            EXPECT_EQ(running.front()->durationMs(), c.run) << c.statement;
            EXPECT_EQ(qint64(running.front()->delayMs()) + running.front()->durationMs(), c.total) << c.statement;
            // The far end is reached without overflow.
            clock.advance(qint64(c.total) + 1);
            running.front()->tick();
            EXPECT_FLOAT_EQ(button.Position()->X(), 100.0f) << c.statement;
        }
        qDeleteAll(running);
        button.Position()->SetX(0);
    }
}

using Animations = HugeAnimations;

// mvAnimateFloatDelay(Btn, path, 100, 10 s, 10 s, type, interpolation) seen
// at points of the clock: nothing moves during the delay, the curve shapes
// the way, the end is exact and the run is gone after it.
TEST_F(Animations, ScriptAnimationsFollowTheClockAlongTheirCurve)
{
    struct Case {
        const char *path;
        const char *curve; // AType, AInterpolation
        float atHalf;      // X after the delay and half the run
    };
    const Case cases[] = {
        {"Position.X", "0, 0", 50.0f},
        {"position.x", "0, 1", 25.0f},  // In, Quadratic
        {"POSITION.x", "1, 1", 75.0f},  // Out, Quadratic
        {"Position.x", "2, 5", 50.0f},  // InOut, Sinusoidal
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        button.Position()->SetX(0);
        scriptResult(scripter, QStringLiteral("begin\r\nmvAnimateFloatDelay(Btn, '%1', 100, 10, 10, %2);\r\nend;")
                                   .arg(QLatin1String(c.path), QLatin1String(c.curve)));
        const auto runs = button.Position()->findChildren<host::FloatAnimationRun *>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(runs.size(), 1);
        host::FloatAnimationRun &run = *runs.front();
        clock.advance(9000);
        run.tick();
        EXPECT_FLOAT_EQ(button.Position()->X(), 0.0f) << "still waiting";
        clock.advance(6000);
        run.tick();
        EXPECT_NEAR(button.Position()->X(), c.atHalf, 0.01);
        clock.advance(5000);
        run.tick();
        EXPECT_FLOAT_EQ(button.Position()->X(), 100.0f);
        EXPECT_FALSE(run.running());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(button.Position()->findChildren<host::FloatAnimationRun *>().isEmpty());
    }
    EXPECT_TRUE(consoleText().isEmpty()) << consoleText().toStdString();
}

// The waiting form returns when the run has ended, the clock moved on by
// the event loop meanwhile.
TEST_F(Animations, TheWaitingFormReturnsAtTheEnd)
{
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [this] {
        clock.advance(100);
        for (host::FloatAnimationRun *run : button.Position()->findChildren<host::FloatAnimationRun *>())
            run->tick();
    });
    mover.start(0);
    scriptResult(scripter, QStringLiteral("begin\r\nmvAnimateFloatWait(Btn, 'position.y', 40, 5);\r\nend;"));
    EXPECT_FLOAT_EQ(button.Position()->Y(), 40.0f);
}

// A TFloatAnimation a script makes moves its parent's property on the same
// engine, whatever the case of the path; Stop jumps to the end.
TEST_F(Animations, TheAnimationComponentTakesPathsInAnyCase)
{
    const char *paths[] = {"Position.X", "position.x", "POSITION.X", "Opacity", "opacity"};
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        button.Position()->SetX(0);
        button.SetOpacity(1);
        const QString property = QString::fromLatin1(path).toLower();
        const float stop = property == QLatin1String("opacity") ? 0.0f : 80.0f;
        scriptResult(scripter, QStringLiteral("var A: TFloatAnimation;\r\nbegin\r\n"
                                              "A := TFloatAnimation.Create(Btn);\r\nA.Parent := Btn;\r\n"
                                              "A.Name := 'Slide';\r\nA.PropertyName := '%1';\r\n"
                                              "A.StartValue := %2;\r\nA.StopValue := %3;\r\nA.Duration := 2;\r\n"
                                              "A.Start;\r\nend;")
                                   .arg(QLatin1String(path))
                                   .arg(stop == 0 ? 1 : 0)
                                   .arg(double(stop)));
        auto *animation = button.findChild<host::controls::TFloatAnimation *>(QStringLiteral("Slide"));
        ASSERT_NE(animation, nullptr);
        const auto value = [&] { return stop == 0 ? button.Opacity() : button.Position()->X(); };
        clock.advance(500);
        animation->tick();
        EXPECT_NEAR(value(), stop == 0 ? 0.75f : 20.0f, 0.001);
        EXPECT_TRUE(animation->Running());
        scriptResult(scripter, QStringLiteral("begin\r\nTFloatAnimation(Btn.FindComponent('Slide')).Stop;\r\nend;"));
        EXPECT_FLOAT_EQ(value(), stop);
        EXPECT_FALSE(animation->Running());
        delete animation;
    }
}

} // namespace
