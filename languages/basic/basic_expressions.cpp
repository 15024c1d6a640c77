// Basic's literals (numbers with an unsigned 64-bit fallback, "0x" hex) and
// the class name of a New clause.

#include "languages/basic/basic_script.h"

#include "languages/base/literals.h"
#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <charconv>

namespace {

// Accepts only decimal digits after one optional '+': a lone "+" or a trailing character fails,
// and from_chars fails on values above 2^64-1.
bool unsignedLiteral(const QString &text, std::uint64_t &value)
{
    const QByteArray bytes = text.toLatin1();
    const char *first = bytes.constData();
    if (*first == '+')
        ++first;
    const char *last = bytes.constData() + bytes.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

} // namespace

void TseBasicScript::RealAfter(TNoTerminalNode *node)
{
    const QString text = node->StrToken().trimmed();
    if (baselang::IsFloatLiteral(text)) {
        AppendInstruction(inPushDouble)->vDouble = baselang::FloatLiteralValueUnchecked(text);
        return;
    }
    // The signed 64-bit reading is tried first: 9223372036854775807 fits, while
    // 18446744073709551615 throws and falls to the unsigned path.
    TSimplifiedCode *push = AppendInstruction(inPushInteger);
    try {
        push->valueInt64 = rtl::StrToInt64(text);
    } catch (const rtl::EConvertError &) {
        std::uint64_t value = 0;
        if (!unsignedLiteral(text, value)) {
            CompileErrorAt(QStringLiteral("'%1' is not a valid integer value").arg(text), node->InputInitialPos());
            return;
        }
        push->valueUInt64 = value;
        // vByte is set to 1 only on the unsigned path.
        push->vByte = 1;
    }
}

void TseBasicScript::HexAfter(TNoTerminalNode *node)
{
    // "0x" and the digits: read as the base language's "$" literal.
    const QString text = node->StrToken().trimmed();
    // E.g. "0xFF" drops "0x", is read as "$FF", and pushes 255.
    AppendInstruction(inPushInteger)->valueInt64 = baselang::HexLiteralValue(QLatin1Char('$') + text.mid(2));
}

void TseBasicScript::NewCallCodeBefore(TNoTerminalNode *node) { EmitElement(node, doRead, true); }
