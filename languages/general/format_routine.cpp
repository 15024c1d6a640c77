// Format: the elements of a variant vector become the run time's format
// arguments by their kind; the directives are parsed and applied by
// rtl::Format, never by printf.

#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "rtl/format.h"

#include <QVarLengthArray>

#include <optional>

namespace general {

namespace {

// An object reference travels as an integer value (its handle), so
// Format('%d', [obj]) writes the handle like any integer rather than raising
// "Illegal argument to Format function": nothing in the value says that it
// holds an object. Null, Empty, arrays and other kinds still raise.
std::optional<rtl::FormatArg> formatArgument(const engine::Value &element)
{
    const engine::Value &value = engine::VariantFinal(element);
    switch (value.type()) {
    case engine::varSmallint: return rtl::FormatArg::integer(value.asSmallint());
    case engine::varInteger: return rtl::FormatArg::integer(value.asInteger());
    case engine::varShortInt: return rtl::FormatArg::integer(value.asShortInt());
    case engine::varByte: return rtl::FormatArg::integer(value.asByte());
    case engine::varWord: return rtl::FormatArg::integer(value.asWord());
    // The 32 bits as they are, as the platform hands a long word on.
    case engine::varLongWord: return rtl::FormatArg::integer(qint32(value.asLongWord()));
    case engine::varSingle: return rtl::FormatArg::floating(value.asSingle());
    case engine::varDouble: return rtl::FormatArg::floating(value.asDouble());
    case engine::varDate: return rtl::FormatArg::floating(value.asDate());
    case engine::varCurrency: return rtl::FormatArg::currency(value.asCurrencyScaled());
    case engine::varOleStr:
    case engine::varString:
    case engine::varUString: return rtl::FormatArg::string(value.asText());
    case engine::varBoolean: return rtl::FormatArg::boolean(value.asBoolean());
    case engine::varInt64: return rtl::FormatArg::int64(value.asInt64());
    default: return std::nullopt;
    }
}

} // namespace

void Format(TseVirtualMachine &machine)
{
    const engine::Value &vector = machine.InputArgValue(1);
    if (!vector.isArray() || vector.asArray().dimensionCount() != 1)
        machine.RuntimeError(QStringLiteral("Format function expects second argument as a variant vector"));
    // A few arguments are the rule: they stay on the stack.
    QVarLengthArray<rtl::FormatArg, 8> arguments;
    arguments.reserve(qsizetype(vector.asArray().elementCount()));
    for (const engine::Value &element : vector.asArray().elements()) {
        std::optional<rtl::FormatArg> argument = formatArgument(element);
        if (!argument)
            machine.RuntimeError(QStringLiteral("Illegal argument to Format function"));
        arguments.push_back(std::move(*argument));
    }
    QString converted;
    ReturnText(machine, rtl::Format(TextArgument(machine, 0, converted),
                                    std::span<const rtl::FormatArg>(arguments.data(), std::size_t(arguments.size()))));
}

} // namespace general
