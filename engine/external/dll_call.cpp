#include "engine/external/dll_call.h"

#include "rtl/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <ffi.h>

#include <cstring>

namespace engine {

namespace {

[[noreturn]] void fail(const QString &message) { throw rtl::Exception(message); }

const ffi_type *ffiTypeOf(int typeCode)
{
    switch (typeCode) {
    case 0:
    case 100:
        return &ffi_type_sint32;
    case 200:
    case 300:
        return &ffi_type_uint32;
    case 1:
    case 2:
    case 502:
        return &ffi_type_uint8;
    case 602:
        return &ffi_type_sint8;
    case 9:
    case 709:
        return &ffi_type_uint16;
    case 809:
        return &ffi_type_sint16;
    case 3:
        return &ffi_type_longdouble;
    case 400:
        return &ffi_type_float;
    case 912:
    case 1012:
    case 1112:
        return &ffi_type_double;
    case 12:
    case 16:
    case 1212:
        return &ffi_type_sint64;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 15:
    case 17:
        return &ffi_type_pointer;
    default:
        return nullptr;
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
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dllName));
    // A library the process has loaded already is taken as it is.
    if (void *loaded = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD))
        return loaded;
    void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fail(QStringLiteral("Cannot load library %1").arg(dllName));
    return handle;
}

NativeValue nativeValue(const TDllArgument &argument, const ffi_type *type)
{
    NativeValue value;
    std::memset(&value, 0, sizeof value);
    if (type == &ffi_type_pointer)
        value.p = argument.Pointer;
    else if (type == &ffi_type_longdouble)
        value.ld = argument.Extended;
    else if (type == &ffi_type_double)
        value.d = argument.Double;
    else if (type == &ffi_type_float)
        value.f = argument.Single;
    else if (type == &ffi_type_sint64)
        value.i64 = argument.Integer;
    else if (type == &ffi_type_sint32 || type == &ffi_type_uint32)
        value.u32 = std::uint32_t(argument.Integer);
    else if (type == &ffi_type_sint16 || type == &ffi_type_uint16)
        value.u16 = std::uint16_t(argument.Integer);
    else
        value.u8 = std::uint8_t(argument.Integer);
    return value;
}

QString oneCharacter(std::uint32_t code) { return QString(QChar(char16_t(code & 0xFFFF))); }

Value resultValue(int resultTypeCode, const NativeValue &native)
{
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
        return Value::makeInt64(native.u32);
    case 4:
        return Value::makeUString(QString());
    case 6:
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
        return Value::makeInteger(native.i32);
    }
}

// Results that only a managed holder of the caller's run time can take.
bool needsResultHolder(int typeCode) { return typeCode == 11 || typeCode == 13 || typeCode == 15 || typeCode == 17; }

} // namespace

void StoreNativeValue(int typeCode, const TDllArgument &argument, TNativeBuffer &buffer)
{
    const ffi_type *type = ffiTypeOf(typeCode);
    const NativeValue value = nativeValue(argument, type ? type : &ffi_type_sint32);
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
    if (kind >= 0 && kind <= vtUnicodeString)
        return QString::fromLatin1(names[kind]);
    return QString::number(kind);
}

void CallDLLFunction(const QString &dllName, const QString &entryName, std::vector<TDllArgument> &arguments,
                     Value &result, TseCallingConvention, int resultTypeCode, const std::vector<int> &argTypeCodes,
                     bool isProcedure)
{
    void *library = libraryHandle(dllName);
    dlerror();
    void *entry = dlsym(library, entryName.toUtf8().constData());
    if (!entry)
        fail(QStringLiteral("Function %1 not found in library %2").arg(entryName, dllName));
    const int count = int(arguments.size());
    if (count != int(argTypeCodes.size()))
        fail(QStringLiteral("%1 argument values but %2 types").arg(count).arg(argTypeCodes.size()));
    if (!isProcedure && needsResultHolder(resultTypeCode))
        fail(QStringLiteral("Argument #%1 type (%2) not supported").arg(count).arg(VarRecKindName(resultTypeCode)));

    std::vector<ffi_type *> types(static_cast<std::size_t>(count), nullptr);
    std::vector<NativeValue> values(static_cast<std::size_t>(count));
    std::vector<void *> argumentSlots(static_cast<std::size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        const TDllArgument &argument = arguments[std::size_t(i)];
        const int passingClass = argTypeCodes[std::size_t(i)] % 100;
        if (passingClass == vtInterface || passingClass == vtVariant)
            fail(QStringLiteral("Argument #%1 type (%2) not supported").arg(i).arg(VarRecKindName(passingClass)));
        if (argument.Kind < 0 || argument.Kind > vtUnicodeString || argument.Kind == vtInterface)
            fail(QStringLiteral("Argument #%1 value (%2) not supported").arg(i).arg(VarRecKindName(argument.Kind)));
        // A by-reference argument is a pointer to its buffer whatever its type.
        const ffi_type *type = argument.Kind == vtPointer ? &ffi_type_pointer : ffiTypeOf(argTypeCodes[std::size_t(i)]);
        if (!type)
            fail(QStringLiteral("Argument #%1 value (%2) not supported").arg(i).arg(VarRecKindName(argument.Kind)));
        types[std::size_t(i)] = const_cast<ffi_type *>(type);
        values[std::size_t(i)] = nativeValue(argument, type);
        argumentSlots[std::size_t(i)] = &values[std::size_t(i)];
    }
    ffi_type *returnType = &ffi_type_void;
    if (!isProcedure) {
        const ffi_type *declared = ffiTypeOf(resultTypeCode);
        returnType = const_cast<ffi_type *>(declared ? declared : &ffi_type_sint32);
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(count), returnType, types.data()) != FFI_OK)
        fail(QStringLiteral("Cannot call function %1 of library %2").arg(entryName, dllName));
    // libffi widens small integer results to a full register.
    alignas(16) unsigned char returned[32] = {};
    ffi_call(&cif, FFI_FN(entry), returned, argumentSlots.data());
    if (isProcedure)
        return;
    NativeValue native;
    std::memset(&native, 0, sizeof native);
    if (returnType == &ffi_type_sint8 || returnType == &ffi_type_uint8 || returnType == &ffi_type_sint16
        || returnType == &ffi_type_uint16 || returnType == &ffi_type_sint32 || returnType == &ffi_type_uint32) {
        ffi_arg widened;
        std::memcpy(&widened, returned, sizeof widened);
        native.i64 = std::int64_t(widened);
    } else {
        std::memcpy(&native, returned, sizeof native);
    }
    result = resultValue(resultTypeCode, native);
}

} // namespace engine
