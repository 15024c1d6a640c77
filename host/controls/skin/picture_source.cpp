/*
 * Fetches pictures by address, either through the image cache into a folder or directly over HTTP,
 * and loads them into a toolkit bitmap. Each loader hands a lambda to loadInto. loadInto fills a
 * scratch bitmap and copies it into the target only when the load succeeded. File-open and
 * bitmap-loading errors become a false result instead of propagating.
 */
#include "host/controls/skin/picture_source.h"

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/cloud_http.h"
#include "services/cloud/project_host.h"
#include "toolkit/errors.h"

namespace host::controls {

namespace {

// Loads through `load`, which fills a scratch bitmap; only a picture that
// loaded replaces the target.
template <class Load>
bool loadInto(toolkit::TBitmap &target, Load load)
{
    try {
        toolkit::TBitmap loaded;
        // An empty bitmap also counts as a failure, so a download that produced no pixels leaves
        // the target as it was.
        if (!load(loaded) || loaded.IsEmpty())
            return false;
        target.Assign(&loaded);
        return true;
    } catch (const toolkit::EFOpenError &) {
        return false;  // the download failed and has been shown
    } catch (const toolkit::EBitmapLoadingFailed &) {
        return false;  // the cache dropped the damaged file
    }
}

} // namespace

QString ImageCachePath()
{
    const services::IProjectHost *host = services::ProjectHostHook::get();
    return host ? host->AppFilesPath() : QString();
}

bool LoadCachedPicture(const QString &folder, const QString &url, toolkit::TBitmap &target)
{
    return loadInto(target, [&](toolkit::TBitmap &loaded) {
        TCacheBitmap file;
        services::DownloadImageCached(folder, url, &file);
        loaded.Assign(&file.bitmap());
        return true;
    });
}

bool LoadLibraryPicture(const QString &folder, const QString &url, toolkit::TBitmap &target)
{
    return loadInto(target, [&](toolkit::TBitmap &loaded) {
        // The library routine takes a shared pointer, so here the bitmap is made shared rather
        // than kept on the stack as in LoadCachedPicture.
        auto file = std::make_shared<TCacheBitmap>();
        services::DownloadImageToBitmap(folder, url, file);
        loaded.Assign(&file->bitmap());
        return true;
    });
}

bool LoadPictureFromUrl(const QString &url, toolkit::TBitmap &target)
{
    return loadInto(target, [&](toolkit::TBitmap &loaded) {
        try {
            const platform::HttpResponse response = services::SendCloudRequest(
                services::CloudRequest("GET", url, platform::settings().integer(services::kWebTimeoutMs)));
            // A non-success status is raised as an ECloudHTTPError, so it ends in the same user
            // message as a failed request.
            if (!platform::isSuccessStatus(response.status))
                throw services::ECloudHTTPError(
                    QStringLiteral("The picture's server answered with HTTP status %1").arg(response.status),
                    response.status);
            return loaded.loadFromData(response.body);
        } catch (const services::ECloudError &error) {
            // Cloud errors are shown here and swallowed. Any other exception goes on to loadInto's
            // handlers or further out.
            platform::dialogs().showMessage(services::kImageProblemMessage + error.message());
            return false;
        }
    });
}

} // namespace host::controls
