// TmvEMartServices against the stand-in's meal-ordering service: the plain
// call and the background call with its routines, logs and failures.
#include "host/services/mv_emart_services.h"
#include "host/soap/soap_errors.h"
#include "host/soap/soap_settings.h"
#include "host/testsupport/host_fakes.h"
#include "host/testsupport/host_standin.h"
#include "platform/tasks.h"
#include "rtl/exception.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using host::TmvEMartServices;

namespace {

// Matches the stamp and its colon at the start of a log line.
const QRegularExpression kLogTime(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d:"));

class EMartServices : public hosttest::StandInTest {
protected:
    // Points the meal-ordering service setting at the fixture's HTTPS base and defines Done before
    // Failed, so routines[0] is Done.
    EMartServices()
    {
        setSetting(host::soap::kEPlateServer, httpsBase());
        routines.define(QStringLiteral("Done"));
        routines.define(QStringLiteral("Failed"));
    }

    // The log line without its time stamp (which must be there).
    static QString untimed(const QString &line)
    {
        const auto match = kLogTime.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        // capturedLength is the length of the stamp and its colon, so mid drops exactly that
        // prefix.
        return line.mid(match.capturedLength());
    }

    // Declared before the hook, so the hook is removed before the routines are destroyed.
    hosttest::FakeActiveRoutines routines;
    host::ActiveRoutinesHook::Scoped installedRoutines{routines};
};

} // namespace

TEST_F(EMartServices, DoOperationWrapsTheParamsAndBindsTheServiceOnce)
{
    TmvEMartServices services;
    // The first call binds the service. The expected answers in these tests pair two JSON objects
    // with Items 2 and one object with Items 1.
    EXPECT_EQ(services.DoOperation(QStringLiteral("{\"Ürün\":\"çay\"},{}")), QStringLiteral("{\"Result\":\"OK\",\"Items\":2}"));
    const auto bound = services.EPlateService;
    ASSERT_TRUE(bound);
    // Bound to the HTTPS base plus the service's fixed path.
    EXPECT_EQ(bound->Invoker()->URL(), httpsBase() + QStringLiteral("/EMarts/EMeals/EMealsTR.asmx"));
    // The server received the params wrapped in brackets.
    EXPECT_EQ(cloud.requests()[0]["soap"]["arguments"]["Param"], "[{\"Ürün\":\"çay\"},{}]");
    try {
        // The test expects a Fault in the params to reach the caller as ESoapFault, carrying the
        // fault's message.
        services.DoOperation(QStringLiteral("{\"Fault\":\"Sipariş yok\"}"));
        ADD_FAILURE() << "no error";
    } catch (const host::soap::ESoapFault &fault) {
        EXPECT_EQ(fault.message(), QStringLiteral("Sipariş yok"));
    }
    // Still the same shared object: the failure did not rebind the service.
    EXPECT_EQ(services.EPlateService, bound);
    // The plain call logs nothing, on success or on failure.
    EXPECT_TRUE(services.ReturnStringList().toStringList().isEmpty());
}

TEST_F(EMartServices, BackgroundCallReturnsAtOnceAndCallsTheDoneRoutineOnTheMainThread)
{
    // hold makes the server keep the request until it is released, so the test can look at the
    // state while the call is in flight.
    cloud.queueCanned({{"path", "/EMarts/EMeals/EMealsTR.asmx"}, {"hold", true}, {"status", 200},
                       {"content_type", "text/xml"},
                       {"body", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                "<DoOperationResponse xmlns=\"http://tempuri.org/\"><DoOperationResult>sipariş alındı"
                                "</DoOperationResult></DoOperationResponse></s:Body></s:Envelope>"}});
    TmvEMartServices services;
    services.DoOperationThread(QStringLiteral("{\"a\":1}"), QStringLiteral("Done"), QStringLiteral("Failed"));

    // The service holds the call; the main thread is free meanwhile.
    QElapsedTimer waited;
    waited.start();
    // Spins for up to ten seconds until the server reports the request waiting; the loop can run
    // only because DoOperationThread has already returned.
    while (cloud.control("GET", QStringLiteral("held"))["waiting"] == 0 && waited.elapsed() < 10000) {
    }
    EXPECT_EQ(cloud.control("GET", QStringLiteral("held"))["waiting"], 1);
    // Nothing has come back yet: no routine has run and there is no answer.
    EXPECT_TRUE(routines.calls.empty());
    EXPECT_TRUE(services.ReturnServiceStr.isEmpty());
    cloud.control("POST", QStringLiteral("release"), {{"count", 1}});
    // Releases the request and waits for the task; the routine has run by the time this returns,
    // as the lines below check.
    platform::waitForTasks();

    ASSERT_EQ(routines.calls.size(), 1u);
    EXPECT_EQ(routines.calls[0].name, QStringLiteral("Done"));
    // The argument is params, ";" and the answer.
    EXPECT_EQ(routines.calls[0].arguments, QStringList{QStringLiteral("{\"a\":1};sipariş alındı")});
    // The routine runs on the main thread, not on the pool task.
    EXPECT_TRUE(routines.calls[0].onMainThread);
    EXPECT_EQ(services.ReturnServiceStr, QStringLiteral("sipariş alındı"));
    ASSERT_EQ(services.ReturnStringList().Count(), 1);
    // The log line is the stamp, a colon and the answer.
    EXPECT_EQ(untimed(services.ReturnStringList().Strings(0)), QStringLiteral("sipariş alındı"));
}

TEST_F(EMartServices, FailuresOfTheCallOrOfTheDoneRoutineGoToTheErrorRoutine)
{
    TmvEMartServices services;
    services.DoOperationThread(QStringLiteral("{}"), QStringLiteral("Done"), QStringLiteral("Failed"));
    platform::waitForTasks();
    const QString first = QStringLiteral("{\"Result\":\"OK\",\"Items\":1}");
    // The first successful answer, which the failure below reports.
    ASSERT_EQ(services.ReturnServiceStr, first);

    // The service fails: the error routine gets the previous answer.
    services.DoOperationThread(QStringLiteral("{\"Fault\":\"Stok yok\"}"), QStringLiteral("Done"), QStringLiteral("Failed"));
    platform::waitForTasks();
    ASSERT_EQ(routines.calls.size(), 2u);
    EXPECT_EQ(routines.calls[1].name, QStringLiteral("Failed"));
    // The arguments are params, then the previous answer, then the fault message.
    EXPECT_EQ(routines.calls[1].arguments, QStringList{QStringLiteral("{\"Fault\":\"Stok yok\"};") + first + QStringLiteral(";Stok yok")});
    EXPECT_EQ(services.ReturnServiceStr, first);

    // The done routine fails: the error routine gets this answer.
    routines.routines[0].second = [](const QStringList &) { throw rtl::Exception(QStringLiteral("routine broke")); };
    services.DoOperationThread(QStringLiteral("{},{}"), QStringLiteral("Done"), QStringLiteral("Failed"));
    platform::waitForTasks();
    const QString second = QStringLiteral("{\"Result\":\"OK\",\"Items\":2}");
    // Done ran and threw, then Failed ran.
    ASSERT_EQ(routines.calls.size(), 4u);
    EXPECT_EQ(routines.calls[2].name, QStringLiteral("Done"));
    EXPECT_EQ(routines.calls[3].name, QStringLiteral("Failed"));
    // This time the middle part is the new answer, because it was set before Done ran.
    EXPECT_EQ(routines.calls[3].arguments, QStringList{QStringLiteral("{},{};") + second + QStringLiteral(";routine broke")});

    QStringList log;
    for (const QString &line : services.ReturnStringList().toStringList())
        log.append(line.startsWith(QStringLiteral("ERROR Response:"))
                       ? QStringLiteral("ERROR Response:") + untimed(line.mid(15))
                       : untimed(line));
    // Six lines: the first answer; the two lines of the service failure; the second answer, logged
    // before Done ran; the two lines of the routine failure.
    EXPECT_EQ(log, (QStringList{first, QStringLiteral("ERROR Response:") + first, QStringLiteral("Stok yok"), second,
                                QStringLiteral("ERROR Response:") + second, QStringLiteral("routine broke")}));
}

TEST_F(EMartServices, MissingRoutinesAreLoggedAndTheServiceIsStillCalled)
{
    TmvEMartServices services;
    services.DoOperationThread(QStringLiteral("{}"), QStringLiteral("NoSuchDone"), QStringLiteral("NoSuchError"));
    // Both missing names are logged before DoOperationThread returns, ahead of any answer.
    EXPECT_EQ(services.ReturnStringList().toStringList(),
              (QStringList{QStringLiteral("Active Rutin Bulunamadı : NoSuchDone"),
                           QStringLiteral("Active Rutin Bulunamadı : NoSuchError")}));
    platform::waitForTasks();
    // The service was still called, once.
    EXPECT_EQ(cloud.requests().size(), 1u);
    EXPECT_EQ(services.ReturnServiceStr, QStringLiteral("{\"Result\":\"OK\",\"Items\":1}"));
    // No routine runs, since neither name exists.
    EXPECT_TRUE(routines.calls.empty());

    // Empty names are not missing routines.
    services.ReturnStringList().Clear();
    services.DoOperationThread(QStringLiteral("{}"), QString(), QString());
    // Empty names log nothing.
    EXPECT_TRUE(services.ReturnStringList().toStringList().isEmpty());
    // Waits so the task does not outlive the test.
    platform::waitForTasks();
}

TEST_F(EMartServices, AnObjectFreedBeforeTheAnswerStillGetsItsRoutineCalled)
{
    auto services = std::make_unique<TmvEMartServices>();
    services->DoOperationThread(QStringLiteral("{}"), QStringLiteral("Done"), QStringLiteral("Failed"));
    // Freed while the call is still pending.
    services.reset();
    platform::waitForTasks();
    ASSERT_EQ(routines.calls.size(), 1u);
    // The done routine still gets params and answer; only the updates to the log and
    // ReturnServiceStr are skipped.
    EXPECT_EQ(routines.calls[0].arguments, QStringList{QStringLiteral("{};{\"Result\":\"OK\",\"Items\":1}")});
}
