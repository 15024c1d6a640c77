#include "engine/registry/value.h"

#include "rtl/exception.h"

namespace engine {

namespace {

// Past this many elements an array is refused with an error instead of
// letting the allocation fail somewhere deep in the machine (1 GiB of Values).
constexpr std::int64_t kMaxArrayElements = std::int64_t(1) << 26;

[[noreturn]] void raiseArrayCreate()
{
    throw rtl::EVariantError(QStringLiteral("Error creating variant or safe array"));
}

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

} // namespace

SharedRep::~SharedRep() = default;
LateBoundObject::~LateBoundObject() = default;

void detail::destroyRep(SharedRep *rep) noexcept
{
    // The count owned the storage; hand it to a unique_ptr to end it.
    std::unique_ptr<SharedRep> owner(rep);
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
    : bounds_(std::move(bounds))
{
    elements_.resize(checkedElementCount(bounds_));
}

ValueArray::ValueArray(std::vector<Value> elements)
    : elements_(std::move(elements))
{
    if (std::int64_t(elements_.size()) > kMaxArrayElements)
        raiseArrayCreate();
    bounds_.push_back(ArrayBound{0, std::int32_t(elements_.size()) - 1});
}

ValueArray::ValueArray(const ValueArray &other)
    : SharedRep(), bounds_(other.bounds_), elements_(other.elements_)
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
