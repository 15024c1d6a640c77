#pragma once
// The shell's tests against the stand-in cloud (seed testdata/shell_seed.json):
// fresh settings pointed at it, a fresh authentication service and session
// globals, scripted dialogs and a manual clock for every test.

#include "host/testsupport/host_standin.h"
#include "platform/clock.h"
#include "services/cloud/auth_service.h"

namespace shelltest {

inline const QString kAna = QStringLiteral("A0A00000-0000-4000-8000-0000000000A1");
inline const QString kSolo = QStringLiteral("50100000-0000-4000-8000-000000000501");
inline const QString kAnaMail = QStringLiteral("ana@example.com");
inline const QString kAnaPassword = QStringLiteral("Secret1");
inline const std::string kLoginPath = "/vadivudazeruzu/auth/LoginService/cLogin";
inline const std::string kApiPath = "/vadivudazeruzu/api/ApiService/btQuery";

void resetShellGlobals();

class ShellStandInTest : public ::testing::Test {
protected:
    ShellStandInTest();
    // With a seed of the test's own.
    explicit ShellStandInTest(const QString &seedFile);
    ~ShellStandInTest() override;

    void setSetting(const platform::SettingKey &key, const QVariant &value);
    QString httpsBase() const;
    // Signs in through the service only (no form), as the member.
    void signIn(const QString &mail, const QString &password);
    // The stored procedures called since the last reset, in order.
    QStringList proceduresCalled() const;

    cloudtest::StandInCloud &cloud;
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    platform::ManualClock clock;
    platform::ScopedClock installedClock{clock};
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

} // namespace shelltest
