#pragma once
// Value: every value a script holds, passes or returns.
//
// A Value is 16 bytes:
//
//   bytes 0-1   type code: the kind in the low twelve bits (the numbers below
//               are visible to scripts through VarType, so they never change),
//               plus the Array flag (0x2000) and the ByRef flag (0x4000)
//   byte  2     1 when the payload points at counted shared storage
//   bytes 3-7   unused
//   bytes 8-15  payload: the scalar itself, or a pointer
//
// Scalars (integers of 8 to 64 bits, Single, Double, Currency as an int64
// scaled by 10^4, Date as a day serial from 1899-12-30, Boolean, Error) live
// in the payload; copying them touches no count, and copy and destruction test
// a single byte before doing anything else.
//
// Text (the three string kinds) and arrays point at shared storage with a
// plain, non-atomic count: the engine runs on the main thread only. Copying
// shares the storage; writing goes through mutableText()/mutableArray(), which
// detach only when the storage is shared. So `b := a` is O(1), a later change
// to either does not show in the other, and `s := s + x` on an unshared string
// appends in place (amortised O(1), QString keeps spare capacity).
//
// Arrays are bounded, with one or more dimensions; every element is a Value
// (kind Array | Variant). A ByRef value points at another Value (a stack entry
// or an array element) and owns nothing: whoever makes one keeps the target
// alive and, for an array element, detaches the array first (mutableArray) so
// the reference does not reach into storage another value shares.
//
// Dispatch and Unknown values hold a counted late-bound object; member calls
// on it belong to the machine.
//
// Accessors follow one pattern: isX() tests the kind, asX() reads it (and
// asserts the kind in debug builds), makeX() builds one. Conversions between
// kinds are free functions in conversions.h; operators in value_ops.h.

#include <QString>

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

enum VarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varError = 0x000A,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varUnknown = 0x000D,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varString = 0x0100,
    varUString = 0x0102,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

// Currency is an int64 count of ten-thousandths.
inline constexpr std::int64_t kCurrencyScale = 10000;

// Counted storage behind managed values. The count is not atomic on purpose.
class SharedRep {
public:
    SharedRep(const SharedRep &) = delete;
    SharedRep &operator=(const SharedRep &) = delete;
    virtual ~SharedRep();

    std::uint32_t refs = 1;
    // The storage holds values of its own (an array): freeing it may free
    // more storage, as deep as a script nests arrays.
    bool holdsValues() const { return holdsValues_; }

protected:
    SharedRep() = default;
    explicit SharedRep(bool holdsValues) : holdsValues_(holdsValues) {}

private:
    bool holdsValues_ = false;
};

// Raises EVariantError "Error creating variant or safe array".
[[noreturn]] void RaiseArrayCreateError();

namespace detail {
// Frees storage whose count dropped to zero (out of line: the cold path).
void destroyRep(SharedRep *rep) noexcept;
} // namespace detail

// A counted pointer to shared storage, for host code that keeps a late-bound
// object or other counted storage outside a Value.
template <class T>
class SharedRef {
public:
    SharedRef() = default;
    // Takes over storage whose count is still the initial 1.
    static SharedRef adopt(std::unique_ptr<T> fresh)
    {
        SharedRef ref;
        ref.rep_ = fresh.release();
        return ref;
    }
    template <class... Args>
    static SharedRef make(Args &&...args)
    {
        return adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Shares storage that something else counts already.
    static SharedRef share(T *rep)
    {
        SharedRef ref;
        ref.rep_ = rep;
        if (rep)
            ++rep->refs;
        return ref;
    }
    SharedRef(const SharedRef &other) : rep_(other.rep_)
    {
        if (rep_)
            ++rep_->refs;
    }
    SharedRef(SharedRef &&other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    SharedRef &operator=(SharedRef other) noexcept
    {
        std::swap(rep_, other.rep_);
        return *this;
    }
    ~SharedRef()
    {
        if (rep_ && --rep_->refs == 0)
            detail::destroyRep(rep_);
    }
    T *get() const { return rep_; }
    T *operator->() const { return rep_; }
    explicit operator bool() const { return rep_ != nullptr; }

private:
    T *rep_ = nullptr;
};

// A late-bound object reached by name at run time (Dispatch and Unknown kinds).
class LateBoundObject : public SharedRep {
public:
    ~LateBoundObject() override;

protected:
    LateBoundObject() = default;
};

class StringRep final : public SharedRep {
public:
    explicit StringRep(QString value) : text(std::move(value)) {}
    QString text;

    // Texts are made and dropped all the time (every string a routine
    // returns, every piece of a text being built): a few freed reps are kept
    // per thread for the next ones.
    static void *operator new(std::size_t size);
    static void operator delete(void *rep, std::size_t size) noexcept;
};

class ValueArray;

struct ArrayBound {
    std::int32_t low = 0;
    std::int32_t high = -1;
    std::int64_t count() const { return std::int64_t(high) - low + 1; }
};

class Value {
public:
    Value() noexcept { bits_.i64 = 0; }
    Value(const Value &other) noexcept : type_(other.type_), managed_(other.managed_), bits_(other.bits_)
    {
        if (managed_)
            ++bits_.rep->refs;
    }
    Value(Value &&other) noexcept : type_(other.type_), managed_(other.managed_), bits_(other.bits_)
    {
        other.type_ = varEmpty;
        other.managed_ = 0;
    }
    Value &operator=(const Value &other) noexcept
    {
        if (other.managed_)
            ++other.bits_.rep->refs;
        releasePayload();
        type_ = other.type_;
        managed_ = other.managed_;
        bits_ = other.bits_;
        return *this;
    }
    Value &operator=(Value &&other) noexcept
    {
        if (this != &other) {
            releasePayload();
            type_ = other.type_;
            managed_ = other.managed_;
            bits_ = other.bits_;
            other.type_ = varEmpty;
            other.managed_ = 0;
        }
        return *this;
    }
    ~Value() { releasePayload(); }

    // Makes this value Null, freeing what it held (quicker than assigning
    // makeNull() where stacks are cleared).
    void setNull() noexcept
    {
        releasePayload();
        type_ = varNull;
        managed_ = 0;
    }

    // ---- kind --------------------------------------------------------------
    std::uint16_t type() const { return type_; }
    bool isManaged() const { return managed_ != 0; }

    bool isEmpty() const { return type_ == varEmpty; }
    bool isNull() const { return type_ == varNull; }
    bool isSmallint() const { return type_ == varSmallint; }
    bool isInteger() const { return type_ == varInteger; }
    bool isSingle() const { return type_ == varSingle; }
    bool isDouble() const { return type_ == varDouble; }
    bool isCurrency() const { return type_ == varCurrency; }
    bool isDate() const { return type_ == varDate; }
    bool isOleStr() const { return type_ == varOleStr; }
    bool isDispatch() const { return type_ == varDispatch; }
    bool isError() const { return type_ == varError; }
    bool isBoolean() const { return type_ == varBoolean; }
    bool isUnknown() const { return type_ == varUnknown; }
    bool isShortInt() const { return type_ == varShortInt; }
    bool isByte() const { return type_ == varByte; }
    bool isWord() const { return type_ == varWord; }
    bool isLongWord() const { return type_ == varLongWord; }
    bool isInt64() const { return type_ == varInt64; }
    bool isUInt64() const { return type_ == varUInt64; }
    bool isString() const { return type_ == varString; }
    bool isUString() const { return type_ == varUString; }
    // Any of the three string kinds.
    bool isText() const { return type_ == varUString || type_ == varString || type_ == varOleStr; }
    bool isArray() const { return (type_ & varArray) != 0; }
    bool isByRef() const { return (type_ & varByRef) != 0; }

    // ---- constructors ------------------------------------------------------
    static Value makeEmpty() { return Value(); }
    static Value makeNull() { return scalar(varNull, 0); }
    static Value makeSmallint(std::int16_t v) { Value r(varSmallint); r.bits_.i16 = v; return r; }
    // The payload is written whole (the bits the 32-bit write would leave),
    // so that copying the value next does not wait for a partial store.
    static Value makeInteger(std::int32_t v) { return scalar(varInteger, std::int64_t(std::uint32_t(v))); }
    static Value makeSingle(float v) { Value r(varSingle); r.bits_.f = v; return r; }
    static Value makeDouble(double v) { Value r(varDouble); r.bits_.d = v; return r; }
    static Value makeCurrencyScaled(std::int64_t tenThousandths) { return scalar(varCurrency, tenThousandths); }
    static Value makeDate(double daySerial) { Value r(varDate); r.bits_.d = daySerial; return r; }
    static Value makeError(std::int32_t code) { Value r(varError); r.bits_.i32 = code; return r; }
    static Value makeBoolean(bool v) { return scalar(varBoolean, v ? 1 : 0); }
    static Value makeShortInt(std::int8_t v) { Value r(varShortInt); r.bits_.i8 = v; return r; }
    static Value makeByte(std::uint8_t v) { Value r(varByte); r.bits_.u8 = v; return r; }
    static Value makeWord(std::uint16_t v) { Value r(varWord); r.bits_.u16 = v; return r; }
    static Value makeLongWord(std::uint32_t v) { Value r(varLongWord); r.bits_.u32 = v; return r; }
    static Value makeInt64(std::int64_t v) { return scalar(varInt64, v); }
    static Value makeUInt64(std::uint64_t v) { Value r(varUInt64); r.bits_.u64 = v; return r; }
    // Integer when it fits in 32 bits, else Int64.
    static Value makeInt(std::int64_t v)
    {
        return v >= INT32_MIN && v <= INT32_MAX ? makeInteger(std::int32_t(v)) : makeInt64(v);
    }
    static Value makeOleStr(QString text) { return text_(varOleStr, std::move(text)); }
    static Value makeString(QString text) { return text_(varString, std::move(text)); }
    static Value makeUString(QString text) { return text_(varUString, std::move(text)); }
    static Value makeDispatch(const SharedRef<LateBoundObject> &object) { return counted(varDispatch, object.get()); }
    static Value makeUnknown(const SharedRef<LateBoundObject> &object) { return counted(varUnknown, object.get()); }
    // An array of Empty elements with the given bounds (one entry per dimension).
    static Value makeArray(std::span<const ArrayBound> bounds);
    // A one-dimensional array 0..n-1 of the given elements.
    static Value makeVector(std::vector<Value> elements);
    // A reference to target as it is (by-reference operations that follow
    // chains first are in conversions.h).
    static Value makeByRef(Value *target)
    {
        Value r(std::uint16_t(varByRef | varVariant));
        r.bits_.ref = target;
        return r;
    }

    // ---- readers -----------------------------------------------------------
    std::int16_t asSmallint() const { assert(isSmallint()); return bits_.i16; }
    std::int32_t asInteger() const { assert(isInteger()); return bits_.i32; }
    float asSingle() const { assert(isSingle()); return bits_.f; }
    double asDouble() const { assert(isDouble()); return bits_.d; }
    std::int64_t asCurrencyScaled() const { assert(isCurrency()); return bits_.i64; }
    double asDate() const { assert(isDate()); return bits_.d; }
    std::int32_t asError() const { assert(isError()); return bits_.i32; }
    bool asBoolean() const { assert(isBoolean()); return bits_.b; }
    std::int8_t asShortInt() const { assert(isShortInt()); return bits_.i8; }
    std::uint8_t asByte() const { assert(isByte()); return bits_.u8; }
    std::uint16_t asWord() const { assert(isWord()); return bits_.u16; }
    std::uint32_t asLongWord() const { assert(isLongWord()); return bits_.u32; }
    std::int64_t asInt64() const { assert(isInt64()); return bits_.i64; }
    std::uint64_t asUInt64() const { assert(isUInt64()); return bits_.u64; }
    const QString &asText() const { assert(isText()); return static_cast<const StringRep *>(bits_.rep)->text; }
    // The text for writing in place; detaches first when it is shared.
    QString &mutableText()
    {
        assert(isText());
        if (bits_.rep->refs != 1)
            detach();
        return static_cast<StringRep *>(bits_.rep)->text;
    }
    const ValueArray &asArray() const;
    // The array for writing in place; detaches first when it is shared.
    ValueArray &mutableArray();
    Value *asByRef() const { assert(isByRef()); return bits_.ref; }
    LateBoundObject *asDispatch() const { assert(isDispatch()); return static_cast<LateBoundObject *>(bits_.rep); }
    LateBoundObject *asUnknown() const { assert(isUnknown()); return static_cast<LateBoundObject *>(bits_.rep); }

private:
    explicit Value(std::uint16_t type) noexcept : type_(type) { bits_.i64 = 0; }
    static Value scalar(std::uint16_t type, std::int64_t bits)
    {
        Value r(type);
        r.bits_.i64 = bits;
        return r;
    }
    static Value text_(std::uint16_t type, QString text);
    static Value counted(std::uint16_t type, SharedRep *rep)
    {
        Value r(type);
        if (rep) {
            ++rep->refs;
            r.bits_.rep = rep;
            r.managed_ = 1;
        }
        return r;
    }
    void releasePayload() noexcept
    {
        if (managed_ && --bits_.rep->refs == 0)
            detail::destroyRep(bits_.rep);
    }
    void detach();

    std::uint16_t type_ = varEmpty;
    std::uint8_t managed_ = 0;
    union Payload {
        std::int64_t i64;
        std::uint64_t u64;
        double d;
        float f;
        std::int32_t i32;
        std::uint32_t u32;
        std::int16_t i16;
        std::uint16_t u16;
        std::int8_t i8;
        std::uint8_t u8;
        bool b;
        SharedRep *rep;
        Value *ref;
    } bits_;
};

static_assert(sizeof(Value) == 16, "a Value is two machine words");

class ValueArray final : public SharedRep {
public:
    explicit ValueArray(std::vector<ArrayBound> bounds);
    explicit ValueArray(std::vector<Value> elements);
    // The copy a writer gets when the array was shared.
    ValueArray(const ValueArray &other);

    int dimensionCount() const { return int(bounds_.size()); }
    // Bounds of a dimension counted from 1, as scripts count them.
    const ArrayBound &bounds(int dimension) const { return bounds_.at(std::size_t(dimension - 1)); }
    const std::vector<ArrayBound> &allBounds() const { return bounds_; }
    std::size_t elementCount() const { return elements_.size(); }

    // The element at one index per dimension; an index outside the bounds or
    // a wrong number of indexes raises "Variant or safe array index out of bounds".
    const Value &at(std::span<const std::int32_t> indexes) const { return elements_[offsetOf(indexes)]; }
    Value &at(std::span<const std::int32_t> indexes) { return elements_[offsetOf(indexes)]; }

    // All elements, last index varying fastest.
    const std::vector<Value> &elements() const { return elements_; }
    std::vector<Value> &elements() { return elements_; }

private:
    std::size_t offsetOf(std::span<const std::int32_t> indexes) const;

    std::vector<ArrayBound> bounds_;
    std::vector<Value> elements_;
};

inline const ValueArray &Value::asArray() const
{
    assert(isArray());
    return *static_cast<const ValueArray *>(bits_.rep);
}

inline ValueArray &Value::mutableArray()
{
    assert(isArray());
    if (bits_.rep->refs != 1)
        detach();
    return *static_cast<ValueArray *>(bits_.rep);
}

} // namespace engine
