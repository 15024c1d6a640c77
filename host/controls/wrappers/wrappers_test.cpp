/*
 * Tests the wrapper controls with GoogleTest, each case building its controls directly and reading
 * back through their public properties. Caption and tag aliases run as a typed suite over button
 * and label, while layout sizing, the menu slide, number steps and sensor readings use tables of
 * cases. Table loops name the failing row with SCOPED_TRACE or a streamed message. Checks that
 * depend on queued work call processEvents first. The QR case needs the zbarimg program and
 * decodes a saved picture of the control.
 */
#include "host/controls/wrappers/input_steps.h"
#include "host/controls/wrappers/layout_wrappers.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/controls/wrappers/utility_objects.h"
#include "rtl/exception.h"
#include "rtl/random.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace host::controls;
using toolkit::TAlignLayout;

// ---- captions, tags, typed edit ---------------------------------------------------------------

template <class T>
class CaptionReadBack : public ::testing::Test {};
using CaptionControls = ::testing::Types<TMvButton, TMvLabel>;
// Every TYPED_TEST in the suite runs once for TMvButton and once for TMvLabel.
TYPED_TEST_SUITE(CaptionReadBack, CaptionControls);

TYPED_TEST(CaptionReadBack, CaptionIsTheTextShownAndTagsShareOneText)
{
    TypeParam control;
    control.SetText(QStringLiteral("set as text"));
    EXPECT_EQ(control.property("Caption").toString(), QStringLiteral("set as text"));
    control.SetCaption(QStringLiteral("set as caption"));
    EXPECT_EQ(control.Text(), QStringLiteral("set as caption"));
    control.setProperty("MvTag", QStringLiteral("t"));
    EXPECT_EQ(control.BtTag, QStringLiteral("t"));
    // Reading Y through Position() shows that mvSetPosition moves the control itself, not only
    // what Top reports.
    control.mvSetPosition(3, 4);
    EXPECT_EQ(control.Left(), 3);
    EXPECT_EQ(control.Position()->Y(), 4);
}

TEST(MvEdit, TypedFieldResetsTheKeyboardAndTakesBothMarks)
{
    TMvEdit edit;
    // An email keyboard chosen first must give way to the default once a kind is set.
    edit.SetKeyboardType(toolkit::TVirtualKeyboardType::EmailAddress);
    edit.SetMvTypeOfField(taTime);
    EXPECT_EQ(edit.KeyboardType(), toolkit::TVirtualKeyboardType::Default);
    edit.SetMvTypeOfField(taFloat);
    EXPECT_TRUE(edit.filterChar().contains(u','));
    // A float field takes both the comma and the current decimal separator, whatever the locale
    // uses.
    EXPECT_TRUE(edit.filterChar().contains(rtl::defaultFormatSettings().decimalSeparator));
    EXPECT_EQ(edit.KeyboardType(), toolkit::TVirtualKeyboardType::DecimalNumberPad);
    edit.SetMvTypeOfField(taDate);
    EXPECT_TRUE(edit.filterChar().isEmpty());
}

TEST(MvSkinFMXEdit, KindIsOnlyStoredAndReadsAsTheStyledEdit)
{
    TMvSkinFMXEdit edit;
    edit.BtTypeOfField = taFloat;
    // The kind on the skinned edit sets no filter at all.
    EXPECT_TRUE(edit.FilterChar().isEmpty());
    edit.SetText(QStringLiteral(" 0 "));
    EXPECT_TRUE(edit.IsNull());
    edit.SetText(QStringLiteral("2,5"));
    EXPECT_EQ(edit.GetAsFloat(), 2.5);
    EXPECT_FALSE(edit.IsNull());
    edit.BtTypeOfField = taInteger;
    edit.SetText(QString());
    EXPECT_FALSE(edit.IsNull());
}

// ---- self-sizing layout -----------------------------------------------------------------------

namespace {

// One row of the auto-size table; expected is compared with the layout's height for vertical rows
// and its width otherwise.
struct WrapperLayoutCase {
    const char *name;
    TAutoResizeDirection direction;
    TAlignLayout layoutAlign;
    TAlignLayout secondAlign;
    bool secondVisible;
    bool clips;
    float expected;  // the layout's size along the direction
};

} // namespace

// Vertical: the first child starts at 10 and the second ends at 40 + 30 + 5 = 75, so 2 + 65 + 3 =
// 70; horizontal: 10 to 30 + 80 + 5 = 115 gives 110; counting the first child alone gives 2 + 20 +
// 3 = 25.
TEST(MvLayout, AutoResizeTable)
{
    // Children: (10, 10, 50x20) and (30, 40, 80x30) with a bottom and right
    // margin of 5; padding 2 on the leading side, 3 on the trailing one.
    const WrapperLayoutCase cases[] = {
        {"vertical spans both children", vertical, TAlignLayout::None, TAlignLayout::None, true, false,
         2 + (75 - 10) + 3},
        {"horizontal spans both children", horizontal, TAlignLayout::None, TAlignLayout::None, true, false,
         2 + (115 - 10) + 3},
        {"an invisible child does not count", vertical, TAlignLayout::None, TAlignLayout::None, false, false,
         2 + 20 + 3},
        {"a client child does not count", vertical, TAlignLayout::None, TAlignLayout::Client, true, false,
         2 + 20 + 3},
        {"a contents child does not count", horizontal, TAlignLayout::None, TAlignLayout::Contents, true, false,
         2 + 50 + 3},
        {"aligned left keeps its height", vertical, TAlignLayout::Left, TAlignLayout::None, true, false, 300},
        {"aligned top keeps its width", horizontal, TAlignLayout::Top, TAlignLayout::None, true, false, 300},
        {"clipping counts the padding alone", vertical, TAlignLayout::None, TAlignLayout::None, true, true, 5},
    };
    // Each row builds a fresh 300 by 300 host and layout, so a row whose size is left alone
    // expects 300.
    for (const WrapperLayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::TLayout host;
        host.SetBounds(0, 0, 300, 300);
        auto *layout = new TMvLayout(&host);
        layout->SetParent(&host);
        layout->SetBounds(0, 0, 300, 300);
        layout->Padding()->SetRect({2, 2, 3, 3});
        // With clipping on the children do not count, leaving the padding 2 + 3 = 5.
        layout->SetClipChildren(c.clips);
        auto *first = new TMvRecTangle(layout);
        first->SetParent(layout);
        first->SetBounds(10, 10, 50, 20);
        auto *second = new TMvRecTangle(layout);
        second->SetParent(layout);
        second->SetBounds(30, 40, 80, 30);
        second->Margins()->SetRect({0, 0, 5, 5});
        second->SetVisible(c.secondVisible);
        second->SetAlign(c.secondAlign);
        layout->SetAlign(c.layoutAlign);
        layout->SetAutoResize(c.direction);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.direction == vertical ? layout->Height() : layout->Width(), c.expected);
    }
}

TEST(MvLayout, FollowsItsChildrenOnceChosen)
{
    TMvLayout layout;
    auto *child = new TMvRecTangle(&layout);
    child->SetParent(&layout);
    child->SetBounds(0, 0, 40, 40);
    // Choosing the direction sizes the layout at once, without processEvents, and each later
    // change of a child resizes it again.
    layout.SetAutoResize(vertical);
    EXPECT_EQ(layout.Height(), 40);
    child->SetHeight(90);
    EXPECT_EQ(layout.Height(), 90);
    auto *below = new TMvRecTangle(&layout);
    below->SetParent(&layout);
    below->SetBounds(0, 100, 10, 10);
    // The new child ends at 100 + 10 = 110, below the first one's 90.
    EXPECT_EQ(layout.Height(), 110);
    // A deleted child no longer counts, so the height falls back to the first child's 90.
    delete below;
    EXPECT_EQ(layout.Height(), 90) << "shrinks again";
}

// ---- menu frame -------------------------------------------------------------------------------

TEST(MvMenuFrame, SlideValuesPerSideAndDirection)
{
    TMvMenuFrame frame;
    frame.SetBounds(0, 0, 400, 600);
    struct Slide {
        TMvMenuPosition side;
        bool open;
        float from, to;
    };
    // With a frame 400 wide and a menu 170 wide, the right menu opens from 400 + 170 + 30 = 600 to
    // 400 - 170 = 230 and the left one from -200 to 0; closing runs the same values backwards.
    const Slide slides[] = {
        {mvRight, true, 400 + 170 + 30, 400 - 170},
        {mvLeft, true, -(170 + 30), 0},
        {mvRight, false, 400 - 170, 400 + 170 + 30},
        {mvLeft, false, 0, -(170 + 30)},
    };
    for (const Slide &slide : slides) {
        SCOPED_TRACE(std::to_string(slide.side) + (slide.open ? " opening" : " closing"));
        frame.SetMenuPosition(slide.side);
        if (slide.open)
            frame.Show();
        else
            frame.CloseMenuBar();
        EXPECT_EQ(frame.menuAnimation->StartValue, slide.from);
        EXPECT_EQ(frame.menuAnimation->StopValue, slide.to);
        EXPECT_EQ(frame.startPosition(), slide.from);
        // The bar is aligned to the side it slides on, for opening and closing alike.
        EXPECT_EQ(frame.MenuBar->Align(), slide.side == mvRight ? TAlignLayout::Right : TAlignLayout::Left);
        EXPECT_TRUE(frame.menuAnimation->Running());
        // Stopping ends the slide at once; the frame stays visible after an opening and is hidden
        // after a closing.
        frame.menuAnimation->Stop();
        EXPECT_FALSE(frame.menuAnimation->Enabled);
        EXPECT_EQ(frame.Visible(), slide.open);
    }
}

TEST(MvMenuFrame, BuildsItsPartsAndABlankClickCloses)
{
    TMvMenuFrame frame;
    frame.SetBounds(0, 0, 400, 600);
    EXPECT_EQ(frame.RecBlankSpace->Align(), TAlignLayout::Client);
    EXPECT_FLOAT_EQ(frame.RecBlankSpace->Opacity(), 0.7f);
    EXPECT_EQ(frame.RecBlankSpace->Fill()->Color(), toolkit::claBlack);
    EXPECT_EQ(frame.MenuBar->Width(), 170);
    EXPECT_EQ(frame.MenuBar->Fill()->Color(), 0xFFF0FFFFu);
    EXPECT_EQ(frame.VertScrollBox->Align(), TAlignLayout::Client);
    EXPECT_EQ(frame.VertScrollBox->Margins()->Rect(), (toolkit::TRectF{10, 10, 10, 10}));
    EXPECT_EQ(frame.menuAnimation->PropertyName, QStringLiteral("Position.X"));
    EXPECT_FLOAT_EQ(frame.menuAnimation->Duration, 0.1f);

    // After the opening slide is stopped the bar sits at 400 - 170 = 230; a click on the blank
    // space starts closing, and stopping that slide hides the frame.
    frame.Show();
    frame.menuAnimation->Stop();
    EXPECT_EQ(frame.MenuBar->Position()->X(), 230);
    frame.RecBlankSpace->Click();
    EXPECT_FALSE(frame.isOpening());
    frame.menuAnimation->Stop();
    EXPECT_FALSE(frame.Visible());
}

// ---- number box, sensor, random, versions -----------------------------------------------------

TEST(InputSteps, NumberBoxLimits)
{
    struct Step {
        const char *text;
        bool up;
        const char *after;
    };
    // At or past the bound in the step's direction the value stays (100 up, 0 down, -3 down);
    // otherwise it moves by one without clamping, so 150 down gives 149 and -3 up gives -2. An
    // empty text counts as 0.
    const Step steps[] = {
        {"100", true, "100"}, {"99", true, "100"}, {"0", false, "0"}, {"1", false, "0"},
        {"", true, "1"},      {"", false, "0"},    {"150", false, "149"}, {"-3", true, "-2"}, {"-3", false, "-3"},
    };
    for (const Step &step : steps)
        EXPECT_EQ(NumberBoxStep(QString::fromUtf8(step.text), step.up, 0, 100), QString::fromUtf8(step.after))
            << step.text << (step.up ? " +" : " -");
    // Text that is not a whole number raises EConvertError instead of stepping.
    EXPECT_THROW(NumberBoxStep(QStringLiteral("1,5"), true, 0, 100), rtl::EConvertError);
}

TEST(InputSteps, SensorDirections)
{
    // Readings up to 0.11 either way give 0 on both axes; from 0.12 a positive reading gives 2 for
    // X and 1 for Y, and a negative one the reverse.
    const std::tuple<double, int, int> readings[] = {
        {0, 0, 0},     {0.11, 0, 0}, {0.12, 2, 1}, {-0.11, 0, 0},
        {-0.12, 1, 2}, {0.5, 2, 1},  {-1, 1, 2},
    };
    for (const auto &[reading, x, y] : readings) {
        EXPECT_EQ(MotionDirectionX(reading), x) << reading;
        EXPECT_EQ(MotionDirectionY(reading), y) << reading;
    }
}

TEST(MvMath, GenerateRandomExcludesTheUpperBound)
{
    // A fixed seed makes the draws the same on every run.
    rtl::SetRandomSeed(27);
    const TMvMath math;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(math.GenerateRandom(5, 6), 5);
    EXPECT_EQ(math.GenerateRandom(5, 5), 5);
    EXPECT_EQ(math.GenerateRandom(7, 3), 7);
    std::set<int> seen;
    // Four hundred draws from 0 to 10 must hit each of 0 to 9 and never 10.
    for (int i = 0; i < 400; ++i)
        seen.insert(math.GenerateRandom(0, 10));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The full int range needs the 64-bit difference; the result still stays below the upper
    // bound.
    const int wide = math.GenerateRandom(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(MvControl, NamesAndVersionText)
{
    TmvControl control;
    control.SetName(QStringLiteral("Helper1"));
    EXPECT_EQ(control.ComponentName(), QStringLiteral("Helper1"));
    EXPECT_EQ(control.ClassName(), QStringLiteral("TmvControl"));
    EXPECT_EQ(control.GetVersionNumber(1, 0, 2, 5), QStringLiteral("1.0.2.5"));
    // Each part is a signed qint8 and is printed as such, so -1 stays -1.
    EXPECT_EQ(control.GetVersionNumber(-1, 127, 0, 0), QStringLiteral("-1.127.0.0"));
    // A name starting with a digit fails the component's name check and raises.
    EXPECT_THROW(control.SetName(QStringLiteral("1bad")), std::exception);
}

// ---- QR code ----------------------------------------------------------------------------------

TEST(MvQRCode, TheImageDecodesBackToItsText)
{
    // The decoder is looked up on PATH; without it the test fails rather than being skipped.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/install-deps";
    QTemporaryDir dir;
    const QString texts[] = {QStringLiteral("MORVANE-27"), QStringLiteral("https://example.invalid/p?id=42&x=y")};
    for (const QString &text : texts) {
        TMvQRCodeGenerator code;
        code.SetBounds(0, 0, 240, 240);
        code.SetText(text);
        // Any QR code has at least 21 modules per side.
        EXPECT_GT(code.moduleCount(), 20);
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        // The picture is rendered from the control's 240 by 240 view, so the scaling and quiet
        // zone are part of what gets decoded.
        ASSERT_TRUE(code.view()->grab().save(path));
        QProcess decoder;
        decoder.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        // Waits up to 30 seconds; --raw prints only the decoded text, and trimming drops its
        // trailing newline.
        ASSERT_TRUE(decoder.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(decoder.readAllStandardOutput()).trimmed(), text);
    }
    TMvQRCodeGenerator empty;
    empty.SetText(QString());
    EXPECT_EQ(empty.moduleCount(), 0);
}

// ---- syntax memo and HTML text ----------------------------------------------------------------

namespace {

// The colour the highlighter gave the character at `column` of `line`.
QColor colourAt(QPlainTextEdit &editor, int line, int column)
{
    // The highlighter's spans live in the block layout's formats, not in the text; a column
    // outside every span gives an invalid colour, which matches no kind.
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length)
            return range.format.foreground().color();
    return QColor();
}

} // namespace

TEST(MvSyntaxMemo, ColoursWordsStringsAndCommentsOverLines)
{
    TMvSyntaxMemo memo;
    // The second line holds a keyword and a brace inside a string; the third opens a brace comment
    // that closes on the fourth before "x := 42".
    memo.SetText(QStringLiteral("begin // note\n  s := 'end { not a comment';\n  { open\n  still } x := 42;\nend."));
    auto *editor = qobject_cast<QPlainTextEdit *>(memo.view());
    ASSERT_NE(editor, nullptr);
    // The highlighter colours from the event loop, so the events must run before any colour is
    // read.
    QCoreApplication::processEvents();
    using H = TScriptHighlighter;
    EXPECT_EQ(colourAt(*editor, 0, 0), H::colorOf(H::Keyword));
    // Column 8 is the space after the slashes, already inside the line comment.
    EXPECT_EQ(colourAt(*editor, 0, 8), H::colorOf(H::Comment));
    EXPECT_EQ(colourAt(*editor, 1, 8), H::colorOf(H::String)) << "a word inside a string";
    // Column 16 is in "not", after the brace at 12; had that brace opened a comment, this would be
    // the comment colour.
    EXPECT_EQ(colourAt(*editor, 1, 16), H::colorOf(H::String)) << "a brace inside a string";
    EXPECT_EQ(colourAt(*editor, 3, 3), H::colorOf(H::Comment)) << "the comment goes on";
    // Column 15 is the 4 of 42, after the brace closes at column 8.
    EXPECT_EQ(colourAt(*editor, 3, 15), H::colorOf(H::Number)) << "and ends";
    EXPECT_EQ(colourAt(*editor, 4, 0), H::colorOf(H::Keyword));
}

TEST(MvSyntaxMemo, IsThePacksMemoWhoseGivenLanguageTakesOverTheColouring)
{
    TMvSyntaxMemo memo;
    EXPECT_NE(qobject_cast<toolkit::TUxMemo *>(&memo), nullptr);
    // A chosen language must leave exactly one highlighter on the document, and not the script
    // one.
    memo.SetHighlighter(QStringLiteral("Python"));
    memo.SetText(QStringLiteral("def f():\n    return 1 # note"));
    auto *editor = qobject_cast<QPlainTextEdit *>(memo.view());
    ASSERT_NE(editor, nullptr);
    const auto highlighters = editor->document()->findChildren<QSyntaxHighlighter *>();
    ASSERT_EQ(highlighters.size(), 1);
    EXPECT_EQ(dynamic_cast<TScriptHighlighter *>(highlighters.front()), nullptr);
}

TEST(MvHTMLText, ShowsItsTextAsRichText)
{
    TMvHTMLText html;
    html.SetText(QStringLiteral("<b>Kalın</b> yazı"));
    auto *label = qobject_cast<QLabel *>(html.view());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Kalın</b> yazı"));
    html.SetWordWrap(false);
    // A wrap change after the view exists reaches the same label.
    EXPECT_FALSE(label->wordWrap());
}
