/*
 * Downloads pictures by address into a local folder and loads them into bitmaps made by an
 * installed factory. Up to kImageCacheCapacity loaded bitmaps are kept in a process-wide cache
 * that a mutex guards. GetImageBitmap checks the cache, comparing addresses without regard to
 * case, then picks a folder, makes a bitmap and goes through DownloadImageToBitmap, which names
 * the file, fetches it only when it is absent, loads it and remembers it. DownloadImageCached
 * takes the same fetch-and-load path but names the file after the address's last segment, shows
 * failures in a dialog directly and caches nothing. A download failure is shown and swallowed; a
 * load failure deletes the file and is raised again.
 */
#include "services/cloud/image_cache.h"

#include "platform/dialogs.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_http.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/project_host.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QUrl>

#include <vector>

namespace services {

TCachedBitmap::~TCachedBitmap() = default;
IBitmapFactory::~IBitmapFactory() = default;

namespace {

struct TCachedImageRec {
    QString ImgUrl;
    std::shared_ptr<TCachedBitmap> ImgBitmap;
};

// entries grow by push_back until the capacity is reached; after that, position walks the slots as
// a ring. A position of -1 means no slot has been replaced yet.
struct ImageCache {
    QMutex mutex;
    std::vector<TCachedImageRec> entries;
    int position = -1;
};

ImageCache &cache()
{
    static ImageCache instance;
    return instance;
}

// A linear scan over at most kImageCacheCapacity entries, under the lock; the first address that
// matches wins.
std::shared_ptr<TCachedBitmap> cachedBitmap(const QString &url)
{
    ImageCache &images = cache();
    QMutexLocker lock(&images.mutex);
    for (const TCachedImageRec &entry : images.entries)
        if (entry.ImgUrl.compare(url, Qt::CaseInsensitive) == 0)
            return entry.ImgBitmap;
    return nullptr;
}

// Worked case with a capacity of 100: the first 100 bitmaps are appended; the 101st moves position
// from -1 to 0 and overwrites slot 0, and the 102nd overwrites slot 1. No duplicate check is made.
void remember(const QString &url, std::shared_ptr<TCachedBitmap> bitmap)
{
    ImageCache &images = cache();
    QMutexLocker lock(&images.mutex);
    if (static_cast<int>(images.entries.size()) < kImageCacheCapacity) {
        images.entries.push_back({url, std::move(bitmap)});
        return;
    }
    images.position = (images.position + 1) % kImageCacheCapacity;
    images.entries[static_cast<std::size_t>(images.position)] = {url, std::move(bitmap)};
}

// Only "/" and "\" can lead out of the folder, so they become "_" along with control characters.
// For example, a\..\..\b.png becomes a_.._.._b.png. Only a name that is exactly "." or ".." is
// dropped entirely.
QString safeFileName(QString name)
{
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return name;
}

// Downloads the address into the path (through a temporary file); raises on
// any failure.
void download(const QString &url, const QString &path, const QString &fileName)
{
    // An empty name would make the path the folder itself, so nothing is requested.
    if (fileName.isEmpty())
        throw ECloudError(QStringLiteral("The address names no file: %1").arg(url));
    // The request uses the web timeout setting; any status outside the success range raises
    // ECloudHTTPError carrying that status.
    const platform::HttpResponse response =
        SendCloudRequest(CloudRequest("GET", url, platform::settings().integer(kWebTimeoutMs)));
    if (!platform::isSuccessStatus(response.status))
        throw ECloudHTTPError(QStringLiteral("The picture's server answered with HTTP status %1").arg(response.status),
                              response.status);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed or
    // short write leaves no partial picture behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(response.body) != response.body.size() || !file.commit())
        throw ECloudError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

enum class ShowVia { MainThreadMessage, MessageBoxDirectly };

// The file is fetched when it is not there yet; a failure is shown and the
// caller goes on.
void fetchWhenMissing(const QString &url, const QString &path, const QString &fileName, ShowVia show)
{
    // A file already on disk is reused without contacting the server. An empty name skips this
    // check, so download raises its "names no file" error, which is then shown.
    if (!fileName.isEmpty() && QFileInfo(path).isFile())
        return;
    try {
        download(url, path, fileName);
    } catch (const ECloudError &error) {
        const QString message = kImageProblemMessage + error.message();
        // The base routines pass MainThreadMessage; DownloadImageCached shows the message through
        // the dialogs directly.
        if (show == ShowVia::MainThreadMessage)
            BtMes(message);
        else
            platform::dialogs().showMessage(message);
    }
}

// After a swallowed download failure the file is usually absent, so LoadFromFile raises and the
// caller receives that error.
void loadBitmap(TCachedBitmap &bitmap, const QString &path, const QString &fileName)
{
    try {
        bitmap.LoadFromFile(path);
    } catch (...) {
        // A broken picture would otherwise stay in the folder for good.
        if (!fileName.isEmpty() && QFileInfo(path).isFile())
            QFile::remove(path);
        // A bare rethrow keeps the bitmap's own exception type for the caller.
        throw;
    }
}

std::shared_ptr<TCachedBitmap> newBitmap()
{
    // Without an installed factory, ECloudError is raised before any download happens.
    IBitmapFactory *factory = BitmapFactoryHook::get();
    if (!factory)
        throw ECloudError(QStringLiteral("No bitmap factory is installed"));
    return factory->CreateBitmap();
}

} // namespace

// lastIndexOf gives -1 when there is no "/", so mid(0) returns the whole address; an address
// ending in "/" gives an empty name.
QString ImageFileNameFromURL(const QString &url) { return url.mid(url.lastIndexOf(u'/') + 1); }

QString CachedImageFileName(const QString &url)
{
    const QString host = platform::settings().text(kFileShareHost).trimmed();
    const QString idMarker = QStringLiteral("com/download?id=");
    if (!host.isEmpty() && url.contains(host, Qt::CaseInsensitive) && url.contains(idMarker))
        return safeFileName(mvGetStringTo(mvGetStringAfter(url, idMarker), QStringLiteral("&export")));
    return safeFileName(ImageFileNameFromURL(url));
}

QString ImageFilePath(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return fileName;
    // The check avoids a doubled separator: "/m/" and "/m" both give "/m/b.png".
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + u'/' + fileName;
}

void DownloadImageToBitmap(const QString &folder, const QString &url, const std::shared_ptr<TCachedBitmap> &bitmap)
{
    const QString fileName = CachedImageFileName(url);
    const QString path = ImageFilePath(folder, fileName);
    fetchWhenMissing(url, path, fileName, ShowVia::MainThreadMessage);
    // A null bitmap, as DownloadImageFile passes, means fetch only.
    if (!bitmap)
        return;
    loadBitmap(*bitmap, path, fileName);
    // A bitmap is remembered only after it loads, so a failed load leaves the cache unchanged.
    remember(url, bitmap);
}

void DownloadImageFile(const QString &folder, const QString &url) { DownloadImageToBitmap(folder, url, nullptr); }

void DownloadImageCached(const QString &folder, const QString &url, TCachedBitmap *bitmap)
{
    const QString fileName = safeFileName(ImageFileNameFromURL(url));
    const QString path = ImageFilePath(folder, fileName);
    fetchWhenMissing(url, path, fileName, ShowVia::MessageBoxDirectly);
    if (bitmap)
        loadBitmap(*bitmap, path, fileName);
}

std::shared_ptr<TCachedBitmap> GetImageBitmap(const QString &url, const QString &folder)
{
    // A hit returns the shared bitmap without touching the disk or the network.
    if (auto cached = cachedBitmap(url))
        return cached;
    QString target = folder;
    // A folder text of 0 or 1 characters falls back to the project host's files path, or to
    // MediaPath when no host is installed.
    if (target.size() <= 1) {
        IProjectHost *host = ProjectHostHook::get();
        target = host ? host->AppFilesPath() : MediaPath;
    }
    std::shared_ptr<TCachedBitmap> bitmap = newBitmap();
    DownloadImageToBitmap(target, url, bitmap);
    return bitmap;
}

QString GetJSONFieldValue(const QString &jsonText, const QString &name)
{
    if (jsonText.isEmpty() || name.isEmpty())
        return QString();
    // Example: "a":"ü" is wrapped as {"a":"ü"}; text whose first non-space character is "{" is
    // left as it is.
    const QString text = jsonText.trimmed().startsWith(u'{') ? jsonText : u'{' + jsonText + u'}';
    // A cheap text test skips parsing when the quoted name appears nowhere; a parse failure or a
    // missing member also gives an empty result.
    if (!text.contains(u'"' + name + u'"'))
        return QString();
    const ParsedJson document = ParseJsonText(text);
    const Json *member = document.ok() ? JsonMember(document.value, name) : nullptr;
    return member ? jsonValueText(*member) : QString();
}

void ClearImageCache()
{
    ImageCache &images = cache();
    QMutexLocker lock(&images.mutex);
    images.entries.clear();
    // Resetting position makes the ring start again from slot 0 once the cache fills up.
    images.position = -1;
}

int ImageCacheSize()
{
    ImageCache &images = cache();
    QMutexLocker lock(&images.mutex);
    return static_cast<int>(images.entries.size());
}

} // namespace services
