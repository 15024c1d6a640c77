// The paint box under the pointer, compared as pixels: strokes and their
// reverses, the dot of a click, the fill tool, stamps, resizing and loading
// that keep the picture, and the ways out (files, streams, bitmaps).

#include "host/drawing/paint_box.h"

#include "toolkit/data/memory_stream.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

namespace host {
namespace {

// ARGB words with alpha in the top byte, as QColor::fromRgba reads them; all five are opaque.
constexpr quint32 kWhite = 0xFFFFFFFF;
constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kRed = 0xFFFF0000;
constexpr quint32 kBlue = 0xFF0000FF;
constexpr quint32 kGreen = 0xFF00FF00;

class PaintBoxTest : public ::testing::Test {
protected:
    // Each test gets a 200 x 150 client and a box with the form as owner.
    void SetUp() override
    {
        form.SetClientWidth(200);
        form.SetClientHeight(150);
        box = new TmvPaintBox(&form);
        form.Show();
    }

    // Reads the committed picture, not the screen, so a rubber band never shows up here.
    quint32 pixel(int x, int y) const { return box->picture().pixel(x, y); }

    void send(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QWidget *view = box->view();
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void drag(QPointF from, QPointF to)
    {
        send(QEvent::MouseButtonPress, from);
        // The midpoint move makes every drag a moved stroke and gives pen and stamp a piece laid
        // down before the end.
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
    }
    void click(QPointF at)
    {
        // No move between press and release, so mouseUp takes its no-move path.
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }

    toolkit::TForm form;
    TmvPaintBox *box = nullptr;
};

TEST_F(PaintBoxTest, ANewBoxFillsItsOwnerWithTheBackground)
{
    EXPECT_EQ(box->Parent(), &form);
    EXPECT_EQ(box->Align(), toolkit::TAlignLayout::Client);
    EXPECT_EQ(box->FuncDraw(), TmvPaintBox::fdPen);
    EXPECT_EQ(box->Thickness(), 1);
    EXPECT_EQ(box->ForegroundColor(), kBlack);
    EXPECT_EQ(box->BackgroundColor(), kWhite);
    EXPECT_EQ(box->picture().size(), QSize(200, 150));
    EXPECT_EQ(pixel(0, 0), kWhite);
    EXPECT_EQ(pixel(199, 149), kWhite);
}

TEST_F(PaintBoxTest, AClickWithThePenLeavesADotOfTheThickness)
{
    // Round caps of thickness 10 give radius 5: (53, 50) and (50, 46) are 3 and 4 away and black,
    // (57, 50) and (50, 43) are 7 away and white.
    box->SetThickness(10);
    click(QPointF(50, 50));
    EXPECT_EQ(pixel(50, 50), kBlack);
    EXPECT_EQ(pixel(53, 50), kBlack);
    EXPECT_EQ(pixel(50, 46), kBlack);
    EXPECT_EQ(pixel(57, 50), kWhite);
    EXPECT_EQ(pixel(50, 43), kWhite);
}

TEST_F(PaintBoxTest, APenStrokeFollowsThePointer)
{
    box->SetThickness(4);
    send(QEvent::MouseButtonPress, QPointF(20, 20));
    send(QEvent::MouseMove, QPointF(60, 20));
    // Laid down while the pointer moves, before it is released.
    EXPECT_EQ(pixel(40, 20), kBlack);
    // A second piece from (60, 20) to (60, 60); (40, 40) lies on neither and stays white.
    send(QEvent::MouseMove, QPointF(60, 60));
    send(QEvent::MouseButtonRelease, QPointF(60, 60));
    EXPECT_EQ(pixel(60, 40), kBlack);
    EXPECT_EQ(pixel(40, 40), kWhite);
}

struct ShapeCase {
    const char *name;
    TmvPaintBox::TFunctionDraw tool;
    bool noFill;
    // The expected pixel at (30, 25), the middle of the rectangle from (10, 10) to (50, 40): red
    // background when filled, white when not.
    quint32 inside;
};

class PaintBoxShapes : public PaintBoxTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PaintBoxShapes, ADragAndItsReverseGiveTheSamePicture)
{
    const ShapeCase &c = GetParam();
    box->SetFuncDraw(c.tool);
    box->SetNoFill(c.noFill);
    box->SetBackgroundColor(kRed);
    box->SetForegroundColor(kBlue);
    box->SetThickness(2);

    drag(QPointF(10, 10), QPointF(50, 40));
    // Nothing of the rubber band stays in the picture until the release.
    const QImage forward = box->picture();
    EXPECT_EQ(pixel(30, 25), c.inside);
    EXPECT_EQ(pixel(70, 70), kWhite);
    EXPECT_EQ(pixel(30, 60), kWhite);

    // Cleared, then dragged the other way, the picture must match the first pixel for pixel.
    box->FillColor(kWhite);
    drag(QPointF(50, 40), QPointF(10, 10));
    EXPECT_TRUE(box->picture() == forward);
}

TEST_P(PaintBoxShapes, TheRubberBandStaysOutOfThePictureUntilTheRelease)
{
    const ShapeCase &c = GetParam();
    box->SetFuncDraw(c.tool);
    box->SetNoFill(c.noFill);
    box->SetBackgroundColor(kRed);
    send(QEvent::MouseButtonPress, QPointF(10, 10));
    // The overshoot to (80, 80) only moves to_; the release commits the shape ending at (50, 40),
    // so (70, 70) stays white.
    send(QEvent::MouseMove, QPointF(80, 80));
    send(QEvent::MouseMove, QPointF(50, 40));
    EXPECT_EQ(pixel(30, 25), kWhite);
    EXPECT_EQ(pixel(70, 70), kWhite);
    send(QEvent::MouseButtonRelease, QPointF(50, 40));
    EXPECT_EQ(pixel(30, 25), c.inside);
    EXPECT_EQ(pixel(70, 70), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Tools, PaintBoxShapes,
                         ::testing::Values(ShapeCase{"FilledRectangle", TmvPaintBox::fdRectangle, false, kRed},
                                           ShapeCase{"Rectangle", TmvPaintBox::fdRectangle, true, kWhite},
                                           ShapeCase{"FilledEllipse", TmvPaintBox::fdEllipse, false, kRed},
                                           ShapeCase{"Ellipse", TmvPaintBox::fdEllipse, true, kWhite}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaintBoxTest, TheRectanglesOutlineIsInTheForegroundColour)
{
    box->SetFuncDraw(TmvPaintBox::fdRectangle);
    box->SetBackgroundColor(kRed);
    box->SetForegroundColor(kBlue);
    box->SetThickness(4);
    drag(QPointF(10, 10), QPointF(50, 40));
    // With thickness 4, points on the edges at x = 10, x = 50 and y = 10 are blue, while the
    // middle keeps the red fill.
    EXPECT_EQ(pixel(10, 25), kBlue);
    EXPECT_EQ(pixel(50, 25), kBlue);
    EXPECT_EQ(pixel(30, 10), kBlue);
    EXPECT_EQ(pixel(30, 25), kRed);
}

TEST_F(PaintBoxTest, TheFillToolIgnoresMovesAndClearsOnRelease)
{
    box->SetFuncDraw(TmvPaintBox::fdFillBgr);
    box->SetBackgroundColor(kGreen);
    send(QEvent::MouseButtonPress, QPointF(5, 5));
    // The move is ignored and nothing is committed before the release, so (50, 50) is still white.
    send(QEvent::MouseMove, QPointF(100, 100));
    EXPECT_EQ(pixel(50, 50), kWhite);
    send(QEvent::MouseButtonRelease, QPointF(100, 100));
    for (const QPoint spot : {QPoint(0, 0), QPoint(199, 149), QPoint(150, 20)})
        EXPECT_EQ(pixel(spot.x(), spot.y()), kGreen);
}

TEST_F(PaintBoxTest, NoToolDrawsNothing)
{
    const QImage blank = box->picture();
    // fdNone starts no stroke and fdPolyLine's stroke draws nothing, so neither changes the
    // picture.
    box->SetFuncDraw(TmvPaintBox::fdNone);
    drag(QPointF(10, 10), QPointF(100, 100));
    click(QPointF(30, 30));
    box->SetFuncDraw(TmvPaintBox::fdPolyLine);
    drag(QPointF(10, 10), QPointF(100, 100));
    EXPECT_TRUE(box->picture() == blank);
}

TEST_F(PaintBoxTest, LeavingEndsTheStroke)
{
    box->SetThickness(6);
    send(QEvent::MouseButtonPress, QPointF(30, 30));
    box->MouseLeave();
    // A press without a move leaves its dot when the pointer goes.
    EXPECT_EQ(pixel(30, 30), kBlack);
    // Leaving ended the stroke, so this move draws no piece.
    send(QEvent::MouseMove, QPointF(90, 30));
    EXPECT_EQ(pixel(60, 30), kWhite);
    // Leaving with no stroke running draws nothing.
    box->FillColor(kWhite);
    box->MouseLeave();
    EXPECT_EQ(pixel(0, 0), kWhite);
}

TEST_F(PaintBoxTest, ResizingKeepsThePictureStretched)
{
    box->SetFuncDraw(TmvPaintBox::fdRectangle);
    box->SetBackgroundColor(kRed);
    // Fill and outline both red, so the rectangle from (0, 0) to (100, 75) is one colour.
    box->SetForegroundColor(kRed);
    drag(QPointF(0, 0), QPointF(100, 75));
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    // Doubled both ways: (100, 75) and (190, 140) map back to (50, 37.5) and (95, 70), inside, and
    // (250, 200) to (125, 100), outside.
    ASSERT_EQ(box->picture().size(), QSize(400, 300));
    EXPECT_EQ(pixel(100, 75), kRed);
    EXPECT_EQ(pixel(190, 140), kRed);
    EXPECT_EQ(pixel(250, 200), kWhite);
    // Back to the first size from the backup, not from the stretched copy.
    form.SetClientWidth(200);
    form.SetClientHeight(150);
    EXPECT_EQ(pixel(50, 40), kRed);
    EXPECT_EQ(pixel(150, 100), kWhite);
}

TEST_F(PaintBoxTest, AnUntouchedBoxStaysBlankThroughAResize)
{
    // The backup is the white blank from construction, so stretching it adds only white.
    form.SetClientWidth(300);
    EXPECT_EQ(pixel(250, 100), kWhite);
}

TEST_F(PaintBoxTest, LoadedAndFilledPicturesSurviveAResize)
{
    toolkit::TBitmap square(20, 20);
    square.Clear(kBlue);
    // The 20 x 20 square lands in the top-left corner and becomes the backup.
    box->LoadFromBitmap(&square);
    EXPECT_EQ(pixel(10, 10), kBlue);
    EXPECT_EQ(pixel(30, 30), kWhite);
    form.SetClientWidth(400);
    // Width doubled, height kept: (30, 10) maps back to (15, 10) inside the square, (50, 30) to
    // (25, 30) outside.
    EXPECT_EQ(pixel(30, 10), kBlue);
    EXPECT_EQ(pixel(50, 30), kWhite);

    // The fill refreshes the backup, so shrinking back shows green, not the stretched square.
    box->FillColor(kGreen);
    form.SetClientWidth(200);
    EXPECT_EQ(pixel(10, 10), kGreen);
}

TEST_F(PaintBoxTest, AFileThatHoldsNoPictureIsAnErrorAndKeepsThePicture)
{
    box->FillColor(kRed);
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Bad bytes and a missing file throw different errors, and neither changes the red picture.
    EXPECT_THROW(box->LoadFromFile(broken), toolkit::EBitmapLoadingFailed);
    EXPECT_THROW(box->LoadFromFile(dir.filePath(QStringLiteral("missing.png"))), toolkit::EFOpenError);
    EXPECT_EQ(pixel(10, 10), kRed);
}

TEST_F(PaintBoxTest, SavedPicturesLoadBack)
{
    box->SetFuncDraw(TmvPaintBox::fdRectangle);
    box->SetBackgroundColor(kRed);
    drag(QPointF(10, 10), QPointF(60, 60));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.png"));
    box->SaveToFile(path);
    toolkit::TMemoryStream stream;
    box->SaveToStream(&stream);
    const QImage drawn = box->picture();

    box->FillColor(kWhite);
    box->LoadFromFile(path);
    // Compared in one format so the loader's choice of pixel format can't fail the check by
    // itself.
    EXPECT_TRUE(box->picture().convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32));
    box->FillColor(kWhite);
    stream.SetPosition(0);
    box->LoadFromStream(&stream);
    EXPECT_EQ(pixel(30, 30), kRed);
    // The loaded picture is what a resize keeps.
    form.SetClientWidth(400);
    // (70, 30) maps back to (35, 30), inside the rectangle loaded from the stream.
    EXPECT_EQ(pixel(70, 30), kRed);
}

TEST_F(PaintBoxTest, JpegStreamsAreJpeg)
{
    box->FillColor(kRed);
    toolkit::TMemoryStream stream;
    box->SaveToJPEGStream(&stream);
    const QByteArray bytes = stream.bytes();
    ASSERT_GT(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xD8", 2));
    const QImage decoded = QImage::fromData(bytes, "JPEG");
    EXPECT_EQ(decoded.size(), QSize(200, 150));
    const QColor middle = decoded.pixelColor(100, 75);
    // JPEG is lossy, so the middle is checked as nearly pure red, not exactly.
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 16);
}

TEST_F(PaintBoxTest, ThumbnailsGoOnlyIntoBitmapsThatHaveAPicture)
{
    box->FillColor(kBlue);
    toolkit::TBitmap empty;
    // An empty bitmap has no width, so the sized save leaves it empty.
    box->SaveToBitmap(&empty, 100, 100);
    EXPECT_TRUE(empty.IsEmpty());

    toolkit::TBitmap sized(1, 1);
    // The 200 x 150 picture fitted into 100 x 100 keeps its shape: 100 x 75.
    box->SaveToBitmap(&sized, 100, 100);
    EXPECT_EQ(QSize(sized.Width(), sized.Height()), QSize(100, 75));
    EXPECT_EQ(sized.Pixel(50, 40), kBlue);

    toolkit::TBitmap whole;
    box->SaveToBitmap(&whole);
    EXPECT_EQ(QSize(whole.Width(), whole.Height()), QSize(200, 150));
}

TEST_F(PaintBoxTest, StampsAreCentredOnTheirPoint)
{
    toolkit::TBitmap stamp(10, 10);
    stamp.Clear(kRed);
    // Centred on (50, 50), the 10 x 10 stamp covers 45 to 54: 46 and 54 inside, 44 and 56 outside.
    box->StampBitmap(50, 50, &stamp);
    EXPECT_EQ(pixel(46, 46), kRed);
    EXPECT_EQ(pixel(54, 54), kRed);
    EXPECT_EQ(pixel(44, 50), kWhite);
    EXPECT_EQ(pixel(56, 50), kWhite);

    // The stamp tool lays a copy of its stamp along the pointer's way.
    box->SetBitmapStamp(&stamp);
    // Changing the original after SetBitmapStamp, then passing nil, leaves the red copy as the
    // stamp.
    stamp.Clear(kBlue);
    box->SetBitmapStamp(nullptr);
    box->SetFuncDraw(TmvPaintBox::fdBitmapStamp);
    // Stamps land at the move to (120, 100) and at (140, 100); (140, 104) is within the stamp's
    // half-size of 5.
    drag(QPointF(100, 100), QPointF(140, 100));
    EXPECT_EQ(pixel(120, 100), kRed);
    EXPECT_EQ(pixel(140, 104), kRed);
    // Where the pointer went down, before it moved, nothing is stamped.
    EXPECT_EQ(pixel(100, 100), kWhite);
}

TEST_F(PaintBoxTest, StampedTextIsCentredLeftOfAndAboveItsPoint)
{
    toolkit::TFont font;
    font.SetSize(20);
    box->SetForegroundColor(kBlue);
    const QImage before = box->picture();
    // Empty text returns early and leaves the picture as it was.
    box->StampText(100, 100, &font, QString());
    EXPECT_TRUE(box->picture() == before);

    box->StampText(100, 100, &font, QStringLiteral("MMM"));
    QRect inked;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixel(x, y) != kWhite)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    // The inked box should centre on (X - 25, Y - 20), here (75, 80), with a wider tolerance
    // vertically.
    EXPECT_NEAR(inked.center().x(), 75, 3);
    EXPECT_NEAR(inked.center().y(), 80, 6);
}

} // namespace
} // namespace host
