#include "engine/registry/value.h"

#include "rtl/exception.h"

namespace engine {

void RaiseArrayCreateError() { throw rtl::EVariantError(QStringLiteral("Error creating variant or safe array")); }

namespace {

// Past this many elements an array is refused with an error instead of
// letting the allocation fail somewhere deep in the machine (1 GiB of Values).
constexpr std::int64_t kMaxArrayElements = std::int64_t(1) << 26;

[[noreturn]] void raiseArrayCreate() { RaiseArrayCreateError(); }

[[noreturn]] void raiseBadIndex()
{
    throw rtl::EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
}

std::size_t checkedElementCount(const std::vector<ArrayBound> &bounds)
{
    if (bounds.empty())
        raiseArrayCreate();
    std::int64_t total = 1;
    for (const ArrayBound &b : bounds) {
        if (b.count() < 0)
            raiseArrayCreate();
        total *= b.count();
        if (total > kMaxArrayElements)
            raiseArrayCreate();
    }
    return std::size_t(total);
}

// Freed string reps kept for reuse, per thread (the counts are not atomic,
// and neither is this); returned to the heap when the thread ends.
class StringRepCache {
public:
    StringRepCache() = default;
    StringRepCache(const StringRepCache &) = delete;
    StringRepCache &operator=(const StringRepCache &) = delete;
    ~StringRepCache()
    {
        while (count_ > 0)
            ::operator delete(blocks_[--count_]);
    }
    void *take() { return count_ > 0 ? blocks_[--count_] : nullptr; }
    bool keep(void *block)
    {
        if (count_ == kCapacity)
            return false;
        blocks_[count_++] = block;
        return true;
    }

private:
    static constexpr int kCapacity = 64;
    void *blocks_[kCapacity];
    int count_ = 0;
};

thread_local StringRepCache stringRepCache;

} // namespace

// The address sanitizer sees a use after free only when the block goes back
// to the heap, so its builds keep none.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedStringReps = false;
#else
constexpr bool kKeepFreedStringReps = true;
#endif

void *StringRep::operator new(std::size_t size)
{
    if (kKeepFreedStringReps && size == sizeof(StringRep))
        if (void *block = stringRepCache.take())
            return block;
    return ::operator new(size);
}

void StringRep::operator delete(void *rep, std::size_t size) noexcept
{
    if (kKeepFreedStringReps && size == sizeof(StringRep) && stringRepCache.keep(rep))
        return;
    ::operator delete(rep);
}

SharedRep::~SharedRep() = default;
LateBoundObject::~LateBoundObject() = default;

namespace {

// An array frees its elements, which may be arrays in turn, as deep as a
// script nested them (a := [a] in a loop); freed one inside the other, they
// would end the process on a deep one. So the outermost array freed on this
// thread keeps a list: arrays that reach no count meanwhile join it instead
// of being freed inside their holder, and the list is worked off in a loop.
thread_local std::vector<SharedRep *> *tPendingArrays = nullptr;

[[gnu::noinline]] void destroyArray(SharedRep *array) noexcept
{
    if (tPendingArrays) {
        tPendingArrays->push_back(array);
        return;
    }
    // Empty, the list allocates nothing: an array without arrays inside
    // costs no more than before.
    std::vector<SharedRep *> arrays;
    tPendingArrays = &arrays;
    {
        const std::unique_ptr<SharedRep> outermost(array);
    }
    while (!arrays.empty()) {
        const std::unique_ptr<SharedRep> next(arrays.back());
        arrays.pop_back();
    }
    tPendingArrays = nullptr;
}

} // namespace

void detail::destroyRep(SharedRep *rep) noexcept
{
    if (rep->holdsValues()) {
        destroyArray(rep);
        return;
    }
    // The count owned the storage; a unique_ptr ends it.
    const std::unique_ptr<SharedRep> owner(rep);
}

Value Value::text_(std::uint16_t type, QString text)
{
    Value r(type);
    r.bits_.rep = std::make_unique<StringRep>(std::move(text)).release();
    r.managed_ = 1;
    return r;
}

Value Value::makeArray(std::span<const ArrayBound> bounds)
{
    Value r(std::uint16_t(varArray | varVariant));
    r.bits_.rep = std::make_unique<ValueArray>(std::vector<ArrayBound>(bounds.begin(), bounds.end())).release();
    r.managed_ = 1;
    return r;
}

Value Value::makeVector(std::vector<Value> elements)
{
    Value r(std::uint16_t(varArray | varVariant));
    r.bits_.rep = std::make_unique<ValueArray>(std::move(elements)).release();
    r.managed_ = 1;
    return r;
}

void Value::detach()
{
    std::unique_ptr<SharedRep> copy;
    if (isText())
        copy = std::make_unique<StringRep>(static_cast<StringRep *>(bits_.rep)->text);
    else
        copy = std::make_unique<ValueArray>(*static_cast<ValueArray *>(bits_.rep));
    --bits_.rep->refs; // shared, so it stays above zero
    bits_.rep = copy.release();
}

ValueArray::ValueArray(std::vector<ArrayBound> bounds)
    : SharedRep(true), bounds_(std::move(bounds))
{
    elements_.resize(checkedElementCount(bounds_));
}

ValueArray::ValueArray(std::vector<Value> elements)
    : SharedRep(true), elements_(std::move(elements))
{
    if (std::int64_t(elements_.size()) > kMaxArrayElements)
        raiseArrayCreate();
    bounds_.push_back(ArrayBound{0, std::int32_t(elements_.size()) - 1});
}

ValueArray::ValueArray(const ValueArray &other)
    : SharedRep(true), bounds_(other.bounds_), elements_(other.elements_)
{
}

std::size_t ValueArray::offsetOf(std::span<const std::int32_t> indexes) const
{
    if (indexes.size() != bounds_.size())
        raiseBadIndex();
    std::size_t offset = 0;
    for (std::size_t d = 0; d < bounds_.size(); ++d) {
        const ArrayBound &b = bounds_[d];
        if (indexes[d] < b.low || indexes[d] > b.high)
            raiseBadIndex();
        offset = offset * std::size_t(b.count()) + std::size_t(std::int64_t(indexes[d]) - b.low);
    }
    return offset;
}

} // namespace engine
