/*
 * Tests the skinned controls by driving their views with QTest and checking pixels grabbed from
 * them. Cases cover the image list and its viewer, label auto-size and clicks, the pressed
 * button's caption, the check box's event order, the edit's character filter, and the date edit's
 * conversion and display format.
 */
#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/skin/skin_image_list.h"
#include "toolkit/errors.h"

#include <QDateEdit>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace host::controls;

namespace {

QImage grabbed(toolkit::TControl &control) { return control.view()->grab().toImage(); }

// A 4×4 bitmap in one colour, so a single grabbed pixel shows which picture the viewer draws.
std::unique_ptr<toolkit::TBitmap> solid(QRgb color)
{
    auto bitmap = std::make_unique<toolkit::TBitmap>(4, 4);
    bitmap->Clear(color);
    return bitmap;
}

} // namespace

TEST(SkinImageList, PicturesByIndexAndTheViewerFollowsTheList)
{
    auto list = std::make_unique<TSkinImageList>();
    const auto red = solid(0xFFFF0000);
    const auto green = solid(0xFF00FF00);
    int changes = 0;
    list->OnChange = toolkit::TNotifyEvent([&](QObject *) { ++changes; });
    EXPECT_EQ(list->Add(red.get()), 0);
    EXPECT_EQ(list->Add(green.get()), 1);
    // Each Add fires OnChange once, and an index out of range on either side raises EListError.
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(list->Picture(2), toolkit::EListError);
    EXPECT_THROW(list->Delete(-1), toolkit::EListError);

    TSkinFMXImageListViewer viewer;
    viewer.SetBounds(0, 0, 40, 40);
    viewer.SetImageList(list.get());
    viewer.SetItemIndex(1);
    // Pixel (20,20) is the middle of the 40×40 viewer.
    EXPECT_EQ(grabbed(viewer).pixel(20, 20), qRgb(0, 255, 0));
    list->Delete(0);  // index 1 is past the end now: nothing shown
    EXPECT_NE(grabbed(viewer).pixel(20, 20), qRgb(0, 255, 0));
    viewer.SetItemIndex(0);
    EXPECT_EQ(grabbed(viewer).pixel(20, 20), qRgb(0, 255, 0));
    // Destroying the list clears the viewer's reference to it, and painting afterwards must not
    // touch the list.
    list.reset();
    EXPECT_EQ(viewer.ImageList(), nullptr);
    grabbed(viewer);  // paints without the list
}

TEST(SkinLabel, AutoSizeFitsTheCaptionAndWrapsToItsWidth)
{
    TSkinFMXLabel label;
    // The label starts at (5,6), so the test can check that auto-size keeps the position.
    label.SetBounds(5, 6, 60, 20);
    TSkinTextParam &text = *label.SelfOwnMaterial()->DrawCaptionParam();
    text.SetFontSize(16);
    label.SetCaption(QStringLiteral("A caption longer than sixty units"));
    EXPECT_EQ(label.Width(), 60) << "no auto-size yet";
    label.SetAutoSize(true);
    const QFontMetricsF metrics(text.font());
    // Checked within one unit because the width is the advance rounded up.
    EXPECT_NEAR(label.Width(), metrics.horizontalAdvance(label.Caption()), 1);
    EXPECT_EQ(label.Position()->X(), 5);
    const float oneLine = label.Height();

    // Narrowed back to 60 with word wrap on, the label keeps its width and must wrap the caption
    // to more than two lines.
    label.SetWidth(60);
    text.SetIsWordWrap(true);
    EXPECT_EQ(label.Width(), 60);
    EXPECT_GT(label.Height(), 2 * oneLine);
}

TEST(SkinButton, PressedCaptionMovesAndFades)
{
    TSkinFMXButton button;
    button.SetBounds(0, 0, 80, 30);
    button.SetCaption(QStringLiteral("OK"));
    TSkinTextParam &caption = *button.SelfOwnMaterial()->DrawCaptionParam();
    caption.SetFontHorzAlign(TSkinAlign::skaCenter);
    // The unpressed picture; after the release the view must draw exactly this again.
    const QImage up = grabbed(button);
    caption.SetMouseDownEffect(sdeOffset | sdeAlpha);
    QTest::mousePress(button.view(), Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_TRUE(button.isPressed());
    EXPECT_NE(grabbed(button), up);
    QTest::mouseRelease(button.view(), Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(grabbed(button), up);
}

TEST(SkinCheckBox, ClickTicksAndTellsTheScript)
{
    TSkinFMXCheckBox check;
    QStringList heard;
    check.OnChange = toolkit::TNotifyEvent([&](QObject *) { heard << QStringLiteral("change"); });
    check.OnClick = toolkit::TNotifyEvent([&](QObject *) { heard << QStringLiteral("click"); });
    // Click ticks the box, which fires OnChange, and then the base click fires OnClick, in that
    // order.
    check.Click();
    EXPECT_TRUE(check.Checked());
    check.SetChecked(true);  // unchanged: no event
    EXPECT_EQ(heard, (QStringList{QStringLiteral("change"), QStringLiteral("click")}));
}

TEST(SkinEdit, FilterLimitsTypingNotScripts)
{
    TSkinFMXEdit edit;
    edit.SetFilterChar(QStringLiteral("0123456789"));
    auto *line = qobject_cast<QLineEdit *>(edit.view());
    ASSERT_NE(line, nullptr);
    // The validator rejects the "a" while both digits go through.
    QTest::keyClicks(line, QStringLiteral("4a2"));
    EXPECT_EQ(edit.Text(), QStringLiteral("42"));
    // SetText bypasses the filter, and clearing the filter lets a typed letter in again.
    edit.SetText(QStringLiteral("abc"));
    EXPECT_EQ(edit.Text(), QStringLiteral("abc"));
    edit.SetFilterChar(QString());
    QTest::keyClicks(line, QStringLiteral("x"));
    EXPECT_EQ(edit.Text(), QStringLiteral("abcx"));
}

TEST(SkinDateEdit, PickedDaysReachTheControl)
{
    TSkinFMXDateEdit edit;
    int changes = 0;
    edit.OnChange = toolkit::TNotifyEvent([&](QObject *) { ++changes; });
    // Adding 0.75 moves the value to 18:00 of the same day; Date() must return the whole day.
    edit.SetDate(rtl::EncodeDate(2025, 1, 31) + 0.75);  // the time of day is dropped
    EXPECT_EQ(edit.Date(), rtl::EncodeDate(2025, 1, 31));
    auto *view = qobject_cast<QDateEdit *>(edit.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->date(), QDate(2025, 1, 31));
    view->setDate(QDate(2025, 2, 1));
    EXPECT_EQ(edit.Date(), rtl::EncodeDate(2025, 2, 1));
    // One change comes from SetDate and one from the view's setDate.
    EXPECT_EQ(changes, 2);
}

TEST(SkinDateEdit, ShowsTheDayInTheShortDateFormat)
{
    // Each format setting is made the default before the edit is created and restored afterwards,
    // so the view's text must match DateToStr under both.
    for (const rtl::FormatSettings *settings : {&rtl::englishFormatSettings(), &rtl::turkishFormatSettings()}) {
        const rtl::FormatSettings previous = rtl::defaultFormatSettings();
        rtl::setDefaultFormatSettings(*settings);
        TSkinFMXDateEdit edit;
        edit.SetDate(rtl::EncodeDate(2024, 3, 9));
        auto *view = qobject_cast<QDateEdit *>(edit.view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->text(), rtl::DateToStr(edit.Date()));
        rtl::setDefaultFormatSettings(previous);
    }
}

TEST(SkinLabel, ClicksReachTheLabel)
{
    TSkinFMXLabel label;
    int clicks = 0;
    label.OnClick = toolkit::TNotifyEvent([&](QObject *) { ++clicks; });
    // A left click on the label's view reaches OnClick exactly once.
    QTest::mouseClick(label.view(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}
