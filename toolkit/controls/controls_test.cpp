// The basic controls: the members scripts use every day, and what their
// views show.

#include "toolkit/controls/ani_indicator.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace toolkit {
namespace {

// Creates a T with parent as owner, gives it its bounds, then makes parent its visual parent too;
// most controls in these tests are built this way.
template <class T>
T *addTo(TFmxObject &parent, float x, float y, float w, float h)
{
    auto *control = new T(&parent);
    control->SetBounds(x, y, w, h);
    control->SetParent(&parent);
    return control;
}

TEST(Edit, PropertiesReachTheViewAndReadBackFromTheControl)
{
    TForm form;
    auto *edit = addTo<TEdit>(form, 0, 0, 100, 22);
    auto *view = static_cast<QLineEdit *>(edit->existingView());
    // With MaxLength 4, SetText keeps only the first four characters, so "abcdef" is stored and
    // shown as "abcd".
    edit->SetMaxLength(4);
    edit->SetText(QStringLiteral("abcdef"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abcd"));
    EXPECT_EQ(view->text(), QStringLiteral("abcd"));
    edit->SetPassword(true);
    EXPECT_EQ(view->echoMode(), QLineEdit::Password);
    edit->SetReadOnly(true);
    EXPECT_TRUE(view->isReadOnly());
    edit->SetTextPrompt(QStringLiteral("Name"));
    EXPECT_EQ(view->placeholderText(), QStringLiteral("Name"));
    // SelStart 1 with SelLength 2 covers the characters at 1 and 2 of "abcd", which is "bc", in
    // the control and in the view alike.
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), QStringLiteral("bc"));
    EXPECT_EQ(view->selectedText(), QStringLiteral("bc"));
    // SelectAll selects the whole four-character text.
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 4);
    // The user's selection is read back from the control.
    view->setSelection(0, 1);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 1);
    // NumberPad becomes the digits-only input-method hint on the view.
    edit->SetKeyboardType(TVirtualKeyboardType::NumberPad);
    EXPECT_EQ(view->inputMethodHints(), Qt::ImhDigitsOnly);
}

TEST(Edit, StyledSettingsDecideUntilTheScriptTakesThemOut)
{
    TForm form;
    auto *edit = addTo<TEdit>(form, 0, 0, 100, 22);
    QWidget *view = edit->existingView();
    // While the font colour is among the styled settings the style's colour wins, so the script's
    // red does not reach the view's palette.
    edit->SetFontColor(claRed);
    EXPECT_NE(view->palette().color(QPalette::Text), QColor(Qt::red));
    // Leaving only Family styled takes the colour and the size out of the style, so red reaches
    // the palette and the size set next reaches the view's font.
    edit->SetStyledSettings(TStyledSetting::Family);
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(Qt::red));
    edit->Font()->SetSize(20);
    EXPECT_EQ(view->font().pixelSize(), 20);
}

TEST(Memo, LinesAndTextAreOneAndTypingReachesThem)
{
    TForm form;
    auto *memo = addTo<TMemo>(form, 0, 0, 200, 100);
    auto *view = static_cast<QPlainTextEdit *>(memo->existingView());
    int changes = 0;
    // Counts OnChange firings: each Add fires one, so two Adds give 2.
    memo->OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    memo->Lines()->Add(QStringLiteral("one"));
    memo->Lines()->Add(QStringLiteral("two"));
    // Text joins the lines with CR LF while the view holds LF, so the same two lines read
    // differently on each side.
    EXPECT_EQ(memo->Text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(changes, 2);
    // SetText splits on CR LF, giving three lines.
    memo->SetText(QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), QStringLiteral("c"));

    // The form is shown and activated so that focus and the simulated keys reach the memo's view.
    form.Show();
    QApplication::setActiveWindow(form.window());
    memo->SetFocus();
    memo->GoToTextEnd();
    // SelStart counts in Text, where each CR LF is two characters: "a\r\nb\r\nc" is 7 long, while
    // the view's "a\nb\nc" is only 5.
    EXPECT_EQ(memo->SelStart(), 7);
    // Typed text reaches Lines: "d" at the end makes the third line "cd".
    QTest::keyClicks(view, QStringLiteral("d"));
    EXPECT_EQ(memo->Lines()->Strings(2), QStringLiteral("cd"));
    // Return starts a new line, so "e" lands in a fourth line.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("e"));
    EXPECT_EQ(memo->Lines()->toStringList(), QStringList({"a", "b", "cd", "e"}));

    memo->SetWordWrap(true);
    EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    memo->SetReadOnly(true);
    EXPECT_TRUE(view->isReadOnly());
    // MaxLength counts CR LF as two characters: a limit of three keeps "a" and the first line
    // break only.
    memo->SetMaxLength(3);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\n"));
}

TEST(CheckBoxes, ChangesAndRadioGroupsByName)
{
    TForm form;
    auto *check = addTo<TCheckBox>(form, 0, 0, 100, 20);
    int changes = 0;
    check->OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    // A left click inside the 100 x 20 box checks it; with the script's unchecking below, that
    // makes two OnChange firings.
    QTest::mouseClick(check->existingView(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(check->IsChecked());
    check->SetIsChecked(false);
    EXPECT_FALSE(static_cast<QCheckBox *>(check->existingView())->isChecked());
    EXPECT_EQ(changes, 2);

    // Two groups, one of them split over a panel: names group them across
    // the form.
    auto *panel = addTo<TPanel>(form, 0, 40, 200, 100);
    auto *a1 = addTo<TRadioButton>(form, 0, 0, 50, 20);
    auto *a2 = addTo<TRadioButton>(*panel, 0, 0, 50, 20);
    auto *b1 = addTo<TRadioButton>(form, 0, 0, 50, 20);
    // a1 sits on the form and a2 on the panel, yet the shared name "A" makes them one group.
    for (TRadioButton *r : {a1, a2})
        r->SetGroupName(QStringLiteral("A"));
    b1->SetGroupName(QStringLiteral("B"));
    // Checking a2 last unchecks a1 across the panel boundary, while b1 in group "B" keeps its
    // check.
    a1->SetIsChecked(true);
    b1->SetIsChecked(true);
    a2->SetIsChecked(true);
    EXPECT_FALSE(a1->IsChecked());
    EXPECT_TRUE(a2->IsChecked());
    EXPECT_TRUE(b1->IsChecked());
    // Clicking a checked radio button leaves it checked.
    QTest::mouseClick(a2->existingView(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(a2->IsChecked());
    // Clicking a1 moves the group's check back from a2.
    QTest::mouseClick(a1->existingView(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(a1->IsChecked());
    EXPECT_FALSE(a2->IsChecked());
}

TEST(Switch, ClickTurnsItOver)
{
    TForm form;
    auto *sw = addTo<TSwitch>(form, 0, 0, 78, 27);
    int switches = 0;
    sw->OnSwitch = TNotifyEvent([&](QObject *) { ++switches; });
    // A click at (10, 10) turns the switch on and fires OnSwitch; the script's SetIsChecked(false)
    // below fires it a second time.
    QTest::mouseClick(sw->existingView(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(sw->IsChecked());
    const QImage on = sw->existingView()->grab().toImage();
    // The knob is on the right, the track coloured.
    EXPECT_EQ(on.pixelColor(65, 13), QColor(Qt::white));
    EXPECT_EQ(on.pixelColor(12, 13), QColor(0x4a, 0x88, 0xc7));
    sw->SetIsChecked(false);
    EXPECT_EQ(switches, 2);
}

TEST(Buttons, ModalResultDefaultAndCancel)
{
    TForm form;
    auto *ok = addTo<TButton>(form, 0, 0, 80, 22);
    auto *cancel = addTo<TButton>(form, 0, 30, 80, 22);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    // The click is queued with a zero timer so it runs inside ShowModal's event loop; ShowModal
    // then returns the clicked button's ModalResult.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(ok->existingView(), Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), mrOk);

    // An edit gives Escape and Return a focused control; each queued call activates the form and
    // focuses the edit before the key is sent.
    auto *edit = addTo<TEdit>(form, 0, 60, 80, 22);
    QTimer::singleShot(0, &form, [&] {
        QApplication::setActiveWindow(form.window());
        edit->SetFocus();
        // Escape in the edit clicks the Cancel button, so ShowModal returns its mrCancel.
        QTest::keyClick(edit->existingView(), Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    QTimer::singleShot(0, &form, [&] {
        QApplication::setActiveWindow(form.window());
        edit->SetFocus();
        // Return clicks the Default button, giving mrOk.
        QTest::keyClick(edit->existingView(), Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);

    // A speed button that stays pressed releases the others of its group.
    auto *s1 = addTo<TSpeedButton>(form, 0, 0, 20, 20);
    auto *s2 = addTo<TSpeedButton>(form, 0, 0, 20, 20);
    for (TSpeedButton *s : {s1, s2}) {
        s->SetStaysPressed(true);
        s->SetGroupName(QStringLiteral("tools"));
    }
    // Clicking s2 after s1 leaves only s2 pressed.
    s1->Click();
    s2->Click();
    EXPECT_FALSE(s1->IsPressed());
    EXPECT_TRUE(s2->IsPressed());
}

// Return and Escape go to the default and cancel buttons of the nearest
// container around the focus: a frame laid over the form answers with its
// own buttons, though the form's come first in the form's child list.
TEST(Buttons, ReturnAndEscapeGoToTheNearestContainerAroundTheFocus)
{
    TForm form;
    QStringList clicked;
    // Adds a named button to parent, marked either Default or Cancel, whose click appends its name
    // to clicked.
    const auto button = [&clicked](TFmxObject &parent, const char *name, bool isDefault) {
        auto *b = addTo<TButton>(parent, 0, 0, 80, 22);
        b->SetName(QLatin1String(name));
        if (isDefault)
            b->SetDefault(true);
        else
            b->SetCancel(true);
        b->OnClick = TNotifyEvent([&clicked, name](QObject *) { clicked << QLatin1String(name); });
    };
    // The form's own buttons are added before the frame, so a search in child order alone would
    // reach them first.
    button(form, "FormDefault", true);
    button(form, "FormCancel", false);
    auto *onForm = addTo<TEdit>(form, 0, 60, 80, 22);
    // A TLayout stands for the frame: it holds its own edit and its own default and cancel
    // buttons.
    auto *frame = addTo<TLayout>(form, 100, 0, 200, 200);
    auto *inFrame = addTo<TEdit>(*frame, 0, 60, 80, 22);
    button(*frame, "FrameDefault", true);
    button(*frame, "FrameCancel", false);
    form.Show();
    QApplication::setActiveWindow(form.window());
    // Each row gives where the focus is, the key pressed, and the one button name that must be
    // recorded.
    const struct {
        TEdit *focus;
        Qt::Key key;
        const char *clicks;
    } rows[] = {
        {inFrame, Qt::Key_Return, "FrameDefault"},
        {inFrame, Qt::Key_Escape, "FrameCancel"},
        {onForm, Qt::Key_Return, "FormDefault"},
        {onForm, Qt::Key_Escape, "FormCancel"},
    };
    for (const auto &row : rows) {
        // Labels a failing expectation with the row's expected button.
        SCOPED_TRACE(row.clicks);
        clicked.clear();
        row.focus->SetFocus();
        // The key goes to the form's window handle, not to the edit's widget, so the form's key
        // handling has to find the buttons starting from the focus.
        QTest::keyClick(form.window()->windowHandle(), row.key);
        // Exactly one click is expected: the nearer container's button and nothing else.
        EXPECT_EQ(clicked, QStringList{QLatin1String(row.clicks)});
    }
}

TEST(ScrollBox, ContentGrowsWithItsChildrenAndTheViewportScrolls)
{
    TForm form;
    form.Show();
    auto *box = addTo<TVertScrollBox>(form, 0, 0, 100, 100);
    // The box has its own content object as a child from the start.
    EXPECT_EQ(box->Content()->Parent(), box);
    std::vector<TButton *> rows;
    for (int i = 0; i < 5; ++i) {
        // Owned by the form but given the box as parent; SetParent puts each row into the content,
        // as checked below.
        auto *row = new TButton(&form);
        // Below the ones before: bands stack in the order of their position.
        row->SetBounds(0, 1000 + i, 10, 40);
        row->SetParent(box);
        // Top alignment stacks the rows down the content at their 40-pixel height.
        row->SetAlign(TAlignLayout::Top);
        rows.push_back(row);
    }
    // Children go into the content and stack down it.
    EXPECT_EQ(rows[0]->Parent(), box->Content());
    // Four rows of 40 above the fifth put it at Y = 160, and the content is 5 x 40 = 200 high.
    EXPECT_EQ(rows[4]->Position()->Y(), 160);
    const QSizeF viewport = box->viewportSize();
    // Top-aligned rows take the viewport's width.
    EXPECT_EQ(rows[4]->Width(), float(viewport.width()));
    EXPECT_EQ(box->contentSize().height(), 200);

    // With the viewport moved down 50, row 0 at content Y 0 lies 50 above the box's top.
    box->SetViewportPosition({0, 50});
    EXPECT_EQ(box->ViewportPosition(), TPointF(0, 50));
    EXPECT_EQ(rows[0]->AbsoluteRect().Top, -50);
    // 500 is past the end, so the position stops at the content height 200 less the viewport
    // height.
    box->ScrollTo(0, 500);
    EXPECT_EQ(box->ViewportPosition().Y, float(200 - viewport.height()));
    // A negative position clamps to 0.
    box->SetViewportPosition({0, -10});
    EXPECT_EQ(box->ViewportPosition().Y, 0);
    // The user scrolls.
    static_cast<QScrollArea *>(box->existingView())->verticalScrollBar()->setValue(30);
    EXPECT_EQ(box->ViewportPosition().Y, 30);
    // The content can't be freed on its own: Free throws EInvalidOperation.
    EXPECT_THROW(box->Content()->Free(), EInvalidOperation);
}

TEST(RangeControls, TrackBarAndProgressBar)
{
    TForm form;
    auto *track = addTo<TTrackBar>(form, 0, 0, 100, 20);
    int changes = 0, tracking = 0;
    track->OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    track->OnTracking = TNotifyEvent([&](QObject *) { ++tracking; });
    track->SetMax(100);
    track->SetFrequency(5);
    // With Max 100 and Frequency 5, 42 snaps to 40 and 1000 clamps to Max 100; both are changes,
    // so OnChange fires twice.
    track->SetValue(42);
    EXPECT_EQ(track->Value(), 40);
    track->SetValue(1000);
    EXPECT_EQ(track->Value(), 100);
    EXPECT_EQ(changes, 2);
    // The user moves it.
    static_cast<QSlider *>(track->existingView())->setValue(500);
    // A slider value of 500 reads back as Value 50, firing OnTracking once and OnChange a third
    // time.
    EXPECT_EQ(track->Value(), 50);
    EXPECT_EQ(tracking, 1);
    EXPECT_EQ(changes, 3);

    auto *progress = addTo<TProgressBar>(form, 0, 0, 100, 20);
    progress->SetMax(200);
    // Value 50 under Max 200 shows as 250 in the view.
    progress->SetValue(50);
    EXPECT_EQ(static_cast<QProgressBar *>(progress->existingView())->value(), 250);
    // A value below the lower end clamps to 0.
    progress->SetValue(-3);
    EXPECT_EQ(progress->Value(), 0);
}

TEST(Layouts, ScaledLayoutScalesTheViewsNotTheChildren)
{
    TForm form;
    // A 100 x 100 layout designed at 50 x 50 scales its children's views by 2 in both directions.
    auto *scaled = addTo<TScaledLayout>(form, 0, 0, 100, 100);
    scaled->SetOriginalWidth(50);
    scaled->SetOriginalHeight(50);
    auto *child = addTo<TLayout>(*scaled, 10, 10, 20, 20);
    // The child's bounds stay in design units (10, 10, 30, 30 as left, top, right, bottom), while
    // its view sits at 20, 20 with size 40 x 40, each number doubled.
    EXPECT_EQ(child->BoundsRect(), TRectF(10, 10, 30, 30));
    EXPECT_EQ(child->existingView()->geometry(), QRect(20, 20, 40, 40));
    // At width 50 the horizontal scale falls to 1 while the vertical stays 2, so the view becomes
    // 10, 20 with size 20 x 40.
    scaled->SetWidth(50);
    EXPECT_EQ(child->existingView()->geometry(), QRect(10, 20, 20, 40));
    // Children align against the designed size.
    auto *client = addTo<TLayout>(*scaled, 0, 0, 1, 1);
    // A client-aligned child fills the designed 50 x 50, not the layout's present size.
    client->SetAlign(TAlignLayout::Client);
    EXPECT_EQ(client->BoundsRect(), TRectF(0, 0, 50, 50));
}

TEST(Images, WrapModesDrawThePicture)
{
    // Made without form or parent; its view is drawn directly with grab.
    TImage image;
    image.SetBounds(0, 0, 40, 20);
    image.Bitmap()->SetSize(10, 10);
    image.Bitmap()->Clear(claRed);
    // Fit: a 20 x 20 square in the middle.
    QImage shown = image.view()->grab().toImage();
    // In Fit the 10 x 10 bitmap grows to 20 x 20 centred in 40 x 20, spanning x 10 to 30: x 20 is
    // red, x 5 is clear.
    EXPECT_EQ(shown.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(5, 10).alpha(), 0);
    // Stretch fills the whole 40 x 20, so x 2 is red too.
    image.SetWrapMode(TImageWrapMode::Stretch);
    shown = image.view()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 10), QColor(Qt::red));
    // Original draws the 10 x 10 bitmap at its own size from the top-left corner: (5, 5) is
    // inside, (15, 5) outside.
    image.SetWrapMode(TImageWrapMode::Original);
    shown = image.view()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(15, 5).alpha(), 0);
    // Setting the size and clearing left a single bitmap in the multi-resolution set.
    EXPECT_EQ(image.MultiResBitmap()->Count(), 1);
}

// Scale, Margins and Padding come into being on first use: a control that
// never touched them draws and aligns as with the defaults, and one whose
// Scale is set late draws scaled about its centre.
TEST(Images, ScaleSetLateScalesTheDrawingAboutTheCentre)
{
    TImage image;
    image.SetBounds(0, 0, 40, 20);
    image.Bitmap()->SetSize(10, 10);
    image.Bitmap()->Clear(claRed);
    image.SetWrapMode(TImageWrapMode::Stretch);
    // Before Scale is touched, the stretched picture fills the view.
    QImage shown = image.view()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 10), QColor(Qt::red));
    // Reading Margins and Scale creates them with their defaults: no margins, scale 1, 1.
    EXPECT_EQ(image.Margins()->sides(), TSideValues{});
    EXPECT_EQ(image.Scale()->Point(), TPointF(1, 1));
    // Half scale about the centre shrinks the 40 x 20 drawing to 20 x 10 spanning x 10 to 30 and y
    // 5 to 15, so (20, 10) is red while (2, 10) and (20, 2) are clear.
    image.Scale()->SetPoint({0.5f, 0.5f});
    shown = image.view()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(2, 10).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(20, 2).alpha(), 0);
}

TEST(Labels, TextDrawnInTheStylesColourUnlessTakenOut)
{
    TForm form;
    auto *label = addTo<TLabel>(form, 0, 0, 60, 20);
    // Four full-block characters cover enough pixels that the darkest opaque one is the text
    // colour.
    label->SetText(QStringLiteral("\u2588\u2588\u2588\u2588"));
    // Scans every fully opaque pixel and returns the one with the lowest lightness, starting from
    // white.
    auto darkest = [&] {
        const QImage image = label->existingView()->grab().toImage();
        QColor found(Qt::white);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).alpha() == 255 && image.pixelColor(x, y).lightness() < found.lightness())
                    found = image.pixelColor(x, y);
        return found;
    };
    EXPECT_EQ(darkest(), QColor(Qt::black));
    label->SetFontColor(claBlue);
    EXPECT_EQ(darkest(), QColor(Qt::black)); // styled: the style's colour
    // An empty StyledSettings takes the colour out of the style, so the blue set earlier shows.
    label->SetStyledSettings({});
    EXPECT_EQ(darkest(), QColor(Qt::blue));
}

TEST(StyleBook, TheDarkThemeReachesTheFormAndGoesWithTheBook)
{
    TForm form;
    // A 50 x 50 client area, so the pixel (25, 25) shows the form's background.
    form.SetClientWidth(50);
    form.SetClientHeight(50);
    auto *book = new TStyleBook(&form);
    form.SetStyleBook(book);
    EXPECT_EQ(form.window()->grab().toImage().pixelColor(25, 25), QColor(Qt::white));
    // The dark theme repaints the background and is applied through a style sheet on the window.
    book->SetTheme(TStyleTheme::Dark);
    EXPECT_EQ(form.window()->grab().toImage().pixelColor(25, 25), QColor(0x2b, 0x2b, 0x2b));
    EXPECT_FALSE(form.window()->styleSheet().isEmpty());
    // Deleting the book clears the form's StyleBook and removes the style sheet.
    delete book;
    EXPECT_EQ(form.StyleBook(), nullptr);
    EXPECT_TRUE(form.window()->styleSheet().isEmpty());
}

TEST(StyleBook, ControlsMadeUnderOneThemeTakeTheTextColourOfTheNext)
{
    TForm form;
    // Two books owned by the form; the dark one is in use while the controls below are created.
    auto *dark = new TStyleBook(&form);
    dark->SetTheme(TStyleTheme::Dark);
    auto *light = new TStyleBook(&form);
    form.SetStyleBook(dark);
    // A button and an edit nested in a panel, and a memo placed straight on the form.
    auto *panel = new TPanel(&form);
    panel->SetParent(&form);
    auto *button = new TButton(&form);
    button->SetParent(panel);
    auto *edit = new TEdit(&form);
    edit->SetParent(panel);
    auto *memo = new TMemo(&form);
    memo->SetParent(&form);
    // The widget that shows the text: the view itself or its line or text edit.
    auto textColour = [](TControl *control, QPalette::ColorRole role) {
        QWidget *view = control->view();
        // A child line edit or plain text edit is preferred; a view that neither is nor holds one,
        // such as a button's, is read with ButtonText.
        if (auto *line = view->findChild<QLineEdit *>())
            view = line;
        else if (auto *text = view->findChild<QPlainTextEdit *>())
            view = text;
        else if (qobject_cast<QLineEdit *>(view) == nullptr && qobject_cast<QPlainTextEdit *>(view) == nullptr)
            role = QPalette::ButtonText;
        return view->palette().color(role);
    };
    const QColor darkText = ToQColor(TStyleBook::defaultTextColor(TStyleTheme::Dark));
    const QColor lightText = ToQColor(TStyleBook::defaultTextColor(TStyleTheme::Light));
    // Stops here if the two themes share a text colour, since the checks below could not then tell
    // them apart.
    ASSERT_NE(darkText, lightText);
    for (TControl *control : {static_cast<TControl *>(button), static_cast<TControl *>(edit), static_cast<TControl *>(memo)})
        EXPECT_EQ(textColour(control, QPalette::Text), darkText) << control->metaObject()->className();

    // Switching books must recolour the controls made under the dark one.
    form.SetStyleBook(light);
    for (TControl *control : {static_cast<TControl *>(button), static_cast<TControl *>(edit), static_cast<TControl *>(memo)})
        EXPECT_EQ(textColour(control, QPalette::Text), lightText) << control->metaObject()->className();
}

TEST(AniIndicator, TurnsOnlyWhileEnabledAndVisible)
{
    TAniIndicator indicator;
    // A new indicator is disabled and still.
    EXPECT_FALSE(indicator.Enabled());
    EXPECT_FALSE(indicator.animating());
    indicator.SetEnabled(true);
    EXPECT_TRUE(indicator.animating());
    // Hiding it stops the animation even though it stays enabled.
    indicator.SetVisible(false);
    EXPECT_FALSE(indicator.animating());
}

} // namespace
} // namespace toolkit
