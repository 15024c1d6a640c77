/*
 * Maps host object addresses to positive 32-bit handles and back, using a vector of slots indexed
 * by a handle's low bits and a hash map from each address to its current handle. handleOf
 * registers an object the first time it is seen, through registerObject, which takes a slot from
 * takeSlot and stamps that slot's generation into the handle. release empties the slot, bumps its
 * generation and queues it for reuse. lookup accepts a handle only when its slot is occupied and
 * its generation matches. The free functions apply this to the process-wide table and carry
 * handles as Integer values.
 */
#include "engine/registry/handles.h"

#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/value.h"

#include <QThread>

namespace engine {

namespace {

// Equals kMaxSlots, 2^20 - 1; it picks the slot index out of a handle.
constexpr std::uint32_t kSlotMask = (1u << HandleTable::kSlotBits) - 1;
// With 11 bits this is 2048, so generations run from 1 to 2047 and, once shifted left by 20, never
// reach the sign bit.
constexpr std::uint16_t kGenerationLimit = 1u << HandleTable::kGenerationBits;

std::uint32_t makeHandle(std::uint32_t slot, std::uint16_t generation)
{
    // Example: slot 1 with generation 1 gives 1048577.
    return (std::uint32_t(generation) << HandleTable::kSlotBits) | slot;
}

} // namespace

HandleTable &HandleTable::instance()
{
    static HandleTable table;
    return table;
}

HandleTable::HandleTable()
{
    slots_.emplace_back(); // slot 0 stands for nil and is never handed out
}

HandleTable::~HandleTable() = default;

std::uint32_t HandleTable::handleOf(QObject *object)
{
    if (!object)
        return 0;
    // A later call for a live object returns the same handle and does not add a second destroyed
    // connection.
    if (std::uint32_t known = find(object))
        return known;
    std::uint32_t handle = registerObject(object, HandleKind::QtObject);
    // Direct, so the handle is gone before the object's memory is.
    QObject::connect(object, &QObject::destroyed, &connections_,
                     [this](QObject *gone) { release(gone); }, Qt::DirectConnection);
    return handle;
}

std::uint32_t HandleTable::handleOf(void *object, HandleKind kind)
{
    if (!object)
        return 0;
    if (std::uint32_t known = find(object))
        return known;
    return registerObject(object, kind);
}

std::uint32_t HandleTable::registerObject(void *object, HandleKind kind)
{
    // The table is single-threaded, so registration must happen on the thread that owns
    // connections_.
    assert(QThread::currentThread() == connections_.thread());
    std::uint32_t slot = takeSlot();
    Slot &entry = slots_[slot];
    entry.object = object;
    entry.kind = kind;
    std::uint32_t handle = makeHandle(slot, entry.generation);
    byObject_.emplace(object, handle);
    return handle;
}

std::uint32_t HandleTable::takeSlot()
{
    // A freed slot is reused only when more than kReuseDelay slots are queued, or when the vector
    // is full. Otherwise the table grows, so with 1025 slots queued the oldest one is taken.
    if (freeSlots_.size() > kReuseDelay || (slots_.size() > kMaxSlots && !freeSlots_.empty())) {
        std::uint32_t slot = freeSlots_.front();
        freeSlots_.pop_front();
        return slot;
    }
    if (slots_.size() > kMaxSlots)
        seInternalError(QStringLiteral("Too many objects handed to scripts"));
    slots_.emplace_back();
    return std::uint32_t(slots_.size() - 1);
}

void HandleTable::release(const void *object)
{
    auto it = byObject_.find(object);
    if (it == byObject_.end())
        return;
    std::uint32_t slot = it->second & kSlotMask;
    byObject_.erase(it);
    Slot &entry = slots_[slot];
    entry.object = nullptr;
    entry.kind = HandleKind::None;
    // Wraps from 2047 back to 1 and skips 0, so a slot's generation is never 0 and no number below
    // 2^20 can match.
    entry.generation = entry.generation + 1 == kGenerationLimit ? 1 : entry.generation + 1;
    freeSlots_.push_back(slot);
}

ObjectRef HandleTable::lookup(std::uint32_t handle) const
{
    std::uint32_t slot = handle & kSlotMask;
    std::uint32_t generation = handle >> kSlotBits;
    // Rejects slot 0 (nil), slots past the end, and any number with the top bit set, whose
    // generation would be 2048 or more.
    if (slot == 0 || slot >= slots_.size() || generation >= kGenerationLimit)
        return {};
    const Slot &entry = slots_[slot];
    if (!entry.object || entry.generation != generation)
        return {};
    return ObjectRef{entry.object, entry.kind};
}

std::uint32_t HandleTable::find(const void *object) const
{
    auto it = byObject_.find(object);
    return it == byObject_.end() ? 0 : it->second;
}

// ---- object values ---------------------------------------------------------

Value ObjectToVariant(QObject *object)
{
    return Value::makeInteger(std::int32_t(HandleTable::instance().handleOf(object)));
}

Value ObjectToVariant(void *object, HandleKind kind)
{
    return Value::makeInteger(std::int32_t(HandleTable::instance().handleOf(object, kind)));
}

Value PointerToVariant(void *address)
{
    return ObjectToVariant(address, HandleKind::Pointer);
}

ObjectRef VariantToObjectRef(const Value &value)
{
    std::int32_t handle = VariantToInt(value);
    if (handle <= 0)
        return {};
    return HandleTable::instance().lookup(std::uint32_t(handle));
}

QObject *VariantToObject(const Value &value)
{
    return VariantToObjectRef(value).qobject();
}

void *VariantToPointer(const Value &value)
{
    return VariantToObjectRef(value).object;
}

} // namespace engine
