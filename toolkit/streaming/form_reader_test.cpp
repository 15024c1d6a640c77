// Reading form texts into components, writing them back, and the errors a
// text can cause.

#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/timer.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/form_reader.h"
#include "toolkit/streaming/form_text.h"
#include "toolkit/streaming/form_writer.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <limits>
#include <string_view>

namespace toolkit {

// A form with handlers of its own, as a designed form has.
class TTestForm : public TForm {
    Q_OBJECT

public:
    // Q_INVOKABLE with an owner parameter, so the class can be created through its meta-object
    // when a text names TTestForm.
    Q_INVOKABLE explicit TTestForm(toolkit::TComponent *AOwner = nullptr) : TForm(AOwner) {}
    // Q_INVOKABLE so the reader can find it by the name "SaveClick" on the root form. It records
    // the name of each sender that is clicked.
    Q_INVOKABLE void SaveClick(QObject *Sender) { clicked << qobject_cast<TComponent *>(Sender)->Name(); }
    QStringList clicked;
};

// A part class a screen declares for its own text and nobody registers.
class TScreenOwnLayout : public TLayout {
    Q_OBJECT

public:
    // Never registered. Only a read whose PartClasses option lists it can create one.
    Q_INVOKABLE explicit TScreenOwnLayout(toolkit::TComponent *AOwner = nullptr) : TLayout(AOwner) {}
};

namespace {

// One text that covers each value kind: references resolved after reading (StyleBook,
// ActiveControl), dotted sub-properties, sets, a string list, a gradient collection, binary PNG
// data, an event with a method on the form and one without, and a child of a scroll box.
const char *const kOrderForm = R"(object OrderForm: TTestForm
  Caption = 'Order'
  ClientWidth = 320
  ClientHeight = 200
  StyleBook = Styles
  ActiveControl = Customer
  Padding.Left = 4
  object Styles: TStyleBook
    Theme = Dark
  end
  object Ticker: TTimer
    Interval = 500
    Enabled = False
  end
  object Top: TLayout
    Align = alTop
    Size.Height = 40
    object Title: TLabel
      Align = Client
      Text = 'New order'
      TextSettings.Font.Size = 18
      TextSettings.Font.Style = [fsBold]
      TextSettings.FontColor = xFF102030
      StyledSettings = [Family]
    end
  end
  object Customer: TEdit
    Position.Y = 50
    TextPrompt = 'Customer'
    MaxLength = 40
    OnChange = CustomerChanged
  end
  object Notes: TMemo
    Align = Client
    Lines.Strings = (
      'first'
      'second')
  end
  object Save: TButton
    Align = Bottom
    Text = 'Save'
    ModalResult = mrOk
    Cursor = crHandPoint
    OnClick = SaveClick
  end
  object Badge: TRectangle
    Fill.Kind = Gradient
    Fill.Gradient.Points = <
      item
        Color = claRed
      end
      item
        Color = claBlue
        Offset = 1.0
      end>
    Corners = [TopLeft, BottomRight]
  end
  object Picture: TImage
    MultiResBitmap = <
      item
        PNG = {PNGDATA}
      end>
  end
  object Box: TVertScrollBox
    object InBox: TButton
      Position.Y = 300
    end
  end
end
)";

// Replaces the PNGDATA token with the hex of a real 2x2 lime PNG, so TImage has bytes it can
// decode.
QString orderFormText()
{
    TBitmap picture(2, 2);
    picture.Clear(claLime);
    return QString::fromUtf8(kOrderForm).replace(QStringLiteral("PNGDATA"), QString::fromLatin1(picture.toPng().toHex()));
}

struct UnknownEvent {
    QString component, event, method;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of reports.
    bool operator==(const UnknownEvent &) const = default;
};

class FormReaderTest : public ::testing::Test {
protected:
    // Makes "TTestForm" a known class before each test; every text in this file names it, or names
    // TForm and stock controls.
    void SetUp() override { RegisterClass(&TTestForm::staticMetaObject); }
};

TEST_F(FormReaderTest, ReadsTheTreeThePropertiesAndTheHandlers)
{
    TTestForm form;
    std::vector<UnknownEvent> unknown;
    TFormReadOptions options;
    // With this callback, a handler whose method the form lacks is reported instead of failing the
    // read. The error table below shows a read without it failing with "Method Nowhere not found".
    options.UnknownEvent = [&](TComponent *component, const QString &event, const QString &method) {
        unknown.push_back({component->Name(), event, method});
    };
    ReadComponentText(&form, orderFormText(), options);

    EXPECT_EQ(form.Name(), QStringLiteral("OrderForm"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Order"));
    EXPECT_EQ(form.ClientWidth(), 320);
    EXPECT_EQ(form.Padding()->Left(), 4);
    auto *styles = qobject_cast<TStyleBook *>(form.FindComponent(QStringLiteral("Styles")));
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->Theme(), TStyleTheme::Dark);
    EXPECT_EQ(form.StyleBook(), styles); // a reference resolved after the read
    auto *customer = qobject_cast<TEdit *>(form.FindComponent(QStringLiteral("Customer")));
    // ActiveControl names Customer before Customer appears in the text, yet it still resolves.
    EXPECT_EQ(form.ActiveControl(), customer);
    EXPECT_EQ(customer->MaxLength(), 40);
    EXPECT_EQ(customer->Parent(), &form);

    auto *title = qobject_cast<TLabel *>(form.FindComponent(QStringLiteral("Title")));
    ASSERT_NE(title, nullptr);
    // The parent follows nesting in the text, while every component is owned by the root form.
    EXPECT_EQ(title->Parent(), form.FindComponent(QStringLiteral("Top")));
    EXPECT_EQ(title->Owner(), &form);
    EXPECT_EQ(title->Font()->Size(), 18);
    EXPECT_EQ(title->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(title->FontColor(), 0xFF102030u);
    EXPECT_EQ(title->StyledSettings(), TStyledSettings(TStyledSetting::Family));

    // Aligned once everything was read: "alTop" reads as Top.
    auto *top = qobject_cast<TLayout *>(form.FindComponent(QStringLiteral("Top")));
    // ClientWidth 320 and Padding.Left 4 give Top the span 4..320 and height 40 at the top, and
    // Title fills Top's 316-wide client area.
    EXPECT_EQ(top->BoundsRect(), TRectF(4, 0, 320, 40));
    EXPECT_EQ(title->BoundsRect(), TRectF(0, 0, 316, 40));
    auto *notes = qobject_cast<TMemo *>(form.FindComponent(QStringLiteral("Notes")));
    EXPECT_EQ(notes->Lines()->toStringList(), QStringList({"first", "second"}));
    auto *save = qobject_cast<TButton *>(form.FindComponent(QStringLiteral("Save")));
    EXPECT_EQ(save->ModalResult(), mrOk);
    EXPECT_EQ(save->Cursor(), crHandPoint);
    // Top takes 0..40, and the bottom-aligned Save takes the last 22 of the 200-high client area,
    // leaving Notes 40..178.
    EXPECT_EQ(notes->BoundsRect(), TRectF(4, 40, 320, 178));

    auto *badge = qobject_cast<TRectangle *>(form.FindComponent(QStringLiteral("Badge")));
    EXPECT_EQ(badge->Fill()->Kind(), TBrushKind::Gradient);
    ASSERT_EQ(badge->Fill()->Gradient()->Points()->Count(), 2);
    // Items(1) is the second item, which also carries Offset 1.0.
    EXPECT_EQ(static_cast<TGradientPoint *>(badge->Fill()->Gradient()->Points()->Items(1))->Color(), claBlue);
    EXPECT_EQ(badge->Corners(), TCorner::TopLeft | TCorner::BottomRight);
    auto *picture = qobject_cast<TImage *>(form.FindComponent(QStringLiteral("Picture")));
    // The PNG bytes decoded back into the lime the helper painted.
    EXPECT_EQ(picture->Bitmap()->Pixel(1, 1), claLime);
    auto *inBox = qobject_cast<TButton *>(form.FindComponent(QStringLiteral("InBox")));
    auto *box = qobject_cast<TVertScrollBox *>(form.FindComponent(QStringLiteral("Box")));
    // A child of a scroll box is parented to its content control, not to the box itself.
    EXPECT_EQ(inBox->Parent(), box->Content());

    // The form's own method handles the click; the name it lacks was told.
    save->Click();
    EXPECT_EQ(form.clicked, QStringList({"Save"}));
    // Only CustomerChanged was reported. SaveClick exists on TTestForm and was bound, as the click
    // above shows.
    EXPECT_EQ(unknown, (std::vector<UnknownEvent>{{"Customer", "OnChange", "CustomerChanged"}}));
    // The loading state ends once the read returns.
    EXPECT_FALSE(customer->IsLoading());
}

TEST_F(FormReaderTest, WriteThenReadGivesTheSameTree)
{
    TTestForm form;
    TFormReadOptions options;
    // An empty callback, so that the OnChange without a method does not stop either read.
    options.UnknownEvent = [](TComponent *, const QString &, const QString &) {};
    ReadComponentText(&form, orderFormText(), options);
    const TFormObject written = DescribeComponent(&form);
    const QString text = PrintFormText(written);

    TTestForm again;
    ReadComponentText(&again, text, options);
    // Compares the described trees first. The text is printed on failure to show where they
    // differ.
    EXPECT_EQ(DescribeComponent(&again), written) << text.toStdString();
    EXPECT_EQ(WriteComponentText(&again), text);

    // Only what differs from a new object is written; parts of a scroll box
    // are not, its children are.
    EXPECT_FALSE(text.contains(QStringLiteral("Opacity")));
    // The scroll box's content is not written as an object, but InBox, the child placed in it, is
    // written directly under Box.
    EXPECT_TRUE(text.contains(QStringLiteral("object InBox: TButton")));
    EXPECT_FALSE(text.contains(QStringLiteral("TScrollContent")));
    EXPECT_TRUE(text.contains(QStringLiteral("StyleBook = Styles")));
    EXPECT_TRUE(text.contains(QStringLiteral("OnClick = SaveClick")));
    EXPECT_TRUE(text.contains(QStringLiteral("TextSettings.FontColor = xFF102030")));
}

// A form with no text behind it: fractional bounds, a colour with alpha, a rotation, a multi-line
// quoted caption, and path data.
TEST_F(FormReaderTest, ACodeBuiltFormRoundTrips)
{
    TForm form;
    form.SetName(QStringLiteral("Built"));
    auto *rect = new TRectangle(&form);
    rect->SetName(QStringLiteral("Rect"));
    rect->SetParent(&form);
    rect->SetBounds(10.5f, 20, 30, 40);
    rect->Stroke()->SetDash(TStrokeDash::Dot);
    rect->Fill()->SetColor(0x80FF0000u);
    rect->SetRotationAngle(45);
    auto *label = new TLabel(&form);
    label->SetName(QStringLiteral("Caption"));
    label->SetParent(rect);
    // CR LF and quotes make the writer use #13#10 and doubled quotes; the read below must give the
    // same text back.
    label->SetText(QStringLiteral("two\r\nlines 'quoted'"));
    label->SetAlign(TAlignLayout::Client);
    auto *path = new TPathShape(&form);
    path->SetName(QStringLiteral("Arrow"));
    path->SetParent(&form);
    path->Data()->SetData(QStringLiteral("M 0 0 L 10 5 L 0 10 Z"));
    const QString text = WriteComponentText(&form);
    // TPathShape is written under the class name TPath.
    EXPECT_TRUE(text.contains(QStringLiteral("object Arrow: TPath"))) << text.toStdString();

    TForm copy;
    ReadComponentText(&copy, text);
    EXPECT_EQ(WriteComponentText(&copy), text);
    auto *copiedRect = qobject_cast<TRectangle *>(copy.FindComponent(QStringLiteral("Rect")));
    // SetBounds takes left, top, width and height, so 10.5 + 30 = 40.5 and 20 + 40 = 60.
    EXPECT_EQ(copiedRect->BoundsRect(), TRectF(10.5f, 20, 40.5f, 60));
    EXPECT_EQ(copiedRect->Fill()->Color(), 0x80FF0000u);
    EXPECT_EQ(qobject_cast<TLabel *>(copy.FindComponent(QStringLiteral("Caption")))->Text(), label->Text());
}

struct BadText {
    const char *name;
    const char *text;
    const char *message;
};

class FormReaderErrors : public ::testing::TestWithParam<BadText> {};

// Each text must throw the exact message. Reader errors give the component and property path and
// the position of the property, while parser errors use the parser's own "on line, column"
// wording.
TEST_P(FormReaderErrors, NameWhatIsWrongAndWhere)
{
    const BadText &c = GetParam();
    TForm form;
    try {
        ReadComponentText(&form, QString::fromUtf8(c.text));
        // Reached only if the read did not throw.
        ADD_FAILURE() << "read: " << c.name;
    } catch (const rtl::Exception &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.name;
    }
    // What the failed read made is gone again.
    EXPECT_EQ(form.ComponentCount(), 0) << c.name;
    EXPECT_EQ(form.ChildrenCount(), 0) << c.name;
}

// Each text has an error in a different place. The first object B reads fine, so the cleanup check
// also covers components made before the failure.
INSTANTIATE_TEST_SUITE_P(
    Table, FormReaderErrors,
    ::testing::Values(
        BadText{"unknown class", "object F: TForm\n  object B: TButton\n  end\n  object X: TNoSuch\n  end\nend",
                "Class TNoSuch not found (line 4, column 3)"},
        BadText{"unknown property", "object F: TForm\n  object B: TButton\n    Colour = 1\n  end\nend",
                "Error reading B.Colour: Property Colour does not exist (line 3, column 5)"},
        BadText{"unknown sub-object", "object F: TForm\n  object B: TButton\n    Place.X = 1\n  end\nend",
                "Error reading B.Place.X: Property Place does not exist (line 3, column 5)"},
        BadText{"wrong-typed value", "object F: TForm\n  object B: TButton\n    Width = 'wide'\n  end\nend",
                "Error reading B.Width: Invalid property value (line 3, column 5)"},
        BadText{"unknown enumeration value", "object F: TForm\n  object B: TButton\n    Align = Middle\n  end\nend",
                "Error reading B.Align: Invalid property value (line 3, column 5)"},
        BadText{"unknown set element",
                "object F: TForm\n  object R: TRectangle\n    Corners = [TopLeft, Nowhere]\n  end\nend",
                "Error reading R.Corners: Invalid property value (line 3, column 5)"},
        BadText{"read-only property", "object F: TForm\n  object B: TButton\n    ChildrenCount = 2\n  end\nend",
                "Error reading B.ChildrenCount: Property ChildrenCount is read-only (line 3, column 5)"},
        BadText{"duplicate name", "object F: TForm\n  object B: TButton\n  end\n  object b: TEdit\n  end\nend",
                "Error reading b: A component named b already exists (line 4, column 3)"},
        BadText{"handler without a method", "object F: TForm\n  object B: TButton\n    OnClick = Nowhere\n  end\nend",
                "Error reading B.OnClick: Method Nowhere not found (line 3, column 5)"},
        BadText{"reference to nothing", "object F: TForm\n  StyleBook = Missing\n  object B: TButton\n  end\nend",
                "Error reading StyleBook: Invalid property value: no TStyleBook named Missing (line 2, column 3)"},
        BadText{"bad picture bytes", "object F: TForm\n  object I: TImage\n    MultiResBitmap = <\n      item\n        PNG = {0102}\n      end>\n  end\nend",
                "Error reading I.MultiResBitmap: Loading bitmap failed (line 3, column 5)"},
        BadText{"ancestor missing", "object F: TForm\n  inherited B: TButton\n  end\nend",
                "Error reading B: Ancestor for 'B' not found (line 2, column 3)"},
        BadText{"malformed", "object F: TForm\n  object B: TButton\n    Width = )\n  end\nend",
                "Property value expected on line 3, column 13"}));

// The root class comes from the text. A failed create must leave the owner with only the one
// component made earlier.
TEST_F(FormReaderTest, CreatesTheRootFromTheTextsClass)
{
    TComponent owner;
    QPointer<TComponent> made = CreateComponentFromText(
        QStringLiteral("object Panel1: TLayout\n  Size.Width = 77\nend"), &owner);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(qobject_cast<TLayout *>(made.data())->Width(), 77);
    EXPECT_THROW(CreateComponentFromText(QStringLiteral("object X: TNothing\nend"), &owner), EClassNotFound);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

// A screen's own part classes are made for its text, and stay out of the
// class table every other text (a script's too) is read against.
TEST_F(FormReaderTest, ARootsOwnPartClassesServeItsTextAlone)
{
    // Read once without and once with the part class, to show that the option alone makes
    // TScreenOwnLayout known.
    const QString text = QStringLiteral("object F: TTestForm\n  object Band: TScreenOwnLayout\n  end\nend\n");
    TTestForm plain;
    EXPECT_THROW(ReadComponentText(&plain, text), EClassNotFound);

    TTestForm screen;
    TFormReadOptions options;
    options.PartClasses = {&TScreenOwnLayout::staticMetaObject};
    ReadComponentText(&screen, text, options);
    EXPECT_TRUE(qobject_cast<TScreenOwnLayout *>(screen.FindComponent(QStringLiteral("Band"))));
    // The part class served that read only; it was not added to the shared class table.
    EXPECT_EQ(GetClass(QStringLiteral("TScreenOwnLayout")), nullptr);
}

} // namespace
} // namespace toolkit

#include "form_reader_test.moc"

namespace toolkit {
namespace {

// Hostile form texts: the smallest 64-bit integer written negated, and
// objects, lists and collections nested thousands deep, which would take the
// reader's stack; they read or are refused with a parser error.
TEST_F(FormReaderTest, ExtremeIntegersReadAndDeepNestingIsRefused)
{
    TTestForm form;
    // -$8000000000000000 wraps to qint64 min when negated in 64 bits, instead of failing.
    ReadComponentText(&form, QStringLiteral("object F: TTestForm\n  Tag = -$8000000000000000\nend\n"));
    EXPECT_EQ(form.Tag(), std::numeric_limits<qint64>::min());
    ReadComponentText(&form, QStringLiteral("object F: TTestForm\n  Tag = -$7FFFFFFFFFFFFFFF\nend\n"));
    EXPECT_EQ(form.Tag(), -std::numeric_limits<qint64>::max());

    // Opens levels, closes them, and wraps the result in a root. The root adds one level to the
    // count.
    auto nested = [](int levels, const QString &open, const QString &close) {
        return QStringLiteral("object F: TTestForm\n") + open.repeated(levels) + close.repeated(levels)
            + QStringLiteral("end\n");
    };
    struct Case {
        const char *name;
        QString open, close;
    };
    // Each case opens a different kind of nesting; only objects and collections are built with
    // nested.
    const Case cases[] = {
        {"objects", QStringLiteral("object A: TLayout\n"), QStringLiteral("end\n")},
        {"lists", QStringLiteral("Lines.Strings = (\n"), QStringLiteral(")\n")},
        {"collections", QStringLiteral("Points = <\nitem\n"), QStringLiteral("end>\n")},
    };
    for (const Case &c : cases) {
        // Lists and collections sit inside a property; the root counts too.
        const QString deep = c.name == std::string_view("lists")
            ? QStringLiteral("object F: TTestForm\n  Lines.Strings = ") + QStringLiteral("(").repeated(5000)
                + QStringLiteral(")").repeated(5000) + QStringLiteral("\nend\n")
            : nested(5000, c.open, c.close);
        try {
            ParseFormText(deep);
            ADD_FAILURE() << c.name << " parsed";
        } catch (const EParserError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nested deeper than 512 levels on line")))
                << c.name << ": " << e.message().toStdString();
        }
    }
    // The root plus kMaxFormTextDepth - 1 objects sits exactly at the limit and parses. One more
    // object passes it and is refused.
    EXPECT_NO_THROW(ParseFormText(nested(kMaxFormTextDepth - 1, QStringLiteral("object A: TLayout\n"),
                                         QStringLiteral("end\n"))));
    EXPECT_THROW(ParseFormText(nested(kMaxFormTextDepth, QStringLiteral("object A: TLayout\n"), QStringLiteral("end\n"))),
                 EParserError);
}

} // namespace
} // namespace toolkit
