// The class and form directives and the script's internal object.

#include "engine/compiler/testsupport/compiler_fixture.h"

#include <QTemporaryDir>

using namespace testsupport;

namespace {

using Directives = CompilerFixture;

// Applying the class directive is expected to switch the script to class behaviour, register a
// class whose BaseScript is this script, and give the internal class a readable, non-writeable
// variant SELF property. The lookups with "tcounter" and "SELF" show that class and property names
// match regardless of case.
TEST_F(Directives, ClassDirectiveDefinesTheClassAndSelf)
{
    script.ApplyClassDirective(QStringLiteral("TCounter"));
    EXPECT_EQ(script.ScriptInfo().Behavior, sbClass);
    EXPECT_TRUE(script.ScriptInfo().IsClass());
    EXPECT_EQ(script.ScriptInfo().ScriptClassName, QStringLiteral("TCounter"));
    TseClass *entry = scripter->Classes().ClassByName(QStringLiteral("tcounter"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BaseScript, &script);

    TseProperty *self = script.InternalClass().PropertyByName(QStringLiteral("SELF"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->DataType, engine::tkVariant);
    EXPECT_TRUE(self->Readable());
    EXPECT_FALSE(self->Writeable());
}

// Clear is expected to take back everything the directive added: the class entry, so the class
// count drops by exactly one, the Self property and the class behaviour. The default instance
// added under that class is dropped too, leaving a single default instance.
TEST_F(Directives, ClearingUndoesTheClassDirective)
{
    script.ApplyClassDirective(QStringLiteral("TCounter"));
    TseClass *entry = scripter->Classes().ClassByName(QStringLiteral("TCounter"));
    script.DefInstances().Add(QStringLiteral("Counter1"), nullptr, entry);
    const int classes = scripter->Classes().Count();

    script.Clear();
    EXPECT_EQ(scripter->Classes().ClassByName(QStringLiteral("TCounter")), nullptr);
    EXPECT_EQ(scripter->Classes().Count(), classes - 1);
    EXPECT_EQ(script.InternalClass().PropertyByName(QStringLiteral("Self")), nullptr);
    EXPECT_EQ(script.DefInstances().Count(), 1);
    EXPECT_EQ(script.ScriptInfo().Behavior, sbNormal);
}

// Two scripts claim the same class name. Clearing the first must not remove the entry while the
// second still serves it; instead the entry's BaseScript moves to the second script.
TEST_F(Directives, UndoKeepsAClassAnotherScriptServes)
{
    script.ApplyClassDirective(QStringLiteral("TShared"));
    TseScript &other = scripter->Scripts().Add();
    other.ApplyClassDirective(QStringLiteral("TShared"));
    script.Clear();
    TseClass *entry = scripter->Classes().ClassByName(QStringLiteral("TShared"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BaseScript, &other);
    // Destroying the other script takes the class with it.
    scripter->Scripts().Remove(&other);
    EXPECT_EQ(scripter->Classes().ClassByName(QStringLiteral("TShared")), nullptr);
}

// A name already held by a class registered directly on the scripter, or by the script's own
// internal class, must raise a compile error whose message starts with "Class '<name>' is already
// defined". Only the catch lets the loop pass, because falling through reports a failure.
TEST_F(Directives, AHostClassOrAnInternalClassCannotBeTakenOver)
{
    scripter->Classes().Add(QStringLiteral("THostThing"));
    const QString internalName = script.InternalClass().Name();
    for (const QString &name : {QStringLiteral("THostThing"), internalName}) {
        try {
            script.ApplyClassDirective(name);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const EseCompileError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Class '%1' is already defined").arg(name)))
                << e.message().toStdString();
        }
    }
    // Neither refused directive may have left anything that Clear then removes: both original
    // classes must still be registered afterwards.
    script.Clear();
    EXPECT_NE(scripter->Classes().ClassByName(QStringLiteral("THostThing")), nullptr);
    EXPECT_NE(scripter->Classes().ClassByName(internalName), nullptr);
}

// A design-time resource set on the script wins over the file name. "missing.form" does not exist,
// yet the directive succeeds, keeps the resource text and registers the form class with this
// script as its base.
TEST_F(Directives, FormDirectiveTakesTheDesignResourceFirst)
{
    script.DesignFormResource = QStringLiteral("object Form1: TForm1\r\nend");
    script.ApplyFormDirective(QStringLiteral("TForm1"), QStringLiteral("missing.form"));
    EXPECT_EQ(script.ScriptInfo().FormResource, script.DesignFormResource);
    EXPECT_TRUE(script.ScriptInfo().IsForm());
    EXPECT_EQ(scripter->Classes().ClassByName(QStringLiteral("TForm1"))->BaseScript, &script);
}

TEST_F(Directives, FormDirectiveReadsTheFileTheScripterFinds)
{
    // The form text goes into a temporary directory so that the scripter's FormFileSearch callback
    // can map the bare file name onto a real path.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("main.form")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The non-ASCII character makes the later comparison depend on the file being decoded with the
    // same encoding as the test's own string literals.
    file.write("object Main: TMain\r\n  Caption = 'Ç'\r\nend");
    file.close();

    QString asked;
    // The callback records the name it was asked for and resolves it inside the temporary
    // directory. For "other.form" it returns a path where no file was written.
    scripter->FormFileSearch = [&](const QString &name) {
        asked = name;
        return dir.filePath(name);
    };
    script.ApplyFormDirective(QStringLiteral("TMain"), QStringLiteral("main.form"));
    EXPECT_EQ(asked, QStringLiteral("main.form"));
    EXPECT_EQ(script.ScriptInfo().FormResource, QStringLiteral("object Main: TMain\r\n  Caption = 'Ç'\r\nend"));

    // When the path the search returns has no file, the directive is expected to fail with a
    // compile error reported at source position 1,1.
    EXPECT_EQ(messageOf<EseCompileError>(
                  [&] { script.ApplyFormDirective(QStringLiteral("TOther"), QStringLiteral("other.form")); }),
              QStringLiteral("Cannot find form file \"other.form\"..\r\nSource position: 1,1"));
}

// Each script's internal class name is the prefix TseInternalObject followed by its instance's
// serial. Serials 7 and 8, for example, give TseInternalObject7 and TseInternalObject8, so two
// scripts never share a name. The second script's serial is expected to be exactly one above the
// first's.
TEST(InternalObject, ClassNamesCarryASerialNotAnAddress)
{
    auto scripter = MakeMiniScripter();
    TseScript &first = *scripter->CurrentScript;
    TseScript &second = scripter->Scripts().Add();
    const QString firstName = first.InternalClass().Name();
    const QString secondName = second.InternalClass().Name();
    EXPECT_TRUE(firstName.startsWith(QStringLiteral("TseInternalObject")));
    EXPECT_EQ(firstName, QStringLiteral("TseInternalObject%1").arg(first.IntInstance().Serial()));
    EXPECT_NE(firstName, secondName);
    EXPECT_EQ(second.IntInstance().Serial(), first.IntInstance().Serial() + 1);

    // Default instance 0 is the internal object, under its class.
    ASSERT_GE(first.DefInstances().Count(), 1);
    // Default instance 0 must point both at the script's internal instance and at its internal
    // class, and that instance must point back to its script.
    EXPECT_EQ(first.DefInstances().Items(0).Instance, &first.IntInstance());
    EXPECT_EQ(first.DefInstances().Items(0).seClass, &first.InternalClass());
    EXPECT_EQ(first.IntInstance().Script(), &first);
}

// The prefix matches regardless of case and must be followed by at least one character of any
// kind. So "tseinternalobjectX" is accepted, while the bare prefix, a prefix one letter short and
// a different prefix are all rejected.
TEST(InternalObject, NamesAreRecognisedOnlyWithSomethingAfterThePrefix)
{
    EXPECT_TRUE(IsScriptInternalObjectClassName(QStringLiteral("TseInternalObject1")));
    EXPECT_TRUE(IsScriptInternalObjectClassName(QStringLiteral("TSEINTERNALOBJECT42")));
    EXPECT_TRUE(IsScriptInternalObjectClassName(QStringLiteral("tseinternalobjectX")));
    EXPECT_FALSE(IsScriptInternalObjectClassName(QStringLiteral("TseInternalObject")));
    EXPECT_FALSE(IsScriptInternalObjectClassName(QStringLiteral("TseInternalObjec")));
    EXPECT_FALSE(IsScriptInternalObjectClassName(QStringLiteral("TatInternalObject1")));
}

// Removing a script is expected to leave its internal class registered under the same name and at
// the same index, rather than taking it out. The SELF property the class directive added is gone,
// leaving zero properties.
TEST(InternalObject, ADestroyedScriptLeavesItsClassEmptyInPlace)
{
    auto scripter = MakeMiniScripter();
    TseScript &doomed = scripter->Scripts().Add();
    doomed.ApplyClassDirective(QStringLiteral("TDoomed"));
    const QString name = doomed.InternalClass().Name();
    const int index = doomed.InternalClass().Index();
    scripter->Scripts().Remove(&doomed);
    TseClass *left = scripter->Classes().ClassByName(name);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Index(), index);
    EXPECT_EQ(left->PropertyCount(), 0);
}

} // namespace

namespace {

// With an empty instance name, UsesObject registers the object as default instance 1 under the
// given class name. A second call with the same name in another case returns the existing entry
// and adds nothing. With an empty class name, the entry is named after the object's own class. A
// null object raises a definition error.
TEST_F(Directives, ScriptObjectsAreDefaultInstancesOrProperties)
{
    QObject host;
    host.setObjectName(QStringLiteral("Host"));
    TseClass *entry = script.UsesObject(&host, QString(), QStringLiteral("THost"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name(), QStringLiteral("THost"));
    ASSERT_EQ(script.DefInstances().Count(), 2);
    EXPECT_EQ(script.DefInstances().Items(1).Name, QStringLiteral("THost"));
    EXPECT_EQ(script.DefInstances().Items(1).Instance, &host);
    // The same name again keeps the first instance.
    QObject other;
    EXPECT_EQ(script.UsesObject(&other, QStringLiteral("thost"), QStringLiteral("TOther")), entry);
    EXPECT_EQ(script.DefInstances().Count(), 2);
    // Without a class name the object's own class names the entry.
    EXPECT_EQ(script.UsesObject(&other, QStringLiteral("Plain"), QString())->Name(), QStringLiteral("QObject"));
    EXPECT_EQ(messageOf<EseDefinitionError>([&] { script.UsesObject(nullptr, QString(), QString()); }),
              QStringLiteral("Definition ERROR\r\nInvalid veVaruzo default instance"));

    // Unusing matches the name regardless of case. The count stays at two because the "Plain"
    // entry added earlier takes the freed place while THost is gone.
    script.UnuseObject(QStringLiteral("THOST"));
    EXPECT_EQ(script.DefInstances().Count(), 2);
    EXPECT_EQ(script.DefInstances().IndexOf(QStringLiteral("THost")), -1);

    // AddObject publishes the object as a readable, non-writeable, class-typed property of the
    // internal class. Adding the same name again keeps a single property, and RemoveObject deletes
    // it.
    script.AddObject(QStringLiteral("Console"), &host);
    TseProperty *console = script.InternalClass().PropertyByName(QStringLiteral("console"));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->DataType, engine::tkClass);
    EXPECT_TRUE(console->Readable());
    EXPECT_FALSE(console->Writeable());
    script.AddObject(QStringLiteral("Console"), &other);
    EXPECT_EQ(script.InternalClass().PropertyCount(), 1);
    script.RemoveObject(QStringLiteral("Console"));
    EXPECT_EQ(script.InternalClass().PropertyByName(QStringLiteral("Console")), nullptr);
}

// A script that names another as its original appears in that original's derived list, in the
// order the scripts were attached. Removing a derived script drops it from the list, and pointing
// a script at a new original drops it from the old list. Removing the original resets the derived
// script's OriginalScript to null.
TEST_F(Directives, DerivedScriptsForgetADestroyedOriginal)
{
    TseScript &debug = scripter->Scripts().Add();
    TseScript &copy = scripter->Scripts().Add();
    debug.SetOriginalScript(&script);
    copy.SetOriginalScript(&script);
    EXPECT_EQ(script.DerivedScripts(), (std::vector<TseScript *>{&debug, &copy}));
    scripter->Scripts().Remove(&debug);
    EXPECT_EQ(script.DerivedScripts(), (std::vector<TseScript *>{&copy}));

    TseScript &base = scripter->Scripts().Add();
    copy.SetOriginalScript(&base);
    EXPECT_TRUE(script.DerivedScripts().empty());
    scripter->Scripts().Remove(&base);
    EXPECT_EQ(copy.OriginalScript(), nullptr);
}

} // namespace
