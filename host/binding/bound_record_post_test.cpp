// A record form bound to its row and posted to the stand-in cloud: when the
// cloud fails, the caller learns it and neither the form nor the row loses
// what the user entered; once the cloud answers, the same input is stored.
#include "host/app/mrv_app.h"
#include "host/binding/form_binding.h"
#include "host/binding/testsupport/binding_fixtures.h"
#include "host/binding/testsupport/project_standin.h"
#include "host/controls/skin/skin_edit.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/cloud_errors.h"
#include "services/json_query.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kApiPath = "/vadivudazeruzu/api/ApiService/btQuery";
const std::string kItemPost = "PrgProc_QD_Cloud_InsertUpdatePItem";

class BoundRecordPost : public bindingtest::ProjectStandInTest {
protected:
    // The row's values as the record object the post carries.
    static QString recordJSON(platform::DataSet &row)
    {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (int index = 0; index < row.fieldCount(); ++index)
            record[row.field(index).name().toStdString()] = row.field(index).asString().toStdString();
        return QString::fromStdString(record.dump());
    }
};

TEST_F(BoundRecordPost, ACloudFailureWhilePostingKeepsTheFormsInput)
{
    ASSERT_TRUE(signIn());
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
