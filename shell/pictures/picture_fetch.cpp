/*
 * Builds web addresses from settings and fetches a picture without blocking the main thread.
 * FetchPicture reads or downloads the bytes on a pool task, then decodes them on the main thread.
 * It stores a freshly downloaded picture in the folder's cache and calls done only while the
 * receiver still exists.
 */
#include "shell/pictures/picture_fetch.h"

#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/tasks.h"
#include "services/cloud/image_cache.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace shell {

namespace {

inline constexpr platform::SettingKey kImageStoreURL{"web/image_store_url", ""};
inline constexpr platform::SettingKey kSiteURL{"web/site_url", ""};

QString joinURL(const platform::SettingKey &key, const QString &path)
{
    QString base = platform::settings().text(key).trimmed();
    if (base.isEmpty())
        return QString();
    // Trailing slashes are stripped so joining never doubles one: base "store//" and path
    // "/media/a.png" give "store/media/a.png". An empty setting gives an empty URL.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + path;
}

struct FetchedBytes {
    QByteArray bytes;
    // Downloaded now: the main thread keeps a copy.
    bool downloaded = false;
};

// Pool task: the local copy when there is one, else the download.
FetchedBytes fetchBytes(const QString &url, const QString &localPath)
{
    FetchedBytes fetched;
    // A readable cached file is used as is and never rewritten; a failed download leaves the bytes
    // empty.
    if (!localPath.isEmpty()) {
        QFile local(localPath);
        if (local.open(QIODevice::ReadOnly)) {
            fetched.bytes = local.readAll();
            return fetched;
        }
    }
    platform::HttpRequest request;
    request.url = url;
    const platform::HttpResponse response = platform::httpTransport().send(request);
    if (platform::isSuccessStatus(response.status)) {
        fetched.bytes = response.body;
        fetched.downloaded = true;
    }
    return fetched;
}

void keepCopy(const QString &localPath, const QByteArray &bytes)
{
    if (localPath.isEmpty())
        return;
    QSaveFile file(localPath);
    // Commits only when every byte was written; otherwise the existing file stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

} // namespace

QString MakerImageStoreURL(const QString &fileName) { return joinURL(kImageStoreURL, QStringLiteral("/media/") + fileName); }

QString MakerSiteURL(const QString &path) { return joinURL(kSiteURL, path); }

void FetchPicture(const QString &url, const QString &folder, QObject *receiver,
                  std::function<void(const QImage &picture)> done)
{
    QPointer<QObject> alive(receiver);
    // Even an empty URL answers through the main thread, so done never runs inside this call.
    if (url.trimmed().isEmpty()) {
        platform::runOnMain([alive, done] {
            if (alive)
                done(QImage());
        });
        return;
    }
    const QString fileName = services::CachedImageFileName(url);
    // With no folder or no cache name there is no local read and no saved copy.
    const QString localPath =
        folder.isEmpty() || fileName.isEmpty() ? QString() : services::ImageFilePath(folder, fileName);
    platform::startTask([url, localPath, alive, done] {
        FetchedBytes fetched;
        try {
            fetched = fetchBytes(url, localPath);
        } catch (const rtl::Exception &) {
            // No answer: the picture stays empty, as a missing one does.
        }
        platform::runOnMain([alive, done, localPath, fetched] {
            QImage picture;
            // Only downloaded bytes that decode as an image are saved, so undecodable answers
            // never reach the cache.
            if (!fetched.bytes.isEmpty() && picture.loadFromData(fetched.bytes) && fetched.downloaded)
                keepCopy(localPath, fetched.bytes);
            if (alive)
                done(picture);
        });
    });
}

} // namespace shell
