// Class references of loaded code, and the scripter's settings the registry
// follows.

#include "engine/compiler/script.h"
#include "engine/registry/class_refs.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/errors.h"
#include "engine/registry/testsupport/test_host_classes.h"
#include "engine/scripter/scripter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TseCustomScripter> plainScripter()
{
    return std::make_unique<TseCustomScripter>(TseCustomScripter::ScriptFactoryProc(),
                                               TseCustomScripter::MachineFactoryProc());
}

} // namespace

TEST(ClassRefs, CheckLoadedRegistersTheClassOfTheElementsValue)
{
    auto scripter = plainScripter();
    TseScript &script = *scripter->CurrentScript;
    TseClasses &classes = scripter->Classes();

    // A property of the script's own internal object, whose class name holds
    // a serial that differs from run to run.
    script.InternalClass().DefineObjectProp(QStringLiteral("Host"), nullptr, nullptr,
                                            &regtest::TTestHost::staticMetaObject);
    TseClassRefs refs(&script);
    refs.Add(7, 0, 99, false, QStringLiteral("TTestHost"), QStringLiteral("Host"),
             QStringLiteral("TseInternalObject123456"));
    // A method of a registry class found by name although its index moved.
    TseClass &owner = classes.Add(QStringLiteral("TOwner"));
    owner.DefineMethod(QStringLiteral("Base"), 0, engine::tkClass, &regtest::TTestBase::staticMetaObject, nullptr);
    refs.Add(8, 0, owner.Index() + 3, true, QStringLiteral("TTestBase"), QStringLiteral("Base"),
             QStringLiteral("TOwner"));
    refs.CheckLoaded();
    ASSERT_NE(classes.ClassByName(QStringLiteral("TTestHost")), nullptr);
    EXPECT_NE(classes.ClassByName(QStringLiteral("TTestBase")), nullptr);
}

TEST(ClassRefs, FailuresAreInternalErrorsAndTheBareInternalNameIsARegistryClass)
{
    auto scripter = plainScripter();
    TseScript &script = *scripter->CurrentScript;
    script.InternalClass().DefineObjectProp(QStringLiteral("Host"), nullptr, nullptr,
                                            &regtest::TTestHost::staticMetaObject);
    const struct {
        const char *elementClass;
        bool isMethod;
        const char *element;
        const char *error;
    } rows[] = {
        // Exactly "TseInternalObject" is an ordinary registry name: the
        // scripter's globals class, which has no "Host".
        {"TseInternalObject", false, "Host",
         "Error in loaded compiled code: Property \"TseInternalObject.Host\" not registered"},
        {"TNowhere", true, "Run", "Error in loaded compiled code: Class \"TNowhere\" not registered"},
        {"TseInternalObject1", true, "Host",
         "Error in loaded compiled code: Method \"%1.Host\" not registered"},
    };
    for (const auto &row : rows) {
        TseClassRefs refs(&script);
        refs.Add(0, 0, 0, row.isMethod, QStringLiteral("TTestHost"), QLatin1String(row.element),
                 QLatin1String(row.elementClass));
        try {
            refs.CheckLoaded();
            ADD_FAILURE() << row.elementClass;
        } catch (const EseInternalError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("INTERNAL ERROR\r\nError loading implicit class reference.\r\n")
                                           + QString::fromLatin1(row.error).arg(script.InternalClass().Name()));
        }
    }
}

TEST(ClassRefs, TheScripterDecidesHowMemberClassesResolve)
{
    auto scripter = plainScripter();
    TseClasses &classes = scripter->Classes();
    EXPECT_EQ(classes.Owner(), static_cast<IRegistryOwner *>(scripter.get()));
    TseClass &owner = classes.Add(QStringLiteral("TOwner"));
    TseProperty *host =
        owner.DefineObjectProp(QStringLiteral("Host"), nullptr, nullptr, &regtest::TTestHost::staticMetaObject);

    scripter->DeferObjectResolution = true;
    EXPECT_EQ(host->UpdateObjectInfo(), &LateBoundClass());
    host->VirtualClass = nullptr;
    scripter->DeferObjectResolution = false;

    // Classes met while resolving come from the extended import when asked.
    classes.AutoLoadClassUsingRTTI = true;
    TseClass *loaded = host->UpdateObjectInfo();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->MethodByName(QStringLiteral("Add")), nullptr);
    EXPECT_TRUE(loaded->IsImplicit());

    // A script's own default instance brings its class's published properties.
    regtest::TTestBase used;
    TseClass *usedClass = scripter->CurrentScript->UsesObject(&used, QString(), QString());
    EXPECT_EQ(usedClass->Name(), QStringLiteral("TTestBase"));
    EXPECT_NE(usedClass->PropertyByName(QStringLiteral("Caption")), nullptr);

    // A default instance of a class makes it one.
    EXPECT_FALSE(loaded->IsDefaultInstance());
    regtest::TTestHost instance;
    scripter->DefaultInstances().Add(&instance, QStringLiteral("Host1"));
    EXPECT_TRUE(loaded->IsDefaultInstance());
    // Removing the class removes its default instances.
    const int instances = scripter->DefaultInstances().Count();
    classes.Remove(loaded);
    EXPECT_EQ(scripter->DefaultInstances().Count(), instances - 1);
}
