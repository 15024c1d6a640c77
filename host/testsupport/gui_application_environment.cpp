// The host's tests print, paint and hand work to the main thread: they run
// inside a widget application whose main thread is the test's.
#include "platform/tasks.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "morvane_host_tests";
        static char *argv[] = {name, nullptr};
        // Whatever display the developer's shell has, tests draw offscreen,
        // and with the same few faces whatever fonts the machine has, so that
        // a picture of a screen is the same on every machine.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("FONTCONFIG_FILE", MORVANE_SOURCE_DIR "/tests/fonts/fonts.conf");
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // A task still running at exit (a download a test no longer waits for)
    // would end with the process and leave its thread's state behind.
    void TearDown() override
    {
        platform::waitForTasks();
        app_.reset();
    }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
