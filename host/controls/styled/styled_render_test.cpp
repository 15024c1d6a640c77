// What a user sees of the styled controls: one screen with each of them,
// rendered offscreen, saved as styled_controls.png in the temporary folder,
// and sampled where the settings fix a colour, a corner or an alignment.

#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/controls/testsupport/picture_server.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace host::controls;

namespace {

constexpr toolkit::TAlphaColor kScreen = 0xFFF4F4F4;
constexpr toolkit::TAlphaColor kBrandBlue = 0xFF1E5AA8;
constexpr toolkit::TAlphaColor kTextWhite = 0xFFFFFFFF;
constexpr toolkit::TAlphaColor kOrange = 0xFFF08020;

void style(TMVProSettings &settings, toolkit::TAlphaColor background, int radius)
{
    settings.BackgroundColor = background;
    settings.IsFill = true;
    settings.RoundHeight = radius;
    settings.RoundWidth = radius;
    settings.IsRound = radius > 0;
    settings.FontColor = kTextWhite;
    settings.FontSize = 16;
    settings.FontHorzAlign = salCenter;
    settings.FontVertAlign = salCenter;
}

// The box around the pixels of one colour within `area`.
QRect boxOf(const QImage &image, const QRect &area, QRgb color)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

} // namespace

TEST(StyledRender, AScreenOfStyledControls)
{
    controlstest::PictureServer server;
    server.color = kOrange;
    controlstest::TempProject project;

    TMvProPanel screen;
    screen.SetBounds(0, 0, 420, 330);
    style(*screen.mvProSettings(), kScreen, 0);
    screen.SetmvProSettings(screen.mvProSettings());

    auto *title = new TMvProLabel(&screen);
    title->SetParent(&screen);
    title->SetBounds(10, 10, 400, 40);
    title->SetCaption(QStringLiteral("Styled controls"));
    style(*title->mvProSettings(), kBrandBlue, 12);
    title->SetmvProSettings(title->mvProSettings());

    auto *edit = new TMvProEdit(&screen);
    edit->SetParent(&screen);
    edit->SetBounds(10, 60, 190, 32);
    edit->SetText(QStringLiteral("1,5"));
    edit->mvProSettings()->BackgroundColor = kTextWhite;
    edit->mvProSettings()->IsFill = true;
    edit->mvProSettings()->BorderColor = kBrandBlue;
    edit->mvProSettings()->BorderWidth = 1;
    edit->mvProSettings()->FontColor = toolkit::claBlack;
    edit->mvProSettings()->FontSize = 14;
    edit->mvProSettings()->FontHorzAlign = salCenter;
    edit->mvProSettings()->FontVertAlign = salCenter;
    edit->SetmvProSettings(edit->mvProSettings());

    auto *search = new TMvProSearchEdit(&screen);
    search->SetParent(&screen);
    search->SetBounds(210, 60, 200, 32);
    search->SearchIcon->mvSetImage(QStringLiteral("https://media.invalid/search.png"));

    auto *button = new TMvProButton(&screen);
    button->SetParent(&screen);
    button->SetBounds(10, 105, 190, 44);
    button->SetCaption(QStringLiteral("Kaydet"));
    style(*button->mvProSettings(), kBrandBlue, 22);
    button->SetmvProSettings(button->mvProSettings());

    auto *image = new TMvProImage(&screen);
    image->SetParent(&screen);
    image->SetBounds(210, 105, 200, 44);
    image->mvSetImage(QStringLiteral("https://media.invalid/picture.png"));

    auto *date = new TMvProDateEdit(&screen);
    date->SetParent(&screen);
    date->SetBounds(10, 160, 190, 32);
    date->SetDate(rtl::EncodeDate(2026, 12, 14));

    auto *note = new TMvProLabel(&screen);
    note->SetParent(&screen);
    note->SetBounds(210, 160, 200, 32);
    note->SetCaption(QStringLiteral("right, bottom"));
    style(*note->mvProSettings(), kOrange, 0);
    note->mvProSettings()->FontHorzAlign = salTrailing;
    note->mvProSettings()->FontVertAlign = salTrailing;
    note->SetmvProSettings(note->mvProSettings());

    auto *qr = new TMvQRCodeGenerator(&screen);
    qr->SetParent(&screen);
    qr->SetBounds(10, 200, 120, 120);
    qr->SetText(QStringLiteral("MORVANE"));

    auto *check = new TMvOrCheckBox(&screen);
    check->SetParent(&screen);
    check->SetBounds(140, 205, 150, 24);
    check->SetCaption(QStringLiteral("Remember me"));
    check->SetChecked(true);

    const QImage shot = screen.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir(QDir::tempPath()).filePath(QStringLiteral("styled_controls.png")));

    // The title: blue fill inside, rounded corners show the screen colour,
    // and its white caption centred both ways.
    EXPECT_EQ(shot.pixel(15, 30), QRgb(kBrandBlue));
    EXPECT_EQ(shot.pixel(10, 10), QRgb(kScreen)) << "rounded corner";
    const QRect caption = boxOf(shot, QRect(10, 10, 400, 40), QRgb(kTextWhite));
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_NEAR(caption.center().x(), 210, 3);
    EXPECT_NEAR(caption.center().y(), 30, 3);
    // A 22-unit radius on a 44-unit button: fully round ends.
    EXPECT_EQ(shot.pixel(12, 107), QRgb(kScreen));
    EXPECT_EQ(shot.pixel(105, 127), QRgb(kBrandBlue));
    // The picture fitted and centred: an 8x8 picture fills a 44-unit square
    // in the middle of the 200-unit image.
    EXPECT_EQ(shot.pixel(310, 127), QRgb(kOrange));
    EXPECT_EQ(shot.pixel(215, 127), QRgb(kScreen));
    // Trailing both ways: the caption hugs the right and bottom edges.
    const QRect trailing = boxOf(shot, QRect(210, 160, 200, 32), QRgb(kTextWhite));
    ASSERT_FALSE(trailing.isEmpty());
    EXPECT_GT(trailing.right(), 400);
    EXPECT_GT(trailing.bottom(), 185);
    // The search icon: square, at the right end inside its margins.
    EXPECT_EQ(search->SearchIcon->Width(), 32);
    EXPECT_EQ(shot.pixel(210 + 200 - 5 - 16, 76), QRgb(kOrange));
    // The edit's white fill and blue border.
    EXPECT_EQ(shot.pixel(20, 64), QRgb(kTextWhite));
    EXPECT_EQ(shot.pixel(10, 76), QRgb(kBrandBlue));
}
