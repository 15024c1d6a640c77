// Costs of the cloud client: cutting a reply down to its rows and loading
// them into a dataset (should grow linearly with the rows: the ratio of the
// 20,000-row time to the 10,000-row time should stay near 2), one list query
// against the stand-in cloud over HTTPS, with and without the connection
// check that every wrapper makes first, and a list reply of 76.6 MB through
// the whole client (time and peak memory, in a process of its own).

#include "platform/http_client.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/query_reply.h"
#include "services/cloud/query_result.h"
#include "services/internet_check.h"
#include "services/service_settings.h"
#include "services/session_globals.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs `work` the given number of times and returns the middle of the sorted wall-clock times;
// with an even count it takes the upper of the two middle values, e.g. 4 runs give the third
// smallest. Callers here pass 5 or 50.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The reply is one JSON array of `rows` objects with plain text in front of it, so the timed
// cutting starts from text that is not JSON at its start. Row i pads i to 12 decimal digits at the
// end of its GUID (row 7 ends in 000000000007) and gets the price i followed by .5.
QString replyOf(int rows)
{
    QString reply = QStringLiteral("leading text");
    reply += u'[';
    for (int i = 0; i < rows; ++i) {
        // A comma goes before every row but the first, so the array stays valid JSON.
        if (i)
            reply += u',';
        reply += QStringLiteral(R"({"Item_GUID":"1E000000-0000-4000-8000-%1","Item_Code":"C%2",)"
                                R"("Item_Name":"Name [%2]","Item_Price":%2.5,"Rec_Deleted":0})")
                     .arg(i, 12, 10, QLatin1Char('0'))
                     .arg(i);
    }
    reply += u']';
    return reply;
}

void measureReplies()
{
    const QString command = QStringLiteral("EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] ''");
    double previousClean = 0;
    double previousLoad = 0;
    for (const int rows : {10000, 20000}) {
        const QString reply = replyOf(rows);
        const std::string raw = reply.toStdString();
        // Declared outside the lambda so that the rows cut out in the last timed run are still
        // there for the loading measurement below.
        std::unique_ptr<services::QueryReply> rowsRead;
        const double clean =
            medianMs(5, [&] { rowsRead = std::make_unique<services::QueryReply>(raw, command); });
        // Loading is timed apart from cutting: each run loads the same reply that the cutting runs
        // left behind.
        const double load = medianMs(5, [&] { services::JSONToQuery(*rowsRead); });
        // The size counts two bytes per QChar of the QString (its UTF-16 size), not the bytes of
        // the std::string handed to QueryReply.
        std::printf("reply of %5d rows (%.1f MB): rows cut out %.1f ms, loaded into a dataset %.1f ms\n", rows,
                    reply.size() * 2 / 1e6, clean, load);
        // The first pass (10,000 rows) has no earlier time, and previousClean is still 0, so the
        // ratio is printed only for 20,000 rows.
        if (previousClean > 0)
            std::printf("  ratio to half the rows: cutting %.2f, loading %.2f\n", clean / previousClean,
                        load / previousLoad);
        previousClean = clean;
        previousLoad = load;
    }
}

void measureRoundTrip()
{
    // The scoped objects below live until the function returns, so every timed call runs with this
    // settings file, this configuration and this signed-in service in place.
    cloudtest::StandInCloud cloud(QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud_client/client_seed.json"));
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("morvane.ini")));
    platform::ScopedSettings installed(settings);
    cloud.configure(settings);
    services::SetWindowsDeviceInfo();
    services::TAuthService auth;
    services::ScopedAuthService use(auth);
    // If sign-in fails the process ends with exit code 2 before anything is timed.
    if (!auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal)) {
        std::fprintf(stderr, "sign-in failed\n");
        std::exit(2);
    }
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
    services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    const int runs = 50;
    // The connection check is timed on its own so that it can be compared with the wrapper figure,
    // which includes it.
    const double check = medianMs(runs, [] { services::IsInternetAvailable(); });
    const double query = medianMs(runs, [&] {
        auth.SendQuery2Server(QStringLiteral("EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] '',")
                              + auth.GetSessionGUID()
                              + QStringLiteral(",'F1000000-0000-4000-8000-00000000000F',"
                                               "'D1000000-0000-4000-8000-0000000000D1','',''"));
    });
    // This median covers the whole wrapper: its connection check, the query and the building of
    // the dataset.
    const double wrapper = medianMs(runs, [] { services::ListOfFirmProjectItems(QString(), QString()); });
    std::printf("stand-in over loopback HTTPS, median of %d: connection check %.2f ms, encrypted query %.2f ms, "
                "list wrapper (check + query + dataset) %.2f ms\n",
                runs, check, query, wrapper);
}

// Answers every call with one prepared body; the cloud is always reachable.
class PreparedTransport final : public platform::HttpTransport {
public:
    // Takes the body once; every call then gets the same bytes back, whatever was asked.
    explicit PreparedTransport(QByteArray body) : body_(std::move(body)) {}
    // Each request gets status 200 with the prepared body, so no network is used.
    platform::HttpResponse send(const platform::HttpRequest &) override { return {200, body_}; }
    // Reports every host as reachable, so any connection check made on the way passes.
    bool reachable(const QString &, int) override { return true; }

private:
    QByteArray body_;
};

// The service's envelope around a list of rows of about `megabytes`.
QByteArray largeEnvelope(double megabytes, int &rows)
{
    // Grows the array one row at a time until its text reaches megabytes × 1e6 bytes. The result
    // can go past that target by at most one row, and `rows` comes back holding the number of rows
    // written.
    std::string text = "[";
    rows = 0;
    // Each formatted row is about 130 characters for int values, well inside this buffer.
    char row[256];
    while (static_cast<double>(text.size()) < megabytes * 1e6) {
        if (rows)
            text += ',';
        std::snprintf(row, sizeof row,
                      R"({"Item_GUID":"1E000000-0000-4000-8000-%012d","Item_Code":"C%d","Item_Name":"Name [%d]",)"
                      R"("Item_Price":%d.5,"Rec_Deleted":0})",
                      rows, rows, rows, rows);
        text += row;
        ++rows;
    }
    text += ']';
    // The row list goes into the envelope as a JSON string under "value", so its quotes are
    // escaped and the returned body is larger than `text`.
    return QByteArray::fromStdString(nlohmann::ordered_json{{"value", text}}.dump());
}

// On Linux ru_maxrss is the process's peak resident size in kilobytes, so dividing by 1024 gives
// MB. Being a peak, a later reading is never lower than an earlier one.
long peakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void measureLargeReply(double megabytes)
{
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("morvane.ini")));
    platform::ScopedSettings installed(settings);
    int rows = 0;
    PreparedTransport transport(largeEnvelope(megabytes, rows));
    platform::ScopedHttpTransport use(transport);
    services::TAuthService auth;
    services::ScopedAuthService useAuth(auth);
    auth.SetToken(QStringLiteral("a.eyJVc2VyIjoiQTExQ0UwMDAtMDAwMC00MDAwLTgwMDAtMDAwMDAwMDAwMDAxIiwiZXhwIjoxNzEyMzQ1Njc4fQ.c"));
    auth.SetSecretKey();
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
    services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");

    // The reply comes from memory, past the HTTP client's size limit (32 MiB
    // by default), which would refuse it.
    settings.setValue(QString::fromLatin1(services::kCloudHost.name), QStringLiteral("cloud.invalid"));
    // Read after the envelope was built and handed to the transport, so the figure before the call
    // already includes the body in memory.
    const long ready = peakMB();
    const auto start = Clock::now();
    auto list = services::ListOfFirmProjectItems(QString(), QString());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // If no list comes back, -1 is printed in place of the row count.
    std::printf("list reply of %.1f MB (%d rows) through the client: %.0f ms, %d rows loaded; "
                "peak memory %ld MB before the call, %ld MB after\n",
                megabytes, rows, ms, list ? list->recordCount() : -1, ready, peakMB());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Child mode: main starts this same program with --large-reply and a size in MB, and only this
    // measurement runs.
    if (argc > 2 && QByteArray(argv[1]) == "--large-reply") {
        measureLargeReply(std::atof(argv[2]));
        return 0;
    }
    measureReplies();
    measureRoundTrip();
    // In a process of its own, so that its peak memory is its own.
    QProcess large;
    large.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts this program again to measure a 76.6 MB reply; the child's output goes straight to
    // this process's own channels.
    large.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--large-reply"), QStringLiteral("76.6")});
    // Waits with no time limit, and the child's exit code becomes this benchmark's result.
    large.waitForFinished(-1);
    return large.exitCode();
}
