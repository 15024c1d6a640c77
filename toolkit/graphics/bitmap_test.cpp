// Bitmaps and their canvas: drawing, files, thumbnails, errors.

#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace toolkit {
namespace {

// Draws inside a scene, then outside one, then on an empty bitmap, checking pixels after each.
TEST(Bitmap, CanvasDrawsIntoThePicture)
{
    TBitmap bitmap(40, 20);
    EXPECT_EQ(bitmap.Pixel(0, 0), claNull); // new pixels are transparent
    TCanvas *canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas->BeginScene());
    canvas->Clear(claWhite);
    canvas->Fill()->SetColor(claRed);
    canvas->FillRect({0, 0, 20, 20}, 0, 0, {}, 1);
    canvas->Stroke()->SetColor(claBlue);
    canvas->Stroke()->SetThickness(2);
    canvas->DrawLine({20, 10}, {40, 10}, 1);
    canvas->EndScene();
    EXPECT_EQ(bitmap.Pixel(5, 5), claRed);
    EXPECT_EQ(bitmap.Pixel(30, 10), claBlue);
    // A point outside both shapes keeps the white from Clear.
    EXPECT_EQ(bitmap.Pixel(30, 2), claWhite);

    // A call outside a scene paints at once; half opacity blends.
    canvas->Fill()->SetColor(claBlack);
    canvas->FillEllipse({20, 0, 40, 20}, 0.5f);
    const QColor blended = ToQColor(bitmap.Pixel(30, 5));
    // Half-opaque black over white leaves red near 255*0.5, about 128; the tolerance of 2 allows
    // for rounding.
    EXPECT_NEAR(blended.red(), 128, 2);

    // An empty bitmap has nothing to draw on.
    TBitmap empty;
    EXPECT_FALSE(empty.Canvas()->BeginScene());
    // The test only requires that drawing on an empty bitmap returns without failing.
    empty.Canvas()->FillRect({0, 0, 5, 5}, 0, 0, {}, 1);
}

TEST(Bitmap, SizeClearAssignAndThumbnail)
{
    TBitmap bitmap(10, 10);
    bitmap.Clear(claLime);
    bitmap.SetSize(20, 5);
    EXPECT_EQ(bitmap.Width(), 20);
    // SetSize kept the top-left pixels and made the new right-hand pixels transparent.
    EXPECT_EQ(bitmap.Pixel(5, 2), claLime);
    EXPECT_EQ(bitmap.Pixel(15, 2), claNull);
    TBitmap copy;
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.Pixel(5, 2), claLime);
    std::unique_ptr<TBitmap> thumb(bitmap.CreateThumbnail(8, 8));
    EXPECT_EQ(thumb->Width(), 8);
    // 20x5 fitted into 8x8 keeps the 4:1 ratio, giving 8x2.
    EXPECT_EQ(thumb->Height(), 2);
    bitmap.SetSize(0, 5);
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(Bitmap, FilesBothWaysAndTheErrors)
{
    QTemporaryDir dir;
    TBitmap bitmap(6, 4);
    bitmap.Clear(0xFF336699u);
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    // The .png suffix selects the PNG writer.
    bitmap.SaveToFile(png);
    TBitmap loaded;
    // Script paths may use the platform's separator.
    QString windowsStyle = png;
    // Separators are turned into backslashes to exercise the path translation in LoadFromFile.
    windowsStyle.replace(u'/', u'\\');
    loaded.LoadFromFile(windowsStyle);
    EXPECT_EQ(loaded.Width(), 6);
    EXPECT_EQ(loaded.Pixel(1, 1), 0xFF336699u);

    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.png"))), EFOpenError);
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // These bytes decode to no picture, so the load must raise EBitmapLoadingFailed naming the
    // file.
    junk.write("not a picture");
    junk.close();
    try {
        loaded.LoadFromFile(junk.fileName());
        FAIL() << "junk loaded";
    } catch (const EBitmapLoadingFailed &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Loading bitmap failed (%1)").arg(junk.fileName()));
    }
    // The failed loads left the picture as it was.
    EXPECT_EQ(loaded.Pixel(1, 1), 0xFF336699u);
    // The folder does not exist, so opening for writing fails with EFCreateError.
    EXPECT_THROW(bitmap.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.png"))), EFCreateError);
}

TEST(Bitmap, MultiResolutionItemsByScale)
{
    TMultiResBitmap multi;
    TBitmapItem *one = multi.Add(1.0f);
    TBitmapItem *two = multi.Add(2.0f);
    // Adding an existing scale returns the same item and leaves the count at two.
    EXPECT_EQ(multi.Add(1.0f), one);
    EXPECT_EQ(multi.Count(), 2);
    one->Bitmap()->SetSize(10, 10);
    two->Bitmap()->SetSize(20, 20);
    EXPECT_EQ(multi.bitmapForScale(1.0f), one->Bitmap());
    // 1.8 is nearer to 2 than to 1, so the scale-2 picture is chosen.
    EXPECT_EQ(multi.bitmapForScale(1.8f), two->Bitmap());
    EXPECT_EQ(multi.ItemByScale(3.0f), nullptr);
    two->Free();
    // After Free the collection holds one item.
    EXPECT_EQ(multi.Count(), 1);
}

} // namespace
} // namespace toolkit
