// Importing host classes and records from the meta-object system: which
// entries and members each import makes.

#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/testsupport/test_host_classes.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using regtest::TTestBase;
using regtest::TTestDerived;
using regtest::TTestHost;

QStringList propertyNames(const TseClass &entry)
{
    QStringList names;
    for (int i = 0; i < entry.PropertyCount(); ++i)
        names.append(entry.Property(i).Name());
    return names;
}

QStringList methodNames(const TseClass &entry)
{
    QStringList names;
    for (int i = 0; i < entry.MethodCount(); ++i)
        names.append(entry.Method(i).Name());
    return names;
}

class RttiImport : public ::testing::Test {
protected:
    void SetUp() override { regtest::BindTestHost(); }
    TseClasses classes;
};

} // namespace

TEST_F(RttiImport, PublishedImportListsQPropertiesAndLinksParentsFirst)
{
    TseClass *host = classes.DefineClass(&TTestHost::staticMetaObject);
    ASSERT_NE(host, nullptr);
    TseClass *base = classes.ClassByName(QStringLiteral("TTestBase"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(host->Ancestor(), base);
    EXPECT_EQ(base->Ancestor(), nullptr);
    EXPECT_EQ(host->ClassRef, &TTestHost::staticMetaObject);

    // Inherited ones too, sorted by name; a record (tkRecord) is not in the
    // filter; no methods and nothing of QObject itself.
    EXPECT_EQ(propertyNames(*host), QStringList({"Active", "Big", "Buddy", "Caption", "Color", "Count", "Ratio",
                                                 "Style", "Tag"}));
    EXPECT_EQ(host->MethodCount(), 0);
    EXPECT_EQ(propertyNames(*base), QStringList({"Caption"}));

    const TseProperty *count = host->PropertyByName(QStringLiteral("Count"));
    EXPECT_TRUE(count->FromPublishedRtti());
    EXPECT_TRUE(count->Readable());
    EXPECT_FALSE(count->Writeable());
    EXPECT_EQ(count->DataType, engine::tkInteger);
    const struct {
        const char *name;
        engine::TseTypeKind kind;
    } kinds[] = {{"Active", engine::tkEnumeration}, {"Big", engine::tkInt64},    {"Buddy", engine::tkClass},
                 {"Caption", engine::tkUString},   {"Color", engine::tkEnumeration}, {"Ratio", engine::tkFloat},
                 {"Style", engine::tkSet},         {"Tag", engine::tkVariant}};
    for (const auto &row : kinds)
        EXPECT_EQ(host->PropertyByName(QLatin1String(row.name))->DataType, row.kind) << row.name;
    EXPECT_EQ(host->PropertyByName(QStringLiteral("Buddy"))->PropertyClass, &TTestBase::staticMetaObject);

    // Defined already: the same entry, unchanged.
    EXPECT_EQ(classes.DefineClass(&TTestHost::staticMetaObject), host);
    EXPECT_EQ(host->PropertyCount(), 9);
}

TEST_F(RttiImport, AnAliasIsAnEntryOfItsOwnDerivedFromTheRealName)
{
    TseClass *alias = classes.DefineClass(&TTestHost::staticMetaObject, QStringLiteral("THostAlias"));
    TseClass *real = classes.ClassByName(QStringLiteral("TTestHost"));
    ASSERT_NE(real, nullptr);
    EXPECT_NE(alias, real);
    EXPECT_EQ(alias->AncestorName, QStringLiteral("TTestHost"));
    EXPECT_EQ(alias->Ancestor(), real);
    EXPECT_EQ(alias->ClassRef, &TTestHost::staticMetaObject);
    EXPECT_EQ(alias->PropertyCount(), 9);

    // The extended import of an alias has only what it copies.
    TseClass *extended = classes.DefineClass(&TTestDerived::staticMetaObject, TDefineClassOptions(),
                                             QStringLiteral("TDerivedAlias"));
    TseClass *derived = classes.ClassByName(QStringLiteral("TTestDerived"));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(extended->Ancestor(), derived);
    EXPECT_EQ(methodNames(*extended), methodNames(*derived));
    // A name that differs in case only is the class's own entry, not an alias.
    EXPECT_EQ(classes.DefineClass(&TTestHost::staticMetaObject, QStringLiteral("ttesthost")), real);
}

TEST_F(RttiImport, ExtendedImportMembers)
{
    TseClass *host = classes.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
    ASSERT_NE(host, nullptr);
    TseClass *base = classes.ClassByName(QStringLiteral("TTestBase"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(host->Ancestor(), base);

    // Constructors are class methods named Create yielding the class.
    const TseMethod *create = host->MethodByName(QStringLiteral("Create"));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->IsClassMethod);
    EXPECT_EQ(create->ResultDataType, engine::tkClass);
    EXPECT_EQ(create->ResultClass, &TTestHost::staticMetaObject);
    EXPECT_EQ(create->ArgCount, 1);
    EXPECT_EQ(create->DefArgCount, 1);
    EXPECT_EQ(create->ArgDefs.Items(0).Name, QStringLiteral("owner"));

    // Default arguments: moc's shorter copies make trailing arguments optional.
    const TseMethod *add = host->MethodByName(QStringLiteral("Add"));
    EXPECT_EQ(add->ArgCount, 2);
    EXPECT_EQ(add->DefArgCount, 1);
    EXPECT_EQ(add->ResultDataType, engine::tkInteger);
    EXPECT_EQ(add->ResultTypeName(), QStringLiteral("Integer"));
    EXPECT_EQ(add->ArgDefs.Items(1).Name, QStringLiteral("b"));
    EXPECT_EQ(add->ArgDefs.Items(1).DataTypeName, QStringLiteral("Integer"));

    // Overloads: one method, the last declared defines it.
    EXPECT_EQ(host->MethodByName(QStringLiteral("Join"))->ArgCount, 2);
    EXPECT_EQ(methodNames(*host).count(QStringLiteral("Join")), 1);

    // By reference from moc's "int&" and from the binder's QString&.
    EXPECT_EQ(host->MethodByName(QStringLiteral("Swap"))->ByRefArgMask, 0b11u);
    EXPECT_TRUE(host->MethodByName(QStringLiteral("Exchange"))->IsByRefArg(1));

    // Records: the result class is the wrapper, the record type is named.
    const TseMethod *moved = host->MethodByName(QStringLiteral("Moved"));
    EXPECT_EQ(moved->ResultDataType, engine::tkClass);
    EXPECT_EQ(moved->ResultClassName, QStringLiteral("TPoint"));
    EXPECT_EQ(moved->ArgDefs.Items(0).DataTypeName, QStringLiteral("TPoint"));

    // A slot is a method; a protected method is not in the default filter.
    EXPECT_NE(host->MethodByName(QStringLiteral("Clear")), nullptr);
    EXPECT_EQ(host->MethodByName(QStringLiteral("Hidden")), nullptr);
    // Inherited methods are copies of the ancestor's.
    EXPECT_NE(host->MethodByName(QStringLiteral("Describe")), nullptr);

    // The binder's members.
    const TseMethod *square = host->MethodByName(QStringLiteral("Square"));
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->IsClassMethod);
    const TseProperty *items = host->PropertyByName(QStringLiteral("Items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->IndexCount, 1);
    EXPECT_EQ(host->DefaultProperty(), items);
    const TseProperty *secret = host->PropertyByName(QStringLiteral("Secret"));
    EXPECT_FALSE(secret->Readable());
    EXPECT_TRUE(secret->Writeable());
    EXPECT_EQ(host->PropertyByName(QStringLiteral("MvTagInt"))->DataType, engine::tkInteger);

    // Declared properties with the script kinds; a record property names its
    // record type and registers it.
    const TseProperty *origin = host->PropertyByName(QStringLiteral("Origin"));
    EXPECT_EQ(origin->DataType, engine::tkClass);
    EXPECT_EQ(origin->PropertyClassName, QStringLiteral("TPoint"));
    EXPECT_FALSE(origin->FromPublishedRtti());
    EXPECT_EQ(origin->PropTypeName(), QStringLiteral("TPoint"));
    EXPECT_EQ(host->PropertyByName(QStringLiteral("Caption"))->DataType, engine::tkUString);
    EXPECT_EQ(host->PropertyByName(QStringLiteral("Color"))->PropTypeName(), QStringLiteral("TColor"));
    TseClass *point = classes.ClassByName(QStringLiteral("TPoint"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->RecordRef, QMetaType::fromType<regtest::TTestPoint>());
    EXPECT_EQ(propertyNames(*point), QStringList({"X", "Y", "Label"}));
    EXPECT_EQ(methodNames(*point), QStringList({"Create", "Free", "Sum", "Offset"}));
    EXPECT_TRUE(point->MethodByName(QStringLiteral("Create"))->IsClassMethod);

    // A wider filter takes the protected method as well.
    TseClasses wide;
    TDefineClassOptions options;
    options.VisibilityFilter = {mvPublic, mvPublished, mvProtected};
    EXPECT_NE(wide.DefineClass(&TTestHost::staticMetaObject, options)->MethodByName(QStringLiteral("Hidden")), nullptr);
}

TEST_F(RttiImport, RedefineOptions)
{
    TseClass *host = classes.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
    host->DefineMethod(QStringLiteral("Extra"), 0, engine::tkNone, nullptr, nullptr);
    host->DefineMethod(QStringLiteral("Add"), 5, engine::tkNone, nullptr, nullptr);
    const int methods = host->MethodCount();

    // roNone: the entry is returned as it is.
    EXPECT_EQ(classes.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions()), host);
    EXPECT_EQ(host->MethodByName(QStringLiteral("Add"))->ArgCount, 5);

    // roInclude: existing names stay, missing ones come back.
    host->ClearMembers();
    host->DefineMethod(QStringLiteral("Add"), 5, engine::tkNone, nullptr, nullptr);
    TDefineClassOptions include;
    include.Redefine = roInclude;
    classes.DefineClass(&TTestHost::staticMetaObject, include);
    EXPECT_EQ(host->MethodByName(QStringLiteral("Add"))->ArgCount, 5);
    EXPECT_NE(host->MethodByName(QStringLiteral("Join")), nullptr);
    EXPECT_NE(host->PropertyByName(QStringLiteral("Items")), nullptr);

    // roOverwrite: rebuilt from scratch.
    TDefineClassOptions overwrite;
    overwrite.Redefine = roOverwrite;
    classes.DefineClass(&TTestHost::staticMetaObject, overwrite);
    EXPECT_EQ(host->MethodByName(QStringLiteral("Add"))->ArgCount, 2);
    EXPECT_EQ(host->MethodByName(QStringLiteral("Extra")), nullptr);
    EXPECT_EQ(host->MethodCount(), methods - 1);
    EXPECT_NE(host->Ancestor(), nullptr);
}

TEST_F(RttiImport, RecursionRegistersTheTypesMembersMeet)
{
    TDefineClassOptions options;
    options.Recursive = true;
    classes.DefineClass(&TTestDerived::staticMetaObject, options);
    // NextColor's enumeration became global constants.
    TseClass *globals = classes.ClassByName(QStringLiteral("TseInternalObject"));
    ASSERT_NE(globals, nullptr);
    EXPECT_NE(globals->PropertyByName(QStringLiteral("clGreen")), nullptr);
    // Flags are sets, not enumerations.
    EXPECT_EQ(globals->PropertyByName(QStringLiteral("fsBold")), nullptr);

    TseClasses flat;
    flat.DefineClass(&TTestDerived::staticMetaObject, TDefineClassOptions());
    EXPECT_EQ(flat.ClassByName(QStringLiteral("TseInternalObject")), nullptr);
}

TEST_F(RttiImport, AScriptFormKeepsItsOwnConstructor)
{
    // The constructors of the form class and its descendants stay out; what
    // they have is the copy of the form class's own "Create".
    classes.ScriptFormClass = &TTestHost::staticMetaObject;
    TseClass *derived = classes.DefineClass(&TTestDerived::staticMetaObject, TDefineClassOptions());
    ASSERT_NE(derived->MethodByName(QStringLiteral("Create")), nullptr);
    EXPECT_EQ(derived->MethodByName(QStringLiteral("Create"))->ResultClass, &TTestBase::staticMetaObject);
    EXPECT_EQ(methodNames(*derived).count(QStringLiteral("Create")), 1);
}

TEST_F(RttiImport, TheClassInformationIsReadOnceAndShared)
{
    const engine::THostClassInfo &first = engine::HostClassInfo(&TTestHost::staticMetaObject);
    TseClasses other;
    other.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
    classes.DefineClass(&TTestHost::staticMetaObject, TDefineClassOptions());
    EXPECT_EQ(&engine::HostClassInfo(&TTestHost::staticMetaObject), &first);
    // Overload candidates: the class's own first, then the inherited ones;
    // constructors are never inherited.
    const engine::THostClassInfo &derived = engine::HostClassInfo(&TTestDerived::staticMetaObject);
    QList<int> counts;
    for (const auto &candidate : derived.Candidates(QStringLiteral("join")))
        counts.append(candidate->ParamCount);
    EXPECT_EQ(counts, QList<int>({3, 1, 2}));
    ASSERT_EQ(derived.Candidates(QStringLiteral("Create")).size(), 2u);
    EXPECT_EQ(derived.Candidates(QStringLiteral("Create")).front()->Class, &TTestDerived::staticMetaObject);
}
