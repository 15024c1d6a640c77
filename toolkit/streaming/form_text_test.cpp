// The form text as text: every kind of value, and malformed texts reported
// with their line and column.

#include "toolkit/streaming/form_text.h"

#include "toolkit/errors.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// One value of each kind, in a fixed order, so the tests can index properties by position: a
// string built from quoted, joined and #-coded pieces, a negative, a $ hexadecimal, a plain and an
// exponent float, an identifier, a filled and an empty set, a list, a two-item collection and
// binary digits split over lines.
const char *const kSample = R"(object Form1: TForm
  Caption = 'It''s' + ' done'#13#10'ok'
  Left = -12
  Hex = $FF
  Ratio = 2.5
  Small = 1.5e-3
  Align = Client
  Font.Style = [fsBold, fsItalic]
  Empty = []
  Lines.Strings = (
    'one'
    'two')
  Points = <
    item
      Color = claRed
      Offset = 0.0
    end
    item
    end>
  PNG = {
    0A0B
    0C}
  object Button1: TButton
    inherited Inner: TLayout [2]
    end
  end
  object TTimer
  end
end
)";

TEST(FormText, ParsesEveryKindOfValue)
{
    const TFormObject root = ParseFormText(QString::fromUtf8(kSample));
    EXPECT_EQ(root.name, QStringLiteral("Form1"));
    EXPECT_EQ(root.className, QStringLiteral("TForm"));
    const auto &p = root.properties;
    // Eleven entries, Caption through PNG; the nested objects land in children, not in properties.
    ASSERT_EQ(p.size(), 11u);
    // 'It''s' reads as It's, + joins ' done', #13#10 adds CR LF, and 'ok' follows #10 with no + at
    // all, so adjacent pieces join too.
    EXPECT_EQ(p[0].value.text, QStringLiteral("It's done\r\nok"));
    EXPECT_EQ(p[1].value.integer, -12);
    // $FF is read as hexadecimal: 15 * 16 + 15 = 255.
    EXPECT_EQ(p[2].value.integer, 255);
    EXPECT_EQ(p[3].value.kind, TFormValue::Kind::Float);
    EXPECT_EQ(p[3].value.number, 2.5);
    // 1.5e-3 reads as 0.0015.
    EXPECT_EQ(p[4].value.number, 0.0015);
    EXPECT_EQ(p[5].value.kind, TFormValue::Kind::Identifier);
    EXPECT_EQ(p[6].name, QStringLiteral("Font.Style"));
    EXPECT_EQ(p[6].value.elements.size(), 2u);
    EXPECT_EQ(p[7].value.elements.size(), 0u);
    EXPECT_EQ(p[8].value.elements.size(), 2u);
    EXPECT_EQ(p[8].value.elements[1].text, QStringLiteral("two"));
    ASSERT_EQ(p[9].value.items.size(), 2u);
    EXPECT_EQ(p[9].value.items[0].size(), 2u);
    // The hex digits continue across the line break: 0A0B and 0C make three bytes.
    EXPECT_EQ(p[10].value.bytes, QByteArray("\x0A\x0B\x0C"));
    EXPECT_EQ(p[10].line, 20);
    EXPECT_EQ(p[10].column, 3);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].children[0].kind, TFormObject::Kind::Inherited);
    // An object line with only a class name gives an empty name.
    EXPECT_EQ(root.children[1].name, QString());
    EXPECT_EQ(root.children[1].className, QStringLiteral("TTimer"));
}

TEST(FormText, PrintedTextParsesToTheSameTree)
{
    const TFormObject root = ParseFormText(QString::fromUtf8(kSample));
    const QString printed = PrintFormText(root);
    // TFormProperty equality compares name and value only, so the printer's new layout does not
    // move the properties' recorded lines and columns into the comparison.
    EXPECT_EQ(ParseFormText(printed), root);
    // Long strings and odd characters survive too.
    TFormObject other;
    other.className = QStringLiteral("TLabel");
    TFormProperty text;
    text.name = QStringLiteral("Text");
    text.value.kind = TFormValue::Kind::String;
    // 150 characters are more than the printer puts on one line, and the quote, tab, non-ASCII
    // letters and CR LF each need escaping, so this checks both the line breaking and the
    // escaping.
    text.value.text = QString(150, u'x') + QStringLiteral("'\t\u00e7\u011f\r\nend");
    other.properties.push_back(text);
    const QString printedOther = PrintFormText(other);
    // A long string comes back as pieces joined by a trailing +.
    EXPECT_TRUE(printedOther.contains(QStringLiteral(" +\n")));
    EXPECT_EQ(ParseFormText(printedOther), other);
}

// The expected message is matched exactly. Lines and columns are 1-based: in "  Tag = 12x" the
// number starts at column 9 and is reported there, while an unterminated string is reported at
// column 18, just past "'open".
TEST(FormText, MalformedTextNamesLineAndColumn)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"thing Form1: TForm\nend", "'object' expected on line 1, column 1"},
        {"object Form1: TForm\n  Caption = 'open\nend", "Unterminated string on line 2, column 18"},
        {"object Form1: TForm\n  Caption 'x'\nend", "'=' expected on line 2, column 11"},
        {"object Form1: TForm\n  Tag = 12x\nend", "Number expected on line 2, column 9"},
        {"object Form1: TForm\n  Data = {0A0}\nend", "Invalid binary value on line 2, column 10"},
        {"object Form1: TForm\n  Data = {0Z}\nend", "Invalid binary value on line 2, column 12"},
        {"object Form1: TForm\n  Style = [a b]\nend", "']' expected on line 2, column 14"},
        {"object Form1: TForm\n  Caption = 'a' +\nend", "String expected on line 3, column 1"},
        {"object Form1: TForm\n  Caption = 'a'\n", "'end' expected on line 3, column 1"},
        {"object Form1: TForm\nend\nend", "End of text expected on line 3, column 1"},
        {"object Form1: TForm\n  Value = ?\nend", "Property value expected on line 2, column 11"},
        {"object Form1: TForm\n  Points = < thing end >\nend", "'item' expected on line 2, column 14"},
        {"object : TForm\nend", "Identifier expected on line 1, column 8"},
    };
    for (const auto &c : cases) {
        try {
            ParseFormText(QString::fromUtf8(c.text));
            // Reached only when parsing did not throw; the loop goes on to the remaining cases.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const EParserError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

} // namespace
} // namespace toolkit
