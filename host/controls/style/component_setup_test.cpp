/*
 * Unit tests for the style conversions and for TmvComponentSetup used directly. The value tests
 * fix how colours, alignment words and list types convert and which inputs throw. The setup tests
 * build one control, apply a style text to it, and check the resulting properties and material
 * params. They cover key order, exact-class matching, per-kind effects such as edit font colour
 * and date-edit size, and what remains when a key throws.
 */
#include "host/controls/style/component_setup.h"
#include "host/controls/style/style_text.h"
#include "host/controls/style/style_values.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/testsupport/picture_server.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

using namespace host::controls;
using toolkit::TAlignLayout;

namespace {

// A new setup object for each call; the class has no members, so nothing carries over between
// calls.
void setup(toolkit::TComponent &control, const char *json)
{
    TmvComponentSetup().SetupComponent(&control, QString::fromUtf8(json));
}

// The label's own material background, where the background, corner and border keys are written.
const TSkinRectParam &back(const TSkinFMXControl &control) { return *control.SelfOwnMaterial()->BackColor(); }

} // namespace

TEST(StyleValues, Colours)
{
    // A six-digit hex value, with or without '#', becomes opaque, as "#102030" becomes 0xFF102030.
    // "null" in any case gives 0 from StyleColor, while MvHexToColor throws on it.
    const std::pair<const char *, toolkit::TAlphaColor> good[] = {
        {"#102030", 0xFF102030}, {"102030", 0xFF102030},  {"#aBcDeF", 0xFFABCDEF},
        {"80102030", 0xFF801020}, {"1020#30", 0xFF102030}, {"null", 0}, {"NULL", 0},
    };
    for (const auto &[text, color] : good)
        EXPECT_EQ(StyleColor(QString::fromUtf8(text)), color) << text;
    for (const char *bad : {"", "FF", "#FFFF", "GGHHII", "$102030", "1 2030"})
        EXPECT_THROW(StyleColor(QString::fromUtf8(bad)), rtl::EConvertError) << bad;
    EXPECT_THROW(MvHexToColor(QStringLiteral("null")), rtl::EConvertError);
}

TEST(StyleValues, Words)
{
    // Alignment words are trimmed and matched ignoring case; an unknown word, including "alClient"
    // and the empty string, gives None.
    const std::pair<const char *, TAlignLayout> aligns[] = {
        {"Top", TAlignLayout::Top},          {" client ", TAlignLayout::Client},
        {"MOSTRIGHT", TAlignLayout::MostRight}, {"Contents", TAlignLayout::Contents},
        {"FitRight", TAlignLayout::FitRight}, {"None", TAlignLayout::None},
        {"alClient", TAlignLayout::None},     {"", TAlignLayout::None},
    };
    for (const auto &[word, align] : aligns)
        EXPECT_EQ(StyleAlignWord(QString::fromUtf8(word)), align) << word;
    // Horizontal and vertical words share one mapping: left and top give leading, right and bottom
    // give trailing, and center and middle give center.
    const std::pair<const char *, TSkinAlign> textAligns[] = {
        {"left", TSkinAlign::skaLeading},    {"TOP", TSkinAlign::skaLeading},   {"center", TSkinAlign::skaCenter},
        {"right", TSkinAlign::skaTrailing},  {"bottom", TSkinAlign::skaTrailing}, {"middle", TSkinAlign::skaCenter},
    };
    for (const auto &[word, align] : textAligns)
        EXPECT_EQ(StyleTextAlignWord(QString::fromUtf8(word)), align) << word;
    EXPECT_EQ(StyleListTypeWord(QStringLiteral("cart")), lvtIcon);
    EXPECT_EQ(StyleListTypeWord(QStringLiteral("Fluid")), lvtWaterfall);
    EXPECT_EQ(StyleListTypeWord(QStringLiteral("grid")), lvtList);
}

TEST(StyleText, ObjectOrArrayKeysIgnoringCaseAndBracketsKept)
{
    // The same keys are read from an object and from an array whose first element is the object,
    // and the square brackets inside a value are kept.
    for (const char *json : {R"({"Width": 100, "caption": "[a] b"})", R"([{"width": 100, "Caption": "[a] b"}, {}])"}) {
        const TStyleText style(QString::fromUtf8(json));
        EXPECT_EQ(style.integer(QStringLiteral("WIDTH")), 100) << json;
        EXPECT_EQ(style.text(QStringLiteral("caption")), QStringLiteral("[a] b")) << json;
    }
    EXPECT_EQ(TStyleText(QStringLiteral(R"({"w": "42"})")).integer(QStringLiteral("w")), 42);
    // A fractional number rounds to the nearest integer, so 41.6 gives 42.
    EXPECT_EQ(TStyleText(QStringLiteral(R"({"w": 41.6})")).integer(QStringLiteral("w")), 42);
    EXPECT_EQ(TStyleText(QStringLiteral(R"({"w": 7})")).text(QStringLiteral("w")), QStringLiteral("7"));
    EXPECT_THROW(TStyleText(QStringLiteral(R"({"w": "wide"})")).integer(QStringLiteral("w")), rtl::EConvertError);
    for (const char *notStyle : {"", "Width: 100", "{\"Width\": ", "[]", "[1]", "42"})
        EXPECT_TRUE(TStyleText(QString::fromUtf8(notStyle)).isEmpty()) << notStyle;
}

TEST(ComponentSetup, LabelKeysInTheirOrder)
{
    TMvProLabel label;
    // The keys are written in a different order and case from the table. The unknown vertical word
    // "sideways" is still expected to give center.
    setup(label, R"({"width": 100, "caption": "Hi", "PositionX": 7, "Align": " client ",
                   "TextColor": "#FF0000", "TextSize": 18, "TextHorizontalAlign": "bottom",
                   "TextVerticalAlign": "sideways", "MarginTop": 1, "MarginBottom": 2, "MarginRight": 3,
                   "MarginLeft": 4, "RoundWidth": 6, "BorderWidth": 2, "AutoSize": "vertical"})");
    EXPECT_EQ(label.Caption(), QStringLiteral("Hi"));
    EXPECT_EQ(label.Align(), TAlignLayout::Client);
    EXPECT_EQ(label.Position()->X(), 7);
    const TSkinTextParam &text = *label.SelfOwnMaterial()->DrawCaptionParam();
    EXPECT_EQ(text.FontColor(), 0xFFFF0000u);
    EXPECT_EQ(text.FontSize(), 18);
    EXPECT_EQ(text.FontHorzAlign(), TSkinAlign::skaTrailing);
    EXPECT_EQ(text.FontVertAlign(), TSkinAlign::skaCenter);
    EXPECT_TRUE(text.IsWordWrap());
    EXPECT_TRUE(label.AutoSize());
    // Expected as left 1... the rect is left 4, top 1, right 3, bottom 2, taken from the four
    // margin keys.
    EXPECT_EQ(label.Margins()->Rect(), (toolkit::TRectF{4, 1, 3, 2}));
    EXPECT_TRUE(back(label).IsRound());
    EXPECT_EQ(back(label).RoundWidth(), 6);
    EXPECT_EQ(back(label).BorderWidth(), 2);

    // A label given only a width changes only that width.
    TMvProLabel plain;
    setup(plain, R"({"width": 100})");
    EXPECT_EQ(plain.Width(), 100);
}

TEST(ComponentSetup, NullBackgroundStillSwitchesTheFillOn)
{
    TMvProPanel panel;
    // The panel row has no ListType or caption key, so those values are ignored without error.
    setup(panel, R"({"BackgroundColor": "null", "ListType": "Cart", "caption": "x"})");
    EXPECT_EQ(back(panel).FillColor(), 0u);
    EXPECT_TRUE(back(panel).IsFill());
    EXPECT_FALSE(panel.SelfOwnMaterial()->IsTransparent());
}

TEST(ComponentSetup, BoldOnlyForLowerCaseYes)
{
    TMvProButton button;
    setup(button, R"({"TextBold": "Yes"})");
    EXPECT_EQ(button.SelfOwnMaterial()->DrawCaptionParam()->FontStyle(), toolkit::TFontStyles());
    // Italic is set first, and the later "yes" replaces the whole style with bold alone.
    button.SelfOwnMaterial()->DrawCaptionParam()->SetFontStyle(toolkit::fsItalic);
    setup(button, R"({"TextBold": "yes"})");
    EXPECT_EQ(button.SelfOwnMaterial()->DrawCaptionParam()->FontStyle(), toolkit::TFontStyles(toolkit::fsBold));
}

TEST(ComponentSetup, StretchWinsOverFitAndUrlClearsTheCaptionEvenWhenItFails)
{
    // The picture server and the quiet dialogs capture the image requests and the error message,
    // so the test runs without real downloads or visible dialogs.
    controlstest::PictureServer server;
    controlstest::TempProject project;
    controlstest::QuietDialogs quiet;
    TMvProButton button;
    button.SetCaption(QStringLiteral("Go"));
    // ImgFit's upper-case "YES" counts because that comparison ignores case. The invalid URL
    // fails, and the single captured message confirms it.
    setup(button, R"({"ImgFit": "YES", "ImgStretch": "yes", "ImgUrl": "https://media.invalid/missing.png"})");
    const TSkinPictureParam &picture = *button.SelfOwnMaterial()->DrawPicParam();
    EXPECT_TRUE(picture.IsStretch());
    EXPECT_FALSE(picture.IsAutoFit());
    EXPECT_TRUE(button.Caption().isEmpty());
    EXPECT_TRUE(button.NormalPicture()->IsEmpty());
    EXPECT_EQ(quiet.dialogs.messages().size(), 1);

    TMvProImage image;
    // ImgFit "no" changes nothing, and the picture is still expected to load with the server's
    // colour.
    setup(image, R"({"ImgUrl": "https://media.invalid/d.png", "ImgFit": "no"})");
    EXPECT_EQ(image.Picture()->Pixel(0, 0), server.color);
}

TEST(ComponentSetup, EditTextColourLeavesOnlyTheFamilyToTheStyle)
{
    TMvProEdit edit;
    // TextBold "yes" reaches the edit through its material's caption param.
    setup(edit, R"({"caption": "typed", "TextColor": "00FF00", "PromptText": "Name", "TextBold": "yes"})");
    EXPECT_EQ(edit.Text(), QStringLiteral("typed"));
    EXPECT_EQ(edit.TextPrompt(), QStringLiteral("Name"));
    EXPECT_EQ(edit.StyledSettings(), toolkit::TStyledSettings(toolkit::TStyledSetting::Family));
    EXPECT_EQ(edit.FontColor(), 0xFF00FF00u);
    EXPECT_EQ(edit.SelfOwnMaterial()->DrawCaptionParam()->FontColor(), 0xFF00FF00u);
    EXPECT_TRUE(edit.SelfOwnMaterial()->DrawCaptionParam()->FontStyle().testFlag(toolkit::fsBold));
}

TEST(ComponentSetup, DateEditSizeReachesItsOwnText)
{
    TMvProDateEdit edit;
    // The date-edit row has no Caption key, so "ignored" is not written anywhere.
    setup(edit, R"({"TextSize": 21, "Height": 30, "caption": "ignored"})");
    EXPECT_EQ(edit.Font()->Size(), 21);
    EXPECT_EQ(edit.SelfOwnMaterial()->DrawCaptionParam()->FontSize(), 21);
    EXPECT_EQ(edit.Height(), 30);
}

TEST(ComponentSetup, OnlyTheExactClassesAreStyled)
{
    // A subclass, a skin base class outside the table, and a null component must all pass through
    // unchanged, with no error.
    TMvProSearchEdit search;
    setup(search, R"({"caption": "x", "Width": 33})");
    EXPECT_TRUE(search.Text().isEmpty());
    EXPECT_NE(search.Width(), 33);
    TSkinFMXLabel skin;
    setup(skin, R"({"Width": 33})");
    EXPECT_NE(skin.Width(), 33);
    TmvComponentSetup().SetupComponent(nullptr, QStringLiteral(R"({"Width": 33})"));
}

TEST(ComponentSetup, AFailingKeyKeepsWhatCameBefore)
{
    TMvProLabel label;
    // "FF" is not a valid colour and throws. Width comes before BackgroundColor in the label row
    // and RoundHeight after it, so only Width is applied.
    EXPECT_THROW(setup(label, R"({"RoundHeight": 9, "BackgroundColor": "FF", "Width": 55})"), rtl::EConvertError);
    EXPECT_EQ(label.Width(), 55) << "Width comes before BackgroundColor";
    EXPECT_EQ(back(label).RoundHeight(), 0) << "RoundHeight comes after it";
    EXPECT_THROW(setup(label, R"({"Height": "tall"})"), rtl::EConvertError);

    TMvProLabel untouched;
    // Text that is not a style, and a cut-off object, both give an empty style, so the label keeps
    // its default width.
    setup(untouched, "not json at all");
    setup(untouched, R"({"Width": )");
    EXPECT_EQ(untouched.Width(), TMvProLabel().Width());
}
