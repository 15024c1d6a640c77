#include "tests/cloud_client/standin_launcher.h"

#include "platform/http_client.h"
#include "services/cloud/cloud_settings.h"
#include "services/service_settings.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <stdexcept>

namespace cloudtest {

namespace {

constexpr int kStartTimeoutMs = 30000;
// Besides stopping, this also bounds each control request's transfer limits.
constexpr int kStopTimeoutMs = 10000;

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

} // namespace

StandInCloud::StandInCloud(const QString &seedFile) : process_(std::make_unique<QProcess>())
{
    if (!stateDir_.isValid())
        throw failure(QStringLiteral("no temporary folder for the stand-in"));
    // Port 0 is passed, and the ports actually used are read from the ready line below.
    QStringList arguments{QStringLiteral(MORVANE_STANDIN_SCRIPT), QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--https"), QStringLiteral("--state-dir"), stateDir_.path()};
    if (!seedFile.isEmpty())
        arguments << QStringLiteral("--seed") << seedFile;
    // Standard error goes straight to this process's standard error, so only standard output is
    // read for the ready line.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral("python3"), arguments);
    if (!process_->waitForStarted(kStartTimeoutMs))
        throw failure(QStringLiteral("python3 did not start: ") + process_->errorString());

    // One 30-second budget covers the whole wait for a complete line, and the loop fails early if
    // the process exits first.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!process_->canReadLine()) {
        if (deadline.hasExpired() || process_->state() != QProcess::Running)
            throw failure(QStringLiteral("the stand-in cloud did not report ready"));
        process_->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    // With exceptions off, invalid JSON yields a discarded value instead of throwing.
    const ControlJson ready = ControlJson::parse(process_->readLine().toStdString(), nullptr, false);
    if (ready.is_discarded() || !ready.contains("https_port"))
        throw failure(QStringLiteral("the stand-in cloud's ready line is not JSON"));
    httpsPort_ = ready["https_port"].get<int>();
    httpPort_ = ready["http_port"].get<int>();
    caFile_ = QString::fromStdString(ready["ca"].get<std::string>());
    mismatchHttpsPort_ = ready["mismatch_https_port"].get<int>();
    strangerCAFile_ = QString::fromStdString(ready["stranger_ca"].get<std::string>());
    // The token is optional, and an empty token is sent when it is absent.
    controlToken_ = QByteArray::fromStdString(ready.value("control_token", std::string()));
}

StandInCloud::~StandInCloud()
{
    // The stand-in stops when its standard input closes.
    process_->closeWriteChannel();
    // Escalates in three steps: stdin closed, then terminate, then kill, each given up to 10
    // seconds.
    if (!process_->waitForFinished(kStopTimeoutMs)) {
        process_->terminate();
        if (!process_->waitForFinished(kStopTimeoutMs)) {
            process_->kill();
            process_->waitForFinished(kStopTimeoutMs);
        }
    }
}

void StandInCloud::configure(platform::Settings &settings) const
{
    auto set = [&settings](const platform::SettingKey &key, const QVariant &value) {
        // Settings are stored under the key's Latin-1 name.
        settings.setValue(QString::fromLatin1(key.name), value);
    };
    const QString https = QStringLiteral("https://127.0.0.1:%1").arg(httpsPort_);
    set(services::kCloudHost, QStringLiteral("127.0.0.1"));
    set(services::kCloudPort, httpsPort_);
    set(platform::kCAFile, caFile_);
    set(services::kProbeHost, QStringLiteral("127.0.0.1"));
    set(services::kProbePort, httpsPort_);
    // The address lookup is plain HTTP.
    set(services::kIPInfoURL, QStringLiteral("http://127.0.0.1:%1").arg(httpPort_));
    set(services::kBooksURL, https);
    set(services::kPushURL, https);
    set(services::kFileShareHost, QStringLiteral("127.0.0.1"));
}

ControlJson StandInCloud::control(const QByteArray &method, const QString &route, const ControlJson &body) const
{
    platform::HttpRequest request;
    request.method = method;
    // Control routes use the plain HTTP port, not HTTPS.
    request.url = QStringLiteral("http://127.0.0.1:%1/control/%2").arg(httpPort_).arg(route);
    request.headers = {{"X-Control-Token", controlToken_}};
    // A null body sends no body and no content type; reset() passes an empty object, so it sends
    // "{}".
    if (!body.is_null()) {
        request.body = QByteArray::fromStdString(body.dump());
        request.headers.push_back({"Content-Type", "application/json"});
    }
    // Control calls are never limited by what a test sets for the client.
    request.limits = platform::TransferLimits{kStopTimeoutMs, 0, kStopTimeoutMs, 0};
    platform::CurlHttpTransport transport;
    const platform::HttpResponse response = transport.send(request);
    // Any status other than 200 throws, with the method, route, status and body in the message.
    if (response.status != 200)
        throw failure(QStringLiteral("control %1 %2 answered %3: %4")
                          .arg(QString::fromLatin1(method), route)
                          .arg(response.status)
                          .arg(QString::fromUtf8(response.body)));
    // Unlike the ready line, this parse throws on a body that is not JSON.
    return ControlJson::parse(response.body.toStdString());
}

void StandInCloud::reset() const { control("POST", QStringLiteral("reset"), ControlJson::object()); }

ControlJson StandInCloud::requests(const QString &pathPrefix) const
{
    QString route = QStringLiteral("requests");
    // The prefix is fully percent-encoded, "/" included: "/v1/a b" becomes "%2Fv1%2Fa%20b".
    if (!pathPrefix.isEmpty())
        route += QStringLiteral("?path=") + QString::fromLatin1(QUrl::toPercentEncoding(pathPrefix));
    return control("GET", route);
}

void StandInCloud::queueCanned(const ControlJson &reply) const { control("POST", QStringLiteral("canned"), reply); }

int StandInCloud::heldRequests() const { return control("GET", QStringLiteral("held"))["waiting"].get<int>(); }

void StandInCloud::releaseHeld() const
{
    // The count comes from a separate call made just before, so a request held after that call
    // stays held.
    control("POST", QStringLiteral("release"), {{"count", heldRequests()}});
}

} // namespace cloudtest
