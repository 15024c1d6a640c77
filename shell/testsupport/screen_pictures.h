#pragma once
// A screen's picture against the reference picture kept beside the tests.
// Pictures count as equal when every channel of every pixel lies within a
// small tolerance: the raster engine rounds a little differently on
// processors with and without the wider vector instructions, while anything
// a user could see differs by far more.

#include <QImage>
#include <QPoint>
#include <QString>

namespace shelltest {

inline constexpr int kPictureTolerance = 2;

struct PictureDifference {
    bool sizesDiffer = false;
    int differingPixels = 0;
    QPoint firstDifference{-1, -1};
    // The reference faded, with the differing pixels in red.
    QImage marked;

    bool same() const { return !sizesDiffer && differingPixels == 0; }
};

PictureDifference ComparePictures(const QImage &actual, const QImage &reference, int tolerance = kPictureTolerance);

// Where the reference picture of that name lives in the source tree.
QString ReferencePicturePath(const QString &name);

// With MORVANE_SAVE_SCREEN_PICTURES set, the picture becomes the reference
// (how the references are made, from the screens as they were). Otherwise it
// must match the reference; on a mismatch the actual picture and the marked
// difference are left under the build folder and the failure says how many
// pixels differ and where the first one is.
void ExpectPictureMatchesReference(const QImage &picture, const QString &name);

} // namespace shelltest
