// A record form bound to its row and posted to the stand-in cloud: when the
// cloud fails, the caller learns it and neither the form nor the row loses
// what the user entered; once the cloud answers, the same input is stored.
#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/binding/form_binding.h"
#include "host/binding/testsupport/binding_fixtures.h"
#include "host/controls/skin/skin_edit.h"
#include "host/testsupport/host_standin.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/cloud_errors.h"
#include "services/json_query.h"
#include "services/session_globals.h"

#include <QDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kApiPath = "/vadivudazeruzu/api/ApiService/btQuery";
const std::string kItemPost = "PrgProc_QD_Cloud_InsertUpdatePItem";

class BoundRecordPost : public hosttest::StandInTest {
protected:
    BoundRecordPost() : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        services::SetWindowsDeviceInfo();
        services::AppEdition = 1;
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        host::InitScriptHost();
    }
    ~BoundRecordPost() override
    {
        host::ReleaseScriptHost();
        services::ActiveFirmGUID.clear();
        services::ActiveProjectGUID.clear();
        QDir::setCurrent(previousDir);
    }

    // The row's values as the record object the post carries.
    static QString recordJSON(platform::DataSet &row)
    {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (int index = 0; index < row.fieldCount(); ++index)
            record[row.field(index).name().toStdString()] = row.field(index).asString().toStdString();
        return QString::fromStdString(record.dump());
    }

    QString previousDir;
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

TEST_F(BoundRecordPost, ACloudFailureWhilePostingKeepsTheFormsInput)
{
    ASSERT_TRUE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal));
    toolkit::TComponent form;
    auto &code = bindingtest::add<host::controls::TSkinFMXEdit>(form, QStringLiteral("Item_Code"));
    auto &name = bindingtest::add<host::controls::TSkinFMXEdit>(form, QStringLiteral("Item_Name"));
    code.SetText(QStringLiteral("P-3"));
    name.SetText(QStringLiteral("Pompa 3"));
    services::TMvJSONQuery row;
    row.LoadFromJSONText(QStringLiteral(R"([{"Item_Code":"","Item_Name":""}])"));
    row.edit();
    host::FormControlsToDataSet(form, row);
    row.post();
    const QString json = recordJSON(row);

    cloud.queueCanned({{"path", kApiPath}, {"procedure", kItemPost}, {"status", 500}, {"body", "boom"}});
    EXPECT_THROW(services::CloudInsertUpdateRecord(1, json), services::ECloudError);
    cloud.queueCanned({{"path", kApiPath}, {"procedure", kItemPost}, {"value", "[]"}});
    EXPECT_FALSE(services::CloudInsertUpdateRecord(1, json));

    EXPECT_EQ(code.Text(), QStringLiteral("P-3"));
    EXPECT_EQ(name.Text(), QStringLiteral("Pompa 3"));
    EXPECT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.fieldByName(QStringLiteral("Item_Name")).asString(), QStringLiteral("Pompa 3"));

    // Posted again once the cloud answers, the same input is stored.
    ASSERT_TRUE(services::CloudInsertUpdateRecord(1, json));
    auto stored = services::CloudListOfRecords(1, host::MrvApp()->fLastResultGUID, QString());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->recordCount(), 1);
    EXPECT_EQ(stored->fieldByName(QStringLiteral("Item_Code")).asString(), QStringLiteral("P-3"));
    EXPECT_EQ(stored->fieldByName(QStringLiteral("Item_Name")).asString(), QStringLiteral("Pompa 3"));
}

} // namespace
