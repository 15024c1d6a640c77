// The scripter while its scripts run: refusals while running, run-time
// errors with the scripter's handler, halting every script, calls into
// script-based libraries, and the constructors a user interface connects.

#include "engine/libraries/script_based_library.h"
#include "engine/scripter/scripter_forms.h"
#include "engine/vm/testsupport/machine_fixture.h"

using namespace vmtest;
using engine::Value;

namespace {

class ScripterRunning : public MachineFixture {
protected:
    // Main calls the host method once at 2,3 and returns.
    void callOnce(std::int32_t method, const QString &name)
    {
        // The host method's number goes in int3 and its name in str. The at=2,3 position is what a
        // run-time error raised inside the host method reports: the handler test sees row 2 and
        // column 3 and formats them as "Boom @2,3".
        assemble({
            "Prepare str='Main'",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='%2' str2='THost' at=2,3").arg(method).arg(name),
            "Ret",
        });
    }
};

// SetCompiled(false) is refused while the machine is inside Main's call, but the same call
// succeeds once Execute has returned.
TEST_F(ScripterRunning, TheCompiledStateCannotChangeWhileTheScriptRuns)
{
    QString refused;
    callOnce(hostMethod(QStringLiteral("Recompile"),
                        [&](TseVirtualMachine &) {
                            // The refusal is caught inside the host method, so the machine
                            // finishes its run normally and Execute below is expected not to
                            // throw.
                            try {
                                scripter->SetCompiled(false);
                            } catch (const EseScripterFatal &error) {
                                refused = error.message();
                            }
                        }),
             QStringLiteral("Recompile"));
    machine().Execute();
    EXPECT_EQ(refused, QStringLiteral("Cannot change compiled property while script is running."));
    // The refused call left the script compiled.
    EXPECT_TRUE(script.Compiled());
    // The run has ended, so the same call now goes through.
    scripter->SetCompiled(false);
    EXPECT_FALSE(script.Compiled());
}

TEST_F(ScripterRunning, ARuntimeErrorReachesTheHandlerWithItsPosition)
{
    // The host method raises the error while Main's CallProc at 2,3 is active, so that position is
    // what reaches the handler.
    callOnce(hostMethod(QStringLiteral("Fail"),
                        [](TseVirtualMachine &vm) { vm.RuntimeError(QStringLiteral("Boom")); }),
             QStringLiteral("Fail"));
    QString seen;
    // The handler receives the message by reference along with the row, the column and a show
    // flag. Whatever it leaves in the message is what the failing run carries.
    scripter->OnRuntimeError = [&seen](TseCustomScripter &, QString &message, int row, int col, bool &) {
        seen = QStringLiteral("%1 @%2,%3").arg(message).arg(row).arg(col);
        message = QStringLiteral("Rewritten");
    };
    // The run fails with the text the handler wrote, not the text that was raised.
    EXPECT_EQ(runtimeMessageOf([&] { machine().Execute(); }), QStringLiteral("Rewritten"));
    // The handler saw the raised text and the CallProc position before it rewrote the message.
    EXPECT_EQ(seen, QStringLiteral("Boom @2,3"));

    // Suppressed, the run ends silently.
    scripter->OnRuntimeError = [](TseCustomScripter &, QString &, int, int, bool &show) { show = false; };
    // Clearing the show flag turns the error into EAbort rather than a run-time error. The
    // scripter still reports that it is no longer running afterwards.
    EXPECT_THROW(machine().Execute(), EAbort);
    EXPECT_FALSE(scripter->Running());
}

// Two machines are active at once: Main's machine waits inside its call to Nest while the other
// script's machine runs Inner, which calls Stop. A single Halt must mark both machines as halted.
TEST_F(ScripterRunning, HaltStopsTheMachinesOfEveryScript)
{
    // A second script in the same scripter, with a machine of its own.
    TseScript &other = scripter->Scripts().Add();
    bool otherHalted = false;
    bool currentHalted = false;
    // Both flags are read inside Stop, straight after Halt, while both machines are still on the
    // call stack.
    const auto stop = hostMethod(QStringLiteral("Stop"), [&](TseVirtualMachine &) {
        scripter->Halt();
        otherHalted = machineOf(other).Halted();
        currentHalted = machine().Halted();
    });
    // Inner calls Stop by the host method number captured in stop. Its CallProc carries no at=
    // position.
    assembleInto(other, {
                            "Prepare str='Inner'",
                            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Stop' str2='THost'").arg(stop),
                            "Ret",
                        });
    // Nest starts the other script's Inner routine from inside Main's run. That nesting is what
    // lets Halt reach a machine other than the current one.
    callOnce(hostMethod(QStringLiteral("Nest"),
                        [&](TseVirtualMachine &) { machineOf(other).ExecuteSubroutine(QStringLiteral("Inner")); }),
             QStringLiteral("Nest"));
    // The halt ends the outer run without an exception.
    machine().Execute();
    EXPECT_TRUE(otherHalted);
    EXPECT_TRUE(currentHalted);
    EXPECT_FALSE(scripter->Running());
}

// SetRunning(true) runs the current script to completion before it returns. By then the host
// method has run exactly once and the scripter no longer reports running.
TEST_F(ScripterRunning, RunningAndHaltingThroughTheScripter)
{
    int runs = 0;
    callOnce(hostMethod(QStringLiteral("Count"), [&](TseVirtualMachine &) { ++runs; }), QStringLiteral("Count"));
    scripter->SetRunning(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scripter->Running());
    // Setting running to false when nothing runs does not leave the scripter marked halted.
    scripter->SetRunning(false);
    EXPECT_FALSE(scripter->Halted());
}

// A second script, whose Twice routine pushes 42, is registered as the library "Unit" in the
// fixture's own scripter. Tests then call Twice through that library from Main.
class ScriptLibraryCalls : public MachineFixture {
protected:
    void SetUp() override
    {
        // The unit script is owned by the scripter's script collection.
        // TheLibraryGoesWithItsScript removes it through that collection.
        unit = &scripter->Scripts().Add();
        assembleInto(*unit, {"Prepare str='Twice'", "PushInteger i64=42", "Ret"});
        // Registering under "Unit" adds the library, a default instance and a global method of
        // that name. TheLibraryGoesWithItsScript checks that all three go away again.
        unit->SelfRegisterAsLibrary(*scripter, QStringLiteral("Unit"));
        library = unit->LibraryIn(*scripter);
        ASSERT_NE(library, nullptr);
        // Twice is looked up on the library's NewClass. Its index and that class's index are
        // packed into the call in call().
        twice = library->NewClass()->MethodByName(QStringLiteral("Twice"));
        ASSERT_NE(twice, nullptr);
        // The default instance is listed under the registered name "Unit" prefixed with
        // TseScriptBasedLibrary.
        instance = scripter->DefaultInstances().IndexOf(QStringLiteral("TseScriptBasedLibraryUnit"));
        ASSERT_GE(instance, 0);
    }
    // Calls Twice as `name`, on the library's default instance or, with
    // instance -1, on nil.
    Value call(int onInstance, const QString &name)
    {
        QStringList listing{"Prepare str='Main'"};
        // Following the comment above call(), a negative instance makes the call on nil; the
        // listing then gets an extra PushConst in front of the call.
        if (onInstance < 0)
            listing << QStringLiteral("PushConst byte=4");
        // int carries the instance index, int3 the packed member reference, and str the name
        // exactly as the caller passes it. Lower-case "twice" still reaches the routine, while an
        // empty name is refused at run time.
        listing << QStringLiteral("CallProc small=1 int=%1 int3=%2 str='%3' str2='X' at=4,1")
                       .arg(onInstance)
                       .arg(PackMemberReference(twice->Index(), library->NewClass()->Index(), mrMethodCall))
                       .arg(name)
                << "PushOutput"
                << "Ret";
        assemble(listing);
        // PushOutput leaves the routine's result as the value Execute returns.
        return machine().Execute();
    }

    TseScript *unit = nullptr;
    TseScriptBasedLibrary *library = nullptr;
    TseMethod *twice = nullptr;
    // Stays -1 until SetUp finds the library's default instance.
    int instance = -1;
};

TEST_F(ScriptLibraryCalls, RunTheRoutineInTheLibrarysScript)
{
    // The name is given in lower case and still runs Twice, returning the 42 it pushed.
    EXPECT_EQ(shown(call(instance, QStringLiteral("twice"))), QStringLiteral("Integer:42"));
}

TEST_F(ScriptLibraryCalls, ACallThatNamesNoMemberRunsNothing)
{
    // An empty member name stops the call with this run-time error before any routine runs.
    EXPECT_EQ(runtimeMessageOf([&] { call(instance, QString()); }),
              QStringLiteral("Could not execute script-based method. Property/method not specified."));
}

TEST_F(ScriptLibraryCalls, AClassScriptNeedsAnObjectToRunIn)
{
    // A script with class behaviour needs an instance. Calling it on nil fails with an access
    // violation, which is checked with contains because the message carries more text.
    unit->ScriptInfo().Behavior = sbClass;
    const QString message = runtimeMessageOf([&] { call(-1, QStringLiteral("Twice")); });
    EXPECT_TRUE(message.contains(QStringLiteral("Access Violation: Object reference in null")))
        << message.toStdString();
}

TEST_F(ScriptLibraryCalls, TheLibraryGoesWithItsScript)
{
    const int libraries = scripter->LibraryInstanceCount();
    // Removing the script from the collection also unregisters its library: the instance count
    // drops by one, and the default instance and the global method "Unit" both disappear.
    scripter->Scripts().Remove(unit);
    EXPECT_EQ(scripter->LibraryInstanceCount(), libraries - 1);
    EXPECT_LT(scripter->DefaultInstances().IndexOf(QStringLiteral("TseScriptBasedLibraryUnit")), 0);
    EXPECT_EQ(scripter->InternalClass().MethodByName(QStringLiteral("Unit")), nullptr);
}

class ScriptLibraryLifetime : public MachineFixture {};

TEST_F(ScriptLibraryLifetime, WhicheverScripterGoesFirstEndsTheRegistration)
{
    // The unit's scripter goes first: the serving scripter loses the library
    // and clears the scripts compiled against it.
    auto serving = MakeMachineScripter();
    // The unit belongs to owning, but its library is registered in serving. The order in which the
    // two scripters are destroyed decides which side cleans up.
    auto owning = MakeMachineScripter();
    TseScript &unit = *owning->CurrentScript;
    assembleInto(unit, {"Prepare str='Twice'", "PushInteger i64=42", "Ret"});
    unit.SelfRegisterAsLibrary(*serving, QStringLiteral("Unit"));
    // Serving's own script is compiled while the library is present. Destroying owning must then
    // mark that script as no longer compiled.
    assembleInto(*serving->CurrentScript, {"Prepare str='Main'", "Ret"});
    ASSERT_TRUE(unit.IsRegisteredAsLibrary(*serving));
    ASSERT_EQ(serving->LibraryInstanceCount(), 1);
    // Destroying the unit's scripter removes its library from serving, leaving zero.
    owning.reset();
    EXPECT_EQ(serving->LibraryInstanceCount(), 0);
    EXPECT_FALSE(serving->CurrentScript->Compiled());

    // The serving scripter goes first: the unit forgets it.
    owning = MakeMachineScripter();
    TseScript &again = *owning->CurrentScript;
    assembleInto(again, {"Prepare str='Twice'", "PushInteger i64=42", "Ret"});
    again.SelfRegisterAsLibrary(*serving, QStringLiteral("Unit"));
    EXPECT_TRUE(again.IsRegisteredAsLibrary(*serving));
    // Serving is destroyed while the unit in owning is still registered with it.
    serving.reset();
    // Nothing of the gone scripter is touched any more.
    again.Clear();
    assembleInto(again, {"Prepare str='Twice'", "PushInteger i64=42", "Ret"});
    // The overload without a scripter registers in the unit's own scripter, as the check against
    // owning shows.
    again.SelfRegisterAsLibrary(QStringLiteral("Unit"));
    EXPECT_TRUE(again.IsRegisteredAsLibrary(*owning));
}

// ---- constructors of components and script forms ------------------------------------------

class TTestComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestComponent")

public:
    // A base class for script-made components. ConnectionPoints installs it as the component base
    // class, so the scripter defines TTestComponent with a Create(AOwner) constructor.
    explicit TTestComponent(QObject *owner = nullptr) : QObject(owner) {}
};

// Inherits its constructor. The component factory in ConnectionPoints makes a TTestButton for any
// class that inherits this one.
class TTestButton : public TTestComponent {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestButton")

public:
    using TTestComponent::TTestComponent;
};

// A form class implementing IScriptBasedForm, accepted as the script form class. It records the
// script the scripter gives it.
class TTestForm : public QObject, public IScriptBasedForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestForm")

public:
    explicit TTestForm(QObject *owner = nullptr) : QObject(owner) {}
    // A form owns its script.
    ~TTestForm() override
    {
        // OnDestroy is cleared before the script is removed from its collection, so the removal
        // calls no handler left on it. ScriptFormInstances sees the script count drop back once
        // the form is deleted.
        if (script_) {
            script_->OnDestroy = nullptr;
            script_->Collection().Remove(script_);
        }
    }
    QObject *FormComponent() override { return this; }
    TseScript *FormScript() const override { return script_; }
    // Stored as given. AFormOutlivingItsScripterHasNoScript shows that the stored script is
    // cleared to nullptr when the scripter is destroyed first.
    void SetFormScript(TseScript *script) override { script_ = script; }

private:
    TseScript *script_ = nullptr;
};

// A user interface installed before the scripter is made.
class ConnectionPoints : public MachineFixture {
public:
    // Runs once, before any fixture scripter exists, so every scripter in these suites is built
    // with these settings already in place.
    static void SetUpTestSuite()
    {
        ComponentBaseClass() = {&TTestComponent::staticMetaObject,
                                [](const QMetaObject &componentClass, QObject *owner) -> QObject * {
                                    // The factory chooses by the class named in the call and
                                    // parents the new object to the given owner. TTestButton and
                                    // its descendants get a button, and everything else gets a
                                    // plain component.
                                    if (componentClass.inherits(&TTestButton::staticMetaObject))
                                        return new TTestButton(owner);
                                    return new TTestComponent(owner);
                                }};
        RegisterScriptBasedFormClass<TTestForm>();
        DefaultScriptFormClass() = &TTestForm::staticMetaObject;
        ScriptFormFactory() = [](QObject *owner, TseVirtualMachine &) -> QObject * { return new TTestForm(owner); };
    }
    // Resets the shared settings so that suites run later build scripters with no user interface.
    static void TearDownTestSuite()
    {
        ComponentBaseClass() = {};
        DefaultScriptFormClass() = nullptr;
        ScriptFormFactory() = nullptr;
    }

protected:
    // ClassName.Create(host) as a script writes it.
    QObject *create(TseClass &entry)
    {
        // Create is a class method found by name. If it is missing, the failure is recorded and
        // nullptr is returned so the test can stop without dereferencing it.
        const TseMethod *method = entry.ClassMethodByName(QStringLiteral("Create"));
        EXPECT_NE(method, nullptr);
        if (!method)
            return nullptr;
        // The fixture's host object is pushed as an integer through ObjectToVariant and becomes
        // the owner argument. CallClassProc carries the class index, the packed Create reference
        // and the class name.
        assemble({
            "Prepare str='Main'",
            QStringLiteral("PushInteger i64=%1").arg(engine::ObjectToVariant(&host).asInteger()),
            QStringLiteral("CallClassProc byte=1 small=1 int=%1 int3=%2 str='Create' str2='%3'")
                .arg(entry.Index())
                .arg(PackMemberReference(method->Index(), entry.Index(), mrMethodCall))
                .arg(entry.Name()),
            "PushOutput",
            "Ret",
        });
        // Turns the value left by PushOutput back into the object Create made.
        return engine::VariantToObject(machine().Execute());
    }
};

TEST_F(ConnectionPoints, ComponentsAreMadeOfTheClassNamedInTheCallWithTheirOwner)
{
    // Defined by the scripter itself because the component base class was installed before the
    // scripter was built.
    TseClass *base = scripter->ClassByName(QStringLiteral("TTestComponent"));
    ASSERT_NE(base, nullptr);
    const TseMethod *constructor = base->ClassMethodByName(QStringLiteral("Create"));
    ASSERT_NE(constructor, nullptr);
    ASSERT_EQ(constructor->ArgCount, 1);
    EXPECT_EQ(constructor->ArgDefs.Items(0).Name, QStringLiteral("AOwner"));
    EXPECT_EQ(constructor->ArgDefs.Items(0).DataTypeName, QStringLiteral("TComponent"));

    // A descendant defined later has "Create" too, and makes its own kind.
    TseClass *button = scripter->DefineClass(&TTestButton::staticMetaObject);
    QObject *made = create(*button);
    ASSERT_NE(qobject_cast<TTestButton *>(made), nullptr);
    EXPECT_EQ(made->parent(), &host);
    // Create called on the base class makes a plain component, not a button.
    EXPECT_EQ(qobject_cast<TTestButton *>(create(*base)), nullptr);
}

TEST_F(ConnectionPoints, ScriptFormsComeFromTheFormFactory)
{
    // The scripter takes DefaultScriptFormClass as its script form class when it is constructed.
    EXPECT_EQ(scripter->ScriptFormClass(), &TTestForm::staticMetaObject);
    TseClass *forms = scripter->ClassByName(QStringLiteral("TTestForm"));
    ASSERT_NE(forms, nullptr);
    QObject *form = create(*forms);
    ASSERT_NE(qobject_cast<TTestForm *>(form), nullptr);
    EXPECT_EQ(form->parent(), &host);
}

// A factory as the user interface brings one: the form, then its script.
class ScriptFormInstances : public ConnectionPoints {
protected:
    void SetUp() override
    {
        // Saved and restored because the suite's TearDown sets the factory to nullptr, while other
        // ConnectionPoints tests expect the suite's plain factory.
        savedFactory = ScriptFormFactory();
        ScriptFormFactory() = [](QObject *owner, TseVirtualMachine &machine) -> QObject * {
            // The unique_ptr frees the form if CreateScriptFormInstance throws. release then hands
            // the form to the caller, already parented to owner.
            auto form = std::make_unique<TTestForm>(owner);
            CreateScriptFormInstance(machine, *form);
            return form.release();
        };
        // The base script is compiled from source and given a design resource. The form directive
        // then declares TMyForm, with this script behind it.
        base = &scripter->Scripts().Add();
        base->SetSourceText(QStringLiteral("shown := 'form'"));
        base->Compile();
        base->DesignFormResource = QStringLiteral("object Form1: TMyForm\r\nend");
        base->ApplyFormDirective(QStringLiteral("TMyForm"), QStringLiteral("unused.xfm"));
        // Can be nullptr. Each test that uses it asserts or relies on the lookup succeeding.
        myForm = scripter->ClassByName(QStringLiteral("TMyForm"));
    }
    void TearDown() override { ScriptFormFactory() = savedFactory; }

    TScriptFormFactory savedFactory;
    TseScript *base = nullptr;
    TseClass *myForm = nullptr;
};

TEST_F(ScriptFormInstances, AFormOfAScriptDeclaredClassServesACopyOfItsScript)
{
    ASSERT_NE(myForm, nullptr);
    ASSERT_EQ(myForm->BaseScript, base);
    const int scripts = scripter->Scripts().Count();
    // Create on TMyForm goes through the factory above, so the form arrives with a new script
    // already attached.
    auto *form = qobject_cast<TTestForm *>(create(*myForm));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parent(), &host);
    TseScript *script = form->FormScript();
    ASSERT_NE(script, nullptr);
    // The form's script is a new entry in the collection, copied from the base script with the
    // same source and form resource.
    EXPECT_EQ(scripter->Scripts().Count(), scripts + 1);
    EXPECT_EQ(script->OriginalScript(), base);
    EXPECT_TRUE(script->ScriptInfo().IsForm());
    EXPECT_EQ(script->ScriptInfo().FormResource, base->ScriptInfo().FormResource);
    EXPECT_EQ(script->SourceCode(), base->SourceCode());
    // Both OriginalObject and the script's default instance TMyForm point at the form itself.
    EXPECT_EQ(script->OriginalObject.data(), form);
    const int instance = script->DefInstances().IndexOf(QStringLiteral("TMyForm"));
    ASSERT_GE(instance, 0);
    EXPECT_EQ(script->DefInstances().Items(instance).Instance, form);
    EXPECT_NE(script->InternalClass().PropertyByName(QStringLiteral("Self")), nullptr);
    // The form's script runs like any other.
    EXPECT_NO_THROW(machineOf(*script).Execute());

    // The form's destructor removes its script, so the count returns to what it was before the
    // form was made.
    delete form;
    EXPECT_EQ(scripter->Scripts().Count(), scripts);
}

TEST_F(ScriptFormInstances, AFormNeedsAClassAScriptDeclared)
{
    // The script-form class itself has no script behind it.
    TseClass *plain = scripter->ClassByName(QStringLiteral("TTestForm"));
    // TTestForm was registered as a class but has no BaseScript, so Create fails with this
    // message.
    EXPECT_EQ(runtimeMessageOf([&] { create(*plain); }), QStringLiteral("Cannot create script form: BaseScript not assigned."));
    // Outside a class's "Create" there is no class to make the form of.
    const auto make = hostMethod(QStringLiteral("MakeForm"), [](TseVirtualMachine &vm) {
        // Called from a host method, not from a class's Create, so the machine has no current
        // class to build the form from.
        TTestForm form;
        CreateScriptFormInstance(vm, form);
    });
    assemble({
        "Prepare str='Main'",
        QStringLiteral("CallProc small=1 int=0 int3=%1 str='MakeForm' str2='THost' at=1,1").arg(make),
        "Ret",
    });
    EXPECT_EQ(runtimeMessageOf([&] { machine().Execute(); }),
              QStringLiteral("Cannot create script form: CurrentClass not specified."));
}

TEST_F(ScriptFormInstances, AFormOutlivingItsScripterHasNoScript)
{
    // The form made by Create is parented to host.
    std::unique_ptr<TTestForm> form(qobject_cast<TTestForm *>(create(*myForm)));
    ASSERT_NE(form, nullptr);
    // Detached so the unique_ptr is the form's only owner; host, as its parent, would otherwise
    // delete it a second time.
    form->setParent(nullptr);
    // The form is still alive when the scripter is destroyed.
    scripter.reset();
    EXPECT_EQ(form->FormScript(), nullptr);
}

TEST_F(ConnectionPoints, OnlyClassesServingScriptsCanBeTheScriptFormClass)
{
    try {
        // TTestComponent does not implement IScriptBasedForm, so the setter throws. The class set
        // before stays in place.
        scripter->SetScriptFormClass(&TTestComponent::staticMetaObject);
        ADD_FAILURE() << "accepted a class without IScriptBasedForm";
    } catch (const EseDefinitionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Definition ERROR\r\nInvalid value for property ScriptFormClass. "
                                                  "Class TTestComponent does not implement interface "
                                                  "IScriptBasedForm"));
    }
    EXPECT_EQ(scripter->ScriptFormClass(), &TTestForm::staticMetaObject);
    // nullptr is accepted and clears the script form class.
    scripter->SetScriptFormClass(nullptr);
    EXPECT_EQ(scripter->ScriptFormClass(), nullptr);
}

} // namespace

#include "scripter_running_test.moc"
