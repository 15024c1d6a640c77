#pragma once
// Pictures from web addresses: each is downloaded once into a local folder,
// named after its address, and loaded into a bitmap; the last 100 bitmaps
// loaded through the base routines are remembered by address (letter case
// ignored), so the same picture is not loaded twice.
//
// File names never leave their folder: separators and control characters in
// a name become "_", and "." or ".." is no name at all. A download goes to a
// temporary file that replaces the target only when it is complete.
//
// The bitmap itself belongs to the UI layer, which installs a factory; the
// cache only asks a bitmap to load a file. The cache may be used from pool
// tasks: it is guarded by a lock.

#include "platform/installed_hook.h"

#include <QString>

#include <memory>

namespace services {

class TCachedBitmap {
public:
    virtual ~TCachedBitmap();
    // Raises when the file is missing or not a picture.
    virtual void LoadFromFile(const QString &path) = 0;
};

class IBitmapFactory {
public:
    virtual ~IBitmapFactory();
    virtual std::shared_ptr<TCachedBitmap> CreateBitmap() = 0;
};
using BitmapFactoryHook = platform::InstalledHook<IBitmapFactory>;

inline constexpr int kImageCacheCapacity = 100;
inline const QString kImageProblemMessage = QStringLiteral("a problem occurred during displaying image #42_5 ");

// The text after the address's final "/" (the whole address without one).
QString ImageFileNameFromURL(const QString &url);
// The local name the base routines use: the file id of a file-share download
// link (the host of web/fileshare_host), else ImageFileNameFromURL; made safe
// as described above (empty when nothing safe is left).
QString CachedImageFileName(const QString &url);
// folder + separator + name.
QString ImageFilePath(const QString &folder, const QString &fileName);

// The cached bitmap of the address, else a new one downloaded into the folder
// (the project's files folder when the folder text has at most 1 character)
// and loaded. The same bitmap is handed to every caller of that address.
std::shared_ptr<TCachedBitmap> GetImageBitmap(const QString &url, const QString &folder);
// Downloads when the file is missing (a failure is shown with
// kImageProblemMessage and the routine goes on); with a bitmap, loads it and
// caches it. A file that does not load is deleted and the error raised.
void DownloadImageToBitmap(const QString &folder, const QString &url, const std::shared_ptr<TCachedBitmap> &bitmap);
void DownloadImageFile(const QString &folder, const QString &url);
// The controls' routine: names the file by ImageFileNameFromURL, shows a
// failure in the message box directly (main thread), caches nothing.
void DownloadImageCached(const QString &folder, const QString &url, TCachedBitmap *bitmap);

// The member's value as text, or empty; a text without braces is wrapped in
// them first. Parsed as UTF-8.
QString GetJSONFieldValue(const QString &jsonText, const QString &name);

// Forgets every cached bitmap (tests).
void ClearImageCache();
int ImageCacheSize();

} // namespace services
