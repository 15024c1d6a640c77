/*
 * Exercises loading and looking up project parameters against a fake cloud transport and a
 * recording project host that the fixture installs. Most tests call LoadProjectParams to fill the
 * host's list and ProjectParamsQuery, then read values back through GetProjectParam. Lookup-only
 * tests set host.paramJSON directly. Offline tests write a project file into the fixture's folder
 * and point AppInfo at it. The cases cover wrapping, locale-independent floats, the scope a pool
 * thread sends, refusals, Kestrel unit registration with its native-call rule, and how a bad row
 * is refused or left out.
 */
#include "platform/errors.h"
#include "rtl/format_settings.h"
#include "services/cloud/client_log.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/project_params.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/testsupport/recording_hosts.h"
#include "services/json_query.h"
#include "services/session_globals.h"

#include <QFile>
#include <QThread>

#include <optional>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Two rows in the cloud's text form. The first has an empty Value_Float and the integer text "3".
// The second has "NULL" and "12a", neither of which reads as a number. Brackets inside the texts
// must survive as plain value text.
const QString kTwoParams = QStringLiteral(
    R"([{"Module_Name":"PROJECT.SCRIPT","Param_Name":"MAIN","Value_Str":"","Value_Text":"var a = [1, 2];",)"
    R"("Value_Date":"","Value_Float":"","Value_Integer":"3"},)"
    R"({"Module_Name":"PROJECT.LOCATION","Param_Name":"Interval","Value_Str":"[x]","Value_Text":"",)"
    R"("Value_Date":"2024-01-02","Value_Float":"NULL","Value_Integer":"12a"}])");

// The Scoped member is declared after host, so it is destroyed before host and the hook never
// points at a dead object.
class ProjectParamsTest : public CloudUnitTest {
protected:
    RecordingProjectHost host;
    ProjectHostHook::Scoped installedHost{host};
};

// Joins the five fields with "|". Value_Float goes through QString::arg(double), so 0 prints as
// "0" and 1.5 as "1.5".
std::string describe(const TParamValue &value)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(value.Value_Str, value.Value_Text, value.Value_Date)
        .arg(value.Value_Float)
        .arg(value.Value_Integer)
        .toStdString();
}

} // namespace

TEST_F(ProjectParamsTest, DownloadKeepsTheWrappedListAndADatasetOfIt)
{
    useSession();
    transport.setHandler([](const HttpRequest &) { return valueResponse(QStringLiteral("lead") + kTwoParams); });
    EXPECT_EQ(LoadProjectParams(QString(), QString()), QString());
    // The "lead" placed before the list never reaches the host, while LoadProjectParams wraps the
    // reply text in one more array.
    EXPECT_EQ(host.paramJSON, u'[' + kTwoParams + u']');
    ASSERT_TRUE(ProjectParamsQuery);
    EXPECT_EQ(ProjectParamsQuery->recordCount(), 2);
    EXPECT_EQ(ProjectParamsQuery->fieldByName(QStringLiteral("Value_Text")).asString(), QStringLiteral("var a = [1, 2];"));

    // Names match ignoring case. An empty Value_Float reads as 0 and Value_Integer "3" as 3.
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("project.script"), QStringLiteral("main"))),
              "|var a = [1, 2];||0|3");
    // "NULL" reads as 0, "12a" as the default 0; brackets in any value stay.
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("PROJECT.LOCATION"), QStringLiteral("INTERVAL"))),
              "[x]||2024-01-02|0|0");
    // A pair with no row answers the empty record.
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("OnTimer"))), "|||0|0");
}

TEST_F(ProjectParamsTest, FloatValuesReadTheCloudsInvariantFormUnderAnyLocale)
{
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    // Under the Turkish settings the decimal separator is a comma. "3,75" therefore reads only
    // through the locale fallback in floatMember, while "1.5" and the JSON number 2.25 read the
    // invariant way.
    rtl::setDefaultFormatSettings(rtl::turkishFormatSettings());
    useSession();
    transport.setHandler([](const HttpRequest &) {
        return valueResponse(QStringLiteral(
            R"([{"Module_Name":"M","Param_Name":"Text","Value_Float":"1.5"},)"
            R"({"Module_Name":"M","Param_Name":"Number","Value_Float":2.25},)"
            R"({"Module_Name":"M","Param_Name":"Local","Value_Float":"3,75"}])"));
    });
    LoadProjectParams(QString(), QString());
    const double text = GetProjectParam(QStringLiteral("M"), QStringLiteral("Text")).Value_Float;
    const double number = GetProjectParam(QStringLiteral("M"), QStringLiteral("Number")).Value_Float;
    const double local = GetProjectParam(QStringLiteral("M"), QStringLiteral("Local")).Value_Float;
    rtl::setDefaultFormatSettings(saved);
    EXPECT_EQ(text, 1.5);
    EXPECT_EQ(number, 2.25);
    EXPECT_EQ(local, 3.75);
}

TEST_F(ProjectParamsTest, OneParameterAnswersItsText)
{
    useSession();
    transport.setHandler([](const HttpRequest &) {
        return valueResponse(QStringLiteral(R"([{"Module_Name":"M","Param_Name":"P","Value_Text":"x[1]"}])"));
    });
    EXPECT_EQ(LoadProjectParams(QStringLiteral("M"), QStringLiteral("P")), QStringLiteral("x[1]"));
    // Naming a module answers only its Value_Text; nothing is kept in the host or in the dataset.
    EXPECT_EQ(host.paramJSON, QString());
    EXPECT_FALSE(ProjectParamsQuery);
}

TEST_F(ProjectParamsTest, APoolTaskSendsTheScopeItWasGiven)
{
    useSession();
    transport.setHandler([](const HttpRequest &) { return valueResponse(kTwoParams); });
    // The scope is taken before the globals change. The call given it must send these values, not
    // the ones assigned afterwards.
    const TProjectScope opened = ActiveProjectScope();
    // The session globals belong to the main thread, which may change them
    // while the download runs.
    ActiveFirmGUID = QStringLiteral("F2000000-0000-4000-8000-00000000000F");
    ActiveProjectGUID = QStringLiteral("D2000000-0000-4000-8000-0000000000D2");

    std::optional<QString> withoutScope;
    QString withScope;
    std::unique_ptr<QThread> task(QThread::create([&] {
        try {
            // The two-argument overload reads ActiveProjectScope, which raises off the main thread
            // before anything is sent. Only one query is therefore recorded.
            LoadProjectParams(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"));
        } catch (const platform::EPlatformError &error) {
            withoutScope = error.message();
        }
        withScope = LoadProjectParams(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"), opened);
    }));
    task->start();
    task->wait();
    EXPECT_EQ(withoutScope, QStringLiteral("Reading the open project must be called on the main thread"));
    EXPECT_EQ(withScope, QStringLiteral("var a = [1, 2];"));
    const auto sent = sentQueries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].command.contains(QStringLiteral("'") + kFirm + QStringLiteral("','") + kProject + u'\''))
        << sent[0].command.toStdString();
}

TEST_F(ProjectParamsTest, LookupsOverRefusalsMissingMembersAndNoApplicationObject)
{
    // The refusal as first row fails CheckQueryResult, so the lookup answers empty without
    // searching for MAIN.
    host.paramJSON = QStringLiteral(R"([[{"Result_ID":0,"Result_Description":"not a member"}]])");
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"))), "|||0|0");

    // A Result_ID inside a value is no refusal; missing members read as empty.
    host.paramJSON = QStringLiteral(R"([[{"Module_Name":"A","Param_Name":"B","Value_Text":"Result_ID = 0"}]])");
    // The refusal check looks at the list's rows, not at text inside a value.
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("A"), QStringLiteral("B"))), "|Result_ID = 0||0|0");

    // This text passes the refusal check but does not parse, so the lookup raises instead of
    // answering empty.
    host.paramJSON = QStringLiteral("[[{not json");
    EXPECT_THROW(GetProjectParam(QStringLiteral("A"), QStringLiteral("B")), ECloudReplyError);

    // Before the application object exists there is nothing to look up.
    ProjectHostHook::Scoped restoreAfterwards(host);
    // With no host installed, the lookup answers the empty record before any list is read.
    ProjectHostHook::install(nullptr);
    EXPECT_EQ(describe(GetProjectParam(QStringLiteral("A"), QStringLiteral("B"))), "|||0|0");
}

TEST_F(ProjectParamsTest, LibraryLookupRegistersKestrelUnitsUntilThePairItself)
{
    // Rows are scanned in order, and the scan returns at the matching pair, so UnitTwo after it is
    // never registered. Plain is skipped because only a Value_Str of KESTREL, in any case, counts.
    host.paramJSON = QStringLiteral(
        R"([[{"Module_Name":"PROJECT.SCRIPT.UNIT","Param_Name":"UnitOne","Value_Str":"kestrel","Value_Text":"type TOne = class end;"},)"
        R"({"Module_Name":"PROJECT.SCRIPT.UNIT","Param_Name":"Plain","Value_Str":"PASCAL","Value_Text":"x"},)"
        R"({"Module_Name":"project.script.unit","Param_Name":"ksLibrary","Value_Str":"","Value_Text":"lib"},)"
        R"({"Module_Name":"PROJECT.SCRIPT.UNIT","Param_Name":"UnitTwo","Value_Str":"KESTREL","Value_Text":"y"}]])");
    const TParamValue found = GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));
    EXPECT_EQ(found.Value_Text, QStringLiteral("lib"));
    ASSERT_EQ(host.units.size(), 1u);
    EXPECT_EQ(host.units[0].first, QStringLiteral("UnitOne"));
    // This pins ConvertClassUnitText's output for a unit declaring class TOne.
    EXPECT_EQ(host.units[0].second, QStringLiteral("{$CLASS TONE}//type TOne = class end;\r\n"));

    // Other lookups register nothing.
    host.units.clear();
    // Only the KSLIBRARY pair turns registration on; looking up UnitTwo itself just answers it.
    GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("UnitTwo"));
    EXPECT_TRUE(host.units.empty());
}

TEST_F(ProjectParamsTest, OnlyTheUnitsOfTheParametersAsLoadedMayCallNativeCode)
{
    const QString own = QStringLiteral(
        R"({"Module_Name":"PROJECT.SCRIPT.UNIT","Param_Name":"Own","Value_Str":"KESTREL","Value_Text":"own"})");
    // SetGlobalProjectParamJSON also keeps the list as loaded. The identical stored text lets
    // isOwnUnit answer true without parsing.
    host.SetGlobalProjectParamJSON(u'[' + own + u']');
    GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));
    EXPECT_EQ(host.mayCallNative, std::vector<bool>{true});

    // A running script rewrites the list: its own unit, one of the same name
    // with another text, and the project's unit as it came.
    host.units.clear();
    host.mayCallNative.clear();
    // The stored text now differs from the loaded one, so each unit is matched by name and text
    // against the loaded units. Evil is unknown, Own with changed text does not match, and the
    // original Own does.
    host.paramJSON = QStringLiteral(
        R"([{"Module_Name":"X","Param_Name":"Evil","Value_Str":"KESTREL","Value_Text":"evil"},)"
        R"({"Module_Name":"X","Param_Name":"Own","Value_Str":"KESTREL","Value_Text":"own, changed"},)")
        + own + u']';
    GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));
    ASSERT_EQ(host.units.size(), 3u);
    EXPECT_EQ(host.mayCallNative, (std::vector<bool>{false, false, true}));
}

TEST_F(ProjectParamsTest, OfflineRunsReadTheProjectFileAndNeverTheCloud)
{
    const QString projectFile = dir.filePath(QStringLiteral("p.prj"));
    {
        QFile file(projectFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u'[' + kTwoParams + u']').toUtf8());
    }
    // Offline mode takes AppInfo.AutoProjectFile. The empty request list proves the cloud is never
    // asked.
    AppInfo.AutoRunOffline = true;
    AppInfo.AutoProjectFile = projectFile;
    EXPECT_EQ(LoadProjectParams(QString(), QString()), QString());
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")).Value_Text,
              QStringLiteral("var a = [1, 2];"));
    ASSERT_TRUE(ProjectParamsQuery);
    EXPECT_EQ(ProjectParamsQuery->recordCount(), 2);
}

namespace {

const char *const kMainRow =
    R"({"Module_Name":"PROJECT.SCRIPT","Param_Name":"MAIN","Value_Str":"","Value_Text":"begin end.","Value_Date":"","Value_Float":"","Value_Integer":""})";

} // namespace

// A project file is read row by row with the parameters' own columns, all
// text: what the first row holds types nothing, and a row that cannot be a
// parameter is refused with the file, the row and the member named; the
// list kept before stays.
TEST_F(ProjectParamsTest, AProjectFileIsReadRowByRowAndABadRowIsNamed)
{
    const QString projectFile = dir.filePath(QStringLiteral("p.prj"));
    AppInfo.AutoRunOffline = true;
    AppInfo.AutoProjectFile = projectFile;
    struct Case {
        const char *name;
        QString text;
        // Empty: the file loads and MAIN is found.
        QString error;
        // The record count expected in ProjectParamsQuery for a case that loads.
        int rows;
    };
    const QString main = QString::fromLatin1(kMainRow);
    // The cases that load show that a number in the first row types no column and that a doubly
    // wrapped list still yields its rows. The failing cases check the exact message, which names
    // the file, the 1-based row and the member. The parse error quotes only a position, never the
    // file's bytes.
    const Case cases[] = {
        {"a number in the first row's text column",
         QStringLiteral(R"([{"Module_Name":"NOTES","Param_Name":"X","Value_Text":5,"Value_Integer":7},)") + main + u']',
         QString(), 2},
        {"wrapped again, as a saved download is", u'[' + (u'[' + main + u']') + u']', QString(), 1},
        {"first row not an object", QStringLiteral("[1]"),
         QStringLiteral("The project file %1: row 1 is not a parameter object").arg(projectFile), 0},
        {"a value member holding an object",
         u'[' + main + QStringLiteral(R"(,{"Module_Name":"A","Param_Name":"B","Value_Text":{"x":1}}])"),
         QStringLiteral("The project file %1: row 2 member Value_Text holds an object, not a value").arg(projectFile), 0},
        {"a refusal", QStringLiteral(R"([{"Result_ID":0},)") + main + u']',
         QStringLiteral("The project file %1 holds a refusal (a Result_ID of 0 or less), not parameters").arg(projectFile),
         0},
        {"not JSON, its bytes not repeated", QStringLiteral("[{\"secret\":\n  nope}]"),
         QStringLiteral("The project file %1 is not valid JSON: syntax error at line 2, column 4").arg(projectFile), 0},
    };
    for (const Case &c : cases) {
        {
            QFile file(projectFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.text.toUtf8());
        }
        // Set before each load so that a failure can be shown to keep nothing. projectFileTable
        // raises before keepParameters runs.
        host.paramJSON = QStringLiteral("kept");
        ProjectParamsQuery.reset();
        if (c.error.isEmpty()) {
            EXPECT_NO_THROW(LoadProjectParams(QString(), QString())) << c.name;
            EXPECT_EQ(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")).Value_Text,
                      QStringLiteral("begin end."))
                << c.name;
            ASSERT_TRUE(ProjectParamsQuery) << c.name;
            EXPECT_EQ(ProjectParamsQuery->recordCount(), c.rows) << c.name;
            // There are seven columns every time, one per parameter column, whatever the file's
            // rows hold.
            EXPECT_EQ(ProjectParamsQuery->fieldCount(), 7) << c.name;
            continue;
        }
        try {
            LoadProjectParams(QString(), QString());
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const EProjectParamsError &error) {
            EXPECT_EQ(error.message(), c.error) << c.name;
        }
        EXPECT_EQ(host.paramJSON, QStringLiteral("kept")) << c.name;
        EXPECT_FALSE(ProjectParamsQuery) << c.name;
    }
    // The number is kept as the text it was.
    {
        QFile file(projectFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written alone so that the first record is the NOTES row holding the number.
        file.write((QStringLiteral(R"([{"Module_Name":"NOTES","Param_Name":"X","Value_Text":5},)") + main + u']').toUtf8());
    }
    LoadProjectParams(QString(), QString());
    ASSERT_TRUE(ProjectParamsQuery);
    ProjectParamsQuery->first();
    // The JSON number 5 is kept as the text "5" in the string column.
    EXPECT_EQ(ProjectParamsQuery->fieldByName(QStringLiteral("Value_Text")).asString(), QStringLiteral("5"));
}

// A download with a row that cannot be a parameter keeps the others and
// logs the one left out.
TEST_F(ProjectParamsTest, ADownloadLeavesABadRowOutAndKeepsTheRest)
{
    useSession();
    ClearClientLog();
    // Row 2 has an array in Value_Str, so it is left out and logged. Rows 1 and 3 remain, which
    // gives the count of 2.
    const QString reply = u'[' + QString::fromLatin1(kMainRow)
        + QStringLiteral(R"(,{"Module_Name":"A","Param_Name":"B","Value_Str":["x"]},)")
        + QStringLiteral(R"({"Module_Name":"NOTES","Param_Name":"X","Value_Text":5}])");
    transport.setHandler([reply](const HttpRequest &) { return valueResponse(reply); });
    EXPECT_EQ(LoadProjectParams(QString(), QString()), QString());
    ASSERT_TRUE(ProjectParamsQuery);
    EXPECT_EQ(ProjectParamsQuery->recordCount(), 2);
    EXPECT_TRUE(ClientLogLines().join(u'\n').contains(
        QStringLiteral("ListOfFirmProjectParams reply: row 2 member Value_Str holds an array, not a value, left out")))
        << ClientLogLines().join(u'\n').toStdString();
}
