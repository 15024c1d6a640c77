#pragma once
// The entry forms against a stand-in cloud of their own: Alice signed in,
// the project open with items, groups, threads and thread details, scripted
// dialogs, a manual clock, and the project parameters each test sets.

#include "host/app/mrv_app.h"
#include "rtl/format_settings.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/testsupport/shell_standin.h"

#include <utility>
#include <vector>

namespace detailtest {

inline const QString kAlice = QStringLiteral("A11CE000-0000-4000-8000-000000000001");
inline const QString kFirm = QStringLiteral("FD000000-0000-4000-8000-0000000000FD");
inline const QString kProject = QStringLiteral("DE700000-0000-4000-8000-0000000000D7");
inline const QString kApple = QStringLiteral("1E000000-0000-4000-8000-000000000001");
inline const QString kQuotedPear = QStringLiteral("1E000000-0000-4000-8000-000000000002");
inline const QString kFruitGroup = QStringLiteral("9E000000-0000-4000-8000-000000000001");
inline const QString kFirstThread = QStringLiteral("7E000000-0000-4000-8000-000000000001");
inline const QString kSecondThread = QStringLiteral("7E000000-0000-4000-8000-000000000002");
using shelltest::kApiPath;

struct Param {
    QString module;
    QString name;
    QString valueText = {};
    int valueInteger = 0;
    QString valueStr = {};
};

// The options a quick add on the items list is given.
shell::templates::detail::TRecordOptions ItemRecordOptions();

class DetailCloudTest : public shelltest::ShellStandInTest {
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
    // The stored rows of a table ("rec_items").
    std::vector<nlohmann::json> table(const QString &name) const;

    QString previousDir;
    rtl::FormatSettings previousFormat;
};

} // namespace detailtest
