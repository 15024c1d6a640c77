#pragma once
// Calling a function of a shared library by name (dlopen, dlsym and libffi).
//
// An argument reaches CallDLLFunction as an element of a kind (the argument-
// element kinds 0 to 17, named "vtInteger" to "vtUnicodeString") holding its
// native value or a pointer to it; the declared type code of the parameter
// decides the native type it is passed as. On x86-64 there is one C calling
// convention, so every declared convention is the platform's default ABI and
// floating-point values travel in floating-point registers.

#include "engine/compiler/script_info.h"
#include "engine/registry/value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace engine {

enum TVarRecKind : int {
    vtInteger = 0,
    vtBoolean = 1,
    vtChar = 2,
    vtExtended = 3,
    vtString = 4,
    vtPointer = 5,
    vtPChar = 6,
    vtObject = 7,
    vtClass = 8,
    vtWideChar = 9,
    vtPWideChar = 10,
    vtAnsiString = 11,
    vtCurrency = 12,
    vtVariant = 13,
    vtInterface = 14,
    vtWideString = 15,
    vtInt64 = 16,
    vtUnicodeString = 17,
};

// "vtInteger" ... "vtUnicodeString" for 0 to 17; any other kind as its number.
QString VarRecKindName(int kind);

// One argument element. Integers, Booleans and characters (by their codes)
// sit in Integer; the floats in their own field; pointers (strings, objects,
// addresses, by-reference buffers) in Pointer.
struct TDllArgument {
    int Kind = vtInteger;
    std::int64_t Integer = 0;
    long double Extended = 0;
    double Double = 0;
    float Single = 0;
    void *Pointer = nullptr;
};

// Room for one native value of any declared type.
struct TNativeBuffer {
    alignas(16) unsigned char Bytes[16] = {};
};

// Writes the argument's value in the native form of the declared type code
// into `buffer` (a by-reference argument's temporary).
void StoreNativeValue(int typeCode, const TDllArgument &argument, TNativeBuffer &buffer);
// The script value of a native value of the declared type code, as a result
// is converted: floats, characters as one-character texts, integers by their
// width and sign, texts at a returned pointer for 6 (ANSI) and 10 (UTF-16).
Value NativeResultValue(int typeCode, const TNativeBuffer &buffer);

// Loads the library (which must be named by an absolute path; one the
// process has loaded already is reused; a loaded library stays loaded),
// finds the entry point, passes the arguments by their type codes, and turns
// the native result into a script value by the result type code (0 and a
// procedure: nothing). Errors are rtl::Exception with the texts "Cannot load
// library %s", "Function %s not found in library %s", "%d argument values but
// %d types", "Argument #%d type (%s) not supported" (interfaces, variants and
// results that only a managed holder could take) and "Argument #%d value (%s)
// not supported" (an element of no known kind). The foreign-call library is
// opened by the first call that gets that far (foreign_call_library.h).
void CallDLLFunction(const QString &dllName, const QString &entryName, std::vector<TDllArgument> &arguments,
                     Value &result, TseCallingConvention convention, int resultTypeCode,
                     const std::vector<int> &argTypeCodes, bool isProcedure = false);

} // namespace engine
