#include "services/cloud/project_params.h"

#include "platform/tasks.h"
#include "services/base_files.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/class_unit_text.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/command_text.h"
#include "services/cloud/project_host.h"
#include "services/cloud/query_result.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QCoreApplication>

#include <vector>

namespace services {

namespace {

// State of the application object and the session globals changes on the
// main thread only (the dataset is made there too, as it belongs there).
void keepParameters(const QString &listText, const std::function<std::unique_ptr<TMvJSONQuery>()> &rows)
{
    WithProjectHost([&listText](IProjectHost &host) { host.SetGlobalProjectParamJSON(listText); });
    auto keep = [&rows] { ProjectParamsQuery = rows(); };
    if (QCoreApplication::instance())
        platform::runOnMainAndWait(keep);
    else
        keep();
}

// The parameter objects of a list, in order, from any nesting of arrays.
void collectObjects(const Json &value, std::vector<const Json *> &objects)
{
    if (value.is_object())
        objects.push_back(&value);
    else if (value.is_array())
        for (const Json &element : value)
            collectObjects(element, objects);
}

QString memberText(const Json &object, const char *name)
{
    const Json *member = JsonMember(object, name);
    if (!member || member->is_null())
        return QString();
    return jsonValueText(*member);
}

// The cloud writes numbers the invariant way, whatever the user's locale;
// only a text that is not such a number falls back to the locale's reading.
double floatMember(const Json &object, const char *name)
{
    const Json *member = JsonMember(object, name);
    if (member && member->is_number())
        return member->get<double>();
    const QString text = memberText(object, name).trimmed();
    bool invariant = false;
    const double value = text.toDouble(&invariant);
    return invariant ? value : SafeStrToFloat(text, 0);
}

TParamValue readParameter(const Json &object)
{
    TParamValue value;
    value.Value_Str = memberText(object, "Value_Str");
    value.Value_Text = memberText(object, "Value_Text");
    value.Value_Date = memberText(object, "Value_Date");
    value.Value_Float = floatMember(object, "Value_Float");
    value.Value_Integer = SafeStrToInt(memberText(object, "Value_Integer"), 0);
    return value;
}

} // namespace

QString LoadProjectParams(const QString &module, const QString &param, const TProjectScope &scope)
{
    if (AppInfo.AutoRunOffline) {
        const QString projectText = LoadTextFromFile(AppInfo.AutoProjectFile);
        keepParameters(projectText, [&projectText] { return JSONToQuery(projectText.trimmed()); });
        return QString();
    }
    const QStringList arguments = CommonBlock(scope) << WideQuotedStr(module) << WideQuotedStr(param);
    const QueryReply reply =
        GetAuthService().SendQuery(CloudCommand(kMemberDatabase, QStringLiteral("ListOfFirmProjectParams"), arguments));
    if (!module.isEmpty())
        return FirstRowValue(reply, QStringLiteral("Value_Text"));
    keepParameters(u'[' + reply.text() + u']', [&reply] { return JSONToQuery(reply); });
    return QString();
}

QString LoadProjectParams(const QString &module, const QString &param)
{
    // Offline runs read no project GUIDs.
    return LoadProjectParams(module, param, AppInfo.AutoRunOffline ? TProjectScope{} : ActiveProjectScope());
}

TParamValue GetProjectParam(const QString &Module_Name, const QString &Param_Name)
{
    TParamValue result;
    IProjectHost *host = ProjectHostHook::get();
    if (!host)
        return result;
    const QString listText = host->GlobalProjectParamJSON().trimmed();
    if (listText.isEmpty() || !CheckQueryResult(listText))
        return result;
    const ParsedJson list = ParseJsonText(listText);
    if (!list.ok())
        throw ECloudReplyError(QStringLiteral("The project parameters are not valid JSON"));
    std::vector<const Json *> objects;
    collectObjects(list.value, objects);

    const QString module = Module_Name.toUpper();
    const QString name = Param_Name.toUpper();
    const bool libraryUnits = module == QStringLiteral("PROJECT.SCRIPT.UNIT") && name == QStringLiteral("KSLIBRARY");
    for (const Json *object : objects) {
        if (libraryUnits && memberText(*object, "Value_Str").toUpper() == QStringLiteral("KESTREL")) {
            const TParamValue unit = readParameter(*object);
            host->AddLibraryUnitScript(ConvertClassUnitText(unit.Value_Text), memberText(*object, "Param_Name"));
            continue;
        }
        if (memberText(*object, "Module_Name").toUpper() == module
            && memberText(*object, "Param_Name").toUpper() == name)
            return readParameter(*object);
    }
    return result;
}

} // namespace services
