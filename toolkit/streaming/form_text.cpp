/*
 * Turns form text into a tree of TFormObject and TFormValue records, and prints such a tree back
 * as text. A one-pass recursive-descent Parser walks the QString with a position, a line number
 * and a line start, so every object, property and value records where it began. Errors are thrown
 * as EParserError with the line and column. Nesting caps how deep objects, lists and collections
 * may go. The printer indents each level by two spaces, puts properties before children, and
 * writes long strings and binary data as 64-character lines.
 */
#include "toolkit/streaming/form_text.h"

#include "toolkit/errors.h"

#include <QLocale>

#include <cmath>

namespace toolkit {

// Values of different kinds never compare equal. Line and column are not compared, so a parsed
// tree can equal one built in code.
bool TFormValue::operator==(const TFormValue &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Integer: return integer == other.integer;
    // A NaN float is never equal, not even to itself, because this is a plain double comparison.
    case Kind::Float: return number == other.number;
    case Kind::String: return text == other.text;
    // Identifiers match regardless of case, so alTop and ALTOP compare equal; strings must match
    // exactly.
    case Kind::Identifier: return text.compare(other.text, Qt::CaseInsensitive) == 0;
    case Kind::Set:
    case Kind::List: return elements == other.elements;
    case Kind::Collection: return items == other.items;
    case Kind::Binary: return bytes == other.bytes;
    }
    return false;
}

// Names and class names ignore case, as identifiers do. Properties and children compare in order,
// so the same entries in a different order are not equal.
bool TFormObject::operator==(const TFormObject &other) const
{
    return kind == other.kind && name.compare(other.name, Qt::CaseInsensitive) == 0
        && className.compare(other.className, Qt::CaseInsensitive) == 0 && properties == other.properties
        && children == other.children;
}

// ---- parser ----------------------------------------------------------------------------------------

namespace {

// Holds a reference to the text, so that QString must outlive the parser. ParseFormText makes the
// parser and uses it within one expression.
class Parser {
public:
    explicit Parser(const QString &text) : text_(text) {}

    // Exactly one root object is allowed. Any non-blank text after its end, such as a second
    // object, fails with "End of text expected".
    TFormObject parseRoot()
    {
        skipBlanks();
        TFormObject root = parseObject();
        skipBlanks();
        if (pos_ < text_.size())
            fail(QStringLiteral("End of text expected"));
        return root;
    }

private:
    // fail reports the current position. failAt is used where the error should point at the start
    // of the object or value instead.
    [[noreturn]] void fail(const QString &what) const { failAt(what, line_, column()); }
    [[noreturn]] static void failAt(const QString &what, int line, int column)
    {
        throw EParserError(QStringLiteral("%1 on line %2, column %3").arg(what).arg(line).arg(column));
    }
    // Columns are 1-based. For "    Width = )", the ')' sits at pos_ - lineStart_ = 12, so column
    // 13.
    int column() const { return int(pos_ - lineStart_) + 1; }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Past the end it returns a null QChar. That matches no expected character, so lookahead never
    // reads outside the text.
    QChar peek(qsizetype ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : QChar(); }

    // Every move forward must go through here, or line numbers and columns after a newline would
    // be wrong.
    void advance()
    {
        if (text_[pos_] == u'\n') {
            ++line_;
            lineStart_ = pos_ + 1;
        }
        ++pos_;
    }

    // Also skips U+FEFF, so a byte order mark at the start, or one left inside the text, reads as
    // blank.
    void skipBlanks()
    {
        while (!atEnd() && (peek().isSpace() || peek() == QChar(0xFEFF)))
            advance();
    }

    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // With dotted set, a dot joins the name only when a letter or underscore follows it.
    // "Fill.Gradient.Points" reads as one identifier, while a trailing dot stops the name before
    // it.
    QString identifier(bool dotted)
    {
        skipBlanks();
        if (atEnd() || !isIdentStart(peek()))
            fail(QStringLiteral("Identifier expected"));
        const qsizetype start = pos_;
        while (!atEnd() && (isIdentPart(peek()) || (dotted && peek() == u'.' && isIdentStart(peek(1)))))
            advance();
        return text_.mid(start, pos_ - start);
    }

    void expect(QChar c)
    {
        skipBlanks();
        if (peek() != c)
            fail(QStringLiteral("'%1' expected").arg(c));
        advance();
    }

    // Only peeks and does not consume, apart from blanks. The next character must not continue an
    // identifier, so a property named "Endpoint" is not taken for the word end.
    bool isWord(const QString &word)
    {
        skipBlanks();
        if (text_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        return !isIdentPart(peek(word.size()));
    }

    // Objects, lists and collection items each read their insides through
    // a call of their own, so how deeply they nest is bounded.
    class Nesting {
    public:
        explicit Nesting(Parser &parser) : parser_(parser)
        {
            if (++parser_.depth_ > kMaxFormTextDepth)
                parser_.fail(QStringLiteral("Nested deeper than %1 levels").arg(kMaxFormTextDepth));
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &parser_;
    };

    // Each object counts one level, so the root itself uses one of the allowed levels.
    TFormObject parseObject()
    {
        const Nesting nesting(*this);
        TFormObject object;
        object.line = line_;
        object.column = column();
        // The head word is matched without regard to case. Any other word fails at the position
        // where the object began.
        const QString head = identifier(false);
        if (head.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
            object.kind = TFormObject::Kind::Object;
        else if (head.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0)
            object.kind = TFormObject::Kind::Inherited;
        else if (head.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0)
            object.kind = TFormObject::Kind::Inline;
        else
            failAt(QStringLiteral("'object' expected"), object.line, object.column);
        // The name is optional. "object B: TButton" sets both name and class, while "object
        // TButton" sets only the class, and the printer writes that form back for an empty name.
        QString first = identifier(false);
        skipBlanks();
        if (peek() == u':') {
            advance();
            object.name = first;
            // The class name may be dotted.
            object.className = identifier(true);
        } else {
            object.className = first;
        }
        skipBlanks();
        if (peek() == u'[') {
            // An index for inherited forms: read and not kept.
            advance();
            parseNumber();
            expect(u']');
        }
        // Properties and child objects may come in any order; each kind keeps its own order. A
        // missing end at the end of the text fails with "'end' expected".
        while (true) {
            skipBlanks();
            if (atEnd())
                fail(QStringLiteral("'end' expected"));
            if (isWord(QStringLiteral("end"))) {
                identifier(false);
                return object;
            }
            // A line starting with one of these three words is always taken as a child object, not
            // a property.
            if (isWord(QStringLiteral("object")) || isWord(QStringLiteral("inherited"))
                || isWord(QStringLiteral("inline")))
                object.children.push_back(parseObject());
            else
                object.properties.push_back(parseProperty());
        }
    }

    TFormProperty parseProperty()
    {
        TFormProperty property;
        skipBlanks();
        property.line = line_;
        property.column = column();
        property.name = identifier(true);
        expect(u'=');
        property.value = parseValue();
        return property;
    }

    // Reads decimal integers, floats, and $-prefixed hex integers. The position is recorded before
    // any sign so errors point at the start of the number.
    TFormValue parseNumber()
    {
        skipBlanks();
        TFormValue value;
        value.line = line_;
        value.column = column();
        const qsizetype start = pos_;
        if (peek() == u'-' || peek() == u'+')
            advance();
        if (peek() == u'$') {
            advance();
            // "$" with no hex digits after it yields an empty string. toULongLong then reports
            // failure, giving "Number expected".
            const qsizetype digits = pos_;
            while (!atEnd() && isxdigit(peek().toLatin1()))
                advance();
            bool ok = false;
            // Up to 16 hex digits are read as unsigned and then reinterpreted. $8000000000000000
            // becomes the smallest qint64.
            value.integer = qint64(text_.mid(digits, pos_ - digits).toULongLong(&ok, 16));
            if (!ok)
                failAt(QStringLiteral("Number expected"), value.line, value.column);
            // Negated as the platform does, in 64 bits: -$8000000000000000
            // stays the smallest integer.
            if (text_[start] == u'-')
                value.integer = qint64(0 - quint64(value.integer));
            return value;
        }
        bool isFloat = false;
        // A sign is accepted only right after e or E, so "1e-3" reads as one number. Any '.', e or
        // sign marks the number as a float, so "1.0" is Float and "1" is Integer.
        while (!atEnd() && (peek().isDigit() || peek() == u'.' || peek() == u'e' || peek() == u'E'
                            || ((peek() == u'-' || peek() == u'+') && (text_[pos_ - 1] == u'e' || text_[pos_ - 1] == u'E')))) {
            if (!peek().isDigit())
                isFloat = true;
            advance();
        }
        const QString number = text_.mid(start, pos_ - start);
        bool ok = false;
        if (isFloat) {
            value.kind = TFormValue::Kind::Float;
            value.number = number.toDouble(&ok);
        } else {
            value.integer = number.toLongLong(&ok);
        }
        if (!ok)
            failAt(QStringLiteral("Number expected"), value.line, value.column);
        // The platform's suffixes for single, currency and date numbers.
        if (!atEnd() && (peek() == u's' || peek() == u'c' || peek() == u'd') && !isIdentPart(peek(1)))
            advance();
        // A letter straight after the number, as in "12px", is an error rather than a second
        // token.
        if (!atEnd() && isIdentPart(peek()))
            failAt(QStringLiteral("Number expected"), value.line, value.column);
        return value;
    }

    // Joins quoted runs and #code characters with no space between them. For example, 'a'#13#10'b'
    // reads as a, CR, LF, b. A doubled quote inside quotes stands for one quote.
    QString parseStringPiece()
    {
        QString text;
        while (!atEnd() && (peek() == u'\'' || peek() == u'#')) {
            if (peek() == u'#') {
                advance();
                const qsizetype start = pos_;
                while (!atEnd() && peek().isDigit())
                    advance();
                bool ok = false;
                const uint code = text_.mid(start, pos_ - start).toUInt(&ok);
                // Codes above 0xFFFF do not fit one UTF-16 unit and are refused. A bare "#" with
                // no digits fails the same way.
                if (!ok || code > 0xFFFF)
                    fail(QStringLiteral("Invalid character code"));
                text += QChar(char16_t(code));
                continue;
            }
            advance();
            while (true) {
                // A quoted run may not cross a line break. Longer texts must be split into pieces
                // joined with +.
                if (atEnd() || peek() == u'\n')
                    fail(QStringLiteral("Unterminated string"));
                if (peek() == u'\'') {
                    if (peek(1) == u'\'') {
                        text += u'\'';
                        advance();
                        advance();
                        continue;
                    }
                    advance();
                    break;
                }
                text += peek();
                advance();
            }
        }
        return text;
    }

    TFormValue parseString()
    {
        TFormValue value;
        value.kind = TFormValue::Kind::String;
        value.line = line_;
        value.column = column();
        value.text = parseStringPiece();
        // 'a' + 'b' across lines.
        while (true) {
            // The lookahead for + may skip newlines. Line and line start are saved with the
            // position so that, without a +, all three are restored together.
            const qsizetype save = pos_;
            const int saveLine = line_;
            const qsizetype saveStart = lineStart_;
            skipBlanks();
            if (peek() != u'+') {
                pos_ = save;
                line_ = saveLine;
                lineStart_ = saveStart;
                return value;
            }
            advance();
            skipBlanks();
            // A + must be followed by another string piece. Anything else fails instead of being
            // read as arithmetic.
            if (peek() != u'\'' && peek() != u'#')
                fail(QStringLiteral("String expected"));
            value.text += parseStringPiece();
        }
    }

    // The first character decides the kind: quote or # for strings, digit, sign or $ for numbers,
    // a letter for identifiers, and brackets for sets, lists, collections and binary data.
    TFormValue parseValue()
    {
        skipBlanks();
        if (atEnd())
            fail(QStringLiteral("Property value expected"));
        const QChar c = peek();
        // Saved before any brackets are consumed, so compound values report where they opened.
        const int line = line_, col = column();
        TFormValue value;
        if (c == u'\'' || c == u'#')
            return parseString();
        if (c.isDigit() || c == u'-' || c == u'+' || c == u'$')
            return parseNumber();
        if (isIdentStart(c)) {
            value.kind = TFormValue::Kind::Identifier;
            value.text = identifier(true);
        } else if (c == u'[') {
            advance();
            value.kind = TFormValue::Kind::Set;
            skipBlanks();
            // At the end of the text, the identifier call fails with "Identifier expected", so
            // this loop cannot run past the text.
            while (peek() != u']') {
                TFormValue element;
                element.kind = TFormValue::Kind::Identifier;
                element.text = identifier(false);
                value.elements.push_back(element);
                skipBlanks();
                if (peek() == u',') {
                    advance();
                    skipBlanks();
                } else if (peek() != u']') {
                    fail(QStringLiteral("']' expected"));
                }
            }
            advance();
        } else if (c == u'(') {
            // Each list level counts toward the depth limit. "(((" nested 5000 deep is refused
            // before the stack grows that far.
            const Nesting nesting(*this);
            advance();
            value.kind = TFormValue::Kind::List;
            while (skipBlanks(), peek() != u')') {
                if (atEnd())
                    fail(QStringLiteral("')' expected"));
                value.elements.push_back(parseValue());
            }
            advance();
        } else if (c == u'<') {
            // Each collection counts one level. Properties of its items may hold further
            // collections, which count again.
            const Nesting nesting(*this);
            advance();
            value.kind = TFormValue::Kind::Collection;
            while (skipBlanks(), peek() != u'>') {
                if (!isWord(QStringLiteral("item")))
                    fail(QStringLiteral("'item' expected"));
                identifier(false);
                skipBlanks();
                // As with objects, an item's [n] index is checked as a number and not kept.
                if (peek() == u'[') {
                    advance();
                    parseNumber();
                    expect(u']');
                }
                std::vector<TFormProperty> item;
                while (!isWord(QStringLiteral("end"))) {
                    if (atEnd())
                        fail(QStringLiteral("'end' expected"));
                    item.push_back(parseProperty());
                }
                identifier(false);
                value.items.push_back(std::move(item));
            }
            advance();
        } else if (c == u'{') {
            advance();
            value.kind = TFormValue::Kind::Binary;
            QByteArray hex;
            // Blanks, including newlines, may sit between hex digits, so the printer's 64-digit
            // lines read back. Any other character, or the end of the text, fails.
            while (skipBlanks(), peek() != u'}') {
                if (atEnd() || !isxdigit(peek().toLatin1()))
                    fail(QStringLiteral("Invalid binary value"));
                hex += char(peek().toLatin1());
                advance();
            }
            advance();
            // An odd number of digits cannot form whole bytes. The error points at the opening
            // brace rather than the closing one.
            if (hex.size() % 2 != 0)
                failAt(QStringLiteral("Invalid binary value"), line, col);
            value.bytes = QByteArray::fromHex(hex);
        } else {
            fail(QStringLiteral("Property value expected"));
        }
        value.line = line;
        value.column = col;
        return value;
    }

    const QString &text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    qsizetype lineStart_ = 0;
    int depth_ = 0;
};

} // namespace

TFormObject ParseFormText(const QString &text) { return Parser(text).parseRoot(); }

// ---- printer -----------------------------------------------------------------------------------------

namespace {

constexpr int kLineWidth = 64;

// Characters below 32 are written as #code outside quotes, and quotes are doubled. "two\r\nlines
// 'x'" becomes 'two'#13#10'lines ''x'''. An empty text gives '' so that some value is always
// printed.
QString quoted(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c.unicode() < 32) {
            if (inQuotes) {
                out += u'\'';
                inQuotes = false;
            }
            out += u'#' + QString::number(c.unicode());
            continue;
        }
        if (!inQuotes) {
            out += u'\'';
            inQuotes = true;
        }
        out += c;
        if (c == u'\'')
            out += u'\'';
    }
    if (inQuotes)
        out += u'\'';
    return out;
}

// Texts over 64 characters start on a new line, indented two past the property, in 64-character
// pieces joined by " +". A 130-character text gives three pieces: 64, 64 and 2.
QString stringValue(const QString &text, const QString &indent)
{
    if (text.size() <= kLineWidth)
        return quoted(text);
    // Long strings go on lines of their own, joined by +.
    QStringList pieces;
    for (qsizetype i = 0; i < text.size(); i += kLineWidth)
        pieces << quoted(text.mid(i, kLineWidth));
    return QStringLiteral("\n") + indent + QStringLiteral("  ") + pieces.join(QStringLiteral(" +\n") + indent
                                                                               + QStringLiteral("  "));
}

// Values from 1e-6 up to 1e15 print in fixed notation, e.g. 0.5 rather than 5e-01. Smaller or
// larger values use the shortest g form.
QString numberText(double number)
{
    // The shortest text that reads back the same, without an exponent for
    // everyday sizes.
    const double size = std::abs(number);
    const bool plain = size == 0 || (size >= 1e-6 && size < 1e15);
    QString text = QString::number(number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    // A value like 1 gets ".0" so it parses back as a Float rather than an Integer. Exponent
    // forms, and texts with n or i, already are not plain integers and are left as they are.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Declared ahead because collection items inside valueText print their properties, and
// printProperties in turn calls valueText.
void printProperties(QString &out, const std::vector<TFormProperty> &properties, const QString &indent);

QString valueText(const TFormValue &value, const QString &indent)
{
    switch (value.kind) {
    case TFormValue::Kind::Integer: return QString::number(value.integer);
    case TFormValue::Kind::Float: return numberText(value.number);
    case TFormValue::Kind::String: return stringValue(value.text, indent);
    case TFormValue::Kind::Identifier: return value.text;
    case TFormValue::Kind::Set: {
        QStringList names;
        for (const TFormValue &element : value.elements)
            names << element.text;
        return u'[' + names.join(QStringLiteral(", ")) + u']';
    }
    // Each element goes on its own line, indented two past the property. Nested lists indent two
    // more per level.
    case TFormValue::Kind::List: {
        QString out = QStringLiteral("(");
        for (const TFormValue &element : value.elements)
            out += u'\n' + indent + QStringLiteral("  ") + valueText(element, indent + QStringLiteral("  "));
        return out + u')';
    }
    // Item properties are indented four past the property and item/end two, mirroring the
    // collection syntax that parseValue reads.
    case TFormValue::Kind::Collection: {
        QString out = QStringLiteral("<");
        for (const auto &item : value.items) {
            out += u'\n' + indent + QStringLiteral("  item\n");
            printProperties(out, item, indent + QStringLiteral("    "));
            out += indent + QStringLiteral("  end");
        }
        return out + u'>';
    }
    case TFormValue::Kind::Binary: {
        // Written in uppercase hex in 64-character lines, which parseValue joins again by skipping
        // the line breaks.
        const QByteArray hex = value.bytes.toHex().toUpper();
        QString out = QStringLiteral("{");
        for (qsizetype i = 0; i < hex.size(); i += kLineWidth)
            out += u'\n' + indent + QStringLiteral("  ") + QString::fromLatin1(hex.mid(i, kLineWidth));
        return out + u'}';
    }
    }
    return QString();
}

void printProperties(QString &out, const std::vector<TFormProperty> &properties, const QString &indent)
{
    for (const TFormProperty &property : properties)
        out += indent + property.name + QStringLiteral(" = ") + valueText(property.value, indent) + u'\n';
}

// The heads table is indexed by the kind's value, so it relies on Object, Inherited and Inline
// being 0, 1 and 2. All properties print before any child, whatever order they were parsed in.
void printObject(QString &out, const TFormObject &object, const QString &indent)
{
    static const char *const heads[] = {"object", "inherited", "inline"};
    out += indent + QLatin1String(heads[int(object.kind)]) + u' ';
    // An object with no name prints as "object TClass", which parseObject reads back as nameless.
    out += object.name.isEmpty() ? object.className : object.name + QStringLiteral(": ") + object.className;
    out += u'\n';
    const QString inner = indent + QStringLiteral("  ");
    printProperties(out, object.properties, inner);
    for (const TFormObject &child : object.children)
        printObject(out, child, inner);
    out += indent + QStringLiteral("end\n");
}

} // namespace

// Output ends with "end" and a newline, with no indentation at the root.
QString PrintFormText(const TFormObject &root)
{
    QString out;
    printObject(out, root, QString());
    return out;
}

} // namespace toolkit
