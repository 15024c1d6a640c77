#pragma once
// The entry forms against a stand-in cloud of their own: Alice signed in,
// the project open with items, groups, threads and thread details, scripted
// dialogs, a manual clock, and the project parameters each test sets.

#include "host/app/mrv_app.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "rtl/format_settings.h"
#include "services/cloud/auth_service.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace detailtest {

inline const QString kAlice = QStringLiteral("A11CE000-0000-4000-8000-000000000001");
inline const QString kFirm = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
inline const QString kProject = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
inline const QString kApple = QStringLiteral("1E000000-0000-4000-8000-000000000001");
inline const QString kQuotedPear = QStringLiteral("1E000000-0000-4000-8000-000000000002");
inline const QString kFruitGroup = QStringLiteral("9E000000-0000-4000-8000-000000000001");
inline const QString kFirstThread = QStringLiteral("7E000000-0000-4000-8000-000000000001");
inline const QString kSecondThread = QStringLiteral("7E000000-0000-4000-8000-000000000002");
inline const std::string kApiPath = "/vadivudazeruzu/api/ApiService/btQuery";

struct Param {
    QString module;
    QString name;
    QString valueText = {};
    int valueInteger = 0;
    QString valueStr = {};
};

class DetailCloudTest : public ::testing::Test {
protected:
    DetailCloudTest();
    ~DetailCloudTest() override;

    host::TMrvApp &app() const;
    void setParams(const std::vector<Param> &params);
    // The procedures the cloud was asked to run since the last clear.
    QStringList procedures() const;
    // The record texts sent to insert procedures (",N'...'" of the command).
    QStringList postedRecords() const;
    void clearRequests() const;
    // A canned answer of the cloud to the next call of the procedure.
    void refuseNext(const QString &procedure) const;
    // Runs the pool tasks and their hand-overs to the main thread.
    void settle() const;
    // The stored rows of a table ("rec_items"), as JSON text per row.
    std::vector<nlohmann::json> table(const QString &name) const;

    cloudtest::StandInCloud &cloud;
    QTemporaryDir dir;
    QString previousDir;
    bool previousOffline;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    platform::ManualClock clock;
    platform::ScopedClock installedClock{clock};
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
    rtl::FormatSettings previousFormat;
};

} // namespace detailtest
