// Objects of classes that scripts declare: each owns a copy of the class
// script, made from its compiled image, whose main block runs once for it.

#include "engine/registry/host_call.h"
#include "engine/registry/testsupport/fake_host_call.h"
#include "engine/vm/member_access.h"
#include "engine/vm/script_base_object.h"
#include "engine/vm/testsupport/machine_fixture.h"

#include <QPointer>

using namespace vmtest;
using engine::Value;

namespace {

// Each test gets a base script for the class TCounter, linked to the registered TScriptBaseObject
// so that Create and Free are found on TCounter too.
class ScriptObjects : public MachineFixture {
protected:
    void SetUp() override
    {
        base = &scripter->Scripts().Add();
        // The main block appends 'x' to the global 'runs', so a copy whose main block ran once
        // holds "x", and a second run would leave "xx".
        assembleInto(*base, {
            "GlobalPrepare int=1",
            "Jump int=@MAIN",
            "MAIN:",
            "Prepare str='___MAIN___'",
            "PushGlobalVar int=0 str='runs'",
            "PushString str='x'",
            "OperConcat",
            "StoreGlobalVar int=0 str='runs'",
            "Ret",
        });
        // Declared global so that each copy keeps 'runs' among its own globals, which are the
        // object's fields.
        base->ScriptInfo().Globals.Add(QStringLiteral("runs")).Global = true;
        base->ApplyClassDirective(QStringLiteral("TCounter"));
        DefineScriptBaseObjectClass(scripter->Classes());
        counter = scripter->Classes().ClassByName(QStringLiteral("TCounter"));
        counter->AncestorName = QStringLiteral("TScriptBaseObject");
        // Without the link, TCounter has no Create or Free for the tests to look up.
        counter->LinkToAncestor();
    }

    // TCounter.Create (or Create of another class) from the current script.
    Value create(TseClass &entry)
    {
        // The packed reference tells the machine which method of which class to call; PushOutput
        // then makes the new object the run's result.
        const TseMethod *method = entry.MethodByName(QStringLiteral("Create"));
        assemble({
            "Prepare str='Main'",
            QStringLiteral("CallClassProc small=1 int=%1 int3=%2 str='Create' str2='%3' at=1,1")
                .arg(entry.Index())
                .arg(PackMemberReference(method->Index(), entry.Index(), mrMethodCall))
                .arg(entry.Name()),
            "PushOutput",
            "Ret",
        });
        // Each call reassembles the current script, so every create runs only this listing.
        return machine().Execute();
    }

    TseScript *base = nullptr;
    TseClass *counter = nullptr;
};

} // namespace

TEST_F(ScriptObjects, EachObjectRunsItsOwnCopyOfTheClassScript)
{
    // Counted first, so each object must add exactly one copy to the scripter.
    const int scripts = scripter->Scripts().Count();
    // The unique_ptr stands in for a script's Free: resetting it deletes the object, which removes
    // its copy.
    std::unique_ptr<QObject> first(engine::VariantToObject(create(*counter)));
    std::unique_ptr<QObject> second(engine::VariantToObject(create(*counter)));
    auto *object = qobject_cast<TScriptBaseObject *>(first.get());
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->Script(), nullptr);
    EXPECT_EQ(scripter->Scripts().Count(), scripts + 2);

    TseScript &script = *object->Script();
    EXPECT_EQ(script.OriginalScript(), base);
    EXPECT_EQ(script.OriginalObject.data(), object);
    EXPECT_TRUE(script.ScriptInfo().IsClass());
    // The main block ran once, in the object's own globals.
    EXPECT_EQ(engine::VariantToStr(machineOf(script).GlobalEntry(0)), QStringLiteral("x"));
    // Only the copies run: the base script's machine stays uninitialised.
    EXPECT_FALSE(machineOf(*base).Initialized());
    // The object is the script's default instance of its class, and its Self.
    const int instance = script.DefInstances().IndexOf(QStringLiteral("TCounter"));
    ASSERT_GE(instance, 0);
    EXPECT_EQ(script.DefInstances().Items(instance).seClass, counter);
    regtest::FakeHostCall call;
    // The Self getter is run outside any machine, through a fake call.
    call.run(script.InternalClass().PropertyByName(QStringLiteral("Self"))->Getter);
    EXPECT_EQ(engine::VariantToObject(call.result()), object);
    // The machine finds the object's class through its script's class name.
    EXPECT_EQ(vm_members::ClassOfObject(machine(), engine::ObjectRef{object, engine::HandleKind::QtObject}), counter);

    // Freeing the object frees its script.
    first.reset();
    // Freeing the first object removes only its own copy; the second object's copy stays.
    EXPECT_EQ(scripter->Scripts().Count(), scripts + 1);
    second.reset();
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
}

TEST_F(ScriptObjects, AClassWithoutBaseScriptMakesNoObject)
{
    // TScriptBaseObject has no base script, so its Create stops with a run-time error before any
    // copy is made.
    TseClass *plain = scripter->Classes().ClassByName(QStringLiteral("TScriptBaseObject"));
    EXPECT_EQ(runtimeMessageOf([&] { create(*plain); }),
              QStringLiteral("Cannot create script-based object: BaseScript not assigned."));
}

TEST_F(ScriptObjects, AnObjectNobodyFreedGoesWithItsScripter)
{
    const Value value = create(*counter);
    QPointer<QObject> object(engine::VariantToObject(value));
    ASSERT_TRUE(object);
    // The scripter destroys its scripts, and each copy's OnDestroy deletes its object, so the
    // QPointer is cleared.
    scripter.reset();
    EXPECT_FALSE(object);
    // The stored value is read after its object is gone and yields nil.
    EXPECT_EQ(engine::VariantToObject(value), nullptr);
}

TEST_F(ScriptObjects, FreeFreesTheObjectAndItsScriptAndANilOneFreesNothing)
{
    const int scripts = scripter->Scripts().Count();
    const Value value = create(*counter);
    ASSERT_NE(engine::VariantToObject(value), nullptr);
    ASSERT_EQ(scripter->Scripts().Count(), scripts + 1);
    const TseMethod *free = counter->MethodByName(QStringLiteral("Free"));
    ASSERT_NE(free, nullptr);
    const auto callFree = [&](const Value &object) {
        regtest::FakeHostCall call;
        call.object = engine::VariantToObjectRef(object);
        call.run(free->Proc);
    };
    // No machine is running here, so the copy goes at once, not after a run.
    callFree(value);
    EXPECT_EQ(engine::VariantToObject(value), nullptr);
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
    // Again, and on nil: nothing.
    callFree(value);
    callFree(Value());
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
}
