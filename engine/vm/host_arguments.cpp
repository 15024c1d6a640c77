// TseVirtualMachine: the argument interface of host callbacks. During a call
// the arguments are stack entries from FCurrentInputArgBase on, the index
// values of an indexed property from FCurrentArrayIndexBase on, and the
// result goes to entry FOutputBase.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/internal_object.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/typed_values.h"
#include "engine/vm/machine_messages.h"
#include "rtl/date_time.h"

namespace {

// True only for the two host-call opcodes; a null instruction counts as no call, so callers can
// pass FCurrentInstruction without checking it.
bool isCall(const TSimplifiedCode *code)
{
    return code && (code->OpCode == inCallProc || code->OpCode == inCallClassProc);
}

// The script value of a host value.
engine::Value valueOfVariant(const QVariant &value, bool integerAsInteger)
{
    // integerAsInteger decides two cases: an invalid or null variant gives Integer 0 instead of a
    // default Value, and a QMetaType::Int stays an Integer instead of widening to Int64.
    // SetInputArgValue passes true and ReturnOutputArgValue passes false.
    if (!value.isValid() || value.isNull())
        return integerAsInteger ? engine::Value::makeInteger(0) : engine::Value();
    const QMetaType type = value.metaType();
    // QObject pointers are tested by flag before the switch because each QObject subclass pointer
    // has its own type id; without this test they would fall to the default string conversion.
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return engine::ObjectToVariant(value.value<QObject *>());
    switch (type.id()) {
    case QMetaType::Bool:
        return engine::Value::makeBoolean(value.toBool());
    case QMetaType::Int:
        return integerAsInteger ? engine::Value::makeInteger(value.toInt()) : engine::Value::makeInt64(value.toInt());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return engine::Value::makeInt64(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // An Int64 as other ordinals are, unless it is beyond the signed
        // range, where it stays unsigned rather than turning negative.
        const quint64 number = value.toULongLong();
        // For example, 9223372036854775807 still fits and becomes Int64, while 9223372036854775808
        // is kept as UInt64.
        return number <= quint64(INT64_MAX) ? engine::Value::makeInt64(std::int64_t(number))
                                            : engine::Value::makeUInt64(number);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return engine::Value::makeDouble(value.toDouble());
    case QMetaType::QString:
        return engine::Value::makeUString(value.toString());
    case QMetaType::QDateTime:
        return engine::Value::makeDate(rtl::DateTimeFromQDateTime(value.toDateTime()));
    default:
        // Enumerations have registered type ids outside the switch, so they are caught here by
        // flag and passed as their ordinal. Any other type is turned into its string form.
        if (type.flags().testFlag(QMetaType::IsEnumeration))
            return engine::Value::makeInt64(value.toLongLong());
        return engine::Value::makeUString(value.toString());
    }
}

} // namespace

// Reads the current instruction's vByte as it stands, and gives 0 when there is no current
// instruction.
int TseVirtualMachine::InputArgCount() const { return FCurrentInstruction ? FCurrentInstruction->vByte : 0; }

// While a call runs, vByte 255 counts as one argument, so with vByte 2 an index of 2 gives
// NullValue even though the stack slot exists. Outside a call, only the stack bounds and a missing
// stack limit the read. The result is a reference to a stack entry or to the shared NullValue.
const engine::Value &TseVirtualMachine::inputArgEntry(int index) const
{
    // Beyond the call's arguments there is nothing to read.
    if (isCall(FCurrentInstruction)) {
        const int count = FCurrentInstruction->vByte == 255 ? 1 : FCurrentInstruction->vByte;
        if (index < 0 || index >= count)
            return engine::NullValue();
    }
    const int at = FCurrentInputArgBase + index;
    if (index < 0 || at < 0 || at >= kStackSize || !FProcStack)
        return engine::NullValue();
    return FProcStack[at];
}

// Returns a copy resolved through VariantFinal, so a by-reference argument yields the value it
// points to and not the reference.
engine::Value TseVirtualMachine::GetInputArg(int index) const { return engine::VariantFinal(inputArgEntry(index)); }

const engine::Value &TseVirtualMachine::InputArgValue(int index) const
{
    const engine::Value &entry = inputArgEntry(index);
    // Avoids the copy: a by-reference entry gives its target, and any other entry gives the entry
    // itself.
    return entry.isByRef() ? engine::VariantFinal(entry) : entry;
}

QString TseVirtualMachine::GetInputArgAsString(int index) const { return engine::VariantToStr(inputArgEntry(index)); }

QString TseVirtualMachine::GetInputArgAsWideString(int index) const
{
    // Unlike GetInputArgAsString, a null value, found after following a reference, raises a
    // type-cast error to OleStr.
    const engine::Value &value = engine::VariantRefTarget(inputArgEntry(index));
    if (value.isNull())
        engine::RaiseTypeCast(value.type(), "OleStr");
    return engine::VariantToStr(value);
}

std::int32_t TseVirtualMachine::GetInputArgAsInteger(int index) const
{
    const engine::Value &value = inputArgEntry(index);
    // An Integer is read directly; every other kind goes through VariantToInt.
    return value.isInteger() ? value.asInteger() : engine::VariantToInt(value);
}

std::int64_t TseVirtualMachine::GetInputArgAsInt64(int index) const
{
    const engine::Value &value = inputArgEntry(index);
    // Integer and Int64 are read directly, with Integer widened; other kinds are converted.
    if (value.isInteger())
        return value.asInteger();
    return value.isInt64() ? value.asInt64() : engine::VariantToInt64(value);
}

std::uint64_t TseVirtualMachine::GetInputArgAsUInt64(int index) const
{
    return engine::VariantToUInt64(inputArgEntry(index));
}

// Any value whose integer conversion is nonzero is true, so both 2 and -1 give true.
bool TseVirtualMachine::GetInputArgAsBoolean(int index) const { return engine::VariantToInt(inputArgEntry(index)) != 0; }

double TseVirtualMachine::GetInputArgAsFloat(int index) const
{
    const engine::Value &value = inputArgEntry(index);
    return value.isDouble() ? value.asDouble() : engine::VariantToFloat(value);
}

double TseVirtualMachine::GetInputArgAsDateTime(int index) const
{
    // A Date is returned as it is and text is parsed. Null, empty, array, dispatch and unknown
    // values raise a type-cast error to Date. Any other value, a number for instance, is read as
    // its double.
    const engine::Value &value = engine::VariantFinal(inputArgEntry(index));
    if (value.isDate())
        return value.asDate();
    if (value.isText())
        return rtl::StrToDateTime(value.asText());
    if (value.isNull() || value.isEmpty() || value.isArray() || value.isDispatch() || value.isUnknown())
        engine::RaiseTypeCast(value.type(), "Date");
    return engine::VariantAsDouble(value);
}

QObject *TseVirtualMachine::GetInputArgAsObject(int index) const
{
    return engine::VariantToObject(inputArgEntry(index));
}

TseClass *TseVirtualMachine::GetInputArgAsClass(int index) const
{
    return engine::VariantToObjectRef(inputArgEntry(index)).as<TseClass>(engine::HandleKind::ClassEntry);
}

std::uint8_t TseVirtualMachine::GetInputArgAsChar(int index) const { return engine::VariantToChar(inputArgEntry(index)); }

char16_t TseVirtualMachine::GetInputArgAsWideChar(int index) const
{
    return engine::VariantToWideChar(inputArgEntry(index));
}

engine::Value TseVirtualMachine::GetArrayIndex(int dimension) const
{
    // A dimension out of range or a missing stack gives NullValue; a by-reference index is
    // followed to its target.
    const int at = FCurrentArrayIndexBase + dimension;
    if (dimension < 0 || at < 0 || at >= kStackSize || !FProcStack)
        return engine::NullValue();
    return engine::VariantFinal(FProcStack[at]);
}

std::int32_t TseVirtualMachine::GetArrayIndexAsInteger(int dimension) const
{
    // Converted through Int64 and then narrowed to 32 bits.
    return std::int32_t(engine::VariantAsInt64(GetArrayIndex(dimension)));
}

QString TseVirtualMachine::GetArrayIndexAsString(int dimension) const
{
    return engine::VariantToStr(GetArrayIndex(dimension));
}

TseClass *TseVirtualMachine::GetCurrentClass() const
{
    // An explicitly set FCurrentClass wins. Otherwise the class is found by name from the current
    // object: a QObject by its meta-object's host class name, an internal object by its ClassName.
    // With neither, the result is nullptr.
    if (FCurrentClass)
        return FCurrentClass;
    TseClasses &classes = Owner().Classes();
    if (const QObject *object = FCurrentObject.qobject())
        return classes.ClassByName(engine::HostClassName(object->metaObject()));
    if (const auto *internal = FCurrentObject.as<TseInternalObject>(engine::HandleKind::InternalObject))
        return classes.ClassByName(internal->ClassName());
    return nullptr;
}

QString TseVirtualMachine::CurrentMethodName() const
{
    // A call with vSmallInt 1 is a method call; any other vSmallInt marks a property access, which
    // CurrentPropertyName reports. Both read the name from vString, and only while the machine is
    // running.
    if (FRunning && isCall(FCurrentInstruction) && FCurrentInstruction->vSmallInt == 1)
        return FCurrentInstruction->vString;
    return QString();
}

QString TseVirtualMachine::CurrentPropertyName() const
{
    // A non-empty FTempCurrentPropertyName takes precedence over the instruction, so a name can be
    // reported even when the current instruction is not a call.
    if (!FTempCurrentPropertyName.isEmpty())
        return FTempCurrentPropertyName;
    if (FRunning && isCall(FCurrentInstruction) && FCurrentInstruction->vSmallInt != 1)
        return FCurrentInstruction->vString;
    return QString();
}

void TseVirtualMachine::ReturnOutputArg(const engine::Value &value)
{
    // reserveUpTo and ensureStack are run before the store, which indexes FProcStack at
    // FOutputBase directly.
    reserveUpTo(FOutputBase);
    ensureStack();
    FProcStack[FOutputBase] = value;
}

void TseVirtualMachine::ReturnOutputArgValue(const QVariant &value)
{
    // A record becomes a wrapper of its own that holds a copy.
    if (engine::IsRecordType(value.metaType())) {
        // Records are recognised by meta type before the general conversion; without this check,
        // valueOfVariant's default case would turn them into a string.
        ReturnOutputArg(Owner().Classes().RecordWrappers().CreateValue(value));
        return;
    }
    // With false, plain ints are returned as Int64 and an invalid variant as a default Value.
    ReturnOutputArg(valueOfVariant(value, false));
}

void TseVirtualMachine::SetInputArg(int index, const engine::Value &value)
{
    // SetInputArg requires a by-reference argument and raises a run-time error naming the index
    // otherwise; SetInputArgIfByRef skips a by-value argument without error.
    if (!inputArgEntry(index).isByRef())
        RuntimeError(vm_messages::ExpectsVariableReference(index));
    SetInputArgIfByRef(index, value);
}

void TseVirtualMachine::SetInputArgIfByRef(int index, const engine::Value &value)
{
    const engine::Value &entry = inputArgEntry(index);
    if (entry.isByRef())
        engine::VariantFinal(const_cast<engine::Value &>(entry)) = engine::VariantFinal(value);
}

void TseVirtualMachine::SetInputArgValue(int index, const QVariant &value)
{
    // With true, an int stays an Integer and an invalid variant writes Integer 0.
    SetInputArg(index, valueOfVariant(value, true));
}
