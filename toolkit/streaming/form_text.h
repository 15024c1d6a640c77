#pragma once
// The textual form format as text: a syntax tree, its parser and its
// printer. What the tree means for components is form_reader/form_writer.
//
//   object Form1: TForm            (also "inherited" and "inline")
//     Caption = 'Orders'           strings: 'it''s', #13#10, 'a' + 'b'
//     Position.X = 8.5             dotted names reach sub-objects
//     Align = Client               identifiers
//     Font.Style = [fsBold]        sets
//     Lines.Strings = ('a' 'b')    lists
//     Points = < item Offset = 1 end >   collections
//     PNG = { 89504E47 }           binary
//     object Button1: TButton
//     end
//   end
//
// A malformed text raises EParserError "<what> on line L, column C".

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace toolkit {

struct TFormProperty;

struct TFormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List, Collection, Binary };
    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double number = 0;
    // String text, identifier, set and list elements.
    QString text;
    std::vector<TFormValue> elements;
    // Collection items, each a list of properties.
    std::vector<std::vector<TFormProperty>> items;
    QByteArray bytes;
    int line = 0;
    int column = 0;

    bool operator==(const TFormValue &other) const;
};

struct TFormProperty {
    QString name;
    TFormValue value;
    int line = 0;
    int column = 0;
    bool operator==(const TFormProperty &other) const { return name == other.name && value == other.value; }
};

struct TFormObject {
    enum class Kind { Object, Inherited, Inline };
    Kind kind = Kind::Object;
    QString name;
    QString className;
    std::vector<TFormProperty> properties;
    std::vector<TFormObject> children;
    int line = 0;
    int column = 0;

    bool operator==(const TFormObject &other) const;
};

// Objects, lists and collections nested deeper than this are refused.
inline constexpr int kMaxFormTextDepth = 512;

// Raises EParserError for a malformed text (or one nested deeper than
// kMaxFormTextDepth); nothing may follow the root's "end" but blanks.
TFormObject ParseFormText(const QString &text);
// The text of a tree: two blanks per level, long strings and binary data
// broken over lines.
QString PrintFormText(const TFormObject &root);

} // namespace toolkit
