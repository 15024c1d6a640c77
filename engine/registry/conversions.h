#pragma once
// Conversions of script values to the typed values host routines and the
// machine need, and back.
//
// Two families, on purpose:
//   VariantToInt / VariantToFloat / VariantToBool ...  the engine's own rules
//       for host routines: True is 1, Null is 0, floats round half to even,
//       text has its first ',' read as '.'.
//   VariantAsInt64 / VariantAsDouble                   the plain conversions
//       the operators use: True is -1, Null cannot be converted, floats round
//       half to even, text must be a number (an integer for VariantAsInt64).
// Both read text without the locale, with the first ',' taken as the decimal
// point: "1.5" and "1,5" mean the same under every format setting.
//
// Every function follows by-reference values to the value they finally name.

#include "engine/registry/value.h"

#include <QMetaEnum>

#include <cstdint>
#include <optional>

namespace engine {

// ---- shared constants -------------------------------------------------------

const Value &NullValue();
const Value &UnassignedValue();
const Value &TrueValue();
const Value &FalseValue();
// The byte 0 that object conversions read as no object.
const Value &NilObjectValue();
// The constant table of compiled code: 0 True, 1 False, 2 Null, 3 Unassigned,
// 4 nil; any other index is an internal error.
const Value &ScriptConstant(int index);

// ---- the engine's conversions -----------------------------------------------

std::int32_t VariantToInt(const Value &value);
std::int64_t VariantToInt64(const Value &value);
std::uint64_t VariantToUInt64(const Value &value);
std::uint8_t VariantToChar(const Value &value);
char16_t VariantToWideChar(const Value &value);
bool VariantToBool(const Value &value);
double VariantToFloat(const Value &value);
// Text of a value; Null and Empty give empty text. Floats, currency and dates
// are written with the process-default format settings.
QString VariantToStr(const Value &value);

bool VariantIsStr(const Value &value);
bool VariantIsOrdinal(const Value &value);
// Bounds of dimension 1 of an array value.
std::int32_t VariantLowBound(const Value &value);
std::int32_t VariantHighBound(const Value &value);
// Element count of an array value, else the length of the value's text.
std::int32_t VariantLength(const Value &value);

// ---- the plain conversions --------------------------------------------------

std::int64_t VariantAsInt64(const Value &value);
double VariantAsDouble(const Value &value);

// ---- by reference ------------------------------------------------------------

inline bool VariantIsByRef(const Value &value) { return value.isByRef(); }
// The value a reference points at (one level); any other value itself.
const Value &VariantRefTarget(const Value &value);
// The value at the end of a chain of references.
const Value &VariantFinal(const Value &value);
Value &VariantFinal(Value &value);
// A copy of the value at the end of the chain.
inline Value VariantDeref(const Value &value) { return VariantFinal(value); }
// Stores value into slot, or into what slot finally refers to when it holds a
// reference.
void VariantAssignThroughRef(Value &slot, const Value &value);
// A new reference to target, or to what target finally refers to.
Value VariantMakeRef(Value &target);

// ---- enumerations and sets ----------------------------------------------------

// As VariantToInt, except that text names a value of the enumeration (case is
// ignored); text that names none raises EConvertError.
std::int32_t VariantToOrdinal(const Value &value, const QMetaEnum &enumeration);
// A one-dimensional array gives a set mask: bit (ordinal mod 32) for every
// element, each read against elementType (by VariantToInt when it is null);
// anything else reads as by VariantToOrdinal.
std::int32_t VariantToOrdinalOfType(const Value &value, const QMetaEnum *elementType);

// ---- open "array of const" arguments ------------------------------------------

// Element kinds of an open array of constants; the numbers appear in the error
// for the kinds that cannot become values.
enum class ConstArgKind : std::uint8_t {
    Integer = 0,
    Boolean = 1,
    Char = 2,
    Extended = 3,
    ShortString = 4,
    Pointer = 5,
    PChar = 6,
    Object = 7,
    Class = 8,
    WideChar = 9,
    PWideChar = 10,
    AnsiString = 11,
    Currency = 12,
    Variant = 13,
    Interface = 14,
    WideString = 15,
    Int64 = 16,
    UnicodeString = 17,
};

// One element of an open array of constants.
struct ConstArg {
    ConstArgKind kind = ConstArgKind::Integer;
    std::int64_t integer = 0;  // Integer, Int64, Boolean (0/1), Char and WideChar codes, Currency (scaled)
    double floating = 0;       // Extended
    QString text;              // the string kinds
    QObject *object = nullptr; // Object
    void *pointer = nullptr;   // Pointer, PChar, Class, Interface...
    Value *variant = nullptr;  // Variant: the caller's variable, so results can be copied back

    static ConstArg ofInteger(std::int32_t v) { ConstArg a; a.kind = ConstArgKind::Integer; a.integer = v; return a; }
    static ConstArg ofInt64(std::int64_t v) { ConstArg a; a.kind = ConstArgKind::Int64; a.integer = v; return a; }
    static ConstArg ofBoolean(bool v) { ConstArg a; a.kind = ConstArgKind::Boolean; a.integer = v; return a; }
    static ConstArg ofChar(char v) { ConstArg a; a.kind = ConstArgKind::Char; a.integer = std::uint8_t(v); return a; }
    static ConstArg ofWideChar(char16_t v) { ConstArg a; a.kind = ConstArgKind::WideChar; a.integer = v; return a; }
    static ConstArg ofExtended(double v) { ConstArg a; a.kind = ConstArgKind::Extended; a.floating = v; return a; }
    static ConstArg ofCurrencyScaled(std::int64_t v) { ConstArg a; a.kind = ConstArgKind::Currency; a.integer = v; return a; }
    static ConstArg ofText(ConstArgKind kind, QString v) { ConstArg a; a.kind = kind; a.text = std::move(v); return a; }
    static ConstArg ofObject(QObject *v) { ConstArg a; a.kind = ConstArgKind::Object; a.object = v; return a; }
    static ConstArg ofVariant(Value *v) { ConstArg a; a.kind = ConstArgKind::Variant; a.variant = v; return a; }
    static ConstArg ofPointer(ConstArgKind kind, void *v) { ConstArg a; a.kind = kind; a.pointer = v; return a; }
};

// The value of one element; kinds that have none raise EseScripterFatal
// "Unsupported parameter type in array of const: %d".
Value VarRecToVariant(const ConstArg &arg);

// ---- debugging and raw memory ---------------------------------------------------

// The kind's prefix ("Integer:", "String:", "Null"...) followed by the text;
// "(unknown)" when the text cannot be made.
QString VariantDebugText(const Value &value);
// The same with a text cut to its first maxTextLength characters and "...",
// so that a huge value costs no copy of itself.
QString VariantDebugText(const Value &value, qsizetype maxTextLength);

// An ordinal of 1 byte (code 1), 2 bytes (code 2) or 4 bytes (any other code).
void WriteOrdBySize(void *address, std::uint32_t value, int sizeCode);
std::uint32_t ReadOrdBySize(const void *address, int sizeCode);

// ---- helpers shared with the operators --------------------------------------------

// The name of a kind as conversion errors show it ("Integer", "UnicodeString").
QString VarTypeName(std::uint16_t type);
// Raises EVariantError "Could not convert variant of type (%s) into type (%s)".
[[noreturn]] void RaiseTypeCast(std::uint16_t fromType, const char *toTypeName);
[[noreturn]] void RaiseTypeCast(const QString &fromTypeName, const QString &toTypeName);
// Raises EInvalidOp "Invalid floating point operation".
[[noreturn]] void RaiseInvalidFloatOperation();
// Rounds to the nearest integer, halves to even; NaN and values outside the
// 64-bit range raise EInvalidOp "Invalid floating point operation".
std::int64_t RoundHalfEven(double value);
// A decimal number as scripts write it (optional sign, digits, '.', exponent),
// whitespace around it ignored; nullopt when the text is something else.
// With commaAsPoint the first ',' reads as '.'.
std::optional<double> ParseDecimal(const QString &text, bool commaAsPoint);
// The same for a whole number, exactly; with allowHex also hexadecimal after
// '$' (the bits as written: $FFFFFFFFFFFFFFFF is -1).
std::optional<std::int64_t> ParseInteger(const QString &text, bool allowHex);

} // namespace engine
