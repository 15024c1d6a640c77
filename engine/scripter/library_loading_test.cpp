// Host libraries: their names, the engine's list with its explicit-load
// flags, adding and removing them in a scripter, and the order in which
// LoadLibrary tries its sources.

#include "engine/compiler/script.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/libraries/script_based_library.h"
#include "engine/libraries/testsupport/test_libraries.h"
#include "engine/registry/errors.h"
#include "engine/scripter/scripter.h"

#include <gtest/gtest.h>

namespace {

// ScriptName "TFooLibrary" gives the library name "FooLibrary": only the leading T is dropped.
class TFooLibrary : public libtest::TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFooLibrary")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

// A name with no leading T stays as it is.
class XLib : public libtest::TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "XLib")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

// Inherits TDoublerLibrary's declared name, but not as its own.
class TMoreDoubler : public libtest::TDoublerLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TMoreDoubler")

public:
    using TDoublerLibrary::TDoublerLibrary;
};

// Stand-ins for the engine's own libraries, by their names.
class TGeneralStandIn : public libtest::TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TGeneralStandIn")
    Q_CLASSINFO("LibraryName", "General")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

// These classes declare the engine's library names through LibraryName, so the tests can check
// that those names keep their places at the head of the list.
class TDllStandIn : public libtest::TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TDllStandIn")
    Q_CLASSINFO("LibraryName", "_DLL_")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

class TMathStandIn : public libtest::TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TMathStandIn")
    Q_CLASSINFO("LibraryName", "Math")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

// Scripts are TestScript with the MainBlock text; machines come from the default machine factory.
std::unique_ptr<TseCustomScripter> newLibraryScripter()
{
    return std::make_unique<TseCustomScripter>([](TseScripts &collection) -> std::unique_ptr<TseScript> {
        return std::make_unique<testsupport::TestScript>(collection, testsupport::TTestText::MainBlock);
    });
}

// Returns the message of the EseInternalError that LoadLibrary raises. If nothing is raised, it
// records a test failure and returns an empty string; exceptions of other types pass through.
QString notFound(TseCustomScripter &scripter, const QString &name)
{
    try {
        scripter.LoadLibrary(name);
    } catch (const EseInternalError &error) {
        return error.message();
    }
    ADD_FAILURE() << "no error for " << name.toStdString();
    return QString();
}

TEST(LibraryNames, ComeFromTheClassUnlessItDeclaresOne)
{
    EXPECT_EQ(TseLibraryClass::Of<TFooLibrary>().LibraryName(), QStringLiteral("FooLibrary"));
    EXPECT_EQ(TseLibraryClass::Of<XLib>().LibraryName(), QStringLiteral("XLib"));
    EXPECT_EQ(TseLibraryClass::Of<libtest::TDoublerLibrary>().LibraryName(), QStringLiteral("Doubler"));
    EXPECT_EQ(TseLibraryClass::Of<TMoreDoubler>().LibraryName(), QStringLiteral("MoreDoubler"));
}

// Lookup ignores case and needs the whole name, so "Foo" finds nothing. With two entries for
// TFooLibrary, the first one found has ExplicitLoad false; after Remove, one entry is gone and the
// remaining entry, with ExplicitLoad true, is found.
TEST(LibraryList, FindsByLibraryNameInAnyCaseAndRemovesByClass)
{
    TseLibraryList list;
    list.Add(TseLibraryClass::Of<TFooLibrary>(), false);
    list.Add(TseLibraryClass::Of<XLib>(), true);
    list.Add(TseLibraryClass::Of<TFooLibrary>(), true);
    const TseLibraryListItem *found = list.FindByLibraryName(QStringLiteral("FOOLIBRARY"));
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->ExplicitLoad);
    EXPECT_EQ(list.FindByLibraryName(QStringLiteral("Foo")), nullptr);
    list.Remove(&TFooLibrary::staticMetaObject);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.FindByLibraryName(QStringLiteral("FooLibrary"))->ExplicitLoad);
}

// Collects library names in the engine list's order.
QStringList listedNames()
{
    QStringList names;
    for (int i = 0; i < LibraryList().Count(); ++i)
        names << LibraryList().Items(i).LibraryClass.LibraryName();
    return names;
}

// The library list is checked as a whole: "General", "_DLL_" and "Math" take the first three
// places whatever order they register in. The `before` entries already listed come next, then
// FooLibrary and XLib in registration order. With `before` at 0 the list reads General, _DLL_,
// Math, FooLibrary, XLib.
TEST(LibraryList, KeepsTheEngineOrderWhateverOrderLibrariesRegisterIn)
{
    const int before = LibraryList().Count();
    // Other libraries come after the engine's own, in the order they come.
    libtest::ListedLibrary foo(TseLibraryClass::Of<TFooLibrary>(), true);
    libtest::ListedLibrary math(TseLibraryClass::Of<TMathStandIn>(), true);
    libtest::ListedLibrary x(TseLibraryClass::Of<XLib>(), true);
    libtest::ListedLibrary dll(TseLibraryClass::Of<TDllStandIn>(), true);
    libtest::ListedLibrary general(TseLibraryClass::Of<TGeneralStandIn>(), false);
    // Registering again changes nothing, not even the flag.
    RegisterLibraryClass(TseLibraryClass::Of<TMathStandIn>(), false);
    EXPECT_EQ(listedNames().mid(0, 3), (QStringList{"General", "_DLL_", "Math"}));
    EXPECT_EQ(listedNames().mid(3 + before), (QStringList{"FooLibrary", "XLib"}));
    // Math keeps ExplicitLoad true even though it was registered again with false.
    EXPECT_TRUE(LibraryList().FindByLibraryName(QStringLiteral("math"))->ExplicitLoad);

    // A new scripter holds exactly the library that is not loaded explicitly.
    auto scripter = newLibraryScripter();
    // Of the listed classes, only the one with ExplicitLoad false is instantiated, and it becomes
    // a default instance.
    ASSERT_EQ(scripter->LibraryInstanceCount(), 1);
    EXPECT_EQ(scripter->LibraryInstance(0).metaObject(), &TGeneralStandIn::staticMetaObject);
    EXPECT_GE(scripter->DefaultInstances().IndexOf(QStringLiteral("General")), 0);
    // Math comes when a script names it, in any case.
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("MATH"))->metaObject(), &TMathStandIn::staticMetaObject);
    EXPECT_EQ(scripter->LibraryInstanceCount(), 2);
}

TEST(Libraries, AddingOneRunsItsInitUnderItsNameAndMakesItReachable)
{
    auto scripter = newLibraryScripter();
    auto *doubler = scripter->AddLibrary<libtest::TDoublerLibrary>();
    ASSERT_NE(doubler, nullptr);
    EXPECT_EQ(scripter->AddLibrary<libtest::TDoublerLibrary>(), doubler);
    EXPECT_EQ(scripter->LibraryInstanceCount(), 1);
    EXPECT_EQ(scripter->FindLibraryByClass(&libtest::TDoublerLibrary::staticMetaObject), doubler);

    // What Init made carries the library's name; afterwards nothing does.
    const TseClass *own = scripter->ClassByName(QStringLiteral("TDoublerLibrary"));
    ASSERT_NE(own, nullptr);
    // Members made during Init carry LibContext "Doubler" from the registration scope.
    EXPECT_EQ(own->MethodByName(QStringLiteral("Twice"))->LibContext, QStringLiteral("Doubler"));
    EXPECT_EQ(scripter->InternalClass().PropertyByName(QStringLiteral("Answer"))->LibContext,
              QStringLiteral("Doubler"));
    EXPECT_TRUE(scripter->LibraryNameUnderRegistration().isEmpty());

    // LibraryName.Routine: a global method of the library's name, typed with
    // the library's class.
    const TseMethod *method = scripter->InternalClass().MethodByName(QStringLiteral("Doubler"));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->ArgCount, 0);
    EXPECT_EQ(method->ResultDataType, engine::tkClass);
    EXPECT_EQ(method->ResultClass, &libtest::TDoublerLibrary::staticMetaObject);
    // Routine alone: the library is a default instance under its name.
    const int instance = scripter->DefaultInstances().IndexOf(QStringLiteral("Doubler"));
    ASSERT_GE(instance, 0);
    EXPECT_EQ(scripter->DefaultInstances().Items(instance).Instance, doubler);
    // AddLibrary passes no default-instance name, so the instance is named after LibraryName() and
    // DefaultInstanceName stays empty.
    EXPECT_TRUE(doubler->DefaultInstanceName.isEmpty());
}

// With isDefault false, the global method is still defined but no default instance is made.
TEST(Libraries, ANonDefaultLibraryIsReachedOnlyThroughItsName)
{
    auto scripter = newLibraryScripter();
    auto *library = scripter->AddLibrary<libtest::TDoublerLibrary>(false);
    ASSERT_NE(library, nullptr);
    EXPECT_LT(scripter->DefaultInstances().IndexOf(QStringLiteral("Doubler")), 0);
    EXPECT_NE(scripter->InternalClass().MethodByName(QStringLiteral("Doubler")), nullptr);
}

TEST(Libraries, RemovingOneFinalizesItAndTakesAwayWhatMadeItReachable)
{
    auto scripter = newLibraryScripter();
    auto *library = scripter->AddLibrary<TFooLibrary>();
    const int instances = scripter->DefaultInstances().Count();
    // removed keeps the object alive, so library can still be compared and read after removal.
    std::unique_ptr<TseScripterLibrary> removed = scripter->RemoveLibraryInstance(library, library->LibraryName());
    ASSERT_EQ(removed.get(), library);
    EXPECT_EQ(static_cast<TFooLibrary *>(library)->finalizeCount, 1);
    EXPECT_EQ(scripter->LibraryInstanceCount(), 0);
    EXPECT_EQ(scripter->InternalClass().MethodByName(QStringLiteral("FooLibrary")), nullptr);
    EXPECT_EQ(scripter->DefaultInstances().Count(), instances - 1);
    // The library is no longer held, so a second removal finds nothing.
    EXPECT_EQ(scripter->RemoveLibraryInstance(library, QStringLiteral("FooLibrary")), nullptr);
}

// An explicit-load library is absent from a new scripter. Loading it by any spelling makes one
// instance, and a second load through LoadLibrary2 returns the same instance without adding
// another.
TEST(Libraries, ExplicitOnesComeOnlyWhenNamed)
{
    libtest::ListedLibrary listed(TseLibraryClass::Of<TFooLibrary>(), true);
    auto scripter = newLibraryScripter();
    EXPECT_EQ(scripter->LibraryInstanceCount(), 0);
    TseScripterLibrary *loaded = scripter->LoadLibrary(QStringLiteral("foolibrary"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->metaObject(), &TFooLibrary::staticMetaObject);
    EXPECT_EQ(scripter->LoadLibrary2(QStringLiteral("FOOLIBRARY")), loaded);
    EXPECT_EQ(scripter->LibraryInstanceCount(), 1);
}

// Both a missing name and an empty name raise the not-found error; passing silent as true gives
// nullptr instead.
TEST(LoadLibrary, AnUnknownNameIsAnErrorUnlessSilent)
{
    auto scripter = newLibraryScripter();
    EXPECT_EQ(notFound(*scripter, QStringLiteral("Nowhere")),
              QStringLiteral("INTERNAL ERROR\r\nLibrary 'Nowhere' not found"));
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("Nowhere"), true, true), nullptr);
    EXPECT_EQ(notFound(*scripter, QString()), QStringLiteral("INTERNAL ERROR\r\nLibrary '' not found"));
}

// A handler that sets handled but leaves the library null counts as failure. It is asked once by
// the loud load and once by the silent one. FooLibrary is answered by the list, so the handler
// never sees it.
TEST(LoadLibrary, TheHostIsAskedLastAndAClaimWithoutALibraryFindsNothing)
{
    libtest::ListedLibrary listed(TseLibraryClass::Of<TFooLibrary>(), true);
    auto scripter = newLibraryScripter();
    QStringList asked;
    scripter->OnLoadLibrary = [&asked](TseCustomScripter &, const QString &name, bool, TseScripterLibrary *&,
                                       bool &handled) {
        asked << name;
        handled = true;
    };
    EXPECT_EQ(notFound(*scripter, QStringLiteral("Elsewhere")),
              QStringLiteral("INTERNAL ERROR\r\nLibrary 'Elsewhere' not found"));
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("Elsewhere"), true, true), nullptr);
    // The list answers before the host is asked.
    ASSERT_NE(scripter->LoadLibrary(QStringLiteral("FooLibrary")), nullptr);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Elsewhere"), QStringLiteral("Elsewhere")}));

    scripter->OnLoadLibrary = libtest::AnswerEveryName;
    TseScripterLibrary *answered = scripter->LoadLibrary(QStringLiteral("Elsewhere"), false);
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->LibraryName(), QStringLiteral("Elsewhere"));
    // The second load, spelled differently, must return the instance the handler answered first.
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("elsewhere")), answered);
}

// A listed class wins over a script of the same unit name, and that script is left unregistered.
TEST(LoadLibrary, TheListAnswersBeforeAScriptOfThatUnitName)
{
    libtest::ListedLibrary listed(TseLibraryClass::Of<TFooLibrary>(), true);
    auto scripter = newLibraryScripter();
    TseScript &unit = scripter->Scripts().Add();
    unit.UnitName = QStringLiteral("FooLibrary");
    unit.SetSourceText(QStringLiteral("x := 1"));
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("FooLibrary"))->metaObject(), &TFooLibrary::staticMetaObject);
    EXPECT_FALSE(unit.IsRegisteredAsLibrary(*scripter));
}

// The symbol table's unit name "Tools" matches "TOOLS". Registering compiles the script and
// renames UnitName to "TOOLS". A later load by "tools" returns the same library, and the scripter
// holds one instance.
TEST(LoadLibrary, AScriptOfThatUnitNameServesAsLibraryOnce)
{
    auto scripter = newLibraryScripter();
    TseScript &unit = scripter->Scripts().Add();
    unit.SetSourceText(QStringLiteral("x := 1"));
    unit.ScriptInfo().UnitName = QStringLiteral("Tools");
    // Found by its symbol table's unit name too; registering compiles it.
    TseScripterLibrary *library = scripter->LoadLibrary(QStringLiteral("TOOLS"));
    auto *scriptBased = qobject_cast<TseScriptBasedLibrary *>(library);
    ASSERT_NE(scriptBased, nullptr);
    EXPECT_EQ(scriptBased->InternalScript(), &unit);
    EXPECT_TRUE(unit.Compiled());
    EXPECT_EQ(unit.UnitName, QStringLiteral("TOOLS"));
    EXPECT_TRUE(unit.IsRegisteredAsLibrary(*scripter));
    EXPECT_EQ(scripter->LoadLibrary(QStringLiteral("tools")), library);
    EXPECT_EQ(scripter->LibraryInstanceCount(), 1);
}

} // namespace

#include "library_loading_test.moc"
