// The overlay after a survey is sent covers the whole answering form: the
// curtain darkens the top bar ("<" and the counter) and the "Completed" page
// like the rest, nothing stays drawn above it, and the message reads light
// and centred under the disc.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/app/delayed_calls.h"
#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_controls.h"
#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using shell::TFrmPollexAnswers;

// The answering form's post waits this long after its success before the
// form goes; the clock below holds the post there, so the overlay can be
// looked at while it shows.
constexpr int kShownAfterSuccessMs = 1500;

class ClockHeldAfterSuccess final : public platform::Clock {
public:
    void sleep(int ms) override
    {
        if (ms != kShownAfterSuccessMs)
            return;
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return free_; });
    }
    qint64 monotonicMs() const override { return time_.monotonicMs(); }
    void advance(qint64 ms) { time_.advance(ms); }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }

private:
    platform::ManualClock time_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
};

class SurveySentOverlay : public shelltest::ShellStandInTest {
protected:
    SurveySentOverlay() : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json"))
    {
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        host::MrvApp()->fAppFilesPath = dir.filePath(QStringLiteral("files")) + u'/';
    }
    ~SurveySentOverlay() override
    {
        held.release();
        platform::waitForTasks();
        delete shell::FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }

    QString previousDir;
    services::ScopedUILanguage english{QStringLiteral("en")};
    ClockHeldAfterSuccess held;
    platform::ScopedClock heldInPlace{held};
    host::ManualDelayedCalls delayed;
    host::DelayedCallsHook::Scoped delayedInPlace{delayed};
};

QRect areaInWindow(toolkit::TControl &control)
{
    QWidget *view = control.view();
    return QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
}

TEST_F(SurveySentOverlay, CoversTheTopBarAndThePageWithTheMessageCentredAndLight)
{
    services::TPSelectedInfo &selected = *services::SelectedInfo;
    selected.Rec_Pollex_GUID = QStringLiteral("P3");
    selected.Rec_Thread_GUID = QStringLiteral("TO3");
    selected.Rec_Thread_Code = QStringLiteral("R-TO3");
    selected.Rec_Thread_Name = QStringLiteral("Overlay run");
    TFrmPollexAnswers *form = shell::OpenPollexAnswersForm({});
    ASSERT_NE(form, nullptr);
    form->SetClientWidth(420);
    form->SetClientHeight(560);
    windowinput::Click(*form->BtnStartSurvey);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkBody);
        tabwalk::ClickItsBox(*form->ChoiceRows()[0].control);
        windowinput::Click(*form->BtnNext);
    }
    ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkFinish);
    ASSERT_TRUE(form->LblEndOfSurvey->Visible());
    ASSERT_TRUE(form->LblRecordCount->Visible());
    ASSERT_FALSE(form->LblRecordCount->Text().isEmpty());

    windowinput::Click(*form->BtnSendSurvey);
    // The form as it stands while the answers are on their way.
    const QImage before = form->window()->grab().toImage();
    // The post goes on in a task; its success shows the overlay on the main
    // thread (the bound is a safety net, not part of what is checked).
    const bool overlayUp = QTest::qWaitFor(
        [form] { return form->PollexAnswerSuccessScreen && form->PollexAnswerSuccessScreen->Visible(); }, 60000);
    ASSERT_TRUE(overlayUp && form->PollexAnswerSuccessScreen)
        << dialogs.messages().join(u'|').toStdString()
        << " failed frame: " << bool(form->PollexAnswerFailedScreen);
    host::TFrameMorvaneSuccessful &frame = *form->PollexAnswerSuccessScreen;
    held.advance(500);
    frame.Animation()->tick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Visible());
    const QImage shown = form->window()->grab().toImage();
    ASSERT_EQ(shown.size(), before.size());

    const QRect disc = areaInWindow(*frame.RecConfirmationAnimation());
    // The message: light pixels below the disc, around the middle.
    QRect light;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!disc.contains(x, y) && qGray(shown.pixel(x, y)) > 200)
                light |= QRect(x, y, 1, 1);
    ASSERT_FALSE(light.isEmpty());
    EXPECT_GT(light.top(), disc.bottom());
    EXPECT_NEAR(light.center().x(), shown.width() / 2, 12);
    EXPECT_NEAR(light.center().y(), disc.bottom() + 40, 40);

    // Elsewhere the form shows through the curtain darkened to 30 %, the top
    // bar's back button and counter and the "Completed" page included.
    const QRect message = light.adjusted(-3, -3, 3, 3);
    const auto notDarkenedIn = [&](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (disc.contains(x, y) || message.contains(x, y))
                    continue;
                const QColor under = before.pixelColor(x, y);
                const QColor over = shown.pixelColor(x, y);
                if (std::abs(over.red() - under.red() * 3 / 10) > 4 ||
                    std::abs(over.green() - under.green() * 3 / 10) > 4 ||
                    std::abs(over.blue() - under.blue() * 3 / 10) > 4)
                    ++count;
            }
        return count;
    };
    EXPECT_EQ(notDarkenedIn(areaInWindow(*form->BtnGoBack)), 0) << "the back button";
    EXPECT_EQ(notDarkenedIn(areaInWindow(*form->LblRecordCount)), 0) << "the counter";
    EXPECT_EQ(notDarkenedIn(areaInWindow(*form->LblEndOfSurvey)), 0) << "Completed";
    EXPECT_EQ(notDarkenedIn(shown.rect()), 0) << "the whole form";
}

} // namespace
