// The General library's routines on values: Null tests and text, Inc and Dec
// by reference, array bounds, variant arrays and sets.

#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "rtl/exception.h"

#include <optional>
#include <vector>

namespace general {

namespace {

[[noreturn]] void raiseInvalidArgument() { throw rtl::EVariantError(QStringLiteral("Invalid argument")); }

// The checked addition raises EIntOverflow instead of wrapping; for example, Inc on
// 9223372036854775807 overflows. The sum is written back to argument 0, which is passed by
// reference.
void step(TseVirtualMachine &machine, qint64 delta)
{
    qint64 result;
    if (__builtin_add_overflow(engine::VariantToInt64(machine.InputArgValue(0)), delta, &result))
        throw rtl::EIntOverflow(QStringLiteral("Integer overflow"));
    machine.SetInputArg(0, engine::Value::makeInt(result));
}

// The bounds of dimension `dimension` (from 1) of an array argument.
const engine::ArrayBound &boundsOf(TseVirtualMachine &machine)
{
    // Argument 0 must be an array, and argument 1 must lie from 1 to its dimension count. For a
    // two-dimensional array, dimension 3 raises the out-of-bounds error.
    const engine::Value &value = machine.InputArgValue(0);
    if (!value.isArray())
        raiseInvalidArgument();
    const engine::ValueArray &array = value.asArray();
    const int dimension = machine.GetInputArgAsInteger(1);
    if (dimension < 1 || dimension > array.dimensionCount())
        throw rtl::EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
    return array.bounds(dimension);
}

// The value every element of a new array of that type starts with; nullopt
// for a type that arrays cannot hold.
std::optional<engine::Value> initialElement(int varType)
{
    using engine::Value;
    // Numeric and date types start at zero, OleStr starts as the empty text and Boolean starts as
    // false. Variant, Dispatch and Unknown start as an empty Value, and any other type code gives
    // nullopt.
    switch (varType) {
    case engine::varSmallint: return Value::makeSmallint(0);
    case engine::varInteger: return Value::makeInteger(0);
    case engine::varSingle: return Value::makeSingle(0);
    case engine::varDouble: return Value::makeDouble(0);
    case engine::varCurrency: return Value::makeCurrencyScaled(0);
    case engine::varDate: return Value::makeDate(0);
    case engine::varOleStr: return Value::makeOleStr(QString());
    case engine::varError: return Value::makeError(0);
    case engine::varBoolean: return Value::makeBoolean(false);
    case engine::varShortInt: return Value::makeShortInt(0);
    case engine::varByte: return Value::makeByte(0);
    case engine::varWord: return Value::makeWord(0);
    case engine::varLongWord: return Value::makeLongWord(0);
    case engine::varInt64: return Value::makeInt64(0);
    case engine::varUInt64: return Value::makeUInt64(0);
    case engine::varVariant:
    case engine::varDispatch:
    case engine::varUnknown: return Value();
    default: return std::nullopt;
    }
}

} // namespace

// Tests the raw value; an empty value is a different state from Null.
void VarIsNull(TseVirtualMachine &machine) { ReturnBoolean(machine, machine.InputArgValue(0).isNull()); }

void VarToStr(TseVirtualMachine &machine) { ReturnText(machine, engine::VariantToStr(machine.InputArgValue(0))); }

void Inc(TseVirtualMachine &machine) { step(machine, 1); }
void Dec(TseVirtualMachine &machine) { step(machine, -1); }

// High and Low work on the raw argument and return the bound as an integer.
void High(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(engine::VariantHighBound(machine.InputArgValue(0))));
}

void Low(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(engine::VariantLowBound(machine.InputArgValue(0))));
}

void VarArrayHighBound(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(boundsOf(machine).high));
}

void VarArrayLowBound(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(boundsOf(machine).low));
}

// Argument 0 is a one-dimensional array listing the bounds as low/high pairs, one pair per
// dimension. [0, 4, 1, 3] gives two dimensions, 0..4 and 1..3. An empty or odd-length list raises
// "Invalid argument", and a type code initialElement rejects raises "Invalid variant type".
void VarArrayCreate(TseVirtualMachine &machine)
{
    const engine::Value &bounds = machine.InputArgValue(0);
    if (!bounds.isArray() || bounds.asArray().dimensionCount() != 1)
        machine.RuntimeError(QStringLiteral("Invalid array dimension"));
    const std::vector<engine::Value> &pairs = bounds.asArray().elements();
    // Low and high bound of each dimension in pairs.
    if (pairs.empty() || pairs.size() % 2 != 0)
        raiseInvalidArgument();
    const std::optional<engine::Value> initial = initialElement(machine.GetInputArgAsInteger(1));
    if (!initial)
        throw rtl::EVariantError(QStringLiteral("Invalid variant type"));
    std::vector<engine::ArrayBound> dimensions;
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        dimensions.push_back(engine::ArrayBound{engine::VariantToInt(pairs[i]), engine::VariantToInt(pairs[i + 1])});
    engine::Value array = engine::Value::makeArray(dimensions);
    // An empty initial value (Variant, Dispatch, Unknown) skips the fill and leaves each element
    // as makeArray made it.
    if (!initial->isEmpty())
        for (engine::Value &element : array.mutableArray().elements())
            element = *initial;
    machine.ReturnOutputArg(array);
}

// Returns the ordinal of argument 0 as an integer, with no type given to VariantToOrdinalOfType.
void SetOf(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(
        engine::Value::makeInteger(engine::VariantToOrdinalOfType(machine.InputArgValue(0), nullptr)));
}

} // namespace general
