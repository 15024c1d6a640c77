// Animations a script starts with durations and delays far beyond what an
// animation can run: they run for the longest time an animation can hold,
// and nothing overflows on the way.

#include "host/app/float_animation.h"
#include "host/app/testsupport/script_host_fixture.h"

#include "languages/app_scripter.h"
#include "toolkit/controls/button.h"

#include <QAbstractAnimation>
#include <QVariantAnimation>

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
        const auto running = button.Position()->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly);
        if (c.run < 0) {
            // No time at all: the value is set at once.
            EXPECT_TRUE(running.isEmpty()) << c.statement;
            EXPECT_FLOAT_EQ(button.Position()->X(), 100.0f) << c.statement;
        } else {
            ASSERT_EQ(running.size(), 1) << c.statement;
            EXPECT_EQ(running.front()->totalDuration(), c.total) << c.statement;
            const auto values = running.front()->findChildren<QVariantAnimation *>();
            const QVariantAnimation *value =
                values.isEmpty() ? qobject_cast<QVariantAnimation *>(running.front()) : values.front();
            ASSERT_NE(value, nullptr) << c.statement;
            EXPECT_EQ(value->duration(), c.run) << c.statement;
        }
        qDeleteAll(running);
        button.Position()->SetX(0);
    }
}

} // namespace
