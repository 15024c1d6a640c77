#include "services/cloud/project_params.h"

#include "platform/tasks.h"
#include "services/base_files.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/class_unit_text.h"
#include "services/cloud/client_log.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/command_text.h"
#include "services/cloud/project_host.h"
#include "services/cloud/query_result.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QCoreApplication>
#include <QMutex>

#include <algorithm>
#include <memory>
#include <optional>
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

bool isKestrelUnit(const Json &object) { return memberText(object, "Value_Str").toUpper() == QStringLiteral("KESTREL"); }

// The library units of a list: name and text of each.
std::vector<std::pair<QString, QString>> kestrelUnitsOf(const QString &listText)
{
    std::vector<std::pair<QString, QString>> units;
    const ParsedJson list = ParseJsonText(listText);
    if (!list.ok())
        return units;
    std::vector<const Json *> objects;
    collectObjects(list.value, objects);
    for (const Json *object : objects)
        if (isKestrelUnit(*object))
            units.emplace_back(memberText(*object, "Param_Name"), memberText(*object, "Value_Text"));
    return units;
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

// The columns of ProjectParamsQuery, in order.
const char *const kParamColumns[] = {"Module_Name", "Param_Name", "Value_Str", "Value_Text",
                                     "Value_Date",  "Value_Float", "Value_Integer"};

// The texts of one parameter row in column order, or why the row is bad.
std::optional<QStringList> paramRowTexts(const Json &row, QString &problem)
{
    if (!row.is_object()) {
        problem = QStringLiteral("is not a parameter object");
        return std::nullopt;
    }
    QStringList texts;
    for (const char *column : kParamColumns) {
        const Json *member = JsonMember(row, column);
        if (member && member->is_structured()) {
            problem = QStringLiteral("member %1 holds an %2, not a value")
                          .arg(QLatin1String(column), QLatin1String(member->is_object() ? "object" : "array"));
            return std::nullopt;
        }
        texts << (member && !member->is_null() ? jsonValueText(*member) : QString());
    }
    return texts;
}

// The elements of a list that are no arrays, from any nesting of arrays, in
// order (the reader bounds the nesting).
void paramRowsOf(const Json &value, std::vector<const Json *> &rows)
{
    if (!value.is_array()) {
        rows.push_back(&value);
        return;
    }
    for (const Json &element : value)
        paramRowsOf(element, rows);
}

// ProjectParamsQuery from the rows of a list (its top array's elements).
// `badRow` is told about each row that cannot be read, with its 1-based
// number and the problem; it raises or lets the row be left out.
std::unique_ptr<TMvJSONQuery> paramTable(const Json &rows,
                                         const std::function<void(std::size_t, const QString &)> &badRow)
{
    std::vector<QStringList> table;
    int sizes[std::size(kParamColumns)] = {};
    std::size_t number = 0;
    // A list saved from a download is wrapped once more: rows are read from
    // any nesting of arrays, in order.
    std::vector<const Json *> elements;
    paramRowsOf(rows, elements);
    for (const Json *element : elements) {
        const Json &row = *element;
        ++number;
        QString problem;
        std::optional<QStringList> texts = paramRowTexts(row, problem);
        if (!texts) {
            badRow(number, problem);
            continue;
        }
        for (std::size_t column = 0; column < std::size(kParamColumns); ++column)
            sizes[column] = std::max(sizes[column], int(texts->at(qsizetype(column)).size()));
        table.push_back(std::move(*texts));
    }
    auto query = std::make_unique<TMvJSONQuery>();
    for (std::size_t column = 0; column < std::size(kParamColumns); ++column)
        query->addFieldDef({QLatin1String(kParamColumns[column]), platform::FieldType::String,
                            std::max(1, sizes[column]), false});
    query->open();
    for (const QStringList &texts : table) {
        query->append();
        for (int column = 0; column < texts.size(); ++column)
            query->field(column).setAsString(texts.at(column));
        query->Post(false);
    }
    query->first();
    return query;
}

// The parameters of the project file: every row must read, and a refusal
// is no list of parameters.
std::unique_ptr<TMvJSONQuery> projectFileTable(const QString &projectFile, const QString &text)
{
    const std::shared_ptr<const TParameterList> parsed = ParseParameterList(text);
    const ParsedJson &list = parsed->json;
    if (!list.ok())
        throw EProjectParamsError(QStringLiteral("The project file %1 is not valid JSON%2")
                                      .arg(projectFile, list.problem.isEmpty() ? QString() : ": " + list.problem));
    if (!CheckQueryResult(text))
        throw EProjectParamsError(
            QStringLiteral("The project file %1 holds a refusal (a Result_ID of 0 or less), not parameters").arg(projectFile));
    return paramTable(list.value, [&projectFile](std::size_t row, const QString &problem) {
        throw EProjectParamsError(QStringLiteral("The project file %1: row %2 %3").arg(projectFile).arg(row).arg(problem));
    });
}

// The parameters of a download; a row that cannot be read is left out and
// logged, the others serve.
std::unique_ptr<TMvJSONQuery> replyTable(const QueryReply &reply)
{
    return paramTable(reply.rows(), [](std::size_t row, const QString &problem) {
        AddClientLogLine(QStringLiteral("ERROR -> ListOfFirmProjectParams reply: row %1 %2, left out").arg(row).arg(problem));
    });
}

QMutex &parsedListMutex()
{
    static QMutex mutex;
    return mutex;
}

// The last list parsed and its text.
std::pair<QString, std::shared_ptr<const TParameterList>> &lastParsedList()
{
    static std::pair<QString, std::shared_ptr<const TParameterList>> last;
    return last;
}

} // namespace

std::shared_ptr<const TParameterList> ParseParameterList(const QString &text)
{
    {
        QMutexLocker lock(&parsedListMutex());
        const auto &[lastText, lastList] = lastParsedList();
        if (lastList && lastText == text)
            return lastList;
    }
    auto list = std::make_shared<TParameterList>();
    list->json = ParseJsonText(text);
    if (list->json.ok())
        collectObjects(list->json.value, list->objects);
    QMutexLocker lock(&parsedListMutex());
    lastParsedList() = {text, list};
    return list;
}

QString LoadProjectParams(const QString &module, const QString &param, const TProjectScope &scope)
{
    if (AppInfo.AutoRunOffline) {
        const QString projectFile = AppInfo.AutoProjectFile;
        const QString projectText = LoadTextFromFile(projectFile);
        // Read before anything is kept: a bad file leaves the last list alone.
        auto table = std::make_shared<std::unique_ptr<TMvJSONQuery>>(projectFileTable(projectFile, projectText.trimmed()));
        keepParameters(projectText, [table] { return std::move(*table); });
        return QString();
    }
    const QStringList arguments = CommonBlock(scope) << WideQuotedStr(module) << WideQuotedStr(param);
    const QueryReply reply =
        GetAuthService().SendQuery(CloudCommand(kMemberDatabase, QStringLiteral("ListOfFirmProjectParams"), arguments));
    if (!module.isEmpty())
        return FirstRowValue(reply, QStringLiteral("Value_Text"));
    keepParameters(u'[' + reply.text() + u']', [&reply] { return replyTable(reply); });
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
    const std::shared_ptr<const TParameterList> list = ParseParameterList(listText);
    if (!list->json.ok())
        throw ECloudReplyError(QStringLiteral("The project parameters are not valid JSON"));
    const std::vector<const Json *> &objects = list->objects;

    const QString module = Module_Name.toUpper();
    const QString name = Param_Name.toUpper();
    const bool libraryUnits = module == QStringLiteral("PROJECT.SCRIPT.UNIT") && name == QStringLiteral("KSLIBRARY");
    // Native calls are for the project's own units, as it gave them: a unit
    // that a running script wrote into the list is as any script.
    const QString asLoaded = libraryUnits ? host->ProjectParamsAsLoaded().trimmed() : QString();
    std::optional<std::vector<std::pair<QString, QString>>> ownUnits;
    const auto isOwnUnit = [&](const QString &unitName, const QString &text) {
        if (asLoaded == listText)
            return true;
        if (!ownUnits)
            ownUnits = kestrelUnitsOf(asLoaded);
        return std::find(ownUnits->begin(), ownUnits->end(), std::pair(unitName, text)) != ownUnits->end();
    };
    for (const Json *object : objects) {
        if (libraryUnits && isKestrelUnit(*object)) {
            const TParamValue unit = readParameter(*object);
            const QString unitName = memberText(*object, "Param_Name");
            host->AddLibraryUnitScript(ConvertClassUnitText(unit.Value_Text), unitName,
                                       isOwnUnit(unitName, unit.Value_Text));
            continue;
        }
        if (memberText(*object, "Module_Name").toUpper() == module
            && memberText(*object, "Param_Name").toUpper() == name)
            return readParameter(*object);
    }
    return result;
}

} // namespace services
