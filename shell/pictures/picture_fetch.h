#pragma once
// Pictures that the shell's screens show from web addresses, fetched without
// touching the image cache or any bitmap off the main thread: a pool task
// only reads the local copy or downloads the bytes; the main thread decodes
// them, keeps a downloaded copy in the folder and hands the picture over.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace shell {

// The maker's image store (setting web/image_store_url), serving "/media/";
// and the maker's web site (web/site_url), serving "/theme/" and the privacy
// page. Empty when not configured.
QString MakerImageStoreURL(const QString &fileName);
QString MakerSiteURL(const QString &path);

// Fetches the picture in a pool task and calls `done` on the main thread
// with it, unless `receiver` is gone by then. A picture that cannot be had
// (no address, no answer, not a picture) arrives as a null image.
void FetchPicture(const QString &url, const QString &folder, QObject *receiver,
                  std::function<void(const QImage &picture)> done);

} // namespace shell
