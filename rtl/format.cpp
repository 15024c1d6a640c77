/*
 * Implements Format, a printf-like expander. Formatter walks the format string once, copying
 * literal text and expanding each '%' directive. A directive takes an optional "index:", an
 * optional '-' for left alignment, a width, an optional ".precision" and a type letter. Arguments
 * are consumed in order from argIndex_, which an index resets. The output gathers in a char16_t
 * buffer and becomes a QString at the end. Any mismatch raises EConvertError naming the whole
 * format.
 */
#include "rtl/format.h"

#include "rtl/exception.h"

#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace rtl {

namespace {

// Holds references to the format, arguments and settings, so it lives only for one Format call.
// pos_ and out_ are never reset, so run serves one pass.
class Formatter {
public:
    Formatter(const QString &format, std::span<const FormatArg> args, const FormatSettings &fs)
        : format_(format), args_(args), fs_(fs)
    {
    }

    QString run()
    {
        const qsizetype n = format_.size();
        const QChar *text = format_.constData();
        while (pos_ < n) {
            qsizetype percent = pos_;
            // Scans to the next '%' and copies the literal text before it in one piece.
            while (percent < n && text[percent] != u'%')
                ++percent;
            append(QStringView(text + pos_, percent - pos_));
            if (percent == n)
                break;
            pos_ = percent + 1;
            // "%%" writes one percent sign and consumes no argument.
            if (pos_ < n && text[pos_] == u'%') {
                append(u"%");
                ++pos_;
                continue;
            }
            directive();
        }
        return QString(reinterpret_cast<const QChar *>(out_.constData()), out_.size());
    }

private:
    // The result is gathered here and made a string once, at the end.
    void append(QStringView piece)
    {
        out_.append(reinterpret_cast<const char16_t *>(piece.data()), piece.size());
    }

    [[noreturn]] void invalid() const
    {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format_));
    }

    // A null QChar past the end ends the digit and sign tests without a bounds check at each
    // caller.
    QChar peek() const { return pos_ < format_.size() ? format_[pos_] : QChar(); }

    // Digits or "*" (whose argument may be negative); nothing when neither
    // is there.
    std::optional<int> number()
    {
        // "*" takes its value from the next argument, which must be an Integer within plus or
        // minus kMaxFormatWidth.
        if (peek() == u'*') {
            ++pos_;
            const FormatArg &arg = nextArg();
            if (arg.kind() != FormatArg::Kind::Integer)
                invalid();
            const qint64 v = arg.integerValue();
            if (v > kMaxFormatWidth || v < -kMaxFormatWidth)
                invalid();
            return int(v);
        }
        qint64 value = 0;
        bool any = false;
        while (peek().unicode() >= '0' && peek().unicode() <= '9') {
            value = value * 10 + (peek().unicode() - '0');
            // The bound is checked at each digit, so a long digit run raises before value can
            // overflow.
            if (value > kMaxFormatWidth)
                invalid();
            any = true;
            ++pos_;
        }
        if (!any)
            return std::nullopt;
        return int(value);
    }

    const FormatArg &nextArg()
    {
        // argIndex_ turns negative only through an index taken from a negative "*", and then fails
        // here.
        if (argIndex_ < 0 || size_t(argIndex_) >= args_.size())
            invalid();
        return args_[size_t(argIndex_++)];
    }

    void directive()
    {
        // A number followed by ':' is an argument index, not a width. In "%1:s" the string is the
        // second argument, and later directives continue from the third. "%:s" means index 0.
        std::optional<int> first = number();
        if (peek() == u':') {
            ++pos_;
            argIndex_ = first.value_or(0);
            first.reset();
        }
        bool leftAlign = false;
        // '-' is read only when no width has been read yet: "%-8s" left-aligns in 8 columns.
        if (!first) {
            if (peek() == u'-') {
                leftAlign = true;
                ++pos_;
            }
            first = number();
        }
        int width = first.value_or(-1);
        int precision = -1;
        if (peek() == u'.') {
            ++pos_;
            // A '.' with no digits means precision 0.
            precision = number().value_or(0);
        }
        // A format that ends inside a directive, as in "abc%5", raises.
        if (pos_ >= format_.size())
            invalid();
        // Directive letters are ASCII; either case.
        char16_t letter = format_[pos_++].unicode();
        if (letter >= u'A' && letter <= u'Z')
            letter = char16_t(letter + (u'a' - u'A'));
        const QChar type(letter);
        // A negative width (only "*" gives one) pads by its size for whole
        // numbers and not at all for the other directives.
        if (first && *first < 0)
            width = type == u'd' || type == u'u' ? -*first : -1;
        // "%5d" of 42 misses this path, goes through convert and pads to "   42".
        if (type == u'd' && width <= 0 && precision <= 0) {
            // The common plain %d, written straight into the result.
            const FormatArg &arg = nextArg();
            if (arg.kind() != FormatArg::Kind::Integer && arg.kind() != FormatArg::Kind::Int64)
                invalid();
            std::array<char16_t, 20> digits;
            append(IntToStr(arg.integerValue(), digits));
            return;
        }
        QString text = convert(type, precision);
        // Padding never truncates: text longer than the width is kept whole.
        if (width > 0 && text.size() < width) {
            const QString pad(width - text.size(), u' ');
            text = leftAlign ? text + pad : pad + text;
        }
        append(text);
    }

    // Zeros after the sign up to `precision` digits.
    static QString zeroPadded(QString digits, int precision)
    {
        // "-5" at precision 3 becomes "-005". A precision no larger than the digit count leaves
        // the text as it is.
        const qsizetype sign = digits.startsWith(u'-') ? 1 : 0;
        if (precision > digits.size() - sign)
            digits.insert(sign, QString(precision - (digits.size() - sign), u'0'));
        return digits;
    }

    QString convert(QChar type, int precision)
    {
        switch (type.unicode()) {
        case u'd': {
            const FormatArg &arg = nextArg();
            if (arg.kind() != FormatArg::Kind::Integer && arg.kind() != FormatArg::Kind::Int64)
                invalid();
            return zeroPadded(IntToStr(arg.integerValue()), precision);
        }
        case u'u': {
            const FormatArg &arg = nextArg();
            QString digits;
            // A 32-bit Integer is read as unsigned 32-bit, so -1 prints 4294967295.
            if (arg.kind() == FormatArg::Kind::Integer)
                digits = QString::number(quint32(qint32(arg.integerValue())));
            else if (arg.kind() == FormatArg::Kind::Int64)
                digits = QString::number(quint64(arg.integerValue()));
            else
                invalid();
            return zeroPadded(digits, precision);
        }
        case u'x': {
            const FormatArg &arg = nextArg();
            if (arg.kind() == FormatArg::Kind::Integer)
                return IntToHex(qint32(arg.integerValue()), std::max(precision, 0));
            if (arg.kind() == FormatArg::Kind::Int64)
                return IntToHex(arg.integerValue(), std::max(precision, 0));
            // invalid is [[noreturn]], so nothing falls through into case 'p'.
            invalid();
        }
        case u'p': {
            const FormatArg &arg = nextArg();
            if (arg.kind() != FormatArg::Kind::Pointer)
                invalid();
            return IntToHex(arg.integerValue(), 8);
        }
        case u's': {
            const FormatArg &arg = nextArg();
            if (arg.kind() != FormatArg::Kind::String && arg.kind() != FormatArg::Kind::Char)
                invalid();
            // For %s the precision is the maximum length: "%.3s" of "abcdef" gives "abc".
            if (precision >= 0 && precision < arg.text().size())
                return arg.text().left(precision);
            return arg.text();
        }
        case u'e':
        case u'f':
        case u'g':
        case u'n':
        case u'm': return floating(type, precision);
        default: invalid();
        }
    }

    QString floating(QChar type, int precision)
    {
        const FormatArg &arg = nextArg();
        const bool isCurrency = arg.kind() == FormatArg::Kind::Currency;
        if (arg.kind() != FormatArg::Kind::Float && !isCurrency)
            invalid();
        // Currency arguments carry a scaled integer, and dividing by kCurrencyScale gives the
        // double that %e and %g format.
        const double value =
            isCurrency ? double(arg.integerValue()) / double(kCurrencyScale) : arg.floatValue();
        switch (type.unicode()) {
        case u'e':
            // At least two digits: "5.0E+000" for a precision of 0 or 1.
            return FloatToStrF(value, FloatFormat::Exponent,
                               precision < 0 ? 15 : std::max(precision, 2), 3, fs_);
        case u'g':
            // At least two significant digits: "13" for 12.5 at a precision of 0 or 1.
            return FloatToStrF(value, FloatFormat::General, precision < 0 ? 15 : std::max(precision, 2), 3, fs_);
        default: break;
        }
        const FloatFormat layout = type == u'f'   ? FloatFormat::Fixed
                                   : type == u'n' ? FloatFormat::Number
                                                  : FloatFormat::Currency;
        // Without a precision, %f and %n show 2 decimals and %m shows the settings'
        // currencyDecimals.
        int digits = precision;
        if (digits < 0)
            digits = layout == FloatFormat::Currency ? fs_.currencyDecimals : 2;
        if (isCurrency)
            return CurrToStrF(arg.integerValue(), layout, digits, fs_);
        return FloatToFixedText(value, layout, digits, fs_);
    }

    const QString &format_;
    std::span<const FormatArg> args_;
    const FormatSettings &fs_;
    QVarLengthArray<char16_t, 256> out_;
    qsizetype pos_ = 0;
    // The index of the next argument; each nextArg advances it by one.
    qint64 argIndex_ = 0;
};

} // namespace

QString Format(const QString &format, std::span<const FormatArg> args, const FormatSettings &settings)
{
    return Formatter(format, args, settings).run();
}

QString Format(const QString &format, std::initializer_list<FormatArg> args,
               const FormatSettings &settings)
{
    // The span points into the initializer list, which lives until the call returns.
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()), settings);
}

} // namespace rtl
