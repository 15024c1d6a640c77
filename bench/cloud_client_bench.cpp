// Costs of the cloud client: cutting a reply down to its rows and loading
// them into a dataset (should grow linearly with the rows: the ratio of the
// 20,000-row time to the 10,000-row time should stay near 2), and one list
// query against the stand-in cloud over HTTPS, with and without the
// connection check that every wrapper makes first.

#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/query_reply.h"
#include "services/cloud/query_result.h"
#include "services/internet_check.h"
#include "services/session_globals.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

QString replyOf(int rows)
{
    QString reply = QStringLiteral("leading text");
    reply += u'[';
    for (int i = 0; i < rows; ++i) {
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
        QString cleaned;
        const double clean = medianMs(5, [&] { cleaned = services::CleanQueryReply(reply, command); });
        const double load = medianMs(5, [&] { services::JSONToQuery(cleaned); });
        std::printf("reply of %5d rows (%.1f MB): rows cut out %.1f ms, loaded into a dataset %.1f ms\n", rows,
                    reply.size() * 2 / 1e6, clean, load);
        if (previousClean > 0)
            std::printf("  ratio to half the rows: cutting %.2f, loading %.2f\n", clean / previousClean,
                        load / previousLoad);
        previousClean = clean;
        previousLoad = load;
    }
}

void measureRoundTrip()
{
    cloudtest::StandInCloud cloud(QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud_client/client_seed.json"));
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("morvane.ini")));
    platform::ScopedSettings installed(settings);
    cloud.configure(settings);
    services::SetWindowsDeviceInfo();
    services::TAuthService auth;
    services::ScopedAuthService use(auth);
    if (!auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal)) {
        std::fprintf(stderr, "sign-in failed\n");
        std::exit(2);
    }
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
    services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    const int runs = 50;
    const double check = medianMs(runs, [] { services::IsInternetAvailable(); });
    const double query = medianMs(runs, [&] {
        auth.SendQuery2Server(QStringLiteral("EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] '',")
                              + auth.GetSessionGUID()
                              + QStringLiteral(",'F1000000-0000-4000-8000-00000000000F',"
                                               "'D1000000-0000-4000-8000-0000000000D1','',''"));
    });
    const double wrapper = medianMs(runs, [] { services::ListOfFirmProjectItems(QString(), QString()); });
    std::printf("stand-in over loopback HTTPS, median of %d: connection check %.2f ms, encrypted query %.2f ms, "
                "list wrapper (check + query + dataset) %.2f ms\n",
                runs, check, query, wrapper);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    measureReplies();
    measureRoundTrip();
    return 0;
}
