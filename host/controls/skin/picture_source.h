#pragma once
// Where the skinned controls get pictures named by an address: through the
// image cache's controls' routine into a folder, or, when no folder is
// known, straight from the address. A picture that cannot be had leaves the
// target as it was; the failure is shown to the user, never raised.

#include "services/cloud/image_cache.h"
#include "toolkit/graphics/bitmap.h"

#include <QString>

namespace host::controls {

// The folder the styled controls download into: the open project's files
// folder (the installed project host's AppFilesPath); empty while no
// project is open.
QString ImageCachePath();

// A toolkit bitmap as the image cache loads it.
class TCacheBitmap final : public services::TCachedBitmap {
public:
    // Raises EFOpenError or EBitmapLoadingFailed as TBitmap does.
    void LoadFromFile(const QString &path) override { bitmap_.LoadFromFile(path); }
    toolkit::TBitmap &bitmap() { return bitmap_; }

private:
    toolkit::TBitmap bitmap_;
};

// Makes TCacheBitmap objects for the base library's image routines; the
// application installs one (services::BitmapFactoryHook).
class TCacheBitmapFactory final : public services::IBitmapFactory {
public:
    std::shared_ptr<services::TCachedBitmap> CreateBitmap() override { return std::make_shared<TCacheBitmap>(); }
};

// The picture at the address, downloaded into the folder once
// (DownloadImageCached) and loaded into target; false, target untouched,
// when no picture results.
bool LoadCachedPicture(const QString &folder, const QString &url, toolkit::TBitmap &target);
// The same through the base library's routine (DownloadImageToBitmap),
// which also remembers the picture by address.
bool LoadLibraryPicture(const QString &folder, const QString &url, toolkit::TBitmap &target);
// The picture at the address fetched without a file; false, target
// untouched, when the address gives none.
bool LoadPictureFromUrl(const QString &url, toolkit::TBitmap &target);

} // namespace host::controls
