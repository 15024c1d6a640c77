/*
 * Exercises HandleTable through fresh tables and through the process-wide instance. The tests
 * check that an object keeps one handle, that destroyed, released and forged numbers read as nil,
 * and that freed slots are reused only after a delay. They also check that a table dropping before
 * its objects leaves no connection behind, and that Integer values round-trip to objects. In a
 * fresh table the first handle is slot 1 with generation 1.
 */
#include "engine/registry/handles.h"

#include "engine/registry/conversions.h"
#include "engine/registry/value.h"

#include <QMetaMethod>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace engine;

namespace {

// A plain type that is not a QObject, used for the explicit-release path; only its address
// matters.
struct ClassEntryStandIn {
    int id = 0;
};

TEST(HandleTable, SameObjectSameHandleWhileItLives)
{
    HandleTable table;
    auto object = std::make_unique<QObject>();
    std::uint32_t first = table.handleOf(object.get());
    EXPECT_NE(first, 0u);
    // The first handle of a fresh table is 1048577, well below 2^31.
    EXPECT_LT(first, 0x80000000u) << "handles are positive 32-bit integers";
    EXPECT_EQ(table.handleOf(object.get()), first);
    EXPECT_EQ(table.lookup(first).qobject(), object.get());
    EXPECT_EQ(table.handleOf(nullptr), 0u);
}

TEST(HandleTable, DestroyedQObjectReadsAsNil)
{
    HandleTable table;
    auto object = std::make_unique<QObject>();
    std::uint32_t handle = table.handleOf(object.get());
    // Destroying the object runs release through the direct destroyed connection before lookup is
    // called.
    object.reset();
    EXPECT_FALSE(table.lookup(handle));
    EXPECT_EQ(table.liveCount(), 0u);
}

TEST(HandleTable, ExplicitlyReleasedObjectReadsAsNil)
{
    HandleTable table;
    ClassEntryStandIn entry;
    std::uint32_t handle = table.handleOf(&entry, HandleKind::ClassEntry);
    ObjectRef found = table.lookup(handle);
    EXPECT_EQ(found.as<ClassEntryStandIn>(HandleKind::ClassEntry), &entry);
    EXPECT_EQ(found.as<ClassEntryStandIn>(HandleKind::RecordWrapper), nullptr) << "the kind tag is checked";
    EXPECT_EQ(found.qobject(), nullptr);
    table.release(&entry);
    EXPECT_FALSE(table.lookup(handle));
    table.release(&entry); // twice is harmless
}

TEST(HandleTable, ForgedNumbersReadAsNil)
{
    HandleTable table;
    auto object = std::make_unique<QObject>();
    std::uint32_t handle = table.handleOf(object.get());
    // Numbers below 2^20 carry generation 0, which no slot has. 1<<20 names slot 0, handle + 1
    // names an unused slot, the XOR flips a generation bit, 0x7FFFFFFF names a slot past the end,
    // and 0xFFFFFFFF has the top bit set.
    const std::uint32_t forged[] = {1, 5, 12345, 1u << 20, handle + 1, handle ^ (1u << 25), 0x7FFFFFFF, 0xFFFFFFFF};
    for (std::uint32_t number : forged)
        EXPECT_FALSE(table.lookup(number)) << number;
}

TEST(HandleTable, FreedSlotsWaitBeforeReuse)
{
    HandleTable table;
    std::vector<std::unique_ptr<QObject>> objects;
    std::set<std::uint32_t> slotsSeen;
    auto first = std::make_unique<QObject>();
    std::uint32_t stale = table.handleOf(first.get());
    // kMaxSlots also serves as the slot mask because it is 2^20 - 1.
    std::uint32_t staleSlot = stale & HandleTable::kMaxSlots;
    first.reset();
    // Until kReuseDelay other slots are waiting, the freed slot stays unused.
    for (std::size_t i = 0; i < HandleTable::kReuseDelay; ++i) {
        // Each churn object dies at the end of its iteration and queues its slot. After iteration
        // i the queue holds i + 2 slots, with the stale slot at the front, so the queue first
        // exceeds kReuseDelay only after this loop ends.
        auto churn = std::make_unique<QObject>();
        std::uint32_t h = table.handleOf(churn.get());
        EXPECT_NE(h & HandleTable::kMaxSlots, staleSlot);
        EXPECT_FALSE(table.lookup(stale));
    }
    // Once it is reused, the new object has a new generation: the stale handle
    // still reads as nil.
    bool reused = false;
    for (std::size_t i = 0; i < 3 * HandleTable::kReuseDelay && !reused; ++i) {
        // These objects stay alive, so the queue only shrinks. The first allocation here finds
        // 1025 slots waiting and takes the stale one from the front.
        objects.push_back(std::make_unique<QObject>());
        std::uint32_t h = table.handleOf(objects.back().get());
        reused = (h & HandleTable::kMaxSlots) == staleSlot;
        if (reused) {
            // The reused slot carries a bumped generation, so the new handle differs from the
            // stale one.
            EXPECT_NE(h, stale);
        }
    }
    EXPECT_TRUE(reused);
    EXPECT_FALSE(table.lookup(stale));
}

// An object that says whether anything watches it go.
class Watched : public QObject {
public:
    using QObject::isSignalConnected;
};

// The table watches its objects' destruction while it lives, and no longer:
// an object that outlives the table tells nobody when it goes.
TEST(HandleTable, ObjectsDestroyedAfterTheTableAreHarmless)
{
    auto object = std::make_unique<Watched>();
    const QMetaMethod destroyed = QMetaMethod::fromSignal(&QObject::destroyed);
    {
        HandleTable table;
        table.handleOf(object.get());
        // handleOf connected destroyed with the table's connections_ as context.
        EXPECT_TRUE(object->isSignalConnected(destroyed));
    }
    // Leaving the scope destroyed the table and its connections_ object, which dropped the
    // connection. Destroying object later therefore calls no release on a dead table.
    EXPECT_FALSE(object->isSignalConnected(destroyed));
}

TEST(ObjectValues, TravelAsIntegerHandles)
{
    // These tests use HandleTable::instance(), so their entries remain in the shared table unless
    // they are released or destroyed.
    auto object = std::make_unique<QObject>();
    Value v = ObjectToVariant(object.get());
    ASSERT_TRUE(v.isInteger());
    EXPECT_NE(v.asInteger(), 0);
    EXPECT_EQ(VariantToObject(v), object.get());
    EXPECT_EQ(VariantToObjectRef(v).kind, HandleKind::QtObject);
    EXPECT_EQ(VariantToObject(ObjectToVariant(object.get())), object.get());
    EXPECT_EQ(ObjectToVariant(object.get()).asInteger(), v.asInteger()) << "identity comparisons work";
    // The same handle as text or as a float still names the object.
    EXPECT_EQ(VariantToObject(Value::makeUString(QString::number(v.asInteger()))), object.get());
    object.reset();
    EXPECT_EQ(VariantToObject(v), nullptr);
}

TEST(ObjectValues, NilAndForgedValuesGiveNoObject)
{
    EXPECT_EQ(ObjectToVariant(static_cast<QObject *>(nullptr)).asInteger(), 0);
    EXPECT_EQ(VariantToObject(NilObjectValue()), nullptr);
    EXPECT_EQ(VariantToObject(Value::makeNull()), nullptr);
    // Non-positive values are rejected before lookup, since no handle has the top bit set.
    EXPECT_EQ(VariantToObject(Value::makeInteger(-5)), nullptr);
    // 12345 has generation 0 and so names nothing.
    EXPECT_EQ(VariantToPointer(Value::makeInteger(12345)), nullptr);
}

TEST(ObjectValues, PointersAndOtherObjectsGoThroughTheSameTable)
{
    int hostVariable = 0;
    Value p = PointerToVariant(&hostVariable);
    EXPECT_EQ(VariantToPointer(p), &hostVariable);
    EXPECT_EQ(VariantToObject(p), nullptr) << "an address is no QObject";
    EXPECT_EQ(VariantToObjectRef(p).kind, HandleKind::Pointer);
    // Pointer handles are never released automatically, so the owner releases this one before
    // hostVariable leaves scope.
    HandleTable::instance().release(&hostVariable);
    EXPECT_EQ(VariantToPointer(p), nullptr);
}

} // namespace
