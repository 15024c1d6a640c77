/*
 * Checks the Value type: its 16-byte size, the type code each maker sets and which kinds are
 * managed, copy-on-write sharing of text and arrays, assignment and move behaviour, array bounds
 * checks, reference counting of late-bound objects, and freeing arrays nested hundreds of
 * thousands deep. Copies share text and arrays until mutableText or mutableArray is called on one
 * of them. That call gives the value its own storage while the storage is shared, and writes in
 * place once it is not.
 */
#include "engine/registry/value.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Value, IsTwoMachineWords)
{
    // Each Value must fit in 16 bytes, that is, two 64-bit words.
    EXPECT_EQ(sizeof(Value), 16u);
}

TEST(Value, KindsCarryTheirTypeCodes)
{
    struct Case {
        Value value;
        std::uint16_t type;
    };
    const Case cases[] = {
        {Value(), 0x0000},
        {Value::makeNull(), 0x0001},
        {Value::makeSmallint(-2), 0x0002},
        {Value::makeInteger(-3), 0x0003},
        {Value::makeSingle(1.5f), 0x0004},
        {Value::makeDouble(2.5), 0x0005},
        {Value::makeCurrencyScaled(1), 0x0006},
        {Value::makeDate(1), 0x0007},
        {Value::makeOleStr("a"), 0x0008},
        {Value::makeError(5), 0x000A},
        {Value::makeBoolean(true), 0x000B},
        {Value::makeShortInt(-1), 0x0010},
        {Value::makeByte(255), 0x0011},
        {Value::makeWord(65535), 0x0012},
        {Value::makeLongWord(4000000000u), 0x0013},
        {Value::makeInt64(-1), 0x0014},
        {Value::makeUInt64(1), 0x0015},
        {Value::makeString("a"), 0x0100},
        {Value::makeUString("a"), 0x0102},
        {Value::makeVector({}), 0x200C},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << VariantDebugText(c.value).toStdString();
        // Among these cases, only the text and array kinds report being managed.
        EXPECT_EQ(c.value.isManaged(), c.value.isText() || c.value.isArray());
    }
    Value target = Value::makeInteger(1);
    EXPECT_EQ(Value::makeByRef(&target).type(), 0x400C);
    // makeInt chooses the kind by range: INT32_MIN still fits Integer, while INT32_MAX + 1 needs
    // Int64.
    EXPECT_EQ(Value::makeInt(INT32_MIN).type(), varInteger);
    EXPECT_EQ(Value::makeInt(std::int64_t(INT32_MAX) + 1).type(), varInt64);
}

TEST(Value, CopiesOfTextShareUntilOneIsWritten)
{
    Value a = Value::makeUString("abc");
    Value b = a;
    // Copying shares the QString itself, so both values return the same address.
    EXPECT_EQ(&a.asText(), &b.asText()) << "a copy shares the storage";
    // Writing through b gives it its own copy, so a keeps 'abc' and b keeps the UString kind.
    b.mutableText().append("d");
    EXPECT_EQ(a.asText(), "abc");
    EXPECT_EQ(b.asText(), "abcd");
    EXPECT_EQ(b.type(), varUString);

    // An unshared string is written in place: no new storage.
    const QString *storage = &b.asText();
    b.mutableText().append("e");
    EXPECT_EQ(&b.asText(), storage);
}

TEST(Value, CopyDoesNotSeeLaterInPlaceAppend)
{
    Value s = Value::makeUString("x");
    for (int i = 0; i < 100; ++i)
        s.mutableText().append(QLatin1Char('y'));
    // In-place appends have built 101 characters. The snapshot then shares them, so the next
    // append must detach s rather than write into the buffer both hold.
    Value snapshot = s;
    s.mutableText().append("z");
    EXPECT_EQ(snapshot.asText().size(), 101);
    EXPECT_EQ(s.asText().size(), 102);
}

TEST(Value, AssignmentKeepsValueSemanticsForAllPaths)
{
    Value a = Value::makeUString("one");
    Value b = Value::makeInteger(7);
    b = a;             // scalar replaced by shared text
    a = Value::makeDouble(1); // the text stays alive in b
    EXPECT_EQ(b.asText(), "one");
    // Self-assignment and self-move must keep the text, and a moved-from value is Empty.
    b = b;             // self-assignment keeps the value
    EXPECT_EQ(b.asText(), "one");
    Value c = std::move(b);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(c.asText(), "one");
    c = std::move(c);
    EXPECT_EQ(c.asText(), "one");
}

TEST(Value, ArraysAreCopiedOnWrite)
{
    const ArrayBound bounds[] = {{1, 2}, {0, 2}};
    Value a = Value::makeArray(bounds);
    const std::int32_t at12[] = {1, 2};
    a.mutableArray().at(at12) = Value::makeUString("x");
    Value b = a;
    // Writing through b's mutableArray detaches it, so a's element keeps 'x'. The bounds 1..2 by
    // 0..2 give 2 × 3 = 6 elements.
    b.mutableArray().at(at12) = Value::makeInteger(5);
    EXPECT_EQ(a.asArray().at(at12).asText(), "x");
    EXPECT_EQ(b.asArray().at(at12).asInteger(), 5);
    EXPECT_EQ(a.asArray().elementCount(), 6u);
    EXPECT_EQ(a.asArray().dimensionCount(), 2);
    EXPECT_EQ(a.asArray().bounds(2).high, 2);
}

TEST(Value, ArrayIndexesAreChecked)
{
    Value a = Value::makeVector({Value::makeInteger(1), Value::makeInteger(2)});
    const std::int32_t outside[] = {2};
    const std::int32_t twoIndexes[] = {0, 0};
    // Index 2 is past the vector's 0..1 bounds, two indexes don't fit its one dimension, a low
    // bound above the high is refused, and two dimensions of 2^31 elements each are too many.
    EXPECT_THROW(a.asArray().at(outside), rtl::EVariantError);
    EXPECT_THROW(a.asArray().at(twoIndexes), rtl::EVariantError);
    const ArrayBound reversed[] = {{3, 1}};
    EXPECT_THROW(Value::makeArray(reversed), rtl::EVariantError);
    const ArrayBound huge[] = {{0, INT32_MAX}, {0, INT32_MAX}};
    EXPECT_THROW(Value::makeArray(huge), rtl::EVariantError);
}

TEST(Value, ArrayElementsMayHoldArrays)
{
    Value inner = Value::makeVector({Value::makeUString("deep")});
    Value outer = Value::makeVector({inner});
    // outer holds its own copy of inner, so changing inner afterwards leaves 'deep' in outer.
    inner.mutableArray().elements()[0] = Value::makeInteger(0);
    EXPECT_EQ(outer.asArray().elements()[0].asArray().elements()[0].asText(), "deep");
}

class CountingObject final : public LateBoundObject {
public:
    // Increments the shared counter on construction and decrements it on destruction, so alive
    // tracks the live instances.
    explicit CountingObject(int *alive) : alive_(alive) { ++*alive_; }
    ~CountingObject() override { --*alive_; }

private:
    int *alive_;
};

TEST(Value, LateBoundObjectsLiveAsLongAsAValueHoldsThem)
{
    int alive = 0;
    {
        Value holder;
        {
            auto object = SharedRef<CountingObject>::make(&alive);
            // share adds a reference from the raw pointer, so the object outlives the local
            // SharedRef.
            holder = Value::makeDispatch(SharedRef<LateBoundObject>::share(object.get()));
            EXPECT_EQ(alive, 1);
        }
        EXPECT_EQ(alive, 1) << "the value still holds it";
        Value copy = holder;
        holder = Value();
        EXPECT_EQ(alive, 1);
        EXPECT_TRUE(copy.isDispatch());
    }
    // The object is destroyed only after copy, its last holder, leaves scope.
    EXPECT_EQ(alive, 0);
}

// a := [a] a few hundred thousand times: freeing the outermost array frees
// all of them, without a native frame per level.
TEST(Value, DeeplyNestedArraysAreFreedWithoutRecursion)
{
    Value nested = Value::makeInteger(0);
    for (int i = 0; i < 300000; ++i)
        nested = Value::makeVector({nested});
    Value shared = nested;
    nested = Value::makeInteger(0);
    EXPECT_TRUE(shared.isArray()) << "a copy keeps them all";
    shared = Value::makeInteger(0);

    // An array held twice inside a deep one is freed once, when its last
    // holder goes.
    Value twice = Value::makeVector({Value::makeUString(QStringLiteral("x"))});
    Value outer = Value::makeVector({twice, twice});
    for (int i = 0; i < 300000; ++i)
        outer = Value::makeVector({outer, twice});
    // Clearing twice leaves its array held only inside outer, so freeing outer must release it
    // exactly once.
    twice = Value();
    outer = Value();
}

} // namespace
