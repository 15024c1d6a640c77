/*
 * Tests the styled edit, label, panel, button, image, search and date controls and the typed-field
 * helpers by building a control, changing its kind, settings object or picture address, then
 * checking values read back or pixels grabbed from its view. PictureServer, TempProject and
 * QuietDialogs each install themselves only while they live: a server that records every requested
 * address, a files folder and a dialog recorder. ScopedFormatSettings swaps the process-wide
 * format settings, so number and date text can be checked under both decimal conventions.
 */
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/styled/typed_field.h"
#include "host/controls/testsupport/picture_server.h"
#include "rtl/date_time.h"
#include "rtl/format_settings.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace host::controls;
using controlstest::PictureServer;
using controlstest::QuietDialogs;
using controlstest::TempProject;

namespace {

// The process default format settings for the length of a test.
class ScopedFormatSettings {
public:
    // Saves the settings in force before installing the new ones, so the destructor puts back
    // whatever was there, including an outer scope's settings when two of these nest.
    explicit ScopedFormatSettings(const rtl::FormatSettings &settings) : previous_(rtl::defaultFormatSettings())
    {
        rtl::setDefaultFormatSettings(settings);
    }
    ~ScopedFormatSettings() { rtl::setDefaultFormatSettings(previous_); }

private:
    // A copy of the default settings taken at construction, which the destructor reinstalls.
    rtl::FormatSettings previous_;
};

// Renders the control's whole view and reads one pixel, so tests check fill, corners and
// transparency as actually drawn, in the view's own pixel coordinates.
QRgb pixelAt(toolkit::TControl &control, int x, int y) { return control.view()->grab().toImage().pixel(x, y); }

} // namespace

// ---- typed fields -----------------------------------------------------------------------------

struct TypedFieldCase {
    TTypeOfField kind;
    const char *text;
    bool turkish;  // "," decimal mark, "." thousands
    // The expected FieldTextAsFloat result, compared exactly.
    double value;
    // The expected FieldTextIsNull result for this kind.
    bool isNull;
};

TEST(TypedField, ReadsEitherDecimalMarkAndNeverRaises)
{
    // The table shows that "1,5" reads as 1.5 under both conventions, that "0" and "0.00" count as
    // null for a float while an empty integer or date field never does, and that unreadable text
    // such as "1.2.3" gives 0 instead of raising.
    const TypedFieldCase cases[] = {
        {taFloat, "", false, 0, true},          {taFloat, "  ", true, 0, true},
        {taFloat, "0", false, 0, true},         {taFloat, "0.00", false, 0, true},
        {taFloat, "0,00", true, 0, true},       {taFloat, "+", false, 0, true},
        {taFloat, "-", true, 0, true},          {taFloat, "INF", false, 0, true},
        {taFloat, "1", false, 1, false},        {taFloat, "1.5", false, 1.5, false},
        {taFloat, "1,5", false, 1.5, false},    {taFloat, "1,5", true, 1.5, false},
        {taFloat, "1.5", true, 1.5, false},     {taFloat, " -2,25 ", true, -2.25, false},
        {taFloat, "abc", false, 0, true},       {taFloat, "1.2.3", false, 0, true},
        {taInteger, "", false, 0, false},       {taInteger, "0", false, 0, false},
        {taString, " ", false, 0, true},        {taString, "x", false, 0, false},
        {taDate, "", false, 0, false},
    };
    for (const TypedFieldCase &c : cases) {
        const rtl::FormatSettings &settings =
            c.turkish ? rtl::turkishFormatSettings() : rtl::englishFormatSettings();
        const QString text = QString::fromUtf8(c.text);
        // The trace names the text, the convention and the kind, so a failing row can be told
        // apart from the others.
        SCOPED_TRACE(text.toStdString() + (c.turkish ? " tr" : " en") + " kind " + std::to_string(c.kind));
        // The value is checked for every kind because FieldTextAsFloat ignores the kind; a string
        // field holding "x" still reads as 0.
        EXPECT_EQ(FieldTextAsFloat(text, settings), c.value);
        EXPECT_EQ(FieldTextIsNull(c.kind, text, settings), c.isNull);
    }
}

TEST(TypedField, FloatEditTakesTheLocalDecimalMarkWhenTyped)
{
    // Runs once per convention; the scoped settings are the process default the edit reads when it
    // filters typed keys.
    for (const rtl::FormatSettings *settings : {&rtl::englishFormatSettings(), &rtl::turkishFormatSettings()}) {
        ScopedFormatSettings scoped(*settings);
        TMvProEdit edit;
        edit.SetMvTypeOfField(taFloat);
        auto *line = qobject_cast<QLineEdit *>(edit.view());
        ASSERT_NE(line, nullptr);
        // The "x" is dropped by the float filter while the local mark passes, so typing "1x,5"
        // under the Turkish settings leaves "1,5".
        QTest::keyClicks(line, QStringLiteral("1x") + settings->decimalSeparator + QStringLiteral("5"));
        EXPECT_EQ(edit.Text(), QStringLiteral("1") + settings->decimalSeparator + QStringLiteral("5"));
        EXPECT_EQ(edit.GetAsFloat(), 1.5);
        EXPECT_FALSE(edit.IsNull());
        EXPECT_EQ(edit.KeyboardType(), toolkit::TVirtualKeyboardType::DecimalNumberPad);
    }
}

TEST(TypedField, KindsSetAndClearTheFilter)
{
    TMvProEdit edit;
    edit.SetMvTypeOfField(taInteger);
    // The integer kind installs a digits-only filter.
    EXPECT_EQ(edit.FilterChar(), QStringLiteral("0123456789"));
    edit.SetFilterChar(QStringLiteral("01"));
    // Setting the same kind again must not reapply the filter, so the custom "01" survives.
    edit.SetMvTypeOfField(taInteger);  // unchanged: nothing happens
    EXPECT_EQ(edit.FilterChar(), QStringLiteral("01"));
    edit.SetMvTypeOfField(taTime);  // changes only the stored kind
    EXPECT_EQ(edit.FilterChar(), QStringLiteral("01"));
    // The string kind installs an empty filter, removing the custom one.
    edit.SetMvTypeOfField(taString);
    EXPECT_TRUE(edit.FilterChar().isEmpty());
    // With empty text an integer field is still not null, since only string and float kinds can be
    // null.
    edit.SetText(QString());
    edit.SetMvTypeOfField(taInteger);
    EXPECT_FALSE(edit.IsNull());
}

// ---- settings object --------------------------------------------------------------------------

TEST(ProSettings, TheSettingsFlagsDecideFillAndRounding)
{
    TMvProPanel panel;
    panel.SetBounds(0, 0, 60, 40);
    // The settings object belongs to the panel; it is handed back to SetmvProSettings after each
    // edit so the fields reach the skin material.
    TMVProSettings &settings = *panel.mvProSettings();
    settings.BackgroundColor = 0xFFFF0000;
    settings.RoundHeight = 8;
    settings.RoundWidth = 8;
    panel.SetmvProSettings(&settings);
    // With IsFill still false the colour and radii are stored but nothing is painted, so the
    // centre pixel stays fully transparent.
    EXPECT_FALSE(panel.SelfOwnMaterial()->BackColor()->IsFill());
    EXPECT_FALSE(panel.SelfOwnMaterial()->BackColor()->IsRound());
    EXPECT_EQ(qAlpha(pixelAt(panel, 30, 20)), 0) << "unfilled";

    // Turning on IsFill alone paints red into the corners, because with IsRound false the radius
    // of 8 is not used.
    settings.IsFill = true;
    panel.SetmvProSettings(&settings);
    EXPECT_EQ(pixelAt(panel, 30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(panel, 0, 0), qRgb(255, 0, 0)) << "square corner with IsRound false";

    // With IsRound on, the radius-8 corner leaves pixel (0,0) transparent while the centre keeps
    // its fill.
    settings.IsRound = true;
    panel.SetmvProSettings(&settings);
    EXPECT_EQ(qAlpha(pixelAt(panel, 0, 0)), 0) << "rounded corner";
    EXPECT_EQ(pixelAt(panel, 30, 20), qRgb(255, 0, 0));
}

TEST(ProSettings, AFreshSettingsObjectWritesItsZeroValues)
{
    TMvProLabel label;
    label.SetCaption(QStringLiteral("x"));
    // A default-constructed settings object holds zero values, and applying it overwrites the
    // caption parameters with them instead of keeping earlier ones.
    TMVProSettings fresh;
    label.SetmvProSettings(&fresh);
    const TSkinTextParam &text = *label.SelfOwnMaterial()->DrawCaptionParam();
    EXPECT_EQ(text.FontSize(), 0);
    EXPECT_TRUE(text.FontName().isEmpty());
    EXPECT_EQ(text.FontColor(), 0u);
    EXPECT_EQ(text.FontHorzAlign(), TSkinAlign::skaLeading);
    // A null settings pointer raises an error derived from std::exception.
    EXPECT_THROW(label.SetmvProSettings(nullptr), std::exception);
}

TEST(ProSettings, EditAlignmentGoesToSkinAndOwnText)
{
    TMvProEdit edit;
    TMVProSettings &settings = *edit.mvProSettings();
    // Trailing horizontal and leading vertical alignment must reach both the edit's own text
    // alignment and the skin's caption parameter.
    settings.FontHorzAlign = salTrailing;
    settings.FontVertAlign = salLeading;
    settings.FontColor = 0xFF00FF00;
    // A style set through TextSettings is carried over to the edit's own font.
    settings.TextSettings()->Font()->SetStyle(toolkit::fsBold);
    edit.SetmvProSettings(&settings);
    EXPECT_EQ(edit.TextAlign(), toolkit::TTextAlign::Trailing);
    EXPECT_EQ(edit.VertTextAlign(), toolkit::TTextAlign::Leading);
    EXPECT_EQ(edit.SelfOwnMaterial()->DrawCaptionParam()->FontHorzAlign(), TSkinAlign::skaTrailing);
    EXPECT_EQ(edit.FontColor(), 0xFF00FF00u);
    EXPECT_EQ(edit.Font()->Style(), toolkit::TFontStyles(toolkit::fsBold));
}

// ---- pictures ---------------------------------------------------------------------------------

TEST(ProImage, SameAddressTwiceDownloadsOnceAndAFailureKeepsThePicture)
{
    PictureServer server;
    TempProject project;
    QuietDialogs quiet;
    TMvProImage image;
    image.mvSetImage(QStringLiteral("https://media.invalid/pics/a.png"));
    // The repeated address issues no second request, so exactly one download is recorded.
    image.mvSetImage(QStringLiteral("https://media.invalid/pics/a.png"));
    EXPECT_EQ(server.requests.size(), 1);
    ASSERT_FALSE(image.Picture()->IsEmpty());
    EXPECT_EQ(image.Picture()->Pixel(0, 0), server.color);

    // The address contains "missing", so the server answers 404; the earlier picture stays and the
    // quiet dialogs record exactly one message.
    image.mvSetImage(QStringLiteral("https://media.invalid/pics/missing.png"));
    EXPECT_EQ(image.Picture()->Pixel(0, 0), server.color);
    EXPECT_EQ(quiet.dialogs.messages().size(), 1);
}

TEST(ProImage, WithoutAProjectFolderThePictureComesStraightFromTheAddress)
{
    PictureServer server;
    TMvProImage image;
    image.mvSetImage(QStringLiteral("https://media.invalid/b.png"));
    // With no TempProject installed, PictureUrl keeps the address as given and the picture still
    // loads from the server.
    EXPECT_EQ(image.PictureUrl(), QStringLiteral("https://media.invalid/b.png"));
    EXPECT_EQ(image.Picture()->Pixel(1, 1), server.color);
}

TEST(ProButton, PictureSourceLoadsTheNormalPicture)
{
    PictureServer server;
    QTemporaryDir folder;
    TMvProButton button;
    // After the settings are applied, the downloaded file is found in this folder under the last
    // segment of the address.
    button.PictureSourcePath = folder.path();
    button.mvProSettings()->PictureSource = QStringLiteral("https://media.invalid/c.png");
    button.mvProSettings()->PictureStretch = true;
    // Passing the button's own settings back applies PictureSource and PictureStretch; the picture
    // parameter then reports stretch and not auto-fit.
    button.SetmvProSettings(button.mvProSettings());
    EXPECT_TRUE(button.SelfOwnMaterial()->DrawPicParam()->IsStretch());
    EXPECT_FALSE(button.SelfOwnMaterial()->DrawPicParam()->IsAutoFit());
    EXPECT_EQ(button.NormalPicture()->Pixel(0, 0), server.color);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("c.png"))));
}

// ---- search edit and date edit ----------------------------------------------------------------

TEST(ProSearchEdit, TheIconStaysSquareAndTheBarcodeIconReplacesIt)
{
    PictureServer server;
    TempProject project;
    QTemporaryDir iniFolder;
    // A temporary settings file supplies the media server base, and ScopedSettings installs it so
    // the icons are fetched from that base plus their paths.
    platform::Settings settings(iniFolder.filePath(QStringLiteral("morvane.ini")));
    settings.setValue(QString::fromLatin1(kMediaServerURL.name), QStringLiteral("https://media.invalid"));
    platform::ScopedSettings installed(settings);

    TMvProSearchEdit edit;
    ASSERT_NE(edit.SearchIcon, nullptr);
    EXPECT_EQ(edit.TextPrompt(), QStringLiteral("Search Here ..."));
    EXPECT_EQ(edit.SearchIcon->Owner(), &edit);
    // Setting the height to 40 gives the icon a width of 40, keeping it square.
    edit.SetHeight(40);
    EXPECT_EQ(edit.SearchIcon->Width(), 40);
    EXPECT_EQ(edit.SearchIcon->Align(), toolkit::TAlignLayout::Right);
    // Constructing the edit already fetched the search icon, in a single request.
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("https://media.invalid") + kSearchIconPath});

    // Switching barcode reading off while it is already off makes no request; switching it on
    // fetches the barcode icon.
    edit.SetmvBarcodeReader(false);
    EXPECT_EQ(server.requests.size(), 1);
    edit.SetmvBarcodeReader(true);
    EXPECT_EQ(server.requests.last(), QStringLiteral("https://media.invalid") + kBarcodeIconPath);
}

TEST(ProDateEdit, DateStrFollowsTheGlobalFormat)
{
    TMvProDateEdit edit;
    // The stored date is formatted when read, so the same edit gives a different string under each
    // scoped setting.
    edit.SetDate(rtl::EncodeDate(2024, 3, 9));
    {
        ScopedFormatSettings tr(rtl::turkishFormatSettings());
        // The Turkish format gives day, month and year separated by dots, with the month
        // zero-padded.
        EXPECT_EQ(edit.GetDateStr(), QStringLiteral("9.03.2024"));
    }
    ScopedFormatSettings en(rtl::englishFormatSettings());
    // The English format puts the month first and separates with slashes.
    EXPECT_EQ(edit.GetDateStr(), QStringLiteral("3/9/2024"));
}

TEST(ProEdit, PositionSettersStoreTheIntegers)
{
    TMvProEdit edit;
    // The setter writes both Left/Top and the Position point.
    edit.mvSetPosition(12, 34);
    EXPECT_EQ(edit.Left(), 12);
    EXPECT_EQ(edit.Top(), 34);
    EXPECT_EQ(edit.Position()->X(), 12);
    EXPECT_EQ(edit.Position()->Y(), 34);
}
