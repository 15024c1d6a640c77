// The callbacks of imported members, run against a host call without a
// machine: properties of both imports, overloads, default and by-reference
// arguments, constructors, the binder's members and records.

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/testsupport/fake_host_call.h"
#include "engine/registry/testsupport/test_host_classes.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Value;
using regtest::FakeHostCall;
using regtest::TTestHost;
using regtest::TTestPoint;

namespace {

// Each test starts from one TTestHost object and two registries built from its meta-object, one
// through the published import and one through the extended import with default options. The
// callbacks under test are taken from those entries and run through a FakeHostCall.
class ImportedCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        regtest::BindTestHost();
        published = publishedClasses.DefineClass(&TTestHost::staticMetaObject);
        extended = classes.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
        // TPoint is looked up by name in the extended registry after TTestHost's DefineClass; the
        // Records test runs its callbacks from this entry.
        point = classes.ClassByName(QStringLiteral("TPoint"));
        // Every test starts with host as the call's object; tests that need no object, or another
        // one, replace it.
        call.setObject(&host);
    }

    // Clears arguments left by an earlier call so the getter runs with none, then returns whatever
    // the getter put in the call's result.
    Value get(TseClass *entry, const char *name)
    {
        call.args.clear();
        call.run(entry->PropertyByName(QLatin1String(name))->Getter);
        return call.result();
    }
    void set(TseClass *entry, const char *name, const Value &value)
    {
        call.args = {value};
        // The setter runs with argCount at 255, and it goes back to -1 afterwards so later getters
        // and methods on the same call see -1 again.
        call.argCount = 255;
        call.run(entry->PropertyByName(QLatin1String(name))->Setter);
        call.argCount = -1;
    }
    // For by-reference arguments only the pointer Values are moved in, so the caller's variables
    // see what the method writes back.
    Value callMethod(TseClass *entry, const char *name, std::vector<Value> args)
    {
        call.args = std::move(args);
        call.run(entry->MethodByName(QLatin1String(name))->Proc);
        return call.result();
    }
    // The runtime error text a callback raises.
    template <class F>
    QString errorOf(F action)
    {
        // Only rtl::Exception is caught; any other exception leaves the test.
        try {
            action();
        } catch (const rtl::Exception &error) {
            return error.message();
        }
        // A distinct text when nothing is raised, so an expected error that does not happen fails
        // the comparison.
        return QStringLiteral("(no error)");
    }

    TseClasses publishedClasses;
    TseClasses classes;
    TseClass *published = nullptr;
    TseClass *extended = nullptr;
    TseClass *point = nullptr;
    // host is declared before call, so call is destroyed first while host still exists.
    TTestHost host;
    // The call is tied to the extended registry, so record wrappers it makes belong to
    // classes.RecordWrappers(), as the Origin check shows.
    FakeHostCall call{&classes};
};

// The kind's name and the text, for every kind alike.
QString shown(const Value &value) { return engine::VarTypeName(value.type()) + QLatin1Char(':') + engine::VariantToStr(value); }

} // namespace

TEST_F(ImportedCalls, PublishedPropertiesByKind)
{
    auto buddy = std::make_unique<regtest::TTestBase>();
    host.buddy = buddy.get();
    // 5000000000 does not fit in 32 bits, so the Big row shows whether the getter keeps the whole
    // value.
    host.big = 5000000000LL;
    host.active = true;
    host.ratio = 0.25;
    host.tag = QStringLiteral("t");
    host.setColor(TTestHost::clBlue);
    // fsBold with fsUnderline; the Style row expects this set to read as Integer:5.
    host.setStyle(TTestHost::TStyles(TTestHost::fsBold) | TTestHost::fsUnderline);
    const struct {
        const char *name;
        QString read;
    } rows[] = {
        {"Count", QStringLiteral("Integer:42")},
        {"Color", QStringLiteral("Integer:2")},
        {"Style", QStringLiteral("Integer:5")},
        // The whole 64-bit value, not its low 32 bits.
        {"Big", QStringLiteral("Int64:5000000000")},
        {"Active", QStringLiteral("Boolean:True")},
        {"Ratio", QStringLiteral("Double:0.25")},
        {"Tag", QStringLiteral("UnicodeString:t")},
    };
    // The property name is streamed with each failure so a failing row names itself.
    for (const auto &row : rows)
        EXPECT_EQ(shown(get(published, row.name)), row.read) << row.name;
    // An object property reads as an object value that converts back to the same pointer.
    EXPECT_EQ(engine::VariantToObject(get(published, "Buddy")), buddy.get());

    set(published, "Color", Value::makeUString(QStringLiteral("clGreen")));
    // The preceding set gave Color an enum value by its name as a string.
    EXPECT_EQ(host.color(), TTestHost::clGreen);
    set(published, "Color", Value::makeDouble(2.4));
    // A Double of 2.4 ends up at clBlue, the value that reads as Integer:2 above.
    EXPECT_EQ(host.color(), TTestHost::clBlue);
    set(published, "Active", Value::makeUString(QStringLiteral("false")));
    EXPECT_FALSE(host.active);
    set(published, "Active", Value::makeInteger(3));
    // A nonzero Integer, here 3, sets the Boolean to true, as the string "false" set it to false.
    EXPECT_TRUE(host.active);
    set(published, "Ratio", Value::makeUString(QStringLiteral("1,5")));
    // "1,5" with a comma is read as 1.5.
    EXPECT_EQ(host.ratio, 1.5);
    set(published, "Caption", Value::makeInteger(7));
    // An Integer written to a string property arrives as its decimal text.
    EXPECT_EQ(host.caption(), QStringLiteral("7"));
    set(published, "Style", Value::makeVector({Value::makeUString(QStringLiteral("fsItalic")), Value::makeInteger(0)}));
    // A set property accepts a vector mixing a name and an integer; the integer 0 ends up as
    // fsBold in the expected value.
    EXPECT_EQ(int(host.style()), TTestHost::fsItalic | TTestHost::fsBold);
    set(published, "Big", Value::makeUString(QStringLiteral("6000000000")));
    EXPECT_EQ(host.big, 6000000000LL);
    set(published, "Buddy", Value::makeInteger(0));
    // Integer 0 written to an object property sets it to nil.
    EXPECT_EQ(host.buddy, nullptr);
}

TEST_F(ImportedCalls, ExtendedPropertiesConvertAtTheBoundary)
{
    host.setCaption(QStringLiteral("c"));
    // Results follow the typed-value rules: other ordinals come as Int64.
    EXPECT_EQ(shown(get(extended, "Count")), QStringLiteral("Int64:42"));
    EXPECT_EQ(shown(get(extended, "Caption")), QStringLiteral("UnicodeString:c"));
    EXPECT_EQ(shown(get(extended, "Active")), QStringLiteral("Boolean:False"));

    set(extended, "Secret", Value::makeUString(QStringLiteral("s")));
    EXPECT_EQ(host.secret, QStringLiteral("s"));
    set(extended, "Color", Value::makeInteger(1));
    EXPECT_EQ(host.color(), TTestHost::clGreen);
    // A Boolean is whether the value equals True.
    set(extended, "Active", Value::makeBoolean(true));
    EXPECT_TRUE(host.active);

    // A string that cannot become a Double raises the conversion error naming both kinds.
    EXPECT_EQ(errorOf([&] { set(extended, "Ratio", Value::makeUString(QStringLiteral("x"))); }),
              QStringLiteral("Could not convert variant of type (UnicodeString) into type (Double)"));

    // Records are read as new wrappers and written from one.
    host.setOrigin(TTestPoint{3, 4, QStringLiteral("o")});
    // Reading a record property gives a new wrapper holding a copy of the record.
    const Value origin = get(extended, "Origin");
    engine::TGenericRecordWrapper *wrapper = engine::TGenericRecordWrapper::FromValue(origin);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->RecordValue().value<TTestPoint>().Y, 4);
    EXPECT_EQ(&wrapper->Owner(), &classes.RecordWrappers());
    // Changing the wrapper's record leaves host's origin at X 3, since the wrapper holds its own
    // copy.
    static_cast<TTestPoint *>(wrapper->Rec())->X = 9;
    EXPECT_EQ(host.origin().X, 3);
    set(extended, "Origin", origin);
    // Writing the wrapper back copies its record, with X 9, into host.
    EXPECT_EQ(host.origin().X, 9);
    // A value that is not a record wrapper cannot become a TPoint.
    EXPECT_EQ(errorOf([&] { set(extended, "Origin", Value::makeInteger(1)); }),
              QStringLiteral("Could not convert variant of type (Integer) into type (TPoint)"));

    // Without an object there is nothing to act on.
    call.object = {};
    EXPECT_EQ(errorOf([&] { get(extended, "Caption"); }),
              QStringLiteral("Object or Record required to access property: 'Caption'"));
    // An object of another class is read through its own property of the name.
    regtest::TTestBase other;
    other.setCaption(QStringLiteral("other"));
    // TTestBase is not TTestHost; the getter finds Caption on that object's own class.
    call.setObject(&other);
    EXPECT_EQ(shown(get(extended, "Caption")), QStringLiteral("UnicodeString:other"));
    EXPECT_EQ(errorOf([&] { get(extended, "Count"); }), QStringLiteral("Unknown property or method: 'Count'"));
}

TEST_F(ImportedCalls, OverloadsByArgumentCount)
{
    // With one argument the one-parameter Join is chosen and returns its argument unchanged.
    EXPECT_EQ(shown(callMethod(extended, "Join", {Value::makeUString(QStringLiteral("a"))})),
              QStringLiteral("UnicodeString:a"));
    // With two, the two-parameter overload joins them with a plus sign.
    EXPECT_EQ(shown(callMethod(extended, "Join", {Value::makeUString(QStringLiteral("a")),
                                                      Value::makeUString(QStringLiteral("b"))})),
              QStringLiteral("UnicodeString:a+b"));
    // No overload takes three arguments: nothing is called and nothing returned.
    call.args = {Value::makeInteger(1), Value::makeInteger(2), Value::makeInteger(3)};
    call.run(extended->MethodByName(QStringLiteral("Join"))->Proc);
    // The result slot stays empty rather than holding a nil value.
    EXPECT_FALSE(call.output.has_value());

    // A default argument may be left out.
    EXPECT_EQ(shown(callMethod(extended, "Add", {Value::makeInteger(1)})), QStringLiteral("Int64:11"));
    // One argument gives 11 where two give their sum, 3, so the left-out parameter takes its
    // default.
    EXPECT_EQ(shown(callMethod(extended, "Add", {Value::makeInteger(1), Value::makeInteger(2)})),
              QStringLiteral("Int64:3"));
    // Argument positions in the message count from 0.
    EXPECT_EQ(errorOf([&] { callMethod(extended, "Add", {Value::makeUString(QStringLiteral("1"))}); }),
              QStringLiteral("Argument 0 of 'Add': Could not convert variant of type (UnicodeString) into type "
                             "(Integer)"));

    // An object of a derived class uses the derived class's overloads.
    regtest::TTestDerived derived;
    call.setObject(&derived);
    // Three arguments reach TTestDerived's own Join, which concatenates without a separator; the
    // extended entry's class has no three-parameter Join.
    EXPECT_EQ(shown(callMethod(extended, "Join", {Value::makeUString(QStringLiteral("a")),
                                                      Value::makeUString(QStringLiteral("b")),
                                                      Value::makeUString(QStringLiteral("c"))})),
              QStringLiteral("UnicodeString:abc"));

    call.object = {};
    EXPECT_EQ(errorOf([&] { callMethod(extended, "Join", {Value::makeUString(QStringLiteral("a"))}); }),
              QStringLiteral("Object or Record required to access method: 'Join'"));
}

TEST_F(ImportedCalls, ByReferenceArgumentsAreWrittenBack)
{
    Value a = Value::makeInteger(1);
    Value b = Value::makeInteger(2);
    // Both arguments point at the test's variables; after the call a holds 2 and b holds 1.
    callMethod(extended, "Swap", {Value::makeByRef(&a), Value::makeByRef(&b)});
    EXPECT_EQ(shown(a), QStringLiteral("Integer:2"));
    EXPECT_EQ(shown(b), QStringLiteral("Integer:1"));

    Value x = Value::makeUString(QStringLiteral("x"));
    Value y = Value::makeUString(QStringLiteral("y"));
    callMethod(extended, "Exchange", {Value::makeByRef(&x), Value::makeByRef(&y)});
    EXPECT_EQ(shown(x), QStringLiteral("UnicodeString:y"));

    // A plain Integer where a reference is expected raises at argument 0.
    EXPECT_EQ(errorOf([&] { callMethod(extended, "Swap", {Value::makeInteger(1), Value::makeByRef(&b)}); }),
              QStringLiteral("Method expects argument 0 as variable reference"));
}

TEST_F(ImportedCalls, ConstructorsMakeObjectsOfTheClassNamed)
{
    regtest::TTestBase owner;
    // The constructor runs with no object, on the entry set as the current class.
    call.object = {};
    call.currentClass = extended;
    const Value made = callMethod(extended, "Create", {engine::ObjectToVariant(&owner)});
    auto *object = qobject_cast<TTestHost *>(engine::VariantToObject(made));
    ASSERT_NE(object, nullptr);
    // The object passed as owner becomes the new object's Qt parent, so owner's destruction at the
    // end of the test also deletes it.
    EXPECT_EQ(object->parent(), &owner);
    // Left out, the owner is nil.
    std::unique_ptr<QObject> orphan(engine::VariantToObject(callMethod(extended, "Create", {})));
    // With no owner the object has no parent, and orphan's unique_ptr deletes it.
    EXPECT_EQ(orphan->parent(), nullptr);

    // Through an alias entry, the alias's real class.
    TseClass *alias = classes.DefineClass(&regtest::TTestDerived::staticMetaObject, TDefineClassOptions(),
                                          QStringLiteral("TDerivedAlias"));
    // Create runs through the alias entry, and the object made is a TTestDerived.
    call.currentClass = alias;
    std::unique_ptr<QObject> derived(engine::VariantToObject(callMethod(alias, "Create", {})));
    EXPECT_NE(qobject_cast<regtest::TTestDerived *>(derived.get()), nullptr);
}

TEST_F(ImportedCalls, BinderMembers)
{
    set(extended, "MvTagInt", Value::makeInteger(5));
    EXPECT_EQ(host.MvTagInt, 5);
    // The field was written directly on host; read back through the getter the Integer comes as
    // Int64.
    EXPECT_EQ(shown(get(extended, "MvTagInt")), QStringLiteral("Int64:5"));

    // The indexed property: index values come converted to the index type.
    call.indexes = {Value::makeInteger(2)};
    set(extended, "Items", Value::makeUString(QStringLiteral("two")));
    // The list ends with three entries, the first two empty, so writing index 2 grew it.
    EXPECT_EQ(host.items, QStringList({QString(), QString(), QStringLiteral("two")}));
    // A Byte index is converted to the Integer index type and reads the same item.
    call.indexes = {Value::makeByte(2)};
    EXPECT_EQ(shown(get(extended, "Items")), QStringLiteral("UnicodeString:two"));
    call.indexes = {Value::makeUString(QStringLiteral("two"))};
    EXPECT_EQ(errorOf([&] { get(extended, "Items"); }),
              QStringLiteral("Argument 0 of 'Items': Could not convert variant of type (UnicodeString) into type "
                             "(Integer)"));

    // A class method needs no object.
    call.object = {};
    EXPECT_EQ(shown(callMethod(extended, "Square", {Value::makeInteger(7)})), QStringLiteral("Int64:49"));
    // Calling with no arguments raises with the expected parameter count in the message.
    EXPECT_EQ(errorOf([&] { callMethod(extended, "Square", {}); }),
              QStringLiteral("Not enough actual parameters for method 'Square'. Expected 1 parameters"));
    // An instance member on nothing, or on an object of another class.
    EXPECT_EQ(errorOf([&] { get(extended, "MvTagInt"); }),
              QStringLiteral("Object or Record required to access property: 'MvTagInt'"));
    regtest::TTestBase other;
    call.setObject(&other);
    // TTestBase has no MvTagInt, so the field reports an unknown member.
    EXPECT_EQ(errorOf([&] { get(extended, "MvTagInt"); }), QStringLiteral("Unknown property or method: 'MvTagInt'"));
}

TEST_F(ImportedCalls, Records)
{
    call.object = {};
    call.currentClass = point;
    // Create returns a wrapper of a zero-initialised TPoint: X reads 0 and Label empty below.
    const Value first = callMethod(point, "Create", {});
    engine::TGenericRecordWrapper *wrapper = engine::TGenericRecordWrapper::FromValue(first);
    ASSERT_NE(wrapper, nullptr);
    // The wrapper becomes the call's object with the RecordWrapper kind, so record fields and
    // methods act on its record.
    call.setObject(wrapper, engine::HandleKind::RecordWrapper);
    EXPECT_EQ(shown(get(point, "X")), QStringLiteral("Int64:0"));
    EXPECT_EQ(shown(get(point, "Label")), QStringLiteral("UnicodeString:"));
    set(point, "X", Value::makeInteger(2));
    set(point, "Y", Value::makeInteger(3));
    // Sum adds X and Y: 2 + 3 = 5.
    EXPECT_EQ(shown(callMethod(point, "Sum", {})), QStringLiteral("Int64:5"));
    callMethod(point, "Offset", {Value::makeInteger(10), Value::makeInteger(20)});
    // Offset(10, 20) moves Y from 3 to 23 and X from 2 to 12.
    EXPECT_EQ(shown(get(point, "Y")), QStringLiteral("Int64:23"));

    // A record argument is a copy; a record result is a new wrapper.
    call.setObject(&host);
    // Moved gets X 12 plus 100, so the new wrapper holds 112 while first keeps 12.
    const Value moved = callMethod(extended, "Moved", {first, Value::makeInteger(100)});
    engine::TGenericRecordWrapper *second = engine::TGenericRecordWrapper::FromValue(moved);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, wrapper);
    EXPECT_EQ(second->RecordValue().value<TTestPoint>().X, 112);
    EXPECT_EQ(wrapper->RecordValue().value<TTestPoint>().X, 12);
    // The registry now holds first's wrapper and the one Moved returned.
    EXPECT_EQ(classes.RecordWrappers().Count(), 2);

    // Free frees the wrapper; its value reads as nil afterwards.
    call.setObject(wrapper, engine::HandleKind::RecordWrapper);
    callMethod(point, "Free", {});
    // After Free the old Value no longer finds a wrapper.
    EXPECT_EQ(engine::TGenericRecordWrapper::FromValue(first), nullptr);
    EXPECT_EQ(classes.RecordWrappers().Count(), 1);

    // Fields of nothing are nothing; methods of nothing are an error.
    call.object = {};
    // With no object a field read yields no Integer value.
    EXPECT_FALSE(get(point, "X").isInteger());
    EXPECT_EQ(errorOf([&] { callMethod(point, "Sum", {}); }),
              QStringLiteral("Cannot execute record method. No type info available."));
}

// Record wrappers are owned by their registry and live no longer than it.
TEST(RecordWrappers, GoWithTheirRegistry)
{
    Value kept;
    {
        TseClasses classes;
        // CreateValue boxes the record into a new wrapper and returns it as a Value.
        kept = classes.RecordWrappers().CreateValue(QVariant::fromValue(TTestPoint{1, 2, QString()}));
        ASSERT_NE(engine::TGenericRecordWrapper::FromValue(kept), nullptr);
        // Two wrappers of one record are independent.
        TTestPoint record{5, 6, QString()};
        const QVariant boxed = QVariant::fromValue(record);
        auto &a = classes.RecordWrappers().Create(boxed);
        auto &b = classes.RecordWrappers().Create(boxed);
        static_cast<TTestPoint *>(a.Rec())->X = 50;
        // Each Create copies the QVariant's record, so changing a leaves b and boxed at X 5.
        EXPECT_EQ(b.RecordValue().value<TTestPoint>().X, 5);
        EXPECT_EQ(boxed.value<TTestPoint>().X, 5);
        EXPECT_EQ(a.RecordTypeName(), QStringLiteral("TPoint"));
    }
    // Once the registry is destroyed, kept no longer resolves to a wrapper.
    EXPECT_EQ(engine::TGenericRecordWrapper::FromValue(kept), nullptr);
}
