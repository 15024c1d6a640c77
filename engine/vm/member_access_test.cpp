// Member access decided at run time: late-bound reads, writes and calls by
// name with their error texts, automation objects, default properties of
// indexed object values, records, and the class tests.

#include "engine/registry/late_bound_objects.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/testsupport/test_host_classes.h"
#include "engine/vm/testsupport/machine_fixture.h"

#include <vector>

using namespace vmtest;
using engine::Value;
using regtest::TTestDerived;
using regtest::TTestHost;

namespace {

// An automation object that answers every member with a description of the
// call it got.
class RecordingAutomation : public engine::TAutomationObject {
public:
    // Each call is recorded space-joined as name, flags and then arguments, and is returned
    // comma-joined, so a read's result shows what was passed; for example, "Item,3,4".
    Value Invoke(const QString &name, std::uint8_t flags, std::span<const Value> arguments) override
    {
        QStringList parts{name, QString::number(flags)};
        for (const Value &argument : arguments)
            parts.append(engine::VariantToStr(argument));
        calls.append(parts.join(QLatin1Char(' ')));
        return Value::makeUString(parts.join(QLatin1Char(',')));
    }
    QStringList calls;
};

class LateBound : public MachineFixture {
protected:
    void SetUp() override
    {
        // Registers the host test classes, then defines TTestHost and TTestDerived in this
        // scripter's registry, so late-bound lookups can find their members.
        regtest::BindTestHost();
        scripter->Classes().DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
        scripter->Classes().DefineClass(&TTestDerived::staticMetaObject, TDefineClassOptions());
        // "first" is the caption the first read in ReadsWritesAndCallsByName expects.
        host.setCaption(QStringLiteral("first"));
    }

    // Runs `body` as routine Main(obj, extra): the target is the local -2.
    Value runWith(const QStringList &body, const Value &target, const Value &extra = Value())
    {
        QStringList lines;
        // A body that brings its own Prepare (for example, to declare a local with int=1) keeps
        // it; any other body gets a plain one for Main.
        if (body.isEmpty() || !body.front().startsWith(QLatin1String("Prepare")))
            lines.append(QStringLiteral("Prepare str='Main'"));
        lines.append(body);
        lines.append(QStringLiteral("Ret"));
        assemble(lines);
        declareArguments(QStringLiteral("Main"), {QStringLiteral("obj"), QStringLiteral("extra")});
        // The two arguments become locals -2 (the target) and -1 (extra); the routine's result is
        // returned.
        return machine().ExecuteSubroutine(QStringLiteral("Main"), Value::makeVector({target, extra}));
    }
    Value runWith(const QStringList &body) { return runWith(body, engine::ObjectToVariant(&host)); }
    QString errorWith(const QStringList &body, const Value &target)
    {
        // The text of the run-time error the body raises.
        return runtimeMessageOf([&] { runWith(body, target); });
    }
    QString errorWith(const QStringList &body) { return errorWith(body, engine::ObjectToVariant(&host)); }

    TTestHost host;
};

// A late-bound call instruction: `kind` 1 reads, 2 writes, 3 calls.
QString lateBound(int kind, const char *name, int arguments, bool methodSyntax = false, int indexes = 0)
{
    // byte is the argument count (the writes use 255), small is the method-syntax flag seen as
    // vSmallInt, int1 is the index count, int3 is the kind, and at=3,9 is the position that
    // appears in the error texts.
    return QStringLiteral("CallProc byte=%1 small=%2 int=-1 int1=%3 int3=%4 str='%5' at=3,9")
        .arg(arguments)
        .arg(methodSyntax ? 1 : 0)
        .arg(indexes)
        .arg(kind)
        .arg(QLatin1String(name));
}

} // namespace

TEST_F(LateBound, ReadsWritesAndCallsByName)
{
    EXPECT_EQ(shown(runWith({"PushVar int=-2", lateBound(1, "Caption", 0), "PushOutput"})),
              QStringLiteral("UnicodeString:first"));
    // Writing "caption" in lower case reaches the Caption property, because names are compared
    // with SameName.
    runWith({"PushString str='second'", "PushVar int=-2", lateBound(2, "caption", 255)});
    EXPECT_EQ(host.caption(), QStringLiteral("second"));
    // A default argument may be left out.
    EXPECT_EQ(engine::VariantToStr(
                  runWith({"PushVar int=-2", "PushInteger i64=1", lateBound(3, "Add", 1, true), "PushOutput"})),
              QStringLiteral("11"));
    // A parameterless method read as a value.
    EXPECT_EQ(shown(runWith({"PushVar int=-2", lateBound(1, "Describe", 0), "PushOutput"})),
              QStringLiteral("UnicodeString:base second"));
    // By-reference arguments through the call.
    const Value swapped = runWith({"Prepare int=1 str='Main'", "StoreVarInteger int=0 i64=2",
                                   "StoreVarInteger int=-1 i64=7", "PushVar int=-2", "PushVarByRef int=-1",
                                   "PushVarByRef int=0", lateBound(3, "Swap", 2, true), "PushVar int=-1",
                                   "PushVar int=0", "OperConcat"});
    EXPECT_EQ(engine::VariantToStr(swapped), QStringLiteral("27"));
}

TEST_F(LateBound, ErrorTextsNameTheMemberAndThePosition)
{
    const struct {
        QStringList body;
        const char *error;
    } rows[] = {
        {{"PushVar int=-2", lateBound(1, "Nothing", 0)}, "Unknown property or method: 'Nothing'"},
        {{"PushInteger i64=1", "PushVar int=-2", lateBound(2, "Nothing", 255)}, "Unknown property: 'Nothing'"},
        {{"PushVar int=-2", lateBound(3, "Nothing", 0, true)}, "Unknown method: 'Nothing'"},
        {{"PushVar int=-2", lateBound(1, "Caption", 0, true)}, "Property 'Caption' cannot be called as a method"},
        {{"PushVar int=-2", lateBound(1, "Secret", 0)}, "Property 'Secret' cannot be readed"},
        {{"PushInteger i64=1", "PushVar int=-2", lateBound(2, "Count", 255)}, "Property 'Count' cannot be written"},
        {{"PushInteger i64=1", "PushVar int=-2", lateBound(2, "Add", 255)}, "Assign to method 'Add' is not allowed"},
        {{"PushVar int=-2", lateBound(3, "Add", 0, true)},
         "Not enough actual parameters for method 'Add'. Expected 1 to 2 parameters"},
        {{"PushVar int=-2", "PushInteger i64=1", lateBound(3, "Swap", 1, true)},
         "Not enough actual parameters for method 'Swap'. Expected 2 parameters"},
        {{"PushVar int=-2", "PushInteger i64=1", "PushInteger i64=2", "PushInteger i64=3", lateBound(3, "Add", 3, true)},
         "Too many parameters for method 'Add'. Expected 2 parameters"},
    };
    // Every expected text is followed by the position taken from the instruction's at=3,9.
    for (const auto &row : rows)
        EXPECT_EQ(errorWith(row.body), QLatin1String(row.error) + QStringLiteral(".\r\nSource position: 3,9"))
            << row.error;

    // A plain number is no object.
    EXPECT_EQ(errorWith({"PushVar int=-2", lateBound(3, "Add", 0, true)}, Value::makeInteger(5)),
              QStringLiteral("Object or Record required to access method: 'Add'.\r\nSource position: 3,9"));
    EXPECT_EQ(errorWith({"PushVar int=-2", lateBound(1, "Caption", 0)}, Value::makeUString(QStringLiteral("x"))),
              QStringLiteral("Object or Record required to access property: 'Caption'.\r\nSource position: 3,9"));
}

TEST_F(LateBound, FreeOnNoObjectFreesNothing)
{
    // A freed object's value, nil, a number: nothing to free, and no error,
    // so freeing twice is harmless.
    auto freed = std::make_unique<QObject>();
    // After reset, the value refers to a deleted QObject and carries no current object.
    const Value stale = engine::ObjectToVariant(freed.get());
    freed.reset();
    // Each target has no object, so freesNothing returns true and the call does nothing.
    for (const Value &target : {stale, Value::makeInteger(0), Value::makeInteger(5)})
        EXPECT_NO_THROW(runWith({"PushVar int=-2", lateBound(3, "free", 0, true)}, target));
    // Any other member still needs its object, and Free with arguments is
    // no Free at all.
    EXPECT_EQ(errorWith({"PushVar int=-2", lateBound(3, "Close", 0, true)}, stale),
              QStringLiteral("Object or Record required to access method: 'Close'.\r\nSource position: 3,9"));
    // With one argument, vByte is 1, so this is not the do-nothing Free and the missing object is
    // reported.
    EXPECT_EQ(errorWith({"PushVar int=-2", "PushInteger i64=1", lateBound(3, "Free", 1, true)}, stale),
              QStringLiteral("Object or Record required to access method: 'Free'.\r\nSource position: 3,9"));
}

TEST_F(LateBound, OneCallSiteServesObjectsOfDifferentClasses)
{
    TTestDerived derived;
    derived.setCaption(QStringLiteral("derived"));
    regtest::TTestBase base;
    base.setCaption(QStringLiteral("base"));
    assemble({"Prepare str='Main'", "PushVar int=-1", lateBound(1, "Caption", 0), "PushOutput", "Ret"});
    declareArguments(QStringLiteral("Main"), {QStringLiteral("obj")});
    // Each object has a different QMetaObject, so the one site resolves the class again each time.
    // The final host comes after base, which checks that the site is not stuck on the previous
    // class.
    for (QObject *object : std::initializer_list<QObject *>{&host, &derived, &base, &host})
        EXPECT_EQ(engine::VariantToStr(machine().ExecuteSubroutine(QStringLiteral("Main"),
                                                                   engine::ObjectToVariant(object))),
                  qobject_cast<regtest::TTestBase *>(object)->caption());
    // A member added to the class after the site found another one of the
    // same name is the one used (the latest definition wins).
    TseClass *entry = scripter->Classes().ClassByName(QStringLiteral("TTestHost"));
    // Adding a member changes the class's members version, so the index the site remembered is
    // dropped and the name is searched again.
    entry->AddConstant(QStringLiteral("Caption"), Value::makeUString(QStringLiteral("constant")));
    EXPECT_EQ(engine::VariantToStr(machine().ExecuteSubroutine(QStringLiteral("Main"), engine::ObjectToVariant(&host))),
              QStringLiteral("constant"));
}

TEST_F(LateBound, AutomationObjectsGetEveryAccessByName)
{
    auto owned = std::make_unique<RecordingAutomation>();
    RecordingAutomation *automation = owned.get();
    const Value object =
        Value::makeDispatch(engine::SharedRef<engine::LateBoundObject>::adopt(std::move(owned)));
    // One index, 4, read with the get-or-method flags, is answered "Item,3,4".
    EXPECT_EQ(engine::VariantToStr(runWith({"PushVar int=-2", "PushInteger i64=4", lateBound(1, "Item", 0, false, 1),
                                            "PushOutput"},
                                           object)),
              QStringLiteral("Item,3,4"));
    // The write passes indexes 4 and 5 and then the value 'v', with the put flag; this is recorded
    // as "Cell 4 4 5 v".
    runWith({"PushString str='v'", "PushVar int=-2", "PushInteger i64=4", "PushInteger i64=5",
             lateBound(2, "Cell", 255, false, 2)},
            object);
    // A call passes its input arguments 1 and 'b', as recorded in "Run 3 1 b".
    runWith({"PushVar int=-2", "PushInteger i64=1", "PushString str='b'", lateBound(3, "Run", 2, true)}, object);
    EXPECT_EQ(automation->calls, QStringList({"Item 3 4", "Cell 4 4 5 v", "Run 3 1 b"}));
}

TEST_F(LateBound, DefaultPropertiesOfIndexedObjectValues)
{
    // obj[2] := 'two'; Result := obj[2]
    runWith({"PushString str='two'", "PushInteger i64=2", "StoreIdxVar int=-2 byte=1"});
    EXPECT_EQ(host.items.value(2), QStringLiteral("two"));
    // The indexed read goes through ReadDefaultProperty and returns the stored string.
    EXPECT_EQ(shown(runWith({"PushInteger i64=2", "PushIdxVar int=-2 byte=1"})), QStringLiteral("UnicodeString:two"));
    // A class without a default property cannot be indexed.
    regtest::TTestBase base;
    // TTestBase has no default property, so the index is refused.
    EXPECT_EQ(errorWith({"PushInteger i64=2", "PushIdxVar int=-2 byte=1"}, engine::ObjectToVariant(&base)),
              QStringLiteral("Variable is not an array"));
}

TEST_F(LateBound, RecordsAreReachedThroughTheirTypeName)
{
    // The record is wrapped by the registry's record wrappers, and ClassOfObject finds its class
    // by the record type name.
    const Value point = scripter->Classes().RecordWrappers().CreateValue(
        QVariant::fromValue(regtest::TTestPoint{2, 3, QString()}));
    // Sum of X 2 and Y 3 gives 5.
    EXPECT_EQ(engine::VariantToInt(runWith({"PushVar int=-2", lateBound(3, "Sum", 0, true), "PushOutput"}, point)), 5);
    // The write goes through the property setter onto the wrapped record, so the record read back
    // afterwards has X equal to 40.
    runWith({"PushInteger i64=40", "PushVar int=-2", lateBound(2, "X", 255)}, point);
    EXPECT_EQ(engine::TGenericRecordWrapper::FromValue(point)->RecordValue().value<regtest::TTestPoint>().X, 40);
    // Freed, the value is nil: no object to work on.
    runWith({"PushVar int=-2", lateBound(3, "Free", 0, true)}, point);
    EXPECT_EQ(errorWith({"PushVar int=-2", lateBound(3, "Sum", 0, true)}, point),
              QStringLiteral("Object or Record required to access method: 'Sum'.\r\nSource position: 3,9"));
}

TEST_F(LateBound, AHostRoutineYieldingARecordGivesAWrapperOfItsOwn)
{
    const regtest::TTestPoint record{1, 2, QStringLiteral("r")};
    // A host routine that returns the record as a QVariant.
    const auto make = hostMethod(QStringLiteral("MakePoint"), [&](TseVirtualMachine &vm) {
        vm.ReturnOutputArgValue(QVariant::fromValue(record));
    });
    const Value made = runWith({QStringLiteral("CallProc small=1 int=0 int3=%1 str='MakePoint' str2='THost'").arg(make),
                                "PushOutput"});
    const engine::TGenericRecordWrapper *wrapper = engine::TGenericRecordWrapper::FromValue(made);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->RecordValue().value<regtest::TTestPoint>(), record);
    // The wrapper belongs to the registry's own record wrappers.
    EXPECT_EQ(&wrapper->Owner(), &scripter->Classes().RecordWrappers());
}

TEST_F(LateBound, ClassTestsFollowTheHostClasses)
{
    TTestDerived derived;
    const int hostIndex = scripter->Classes().IndexOf(QStringLiteral("TTestHost"));
    const int baseIndex = scripter->Classes().IndexOf(QStringLiteral("TTestBase"));
    const int derivedIndex = scripter->Classes().IndexOf(QStringLiteral("TTestDerived"));
    // OperIs with the class pushed by its registry index, evaluated for the given object.
    auto is = [&](QObject *object, int classIndex) {
        return runWith({"PushVar int=-2", QStringLiteral("PushClass int=%1").arg(classIndex), "OperIs"},
                       engine::ObjectToVariant(object))
            .asBoolean();
    };
    // TTestDerived answers to both TTestHost and TTestBase, the classes it derives from.
    EXPECT_TRUE(is(&derived, hostIndex));
    EXPECT_TRUE(is(&derived, baseIndex));
    // The test is one-way: a TTestHost is not a TTestDerived.
    EXPECT_FALSE(is(&host, derivedIndex));
    // An object of a class registered only as an ancestor answers to it.
    QObject plain;
    // A plain QObject does not inherit TTestBase, so the answer is false.
    EXPECT_FALSE(is(&plain, baseIndex));
}
