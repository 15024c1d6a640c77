/*
 * Calls an exported function of a shared library through libffi. libraryHandle opens the library,
 * and nativeTypeOf turns each declared type code into a native type. nativeValue then copies the
 * argument element into a NativeValue union, and the prepared call reads its arguments from those
 * unions. The returned bytes go back into a NativeValue, and resultValue turns them into a script
 * value by the result type code. StoreNativeValue and NativeResultValue apply the same conversions
 * over a TNativeBuffer for by-reference temporaries; every failure is raised as rtl::Exception
 * through fail.
 */
#include "engine/external/dll_call.h"

#include "engine/external/foreign_call_library.h"
#include "rtl/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>
#include <optional>

namespace engine {

namespace {

[[noreturn]] void fail(const QString &message) { throw rtl::Exception(message); }

// The native type a declared type code travels as; nullopt for a code no
// native type fits.
std::optional<NativeType> nativeTypeOf(int typeCode)
{
    // Several codes share one native type: 912, 1012 and 1112 all pass as Double. A code not
    // listed, such as 13 or 14, has none.
    switch (typeCode) {
    case 0:
    case 100:
        return NativeType::SInt32;
    case 200:
    case 300:
        return NativeType::UInt32;
    case 1:
    case 2:
    case 502:
        return NativeType::UInt8;
    case 602:
        return NativeType::SInt8;
    case 9:
    case 709:
        return NativeType::UInt16;
    case 809:
        return NativeType::SInt16;
    case 3:
        return NativeType::LongDouble;
    case 400:
        return NativeType::Float;
    case 912:
    case 1012:
    case 1112:
        return NativeType::Double;
    case 12:
    case 16:
    case 1212:
        return NativeType::SInt64;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 15:
    case 17:
        return NativeType::Pointer;
    default:
        return std::nullopt;
    }
}

// The argument's native value, in storage that outlives the call.
union NativeValue {
    std::int8_t i8;
    std::uint8_t u8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    std::int64_t i64;
    float f;
    double d;
    long double ld;
    void *p;
};

void *libraryHandle(const QString &dllName)
{
    if (!QFileInfo(dllName).isAbsolute())
        fail(QStringLiteral("Cannot load library %1. A library must be named by an absolute path").arg(dllName));
    // cleanPath drops redundant separators and dot segments before the name is encoded for dlopen.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dllName));
    // A library the process has loaded already is taken as it is.
    if (void *loaded = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD))
        return loaded;
    // RTLD_NOW resolves every symbol at load time, so a library with unresolvable symbols fails
    // here rather than at the call. RTLD_LOCAL keeps its symbols from libraries loaded later.
    void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fail(QStringLiteral("Cannot load library %1").arg(dllName));
    return handle;
}

NativeValue nativeValue(const TDllArgument &argument, NativeType type)
{
    NativeValue value;
    // Zeroing first leaves the bytes that a narrow member does not cover at 0. This matters
    // because the whole union is copied into buffers and read back through other members.
    std::memset(&value, 0, sizeof value);
    switch (type) {
    case NativeType::Pointer:
        value.p = argument.Pointer;
        break;
    case NativeType::LongDouble:
        value.ld = argument.Extended;
        break;
    case NativeType::Double:
        value.d = argument.Double;
        break;
    case NativeType::Float:
        value.f = argument.Single;
        break;
    case NativeType::SInt64:
        value.i64 = argument.Integer;
        break;
    case NativeType::SInt32:
    case NativeType::UInt32:
        // Signed and unsigned share the truncation to the low 32 bits, e.g. Integer 0x100000005
        // passes as 5.
        value.u32 = std::uint32_t(argument.Integer);
        break;
    case NativeType::SInt16:
    case NativeType::UInt16:
        // Keeps the low 16 bits: 70000 passes as 4464 (70000 - 65536).
        value.u16 = std::uint16_t(argument.Integer);
        break;
    default:
        // SInt8 and UInt8 land here and keep the low byte.
        value.u8 = std::uint8_t(argument.Integer);
        break;
    }
    return value;
}

// Only the low 16 bits become the single UTF-16 code unit, so a code above 0xFFFF loses its high
// bits.
QString oneCharacter(std::uint32_t code) { return QString(QChar(char16_t(code & 0xFFFF))); }

Value resultValue(int resultTypeCode, const NativeValue &native)
{
    // The union must fit TNativeBuffer, because StoreNativeValue and NativeResultValue copy all of
    // it through the buffer.
    static_assert(sizeof(NativeValue) <= sizeof(TNativeBuffer::Bytes));
    switch (resultTypeCode) {
    case 3:
        return Value::makeDouble(double(native.ld));
    case 400:
        return Value::makeDouble(native.f);
    case 912:
    case 1012:
    case 1112:
        return Value::makeDouble(native.d);
    case 12:
        // The raw 64-bit integer is handed to makeCurrencyScaled unchanged.
        return Value::makeCurrencyScaled(native.i64);
    case 1212:
        return Value::makeDouble(double(native.i64));
    case 16:
        return Value::makeInt64(native.i64);
    case 2:
        return Value::makeUString(oneCharacter(native.u8));
    case 9:
        return Value::makeUString(oneCharacter(native.u16));
    case 502:
        return Value::makeInteger(native.u8);
    case 709:
        return Value::makeInteger(native.u16);
    case 200:
    case 300:
        // Unsigned 32-bit results widen into an Int64, so 0xFFFFFFFF reads as 4294967295, not -1.
        return Value::makeInt64(native.u32);
    case 4:
        // Code 4 yields an empty text whatever the function returned.
        return Value::makeUString(QString());
    case 6:
        // A null returned pointer gives an empty text; otherwise the text is read up to its
        // terminator.
        return Value::makeUString(native.p ? QString::fromLocal8Bit(static_cast<const char *>(native.p)) : QString());
    case 10:
        return Value::makeUString(native.p ? QString::fromUtf16(static_cast<const char16_t *>(native.p)) : QString());
    case 1:
        return Value::makeInteger(native.u8);
    case 602:
        return Value::makeInteger(native.i8);
    case 809:
        return Value::makeInteger(native.i16);
    default:
        // Every other code, 0 included, reads the low 32 bits as signed.
        return Value::makeInteger(native.i32);
    }
}

// Results that only a managed holder of the caller's run time can take.
bool needsResultHolder(int typeCode) { return typeCode == 11 || typeCode == 13 || typeCode == 15 || typeCode == 17; }

} // namespace

void StoreNativeValue(int typeCode, const TDllArgument &argument, TNativeBuffer &buffer)
{
    // A type code with no native type is stored as a 32-bit integer.
    const NativeValue value = nativeValue(argument, nativeTypeOf(typeCode).value_or(NativeType::SInt32));
    std::memcpy(buffer.Bytes, &value, sizeof value);
}

Value NativeResultValue(int typeCode, const TNativeBuffer &buffer)
{
    NativeValue native;
    std::memcpy(&native, buffer.Bytes, sizeof native);
    return resultValue(typeCode, native);
}

QString VarRecKindName(int kind)
{
    static const char *const names[] = {"vtInteger",   "vtBoolean",  "vtChar",       "vtExtended",  "vtString",
                                        "vtPointer",   "vtPChar",    "vtObject",     "vtClass",     "vtWideChar",
                                        "vtPWideChar", "vtAnsiString", "vtCurrency", "vtVariant",   "vtInterface",
                                        "vtWideString", "vtInt64",   "vtUnicodeString"};
    // The range test keeps the lookup inside the 18 names; -1, for example, comes back as "-1".
    if (kind >= 0 && kind <= vtUnicodeString)
        return QString::fromLatin1(names[kind]);
    return QString::number(kind);
}

void CallDLLFunction(const QString &dllName, const QString &entryName, std::vector<TDllArgument> &arguments,
                     Value &result, TseCallingConvention, int resultTypeCode, const std::vector<int> &argTypeCodes,
                     bool isProcedure)
{
    void *library = libraryHandle(dllName);
    // Clears any earlier dynamic-linker error before the lookup.
    dlerror();
    void *entry = dlsym(library, entryName.toUtf8().constData());
    if (!entry)
        fail(QStringLiteral("Function %1 not found in library %2").arg(entryName, dllName));
    const int count = int(arguments.size());
    // Compared before any argument is looked at, so a mismatch reports only the two counts.
    if (count != int(argTypeCodes.size()))
        fail(QStringLiteral("%1 argument values but %2 types").arg(count).arg(argTypeCodes.size()));
    // The number in this message is the argument count, so a function with no arguments reports
    // #0.
    if (!isProcedure && needsResultHolder(resultTypeCode))
        fail(QStringLiteral("Argument #%1 type (%2) not supported").arg(count).arg(VarRecKindName(resultTypeCode)));

    std::vector<NativeType> types(static_cast<std::size_t>(count), NativeType::Void);
    std::vector<NativeValue> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TDllArgument &argument = arguments[std::size_t(i)];
        // The last two digits pick the class checked here: 809 gives 9 and 13 gives 13. So every
        // code ending in 13 or 14 is refused.
        const int passingClass = argTypeCodes[std::size_t(i)] % 100;
        if (passingClass == vtInterface || passingClass == vtVariant)
            fail(QStringLiteral("Argument #%1 type (%2) not supported").arg(i).arg(VarRecKindName(passingClass)));
        // Kinds outside 0 to 17, and interfaces, are refused by their value even when the type
        // code passed.
        if (argument.Kind < 0 || argument.Kind > vtUnicodeString || argument.Kind == vtInterface)
            fail(QStringLiteral("Argument #%1 value (%2) not supported").arg(i).arg(VarRecKindName(argument.Kind)));
        // A by-reference argument is a pointer to its buffer whatever its type.
        const std::optional<NativeType> type =
            argument.Kind == vtPointer ? NativeType::Pointer : nativeTypeOf(argTypeCodes[std::size_t(i)]);
        // A non-pointer argument whose type code nativeTypeOf does not know fails here, reported
        // by its kind.
        if (!type)
            fail(QStringLiteral("Argument #%1 value (%2) not supported").arg(i).arg(VarRecKindName(argument.Kind)));
        types[std::size_t(i)] = *type;
        values[std::size_t(i)] = nativeValue(argument, *type);
    }
    // A procedure returns nothing, and an unknown result code is read as a 32-bit integer.
    const NativeType returnType =
        isProcedure ? NativeType::Void : nativeTypeOf(resultTypeCode).value_or(NativeType::SInt32);

    const ForeignCallLibrary &ffi = ForeignCalls();
    // These vectors and values are sized once and never grow, so the slot pointers into values
    // stay valid through the call.
    std::vector<ffi_type *> ffiTypes(static_cast<std::size_t>(count), nullptr);
    std::vector<void *> argumentSlots(static_cast<std::size_t>(count), nullptr);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        ffiTypes[i] = ffi.typeOf(types[i]);
        argumentSlots[i] = &values[i];
    }
    ffi_cif cif;
    // Preparation can refuse the type descriptions; that is reported as a call failure before the
    // function runs.
    if (ffi.prepareCall(&cif, FFI_DEFAULT_ABI, unsigned(count), ffi.typeOf(returnType), ffiTypes.data()) != FFI_OK)
        fail(QStringLiteral("Cannot call function %1 of library %2").arg(entryName, dllName));
    // libffi widens small integer results to a full register.
    alignas(16) unsigned char returned[32] = {};
    // The 32 bytes leave room for a 16-byte long double as well as any widened register.
    ffi.call(&cif, FFI_FN(entry), returned, argumentSlots.data());
    if (isProcedure)
        return;
    NativeValue native;
    std::memset(&native, 0, sizeof native);
    switch (returnType) {
    case NativeType::SInt8:
    case NativeType::UInt8:
    case NativeType::SInt16:
    case NativeType::UInt16:
    case NativeType::SInt32:
    case NativeType::UInt32: {
        ffi_arg widened;
        std::memcpy(&widened, returned, sizeof widened);
        // The widened integer is stored in i64. On little-endian x86-64, the narrow members that
        // resultValue reads (u8, u16, i32) alias its low bytes.
        native.i64 = std::int64_t(widened);
        break;
    }
    default:
        // Floating-point, 64-bit and pointer results are copied byte for byte.
        std::memcpy(&native, returned, sizeof native);
        break;
    }
    // The result type code decides the conversion, not the native type. So 200 and 0 both travel
    // as 32 bits, yet read back unsigned and signed.
    result = resultValue(resultTypeCode, native);
}

} // namespace engine
