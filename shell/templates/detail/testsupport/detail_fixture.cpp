/*
 * Sets each detail test up and back down: the constructor seeds the cloud's tables from a JSON
 * file, points the media server setting at it, works in the fixture's folder, signs in, opens the
 * project and installs empty parameters, then clears the recorded requests so checks see only the
 * test's own calls. The helpers read back recorded requests and stored tables or queue canned
 * answers.
 */
#include "shell/templates/detail/testsupport/detail_fixture.h"

#include "host/app/script_host.h"
#include "host/controls/styled/pro_edit.h"
#include "platform/tasks.h"
#include "services/form_template.h"
#include "services/json_query.h"
#include "services/session_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace detailtest {

shell::templates::detail::TRecordOptions ItemRecordOptions()
{
    shell::templates::detail::TRecordOptions options;
    options.FormReferenceFieldName = QStringLiteral("Rec_Reference_GUID");
    options.FormCodeFieldName = QStringLiteral("Item_Code");
    options.FormNameFieldName = QStringLiteral("Item_Name");
    options.FieldNamePrefixStr = QStringLiteral("Item");
    options.CallTemplate = services::ftItems;
    options.CallDisplayType = 1;
    return options;
}

DetailCloudTest::DetailCloudTest()
    : previousDir(QDir::currentPath()), previousFormat(rtl::defaultFormatSettings())
{
    rtl::setDefaultFormatSettings(rtl::englishFormatSettings());
    QFile seed(QStringLiteral(MORVANE_TEST_DATA "/templates/detail/testdata/detail_seed.json"));
    // A missing seed file records a failure without stopping the constructor.
    if (!seed.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no seed";
    cloud.control("POST", QStringLiteral("seed"), cloudtest::ControlJson::parse(seed.readAll().toStdString()));
    setSetting(host::controls::kMediaServerURL, httpsBase());
    QDir::setCurrent(dir.path());
    services::ActiveFirmGUID = kFirm;
    services::ActiveProjectGUID = kProject;
    host::InitScriptHost();
    signIn(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"));
    app().Project_GUID = kProject;
    app().fAppUserGUID = kAlice;
    app().fAppProjectName = QStringLiteral("Main project");
    app().LoadByProject();
    app().fLocationValue = QStringLiteral("40.99|29.02");
    setParams({});
    clearRequests();
}

DetailCloudTest::~DetailCloudTest()
{
    // Settling first lets pending tasks finish while the parameter query and script host they may
    // use still exist.
    settle();
    services::ProjectParamsQuery.reset();
    host::ReleaseScriptHost();
    QDir::setCurrent(previousDir);
    rtl::setDefaultFormatSettings(previousFormat);
}

host::TMrvApp &DetailCloudTest::app() const { return *host::MrvApp(); }

void DetailCloudTest::setParams(const std::vector<Param> &params)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const Param &p : params)
        rows.push_back({{"Module_Name", p.module.toStdString()},
                        {"Param_Name", p.name.toStdString()},
                        {"Value_Str", p.valueStr.toStdString()},
                        {"Value_Text", p.valueText.toStdString()},
                        {"Value_Integer", std::to_string(p.valueInteger)}});
    // A member-less first row keeps an empty list a list.
    if (rows.empty())
        rows.push_back({{"Module_Name", "NONE"}, {"Param_Name", "NONE"}});
    app().Global_ProjectParamJSON = QString::fromStdString(rows.dump());
    // A fresh query replaces the old one, so parameters of an earlier call never linger.
    services::ProjectParamsQuery = std::make_unique<services::TMvJSONQuery>();
    services::ProjectParamsQuery->LoadFromJSONText(app().Global_ProjectParamJSON);
}

QStringList DetailCloudTest::procedures() const
{
    QStringList names;
    for (const auto &request : cloud.requests())
        if (request.contains("procedure") && request["procedure"].is_string())
            names.append(QString::fromStdString(request["procedure"].get<std::string>()).remove(QStringLiteral("PrgProc_QD_Cloud_")));
    return names;
}

QStringList DetailCloudTest::postedRecords() const
{
    QStringList records;
    for (const auto &request : cloud.requests()) {
        if (!request.contains("command") || !request["command"].is_string())
            continue;
        const QString command = QString::fromStdString(request["command"].get<std::string>());
        // Only commands naming InsertUpdate with an N' literal count; the record is what follows
        // the first ,N' up to the closing quote.
        const qsizetype start = command.indexOf(QStringLiteral(",N'"));
        if (start < 0 || !command.contains(QStringLiteral("InsertUpdate")))
            continue;
        QString record = command.mid(start + 3);
        // chop(1) drops the last character, taken to be the closing quote, and doubled quotes are
        // undone: a tail ,N'[{"a":"O''B"}]' gives [{"a":"O'B"}].
        record.chop(1);
        records.append(record.replace(QStringLiteral("''"), QStringLiteral("'")));
    }
    return records;
}

void DetailCloudTest::clearRequests() const { cloud.control("DELETE", QStringLiteral("requests")); }

void DetailCloudTest::refuseNext(const QString &procedure) const
{
    cloud.queueCanned({{"path", kApiPath},
                       {"procedure", (QStringLiteral("PrgProc_QD_Cloud_") + procedure).toStdString()},
                       {"value", R"([{"Result_ID":-1,"Result_Description":"Refused"}])"}});
}

void DetailCloudTest::settle() const
{
    // Tasks are waited for first, then queued events run so results they post to the main thread
    // take effect.
    platform::waitForTasks();
    QCoreApplication::processEvents();
}

std::vector<nlohmann::json> DetailCloudTest::table(const QString &name) const
{
    std::vector<nlohmann::json> rows;
    for (const auto &row : cloud.control("GET", QStringLiteral("tables/") + name))
        rows.push_back(row);
    return rows;
}

} // namespace detailtest
