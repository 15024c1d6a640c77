/*
 * Sends a bitmap to the media server as a multipart POST. The bitmap is saved into the base
 * folder's Temporary folder under a short random name, read back whole, wrapped in one form-data
 * part and posted to a path built from the session, token, firm, project and tag suffix.
 * CurrentMediaUploadTarget gathers these values, preferring the application's base path to
 * AppPath. For a 2xx status, the reply cut at its first ";1" is the result. A guard object removes
 * the temporary file however the call ends.
 */
#include "host/export/media_upload.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_edit.h"
#include "host/export/export_settings.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"
#include "services/session_globals.h"
#include "toolkit/graphics/bitmap.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace host {

namespace {

// Characters 2 to 8 of a new GUID's text: the first seven hexadecimal
// digits after the brace.
QString temporaryFileName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().mid(1, 7) + QStringLiteral(".jpg");
}

QString uploadPath(const TMediaUploadTarget &target)
{
    QString session = target.sessionGUID;
    // Single quotes are stripped, so a session given as '{5E1D-77}' goes into the path as
    // {5E1D-77}.
    session.remove(u'\'');
    // The fields are joined in a fixed order; the tag's third item stays empty when tagSuffix is
    // empty.
    return QStringLiteral("/upload/%1;%2;P;;;MORVANE.TH:1.%3,2.%4,3.%5")
        .arg(session, target.token, target.firmGUID, target.projectGUID, target.tagSuffix);
}

QByteArray multipartBody(const QByteArray &boundary, const QString &fileName, const QByteArray &jpeg)
{
    QByteArray body;
    // One part sits between the opening boundary line and the closing one, which carries two extra
    // dashes.
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"upload\"; filename=\"" + fileName.toUtf8() + "\"\r\n";
    body += "Content-Type: image/jpeg\r\n\r\n";
    body += jpeg;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception(QStringLiteral("Cannot read the picture to upload: %1").arg(file.errorString()));
    return file.readAll();
}

// Removes the file in its destructor, so the picture is deleted on return and whenever a later
// step throws; copying is barred so the removal happens once.
class TemporaryFile {
public:
    explicit TemporaryFile(QString path) : path_(std::move(path)) {}
    ~TemporaryFile() { QFile::remove(path_); }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    const QString &path() const { return path_; }

private:
    QString path_;
};

} // namespace

TMediaUploadTarget CurrentMediaUploadTarget()
{
    const services::TAuthService &auth = services::GetAuthService();
    const QString basePath = MrvApp() ? MrvApp()->fAppBasePath : QString();
    return {platform::settings().text(controls::kMediaServerURL),
            basePath.isEmpty() ? services::AppPath : basePath,
            auth.GetSessionGUID(),
            auth.GetToken(),
            services::ActiveFirmGUID,
            services::ActiveProjectGUID,
            QString()};
}

QString UploadBitmapToMediaServer(toolkit::TBitmap *Bitmap)
{
    return Bitmap ? UploadBitmapToMediaServer(Bitmap, CurrentMediaUploadTarget()) : QString();
}

QString UploadBitmapToMediaServer(toolkit::TBitmap *Bitmap, const TMediaUploadTarget &target)
{
    if (!Bitmap)
        return QString();
    const QString folder = QDir(target.basePath).filePath(QStringLiteral("Temporary"));
    // mkpath creates any missing parent folders and does nothing when the folder already exists.
    QDir().mkpath(folder);
    const QString fileName = temporaryFileName();
    const TemporaryFile picture(QDir(folder).filePath(fileName));
    // The picture is written before the server URL is checked, so even the error for an unset
    // server leaves the guard to remove the file.
    Bitmap->SaveToFile(picture.path());

    if (target.serverURL.isEmpty())
        throw platform::ENetworkError(QStringLiteral("No media server is set"), platform::ENetworkError::Reason::NoAnswer);
    // A new random boundary for each request, built from the hex of a UUID's bytes.
    const QByteArray boundary = "MorvaneUpload" + QUuid::createUuid().toRfc4122().toHex();
    platform::HttpRequest request;
    request.method = "POST";
    request.url = target.serverURL + uploadPath(target);
    request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = multipartBody(boundary, fileName, readWhole(picture.path()));
    // The whole-transfer limit comes from the upload timeout setting, in milliseconds.
    request.limits = platform::TransferLimits::forCurrentThread(platform::settings().integer(kUploadTimeoutMs));
    const platform::HttpResponse response = platform::httpTransport().send(request);
    // Any status outside 2xx, redirects included, gives an empty reference instead of an error.
    if (!platform::isSuccessStatus(response.status))
        return QString();
    const QString reply = QString::fromUtf8(response.body);
    const qsizetype end = reply.indexOf(QLatin1String(";1"));
    // For example, "MEDIA/7F3A.jpg;1;stored" gives "MEDIA/7F3A.jpg", ";1" alone gives an empty
    // text, and a reply without ";1" is returned whole.
    return end < 0 ? reply : reply.left(end);
}

} // namespace host
