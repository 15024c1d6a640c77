/*
 * Tests that ReportScriptException writes a framed report to a recording console and, depending on
 * whether a report host is installed and on the offline flag, uploads the message, shows the
 * console read-only and writes to the host's logs. The fixture installs the recording console for
 * every test and answers every HTTP request with an empty JSON array, so an upload succeeds
 * without a network. uploadedCommands reads the command text back from the queries the fake cloud
 * recorded, so a test can check what was sent.
 */
#include "services/cloud/cloud_settings.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/testsupport/form_stubs.h"
#include "services/cloud/testsupport/recording_hosts.h"
#include "services/session_globals.h"

#include "rtl/exception.h"

#include <stdexcept>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

class ExceptionReportTest : public CloudUnitTest {
protected:
    ExceptionReportTest()
    {
        useSession();
        // Each request, whatever its address, gets valueResponse of "[]", so an uploaded report
        // always sees a successful, empty reply.
        transport.setHandler([](const HttpRequest &) { return valueResponse(QStringLiteral("[]")); });
    }
    QStringList uploadedCommands() const
    {
        QStringList commands;
        for (const SentQuery &query : sentQueries())
            commands.append(query.command);
        return commands;
    }
    RecordingConsole console;
    // Declared after console, so it is constructed after the console and destroyed before it, and
    // it never refers to a console that is already gone.
    ScriptConsoleHook::Scoped installedConsole{console};
};

} // namespace

// With no report host installed, the console gets the name after "Script:", a line of 68 dashes,
// the form's class name, the message, a build line and a closing line of dashes, and no HTTP
// request is sent.
TEST_F(ExceptionReportTest, BeforeTheApplicationObjectOnlyTheConsoleReports)
{
    ScriptFormStub form;
    ReportScriptException(rtl::EConvertError(QStringLiteral("'x' is not a valid integer value")), &form,
                          QStringLiteral("Kestrel Language Script:FrmOrders"));
    EXPECT_EQ(console.header, QStringLiteral("C Kestrel Language"));
    EXPECT_EQ(console.style, QStringLiteral("C"));
    EXPECT_EQ(console.lines, (QStringList{QStringLiteral("FrmOrders"), QString(68, u'-'),
                                          QStringLiteral("TFrmMorvaneBasisForm"),
                                          QStringLiteral("'x' is not a valid integer value"),
                                          QStringLiteral("Morvane Build : 20240309.141314"), QString(68, u'-')}));
    EXPECT_TRUE(transport.requests().empty());
}

// With a host that shows exceptions and keeps an event log, the same frame is followed by the
// host's last unit name, one upload is made, and the console is shown read-only once.
TEST_F(ExceptionReportTest, WithTheApplicationObjectTheErrorIsUploadedAndLogged)
{
    RecordingReportHost host;
    host.lastUnitName = QStringLiteral("UnitOne");
    host.showExceptions = true;
    host.eventLog = true;
    ExceptionReportHostHook::Scoped installedHost(host);
    ProjectListStub projectList;
    ReportScriptException(rtl::Exception(QStringLiteral("it's 'broken'")), &projectList,
                          QStringLiteral("Base Language Main Script:begin end."));
    EXPECT_EQ(console.header, QStringLiteral("Base Language Main"));
    EXPECT_EQ(console.style, QStringLiteral("B"));
    EXPECT_EQ(console.lines, (QStringList{QStringLiteral("begin end."), QString(68, u'-'),
                                          QStringLiteral("it's 'broken'"),
                                          QStringLiteral("Morvane Build : 20240309.141314"), QString(68, u'-'),
                                          QStringLiteral("LastUnitName:UnitOne")}));
    ASSERT_EQ(uploadedCommands().size(), 1);
    // Worked case: the message it's 'broken' arrives at the end of the command as 'it"s "broken"',
    // with each single quote turned into a double quote and the whole text wrapped in single
    // quotes.
    EXPECT_TRUE(uploadedCommands()[0].endsWith(QStringLiteral(",'it\"s \"broken\"'")));
    EXPECT_EQ(console.shownReadOnly, 1);
    EXPECT_EQ(host.written, QStringList{QStringLiteral("it's 'broken'")});
    // The local log gets the message followed by a carriage return; the written list gets the bare
    // message.
    EXPECT_EQ(host.localLog, QStringLiteral("it's 'broken'\r"));
}

// A routine name without "Script:" becomes the first console line and leaves the header empty;
// with AutoRunOffline set, nothing is uploaded, the console is not shown and nothing is written,
// yet the local log still receives the std::exception's text.
TEST_F(ExceptionReportTest, RoutineNamesOfflineRunsAndQuietHosts)
{
    RecordingReportHost host;
    ExceptionReportHostHook::Scoped installedHost(host);
    AppInfo.AutoRunOffline = true;
    ReportScriptException(std::runtime_error("connection failed"), nullptr, QStringLiteral("DBSQLServerConnect"));
    EXPECT_EQ(console.lines.first(), QStringLiteral("DBSQLServerConnect"));
    EXPECT_EQ(console.header, QString());
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(console.shownReadOnly, 0);
    EXPECT_TRUE(host.written.isEmpty());
    EXPECT_EQ(host.localLog, QStringLiteral("connection failed\r"));
}
