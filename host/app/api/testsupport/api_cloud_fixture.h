#pragma once
// A script host signed in to a stand-in cloud of its own (three members,
// one record of every kind, a push key), with the project open and a
// prepared scripter for the test's scripts.

#include "host/app/mrv_app.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class KSTScripter;

namespace apitest {

inline const QString kAlice = QStringLiteral("A11CE000-0000-4000-8000-000000000001");
inline const QString kBob = QStringLiteral("B0B00000-0000-4000-8000-000000000002");
inline const QString kCarol = QStringLiteral("CA201000-0000-4000-8000-000000000003");
inline const QString kProject = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");

class ApiCloudTest : public ::testing::Test {
protected:
    ApiCloudTest();
    ~ApiCloudTest() override;

    host::TMrvApp &app() const;
    // The value of Result of a whole script.
    QString script(const QString &source);
    // The body runs between "begin" and "end;".
    QString run(const QString &body);
    // The procedures the cloud was asked to run since the last clear.
    QStringList procedures() const;
    void clearRequests() const;

    cloudtest::StandInCloud &cloud;
    QTemporaryDir dir;
    QString previousDir;
    bool previousOffline;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
    std::unique_ptr<KSTScripter> scripter;
};

} // namespace apitest
