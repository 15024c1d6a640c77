/*
 * Compares a drawn screen with its stored reference picture pixel by pixel and reports mismatches.
 * ComparePictures converts both pictures to ARGB32. It counts pixels whose channels differ beyond
 * the tolerance and builds a marked copy. ExpectPictureMatchesReference either saves the picture
 * as the new reference when MORVANE_SAVE_SCREEN_PICTURES is set, or compares it with the
 * reference. On a mismatch it writes the actual and marked pictures under the build tree's
 * screen_pictures folder before adding a failure.
 */
#include "shell/testsupport/screen_pictures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace shelltest {

namespace {

bool pixelChannelsClose(QRgb a, QRgb b, int tolerance)
{
    // All four channels must lie within tolerance; with tolerance 2, red 100 against 102 passes,
    // while 100 against 103 makes the pixel differ.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

QString mismatchedPicturesFolder()
{
    const QString folder = QStringLiteral(MORVANE_TEST_WORK "/screen_pictures");
    // mkpath is called on each use and also succeeds when the folder already exists.
    QDir().mkpath(folder);
    return folder;
}

} // namespace

PictureDifference ComparePictures(const QImage &actual, const QImage &reference, int tolerance)
{
    PictureDifference difference;
    // Pictures of different sizes are not compared at all: marked stays null and differingPixels
    // stays 0, so only sizesDiffer reports the failure.
    if (actual.size() != reference.size()) {
        difference.sizesDiffer = true;
        return difference;
    }
    // Converting both to one format lets each scan line be read directly as QRgb values, whatever
    // format the pictures were made in.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    difference.marked = QImage(r.size(), QImage::Format_ARGB32);
    for (int y = 0; y < r.height(); ++y) {
        const auto *actualLine = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *referenceLine = reinterpret_cast<const QRgb *>(r.constScanLine(y));
        auto *markedLine = reinterpret_cast<QRgb *>(difference.marked.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            if (pixelChannelsClose(actualLine[x], referenceLine[x], tolerance)) {
                // Matching pixels are faded into the grey range 160 to 255: black becomes 160 and
                // white 160 + 95 = 255, so the red marks stand out.
                const int grey = 160 + qGray(referenceLine[x]) * 95 / 255;
                markedLine[x] = qRgb(grey, grey, grey);
                continue;
            }
            markedLine[x] = qRgb(255, 0, 0);
            // Post-increment: the first differing pixel, scanning rows from the top left, sees 0
            // and records its place.
            if (difference.differingPixels++ == 0)
                difference.firstDifference = QPoint(x, y);
        }
    }
    return difference;
}

QString ReferencePicturePath(const QString &name)
{
    return QStringLiteral(MORVANE_TEST_DATA "/testsupport/pictures/") + name + QStringLiteral(".png");
}

void ExpectPictureMatchesReference(const QImage &picture, const QString &name)
{
    // A failed ASSERT leaves the function at once, so a null picture is neither saved nor
    // compared.
    ASSERT_FALSE(picture.isNull()) << name.toStdString() << ": nothing was drawn";
    if (qEnvironmentVariableIsSet("MORVANE_SAVE_SCREEN_PICTURES")) {
        // In saving mode the picture overwrites the reference and no comparison is made, so this
        // mode fails only when the save fails.
        EXPECT_TRUE(picture.save(ReferencePicturePath(name), "PNG")) << ReferencePicturePath(name).toStdString();
        return;
    }
    const QImage reference(ReferencePicturePath(name));
    ASSERT_FALSE(reference.isNull()) << "no reference picture " << ReferencePicturePath(name).toStdString();
    const PictureDifference difference = ComparePictures(picture, reference);
    if (difference.same())
        return;
    // The actual picture is saved for both kinds of mismatch; the marked picture is saved only
    // when the sizes agree, since none is made otherwise.
    const QString actualPath = mismatchedPicturesFolder() + u'/' + name + QStringLiteral(".actual.png");
    picture.save(actualPath, "PNG");
    if (difference.sizesDiffer) {
        ADD_FAILURE() << name.toStdString() << ": " << picture.width() << "x" << picture.height()
                      << " where the reference is " << reference.width() << "x" << reference.height()
                      << "; the picture is at " << actualPath.toStdString();
        return;
    }
    const QString markedPath = mismatchedPicturesFolder() + u'/' + name + QStringLiteral(".difference.png");
    difference.marked.save(markedPath, "PNG");
    ADD_FAILURE() << name.toStdString() << ": " << difference.differingPixels << " pixels differ, the first at ("
                  << difference.firstDifference.x() << ", " << difference.firstDifference.y()
                  << "); the picture is at " << actualPath.toStdString() << ", the differences marked at "
                  << markedPath.toStdString();
}

} // namespace shelltest
