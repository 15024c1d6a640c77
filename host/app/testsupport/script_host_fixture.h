#pragma once
// A script host of its own for each test: a temporary working folder (the
// host creates "Temporary" there), scripted dialogs, manual delays and
// clock, an offline session (no error report leaves the machine), and
// InitScriptHost; everything released afterwards.

#include "host/app/delayed_calls.h"
#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class KSTScripter;

namespace hosttest {

class ScriptHostTest : public ::testing::Test {
protected:
    ScriptHostTest();
    ~ScriptHostTest() override;

    host::TMrvApp &app() const { return *host::MrvApp(); }
    // The console's accumulated exception lines.
    QString consoleText() const;
    // Runs the source in a new prepared scripter of its detected language;
    // the value of "___MAIN___"'s Result, raising on errors.
    static QString scriptResult(KSTScripter &scripter, const QString &source);

    QTemporaryDir dir;
    QString previousDir;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    platform::ManualClock clock;
    platform::ScopedClock installedClock{clock};
    host::ManualDelayedCalls delayed;
    host::DelayedCallsHook::Scoped installedDelayed{delayed};
    bool previousOffline;
};

} // namespace hosttest
