// Every toolkit class and record imported into a scripter: each has its
// entry under the platform's name, linked to its ancestor, and every
// member's type is one the engine knows (no unregistered meta type).

#include "host/app/toolkit_binding.h"

#include "engine/compiler/script.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/typed_values.h"
#include "languages/app_scripter.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using toolkit_binding::ToolkitClasses;
using toolkit_binding::ToolkitRecords;

// A type a member may have: a valid meta type of a kind scripts know.
::testing::AssertionResult knownType(QMetaType type, const QString &where, bool mayBeVoid)
{
    // An absent or void type is accepted only where mayBeVoid allows it; checkMembers passes true
    // only for method results.
    if (mayBeVoid && (!type.isValid() || type.id() == QMetaType::Void))
        return ::testing::AssertionSuccess();
    // Any other invalid meta type is a member type never registered with Qt.
    if (!type.isValid())
        return ::testing::AssertionFailure() << where.toStdString() << ": unregistered type";
    // Class references (CreateForm's InstanceClass) are class entries.
    if (type == QMetaType::fromType<const QMetaObject *>())
        return ::testing::AssertionSuccess();
    // A valid type must still map to a script kind; tkNone is reported with the type's name.
    if (engine::ScrTypeKind(type) == engine::tkNone)
        return ::testing::AssertionFailure() << where.toStdString() << ": " << type.name()
                                             << " has no script kind";
    // Object and record types must also carry a meta object.
    if ((engine::IsObjectType(type) || engine::IsRecordType(type)) && !type.metaObject())
        return ::testing::AssertionFailure() << where.toStdString() << ": " << type.name() << " has no class";
    return ::testing::AssertionSuccess();
}

void checkMembers(const QMetaObject *meta)
{
    // Only the properties and methods listed as declared in the host class info are checked here.
    const engine::THostClassInfo &info = engine::HostClassInfo(meta);
    for (const engine::THostProperty &property : info.DeclaredProperties)
        EXPECT_TRUE(knownType(property.Type, info.ScriptName + u'.' + property.Name, false));
    for (const auto &method : info.DeclaredMethods) {
        const QString where = info.ScriptName + u'.' + method->Name;
        // Arguments are numbered from 0 in the message, e.g. "Create argument 0".
        for (std::size_t i = 0; i < method->ParamTypes.size(); ++i)
            EXPECT_TRUE(knownType(method->ParamTypes[i], where + QStringLiteral(" argument %1").arg(i), false));
        EXPECT_TRUE(knownType(method->ResultType, where + QStringLiteral(" result"), true));
    }
    // Indexed properties sit in the extras, which a class may lack; the value type and every index
    // type are checked.
    if (const engine::THostClassExtras *extras = engine::HostClassExtras(meta)) {
        for (const auto &property : extras->IndexedProperties) {
            EXPECT_TRUE(knownType(property->Type, info.ScriptName + u'.' + property->Name, false));
            for (QMetaType index : property->IndexTypes)
                EXPECT_TRUE(knownType(index, info.ScriptName + u'.' + property->Name + QStringLiteral(" index"), false));
        }
    }
}

class ToolkitImport : public ::testing::Test {
protected:
    void SetUp() override { toolkit_binding::DefineToolkit(scripter); }
    KSTScripter scripter{slPascal};
};

TEST_F(ToolkitImport, EveryClassHasItsEntryAndEveryMemberAKnownType)
{
    // For each class the registry must hold an entry under HostClassName with the same meta object
    // as ClassRef and, when the host reports a parent, an ancestor pointing at it.
    for (const QMetaObject *meta : ToolkitClasses()) {
        const QString name = engine::HostClassName(meta);
        SCOPED_TRACE(name.toStdString());
        TseClass *entry = scripter.Classes().ClassByName(name);
        // ASSERT ends the test at the first missing entry, since the lines below dereference it.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ClassRef, meta);
        if (const QMetaObject *parent = engine::HostParentClass(meta)) {
            ASSERT_NE(entry->Ancestor(), nullptr);
            EXPECT_EQ(entry->Ancestor()->ClassRef, parent);
        }
        checkMembers(meta);
    }
    // Records are looked up by HostTypeName and must point back through RecordRef; their members
    // come from the record type's meta object.
    for (QMetaType record : ToolkitRecords()) {
        SCOPED_TRACE(record.name());
        TseClass *entry = scripter.Classes().ClassByName(engine::HostTypeName(record));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->RecordRef, record);
        checkMembers(record.metaObject());
    }
}

TEST_F(ToolkitImport, TheNamesScriptsUse)
{
    // A member counts if the class has a property or a method by that name; a class that is not
    // registered has none.
    auto has = [&](const char *className, const char *member) {
        TseClass *entry = scripter.Classes().ClassByName(QLatin1String(className));
        if (!entry)
            return false;
        const QString name = QLatin1String(member);
        return entry->PropertyByName(name) != nullptr || entry->MethodByName(name) != nullptr;
    };
    const std::pair<const char *, const char *> expected[] = {
        {"TComponent", "Name"},          {"TComponent", "Owner"},          {"TComponent", "Components"},
        {"TComponent", "ComponentCount"}, {"TComponent", "FindComponent"}, {"TComponent", "Tag"},
        {"TComponent", "Create"},         {"TComponent", "Free"},          {"TFmxObject", "Parent"},
        {"TFmxObject", "Children"},       {"TFmxObject", "ChildrenCount"}, {"TFmxObject", "TagString"},
        {"TFmxObject", "TagFloat"},       {"TFmxObject", "TagObject"},     {"TButton", "Align"},
        {"TButton", "Position"},          {"TButton", "Width"},            {"TButton", "Margins"},
        {"TButton", "Text"},              {"TButton", "TextSettings"},     {"TButton", "FontColor"},
        {"TButton", "SetFocus"},          {"TButton", "BringToFront"},     {"TButton", "ModalResult"},
        {"TEdit", "SelStart"},            {"TEdit", "TextPrompt"},         {"TMemo", "Lines"},
        {"TMemo", "GoToTextEnd"},         {"TForm", "ShowModal"},          {"TForm", "Caption"},
        {"TForm", "ClientWidth"},         {"TApplication", "CreateForm"},  {"TApplication", "MainForm"},
        {"TScreen", "Forms"},             {"TScreen", "FormCount"},        {"TBitmap", "LoadFromFile"},
        {"TCanvas", "FillRect"},          {"TRectangle", "XRadius"},       {"TPathData", "Data"},
        {"TVertScrollBox", "ScrollTo"},   {"TStrings", "Strings"},         {"TRectF", "Width"},
        {"TPointF", "X"},                 {"TPath", "Combine"},            {"TValue", "AsString"},
        {"TGestureEventInfo", "GestureID"},
    };
    // The streamed class and member name show which pair failed.
    for (const auto &[className, member] : expected)
        EXPECT_TRUE(has(className, member)) << className << "." << member;
    // The path shape does not take the record's script name.
    EXPECT_NE(scripter.Classes().ClassByName(QStringLiteral("TPathShape")), nullptr);
    // TPath's entry has no ClassRef, so it is not the path shape's class, though the table above
    // finds Combine on it.
    EXPECT_EQ(scripter.Classes().ClassByName(QStringLiteral("TPath"))->ClassRef, nullptr);

    // Only when TOOLKIT_MEMBER_COUNTS is set, prints each class's property count (declared plus
    // indexed) and method count; nothing is asserted.
    if (qEnvironmentVariableIsSet("TOOLKIT_MEMBER_COUNTS")) {
        for (const QMetaObject *meta : ToolkitClasses()) {
            const engine::THostClassInfo &info = engine::HostClassInfo(meta);
            const engine::THostClassExtras *extras = engine::HostClassExtras(meta);
            // %zu matches the size_t sums; the text from qPrintable lives until the printf call
            // returns.
            std::printf("%-20s %3zu properties %3zu methods\n", qPrintable(info.ScriptName),
                        info.DeclaredProperties.size() + (extras ? extras->IndexedProperties.size() : 0),
                        info.DeclaredMethods.size());
        }
    }
}

} // namespace
