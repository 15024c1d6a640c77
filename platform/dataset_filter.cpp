/*
 * Compiles a dataset's filter text once into a tree of FilterNode and tests each row's values
 * against it. Lexer turns the text into tokens. Parser, a recursive descent that binds OR weaker
 * than AND and AND weaker than NOT, builds the nodes, resolves field names to indexes through the
 * DataSet and converts literals compared with a field into that field's stored form. compareStored
 * is also what DataSet uses for sorting and Locate, and every error raises EDatabaseError with a
 * 1-based position.
 */
#include "platform/dataset_filter.h"

#include "platform/dataset.h"
#include "platform/errors.h"

#include <QRegularExpression>

namespace platform::detail {

namespace {

enum class TokenKind { End, Name, Text, Number, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    // Offset of the token in the text; -1 marks a bracketed name, which isKeyword never takes for
    // a keyword.
    int position = 0;
};

// Holds only a reference to the text, so the text must outlive the lexer; FilterExpression's
// constructor argument does for the parse.
class Lexer {
public:
    explicit Lexer(const QString &text) : text_(text) {}

    Token next()
    {
        // Whitespace between tokens is skipped; at the end an End token carries the end offset.
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        Token token;
        token.position = pos_;
        if (pos_ >= text_.size())
            return token;
        const QChar c = text_[pos_];
        // Quoted text, where a doubled quote stands for one: 'O''Neil' gives O'Neil. A missing
        // closing quote raises.
        if (c == u'\'') {
            token.kind = TokenKind::Text;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size())
                    fail(QStringLiteral("unterminated text"), token.position);
                if (text_[pos_] == u'\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\'') {
                        token.text += u'\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                token.text += text_[pos_++];
            }
            return token;
        }
        // A bracketed name allows spaces or a keyword as a field name; it runs to the first ], so
        // it cannot contain one.
        if (c == u'[') {
            const int close = text_.indexOf(u']', pos_);
            if (close < 0)
                fail(QStringLiteral("unterminated field name"), pos_);
            token.kind = TokenKind::Name;
            token.text = text_.mid(pos_ + 1, close - pos_ - 1);
            token.position = -1;  // bracketed: never a keyword
            pos_ = close + 1;
            return token;
        }
        // Digits and dots are taken greedily, so 1.2.3 becomes one token that parseOperand then
        // rejects as a bad number.
        if (c.isDigit() || (c == u'.' && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
            token.kind = TokenKind::Number;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.'))
                token.text += text_[pos_++];
            return token;
        }
        if (c.isLetter() || c == u'_') {
            token.kind = TokenKind::Name;
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_'))
                token.text += text_[pos_++];
            return token;
        }
        token.kind = TokenKind::Symbol;
        // Two-character operators are tried first, so <= is not read as < followed by =.
        static const QStringList twoCharacter{QStringLiteral("<>"), QStringLiteral("!="),
                                              QStringLiteral("<="), QStringLiteral(">=")};
        const QString pair = text_.mid(pos_, 2);
        if (twoCharacter.contains(pair)) {
            token.text = pair;
            pos_ += 2;
            return token;
        }
        if (QStringLiteral("=<>()").contains(c)) {
            token.text = c;
            ++pos_;
            return token;
        }
        // Any other character raises; fail never returns, so no token is returned here.
        fail(QStringLiteral("unexpected character '%1'").arg(c), pos_);
    }

    [[noreturn]] void fail(const QString &what, int position) const
    {
        // position is 0-based, so 1 is added for the message.
        throw EDatabaseError(QStringLiteral("Filter expression error at position %1: %2 in \"%3\"")
                                 .arg(position + 1)
                                 .arg(what, text_));
    }

private:
    const QString &text_;
    int pos_ = 0;
};

bool isKeyword(const Token &token, const char *word)
{
    // Case-insensitive and only for unbracketed names: [and] is a field named and.
    return token.kind == TokenKind::Name && token.position >= 0
        && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isNumeric(const QVariant &v)
{
    const int id = v.typeId();
    // Bool counts as numeric, so true compares as 1 against numbers.
    return id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::Bool
        || id == QMetaType::Int;
}

} // namespace

int compareStored(const QVariant &a, const QVariant &b, bool localeText)
{
    const bool aNull = !a.isValid();
    const bool bNull = !b.isValid();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    const QString x = a.toString();
    const QString y = b.toString();
    // Both comparisons may return any int, so the result is reduced to its sign.
    const int result = localeText ? QString::localeAwareCompare(x, y) : QString::compare(x, y);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Or, And and Not use left (and right) as sub-tests; IsNull, Like and Compare read values from
// Field or Literal leaves through operand.
struct FilterNode {
    enum class Kind { Or, And, Not, Compare, IsNull, Like, Field, Literal };
    Kind kind;
    QString op;
    // Index into the row's values; set only for Field nodes.
    int field = -1;
    QVariant literal;
    std::unique_ptr<FilterNode> left;
    std::unique_ptr<FilterNode> right;

    QVariant operand(const std::vector<QVariant> &row) const
    {
        return kind == Kind::Field ? row[static_cast<std::size_t>(field)] : literal;
    }

    bool test(const std::vector<QVariant> &row) const
    {
        switch (kind) {
        case Kind::Or:
            return left->test(row) || right->test(row);
        case Kind::And:
            return left->test(row) && right->test(row);
        case Kind::Not:
            return !left->test(row);
        case Kind::IsNull:
            // The dataset stores a null as an invalid variant, and that is what IS NULL tests.
            return !left->operand(row).isValid();
        case Kind::Like: {
            const QVariant value = left->operand(row);
            const QVariant pattern = right->operand(row);
            // A null value or pattern never matches, so NOT LIKE is true for a null.
            if (!value.isValid() || !pattern.isValid())
                return false;
            QString expression;
            // % becomes any run of characters and _ any one character, and every other character
            // is escaped: 'A.%' matches A.x but not Abx.
            for (const QChar c : pattern.toString()) {
                if (c == u'%')
                    expression += QStringLiteral(".*");
                else if (c == u'_')
                    expression += u'.';
                else
                    expression += QRegularExpression::escape(QString(c));
            }
            // Anchored at both ends, case-sensitive, and dot also matches newlines.
            const QRegularExpression regex(QRegularExpression::anchoredPattern(expression),
                                           QRegularExpression::DotMatchesEverythingOption);
            return regex.match(value.toString()).hasMatch();
        }
        case Kind::Compare: {
            const QVariant a = left->operand(row);
            const QVariant b = right->operand(row);
            // A null on either side makes every comparison false, including = and <>; only IS NULL
            // finds nulls.
            if (!a.isValid() || !b.isValid())
                return false;
            const int order = compareStored(a, b, false);
            if (op == u"=")
                return order == 0;
            if (op == u"<>" || op == u"!=")
                return order != 0;
            if (op == u"<")
                return order < 0;
            if (op == u">")
                return order > 0;
            if (op == u"<=")
                return order <= 0;
            // Only >= is left, since the lexer yields no other operator symbols.
            return order >= 0;
        }
        case Kind::Field:
        case Kind::Literal: {
            const QVariant value = operand(row);
            // A bare field or literal is true when it is not null and converts to true.
            return value.isValid() && value.toBool();
        }
        }
        return false;
    }
};

namespace {

class Parser {
public:
    // The parser is always one token ahead in token_; the constructor reads the first one.
    Parser(const QString &text, const DataSet &dataSet) : lexer_(text), dataSet_(dataSet)
    {
        advance();
    }

    std::unique_ptr<FilterNode> parseAll()
    {
        auto node = parseOr();
        // Tokens left after a complete expression raise, as in "A = 1 B".
        if (token_.kind != TokenKind::End)
            lexer_.fail(QStringLiteral("unexpected \"%1\"").arg(token_.text), token_.position);
        return node;
    }

private:
    void advance() { token_ = lexer_.next(); }

    static std::unique_ptr<FilterNode> make(FilterNode::Kind kind, std::unique_ptr<FilterNode> left,
                                            std::unique_ptr<FilterNode> right = {})
    {
        auto node = std::make_unique<FilterNode>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<FilterNode> parseOr()
    {
        auto node = parseAnd();
        // Left-associative: a OR b OR c builds Or(Or(a, b), c). AND below does the same and binds
        // tighter.
        while (isKeyword(token_, "OR")) {
            advance();
            node = make(FilterNode::Kind::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<FilterNode> parseAnd()
    {
        auto node = parseUnary();
        while (isKeyword(token_, "AND")) {
            advance();
            node = make(FilterNode::Kind::And, std::move(node), parseUnary());
        }
        return node;
    }

    std::unique_ptr<FilterNode> parseUnary()
    {
        // NOT may repeat, as in NOT NOT x, and applies to one primary, not to a whole AND chain.
        if (isKeyword(token_, "NOT")) {
            advance();
            return make(FilterNode::Kind::Not, parseUnary());
        }
        return parsePrimary();
    }

    std::unique_ptr<FilterNode> parsePrimary()
    {
        if (token_.kind == TokenKind::Symbol && token_.text == u"(") {
            advance();
            auto inner = parseOr();
            expectSymbol(QStringLiteral(")"));
            return inner;
        }
        auto left = parseOperand();
        // x IS NOT NULL becomes Not(IsNull(x)); anything but NULL after IS raises.
        if (isKeyword(token_, "IS")) {
            advance();
            bool negated = false;
            if (isKeyword(token_, "NOT")) {
                negated = true;
                advance();
            }
            if (!isKeyword(token_, "NULL"))
                lexer_.fail(QStringLiteral("NULL expected"), token_.position);
            advance();
            auto node = make(FilterNode::Kind::IsNull, std::move(left));
            return negated ? make(FilterNode::Kind::Not, std::move(node)) : std::move(node);
        }
        // x NOT LIKE p becomes Not(Like); here NOT must be followed by LIKE.
        bool negatedLike = false;
        if (isKeyword(token_, "NOT")) {
            advance();
            if (!isKeyword(token_, "LIKE"))
                lexer_.fail(QStringLiteral("LIKE expected"), token_.position);
            negatedLike = true;
        }
        if (isKeyword(token_, "LIKE")) {
            advance();
            auto node = make(FilterNode::Kind::Like, std::move(left), parseOperand());
            return negatedLike ? make(FilterNode::Kind::Not, std::move(node)) : std::move(node);
        }
        // Any other symbol is taken as a comparison; a ( or ) ends the primary and is left for the
        // caller.
        if (token_.kind == TokenKind::Symbol && token_.text != u"(" && token_.text != u")") {
            const QString op = token_.text;
            advance();
            auto right = parseOperand();
            // Both orders are tried so the field may be on either side: Price > 10 and 10 < Price
            // both convert 10 through Price's field. Only one of the two calls acts on each pair.
            convertLiteral(*left, *right);
            convertLiteral(*right, *left);
            auto node = make(FilterNode::Kind::Compare, std::move(left), std::move(right));
            node->op = op;
            return node;
        }
        return left;
    }

    // A literal compared with a field takes the field's stored form once.
    void convertLiteral(const FilterNode &fieldSide, FilterNode &literalSide) const
    {
        if (fieldSide.kind != FilterNode::Kind::Field || literalSide.kind != FilterNode::Kind::Literal)
            return;
        // toStored may raise for a literal that does not fit the field, which fails the whole
        // parse.
        literalSide.literal = dataSet_.field(fieldSide.field).toStored(literalSide.literal);
    }

    std::unique_ptr<FilterNode> parseOperand()
    {
        // Numbers become double literals; NULL, TRUE and FALSE are keywords; any other name must
        // be one of the dataset's fields, or fieldByName raises.
        auto node = std::make_unique<FilterNode>();
        node->kind = FilterNode::Kind::Literal;
        switch (token_.kind) {
        case TokenKind::Text:
            node->literal = token_.text;
            break;
        case TokenKind::Number: {
            bool ok = false;
            const double value = token_.text.toDouble(&ok);
            if (!ok)
                lexer_.fail(QStringLiteral("bad number \"%1\"").arg(token_.text), token_.position);
            node->literal = value;
            break;
        }
        case TokenKind::Name:
            if (isKeyword(token_, "NULL")) {
                node->literal = QVariant();
            } else if (isKeyword(token_, "TRUE") || isKeyword(token_, "FALSE")) {
                node->literal = isKeyword(token_, "TRUE");
            } else {
                node->kind = FilterNode::Kind::Field;
                node->field = dataSet_.fieldByName(token_.text).index();
            }
            break;
        default:
            // A symbol or the end of text where an operand belongs raises.
            lexer_.fail(token_.kind == TokenKind::End ? QStringLiteral("unexpected end")
                                                      : QStringLiteral("unexpected \"%1\"").arg(token_.text),
                        token_.position);
        }
        advance();
        return node;
    }

    void expectSymbol(const QString &symbol)
    {
        if (token_.kind != TokenKind::Symbol || token_.text != symbol)
            lexer_.fail(QStringLiteral("\"%1\" expected").arg(symbol), token_.position);
        advance();
    }

    Lexer lexer_;
    const DataSet &dataSet_;
    Token token_;
};

} // namespace

// The whole text is parsed here, so a bad filter raises before any row is tested, and field
// indexes are fixed at this time.
FilterExpression::FilterExpression(const QString &text, const DataSet &dataSet)
    : root_(Parser(text, dataSet).parseAll())
{
}

FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const std::vector<QVariant> &row) const
{
    // row is one row's values in field order, as DataSet stores them.
    return root_->test(row);
}

} // namespace platform::detail
