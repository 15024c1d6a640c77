#pragma once
// Object handles: how host objects travel inside script values.
//
// A script never sees an address. An object handed to a script becomes an
// Integer value holding a positive 32-bit handle from one table: the low 20
// bits pick a slot, the next 11 bits are the slot's generation (never 0, so
// every live handle is at least 2^20 and small numbers a script makes up never
// name an object), the top bit is always clear. 0 is nil.
//
// The same object gets the same handle for as long as it stays registered, so
// comparing two object values compares identity. When an object goes away its
// slot's generation moves on, so the old handle reads as nil; a number that is
// no live handle also reads as nil, and callers that need an object raise a
// script error. Freed slots wait in a FIFO queue behind at least kReuseDelay
// others before they are used again, so a stale handle rarely meets a new
// object in its old slot.
//
// QObjects are released by themselves when destroyed. Anything else (registry
// class entries, record wrappers, the script's internal objects, addresses of
// host variables) must be released by its owner before it is freed.
//
// Main thread only, like the rest of the engine.

#include <QObject>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

// What a handle stands for, so a caller can check it got what it needs.
enum class HandleKind : std::uint8_t {
    None,           // nil, stale or forged
    QtObject,       // a QObject (released when destroyed)
    ClassEntry,     // a registry class entry
    RecordWrapper,  // a record wrapper object
    InternalObject, // a script's own internal object
    Pointer,        // the address of a host variable or buffer
    Other,
};

// An object found through its handle, with its kind.
struct ObjectRef {
    void *object = nullptr;
    HandleKind kind = HandleKind::None;

    explicit operator bool() const { return object != nullptr; }
    // The QObject, or nullptr when the handle named something else.
    QObject *qobject() const { return kind == HandleKind::QtObject ? static_cast<QObject *>(object) : nullptr; }
    // The object as T when it was registered with that kind, else nullptr.
    template <class T>
    T *as(HandleKind expected) const
    {
        return kind == expected ? static_cast<T *>(object) : nullptr;
    }
};

class HandleTable {
public:
    static constexpr std::uint32_t kSlotBits = 20;
    static constexpr std::uint32_t kGenerationBits = 11;
    static constexpr std::uint32_t kMaxSlots = (1u << kSlotBits) - 1; // slot 0 is never used
    static constexpr std::size_t kReuseDelay = 1024;

    // The table every value in the process uses.
    static HandleTable &instance();

    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable &) = delete;
    HandleTable &operator=(const HandleTable &) = delete;

    // The handle of a QObject, registering it on first use; 0 for nullptr.
    std::uint32_t handleOf(QObject *object);
    // The handle of any other object, registering it with the kind on first
    // use; 0 for nullptr. The owner calls release() before freeing it.
    std::uint32_t handleOf(void *object, HandleKind kind);
    // Forgets an object; its handle reads as nil from now on. Unknown objects
    // are ignored.
    void release(const void *object);

    // The object and kind behind a handle; an empty ObjectRef for 0, a stale
    // handle or a number that was never a handle.
    ObjectRef lookup(std::uint32_t handle) const;
    // The handle an object has now, 0 when it is not registered.
    std::uint32_t find(const void *object) const;
    std::size_t liveCount() const { return byObject_.size(); }

private:
    struct Slot {
        void *object = nullptr;
        HandleKind kind = HandleKind::None;
        std::uint16_t generation = 1;
    };

    std::uint32_t registerObject(void *object, HandleKind kind);
    std::uint32_t takeSlot();

    std::vector<Slot> slots_;
    std::deque<std::uint32_t> freeSlots_;
    std::unordered_map<const void *, std::uint32_t> byObject_;
    // Context of the destroyed-signal connections: they end with the table.
    QObject connections_;
};

// Object values as the rest of the engine uses them: an Integer holding the
// handle, 0 for nil.
Value ObjectToVariant(QObject *object);
Value ObjectToVariant(void *object, HandleKind kind);
// The address of a host variable or buffer, as a handle of kind Pointer.
Value PointerToVariant(void *address);
// The object behind a value: the value is read with VariantToInt and looked
// up; nil, stale and forged handles give nullptr / an empty ObjectRef.
QObject *VariantToObject(const Value &value);
ObjectRef VariantToObjectRef(const Value &value);
// Any registered object or address, whatever its kind.
void *VariantToPointer(const Value &value);

} // namespace engine
