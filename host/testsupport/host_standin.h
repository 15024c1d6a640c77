#pragma once
// One stand-in cloud for all of the host's tests (started on first use with
// the host's seed, stopped when the tests end), and a fixture that resets it
// and points fresh settings at it.

#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hosttest {

cloudtest::StandInCloud &sharedStandIn();
// One stand-in per seed file, started on first use and stopped when the tests
// end.
cloudtest::StandInCloud &sharedStandIn(const QString &seedFile);

class StandInTest : public ::testing::Test {
protected:
    StandInTest();

    // "https://localhost:<port>" of the stand-in.
    QString httpsBase() const;
    void setSetting(const platform::SettingKey &key, const QVariant &value);

    cloudtest::StandInCloud &cloud;
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
};

} // namespace hosttest
