// The script API's project data: user-defined parameters, the project's
// user data, and including a member in the project.

#include "host/app/mrv_app.h"
#include "services/base_dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"
#include "services/json_text.h"

namespace host {

namespace {

constexpr int kMaxUserDataKeyLength = 50;

} // namespace

services::TMvJSONQuery *TMrvApp::GetProjectUserDefParam(const QString &xParamName)
{
    const services::TParamValue param = services::GetProjectParam(QStringLiteral("USERDEFINEDPARAMS"), xParamName);
    // Written by the JSON writer: texts are escaped and the float always has
    // a "." whatever the locale.
    services::Json row = services::Json::object();
    row["Value_Float"] = param.Value_Float;
    row["Value_Str"] = param.Value_Str.toStdString();
    row["Value_Text"] = param.Value_Text.toStdString();
    row["Value_Date"] = param.Value_Date.toStdString();
    row["Value_Integer"] = param.Value_Integer;
    return services::JSONToQuery(services::jsonText(services::Json::array({row}))).release();
}

services::TMvJSONQuery *TMrvApp::GetProjectUserData(const QString &xDataID)
{
    if (xDataID.size() > kMaxUserDataKeyLength)
        return nullptr;
    return services::CloudGetFirmProjectUserData(xDataID).release();
}

services::TMvJSONQuery *TMrvApp::MemberIncludeToProject(const QString &sAppMemberGUID)
{
    if (fAppUserProfile == 1)
        return services::CloudDoMemberIncludeToProjectInApp(sAppMemberGUID).release();
    services::BtMes(QStringLiteral("You Must be Project Manager!"));
    return emptyAnswer();
}

} // namespace host
