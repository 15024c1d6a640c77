#pragma once
// Format: the platform's %-directives, parsed and applied here (never handed
// to printf). A directive is
//     % [index ":"] ["-"] [width] ["." precision] type
// where index, width and precision are digits or "*" (taken from the next
// argument, which must be an integer) and type is one of d u x e f g n m s p
// (either case); "%%" is a percent sign. Any mismatch -- unknown type, missing
// argument, an argument of the wrong kind -- raises EConvertError
// "Format '%s' invalid or incompatible with argument" with the whole format.

#include "rtl/conversions.h"
#include "rtl/format_settings.h"

#include <QString>
#include <initializer_list>
#include <span>

namespace rtl {

// One element of Format's open argument array.
class FormatArg {
public:
    enum class Kind { Integer, Int64, Float, Currency, String, Char, Boolean, Pointer };

    // The integer 0, so that argument lists can live in fixed-size buffers.
    FormatArg() : FormatArg(Kind::Integer, 0) {}

    static FormatArg integer(qint32 v) { return FormatArg(Kind::Integer, v); }
    static FormatArg int64(qint64 v) { return FormatArg(Kind::Int64, v); }
    static FormatArg floating(double v) { FormatArg a(Kind::Float, 0); a.float_ = v; return a; }
    static FormatArg currency(Currency scaled) { return FormatArg(Kind::Currency, scaled); }
    static FormatArg string(QString v) { FormatArg a(Kind::String, 0); a.text_ = std::move(v); return a; }
    static FormatArg character(QChar v) { FormatArg a(Kind::Char, 0); a.text_ = QString(v); return a; }
    static FormatArg boolean(bool v) { return FormatArg(Kind::Boolean, v ? 1 : 0); }
    static FormatArg pointer(quint64 v) { return FormatArg(Kind::Pointer, qint64(v)); }

    Kind kind() const { return kind_; }
    qint64 integerValue() const { return integer_; }
    double floatValue() const { return float_; }
    const QString &text() const { return text_; }

private:
    FormatArg(Kind kind, qint64 integer) : kind_(kind), integer_(integer) {}

    Kind kind_;
    qint64 integer_ = 0;
    double float_ = 0;
    QString text_;
};

// Widths and precisions above this are treated as a malformed directive.
constexpr int kMaxFormatWidth = 1000000;

QString Format(const QString &format, std::span<const FormatArg> args,
               const FormatSettings &settings = defaultFormatSettings());
QString Format(const QString &format, std::initializer_list<FormatArg> args,
               const FormatSettings &settings = defaultFormatSettings());

} // namespace rtl
