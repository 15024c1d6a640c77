// TMvArray's range rules, for each element type.
#include "host/services/mv_array.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

// The range table on one element type: a, b, c at 0, 1, 2.
template <class Array, class T>
void checkRangeRules(platform::ScriptedDialogs &dialogs, T a, T b, T c, T other)
{
    Array array;
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.GetItem(0), T{});
    array.Add(a);
    array.Add(b);
    array.Add(c);
    EXPECT_EQ(array.Count(), 3);

    struct Read {
        int index;
        bool exists;
    };
    for (const Read read : {Read{-1, false}, Read{0, true}, Read{2, true}, Read{3, false}}) {
        const T value = array.GetItem(read.index);
        EXPECT_EQ(value, read.exists ? (read.index == 0 ? a : c) : T{}) << read.index;
    }
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("Item (0) Not Exists"), QStringLiteral("Item (-1) Not Exists"),
                                               QStringLiteral("Item (3) Not Exists")}));

    // SetItem answers the new value; only an index in range stores it.
    EXPECT_EQ(array.SetItem(1, other), other);
    EXPECT_EQ(array.GetItem(1), other);
    EXPECT_EQ(array.SetItem(3, a), a);
    EXPECT_EQ(array.SetItem(-1, a), a);
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(array.GetItem(2), c);

    EXPECT_FALSE(array.RemoveAt(-1));
    EXPECT_FALSE(array.RemoveAt(3));
    EXPECT_TRUE(array.RemoveAt(2));  // the last one: nothing moves
    EXPECT_EQ(array.Count(), 2);
    EXPECT_EQ(array.GetItem(1), other);
    EXPECT_TRUE(array.RemoveAt(0));  // the first one: the rest move down
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(array.GetItem(0), other);
    EXPECT_TRUE(array.RemoveAll());
    EXPECT_EQ(array.Count(), 0);
    EXPECT_TRUE(array.RemoveAll());
    EXPECT_FALSE(array.RemoveAt(0));
    EXPECT_EQ(dialogs.messages().size(), 3);
}

} // namespace

// Each type with its own dialog record.
template <class Array, class T>
void checkType(const char *name, T a, T b, T c, T other)
{
    SCOPED_TRACE(name);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installed{dialogs};
    checkRangeRules<Array, T>(dialogs, a, b, c, other);
}

TEST(MvArray, RangeRulesHoldForEveryElementType)
{
    checkType<TMvArrayInteger, qint32>("Integer", -7, 2147483647, 0, 42);
    checkType<TMvArrayString, QString>("string", QStringLiteral("a"), QStringLiteral("ğ"), QString(), QStringLiteral("z"));
    checkType<TMvArrayDouble, double>("Double", 1.5, -2.25, 1e300, 3.0);
    checkType<TMvArrayBoolean, bool>("Boolean", true, true, false, true);
    checkType<TMvArraySingle, float>("Single", 1.5f, -0.25f, 3e38f, 7.0f);
    checkType<TMvArrayWord, quint16>("Word", 65535, 1, 0, 9);
    checkType<TMvArrayExtended, double>("Extended", 1e-300, 2.0, 0.1, 4.0);
}
