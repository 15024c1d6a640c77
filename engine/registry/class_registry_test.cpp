// The class registry: lookups, definitions, passing members on, linking,
// copies, values on properties, default instances and the classes of member
// values.

#include "engine/registry/class_refs.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/testsupport/fake_host_call.h"
#include "engine/registry/testsupport/test_host_classes.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>

using engine::Value;

namespace {

// Tests of the class registry, which build TseClasses registries, fill them with classes, methods,
// properties and default instances, and check each lookup, copy and conversion with GoogleTest.
// Most callbacks come from tagged(), which returns a fixed integer, and tagOf() runs one through a
// FakeHostCall to read that integer back, so a test can tell which definition a lookup found.
// Family links a base and a derived class that both describe host meta-objects, the set-up the
// inheritance tests need. Each test builds its own registry, so no state passes between tests.
// Host calls follow one order: set args, run, then read result.
const QString kOther = QStringLiteral("Other");

// Builds a host callback that ignores its arguments and returns tag as an integer; the tag is
// captured by value, so the callback stays valid after tagged() returns.
TMachineProc tagged(int tag)
{
    return engine::MakeHostProc([tag](engine::THostCall &call) { call.ReturnOutputArg(Value::makeInteger(tag)); });
}

// The integer a callback made by tagged() returns.
int tagOf(const TMachineProc &proc)
{
    // A fresh call with no arguments each time, so no earlier result can leak into this one.
    regtest::FakeHostCall call;
    call.run(proc);
    return engine::VariantToInt(call.result());
}

// A host class with a linked descendant: only such classes pass members on.
struct Family {
    // Members are initialised in declaration order, so the registry exists before the two Add
    // calls that follow use it.
    TseClasses classes;
    TseClass &base = classes.Add(QStringLiteral("TBase"));
    TseClass &derived = classes.Add(QStringLiteral("TDerived"));

    // LinkToAncestor resolves the ancestor from AncestorName, so the name must be set before the
    // call; the ClassRef values are what let later base members reach the descendant.
    Family()
    {
        base.ClassRef = &regtest::TTestBase::staticMetaObject;
        derived.ClassRef = &regtest::TTestHost::staticMetaObject;
        derived.AncestorName = base.Name();
        derived.LinkToAncestor();
    }
};

} // namespace

TEST(ClassRegistry, NamesIgnoreAsciiCaseAndTheLatestDefinitionWins)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TThing"));
    // The property is defined as "Caption" and looked up in two other spellings; both must give
    // the same entry.
    entry.DefineIntegerProp(QStringLiteral("Caption"), tagged(1), nullptr);
    EXPECT_EQ(entry.PropertyByName(QStringLiteral("CAPTION")), entry.PropertyByName(QStringLiteral("caption")));
    // Class names fold ASCII case the same way as member names.
    EXPECT_EQ(classes.ClassByName(QStringLiteral("tthing")), &entry);
    // Never the locale's folding: a dotless or dotted I is no i.
    EXPECT_EQ(entry.PropertyByName(QStringLiteral("CAPTİON")), nullptr);

    // DefineMethod under a name that already exists, in any case, replaces the entry rather than
    // adding one: after the second call the count is still 1, and the argument count, the spelling
    // "RUN" and the callback (tag 2) all come from the later call.
    entry.DefineMethod(QStringLiteral("Run"), 1, engine::tkNone, nullptr, tagged(1));
    entry.DefineMethod(QStringLiteral("RUN"), 2, engine::tkInteger, nullptr, tagged(2));
    ASSERT_EQ(entry.MethodCount(), 1);
    EXPECT_EQ(entry.Method(0).ArgCount, 2);
    EXPECT_EQ(entry.Method(0).Name(), QStringLiteral("RUN"));
    EXPECT_EQ(tagOf(entry.Method(0).Proc), 2);

    // AddMethod never replaces: two "Go" entries are added next to "Run", giving 3 methods, and a
    // lookup by name finds the one added last (tag 4).
    entry.AddMethod(QStringLiteral("Go"), 0, engine::tkNone, nullptr, tagged(3));
    entry.AddMethod(QStringLiteral("Go"), 1, engine::tkNone, nullptr, tagged(4));
    EXPECT_EQ(entry.MethodCount(), 3);
    EXPECT_EQ(tagOf(entry.MethodByName(QStringLiteral("go"))->Proc), 4);
}

TEST(ClassRegistry, AClassNotFoundMayBeDefinedOnFirstLookup)
{
    TseClasses classes;
    QStringList asked;
    // The handler gets the registry and the name as it was spelled in the lookup, and returns
    // whether it defined the class; false leaves the lookup with no result.
    classes.OnClassNotFound = [&](TseClasses &registry, const QString &name) {
        asked.append(name);
        if (!SameName(name, QStringLiteral("TLate")))
            return false;
        // Defining it looks the name up again: not asked twice.
        registry.FindOrAdd(name);
        EXPECT_NE(registry.ClassByName(name), nullptr);
        return true;
    };
    // The lookup spelled "tlate" reaches the handler, so the class it defines keeps that spelling
    // as its name.
    TseClass *late = classes.ClassByName(QStringLiteral("tlate"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Name(), QStringLiteral("tlate"));
    // A second lookup in other case finds the class already defined and does not call the handler
    // again.
    EXPECT_EQ(classes.ClassByName(QStringLiteral("TLate")), late);
    EXPECT_EQ(classes.ClassByName(QStringLiteral("TNowhere")), nullptr);
    // Adding a class by name never asks.
    classes.FindOrAdd(QStringLiteral("TMade"));
    // Only the two lookups that found nothing reached the handler: "tlate" once and "TNowhere"
    // once; FindOrAdd and the repeated lookup did not.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("tlate"), QStringLiteral("TNowhere")}));
}

TEST(ClassRegistry, ClassMembersAreLookedUpApart)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TThing"));
    // The trailing true defines a class method; the instance method added next under the same name
    // does not replace it, because class members are kept in a table of their own.
    entry.DefineMethod(QStringLiteral("Make"), 0, engine::tkClass, nullptr, tagged(1), true);
    entry.AddMethod(QStringLiteral("Make"), 0, engine::tkNone, nullptr, tagged(2));
    entry.DefineIntegerProp(QStringLiteral("Count"), tagged(3), nullptr, true);
    // An instance lookup finds tag 2 and a class lookup finds tag 1, though both are named "Make".
    EXPECT_EQ(tagOf(entry.MethodByName(QStringLiteral("Make"))->Proc), 2);
    EXPECT_EQ(tagOf(entry.ClassMethodByName(QStringLiteral("Make"))->Proc), 1);
    EXPECT_NE(entry.ClassPropertyByName(QStringLiteral("Count")), nullptr);
    EXPECT_EQ(entry.ClassPropertyByName(QStringLiteral("Other")), nullptr);
}

TEST(ClassRegistry, PropertyDefinitionsAndTheirKinds)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TThing"));
    // With neither getter nor setter, both DefineProp and DefineNewProp return null and add
    // nothing, so the count stays 0.
    EXPECT_EQ(entry.DefineProp(QStringLiteral("Nothing"), engine::tkVariant, nullptr, nullptr), nullptr);
    EXPECT_EQ(entry.DefineNewProp(QStringLiteral("Nothing"), engine::tkVariant, nullptr, nullptr), nullptr);
    EXPECT_EQ(entry.PropertyCount(), 0);

    // One row for each typed helper and the kind it must record; booleans are stored as tkInteger
    // and strings as tkLString.
    struct Row {
        TseProperty *property;
        engine::TseTypeKind kind;
    } rows[] = {
        {entry.DefineIntegerProp(QStringLiteral("I"), tagged(1), nullptr), engine::tkInteger},
        {entry.DefineStringProp(QStringLiteral("S"), tagged(1), nullptr), engine::tkLString},
        {entry.DefineBooleanProp(QStringLiteral("B"), tagged(1), nullptr), engine::tkInteger},
        {entry.DefineFloatProp(QStringLiteral("F"), tagged(1), nullptr), engine::tkFloat},
        {entry.DefineVariantProp(QStringLiteral("V"), tagged(1), nullptr), engine::tkVariant},
        {entry.DefineObjectProp(QStringLiteral("O"), tagged(1), nullptr, &regtest::TTestBase::staticMetaObject),
         engine::tkClass},
    };
    // Each property has a getter and a null setter, so each must be readable and not writeable.
    for (const Row &row : rows) {
        ASSERT_NE(row.property, nullptr);
        EXPECT_EQ(row.property->DataType, row.kind) << row.property->Name().toStdString();
        EXPECT_TRUE(row.property->Readable());
        EXPECT_FALSE(row.property->Writeable());
    }
    EXPECT_EQ(entry.PropertyByName(QStringLiteral("O"))->PropertyClass, &regtest::TTestBase::staticMetaObject);

    // SetProp changes the existing "I" in place to tkFloat, while AddProp adds a second "I"; the
    // count goes from 6 to 7 and a lookup finds the newer tkVariant entry.
    entry.SetProp(QStringLiteral("I"), engine::tkFloat, tagged(2), tagged(2));
    entry.AddProp(QStringLiteral("I"), engine::tkVariant, tagged(3), nullptr);
    EXPECT_EQ(entry.PropertyCount(), 7);
    EXPECT_EQ(entry.PropertyByName(QStringLiteral("I"))->DataType, engine::tkVariant);
    // Removing "I" removes the newer entry, so the lookup falls back to the older one, which
    // SetProp had changed to tkFloat.
    EXPECT_TRUE(entry.RemoveProperty(QStringLiteral("I")));
    EXPECT_EQ(entry.PropertyByName(QStringLiteral("I"))->DataType, engine::tkFloat);
}

TEST(ClassRegistry, ParameterHints)
{
    // Each row gives a hint string, the method's argument count, which argument to check, and the
    // name, type name and default text expected for it.
    struct Row {
        const char *hints;
        int argCount;
        int arg;
        const char *name;
        const char *typeName;
        const char *defaultText;
    } rows[] = {
        {"AOwner:TComponent", 1, 0, "AOwner", "TComponent", ""},
        {" A : Integer = 5 ; B: string", 2, 0, "A", "Integer", "5"},
        {" A : Integer = 5 ; B: string", 2, 1, "B", "string", ""},
        {"X = 'a'", 1, 0, "X", "", "'a'"},
        // More pieces than arguments: the rest is ignored.
        {"A; B; C", 2, 1, "B", "", ""},
    };
    for (const Row &row : rows) {
        TseClasses classes;
        TseClass &entry = classes.Add(QStringLiteral("T"));
        // The last argument holds the hints: pieces split at ';', each read as name, then ':' and
        // type, then '=' and default, with spaces trimmed and type and default optional.
        TseMethod *method = entry.DefineMethod(QStringLiteral("M"), row.argCount, engine::tkNone, nullptr, tagged(0),
                                               false, 0, QString::fromLatin1(row.hints));
        // The number of definitions follows the argument count, not the number of pieces: "A; B;
        // C" with 2 arguments gives 2 definitions.
        ASSERT_EQ(method->ArgDefs.Count(), row.argCount) << row.hints;
        const TseDataDef &def = method->ArgDefs.Items(row.arg);
        EXPECT_EQ(def.Name, QLatin1String(row.name)) << row.hints;
        EXPECT_EQ(def.DataTypeName, QLatin1String(row.typeName)) << row.hints;
        EXPECT_EQ(def.DefaultValueText, QLatin1String(row.defaultText)) << row.hints;
    }
}

// Hints are read when first looked at; what was done to the definitions in
// between must come out as if they had been read when given.
TEST(ClassRegistry, ParameterHintsReadLateKeepTheOrderOfChanges)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("T"));

    // Read against the argument count the method had when the hint came.
    TseMethod *widened = entry.DefineMethod(QStringLiteral("Widened"), 2, engine::tkNone, nullptr, tagged(0), false, 0,
                                            QStringLiteral("A: Integer; B; C"));
    // The hint had three pieces but the method had 2 arguments when it was given; after raising
    // the count to 3, the third definition stays blank, because the hint is read against the count
    // it came with.
    widened->SetArgCount(3);
    ASSERT_EQ(widened->ArgDefs.Count(), 3);
    EXPECT_EQ(widened->ArgDefs.Items(1).Name, QStringLiteral("B"));
    EXPECT_EQ(widened->ArgDefs.Items(2).Name, QString());

    // A later hint goes over the earlier one, piece by piece.
    TseMethod *twice = entry.DefineMethod(QStringLiteral("Twice"), 2, engine::tkNone, nullptr, tagged(0), false, 0,
                                          QStringLiteral("A: Integer = 1; B: string"));
    // The later hint "X" renames only the first argument; its type "Integer" and default "1" from
    // the earlier hint stay, and the second argument keeps the name B.
    twice->UpdateParameterHints(QStringLiteral("X"));
    EXPECT_EQ(twice->ArgDefs.Items(0).Name, QStringLiteral("X"));
    EXPECT_EQ(twice->ArgDefs.Items(0).DataTypeName, QStringLiteral("Integer"));
    EXPECT_EQ(twice->ArgDefs.Items(0).DefaultValueText, QStringLiteral("1"));
    EXPECT_EQ(twice->ArgDefs.Items(1).Name, QStringLiteral("B"));

    // A definition written after the hint keeps what was written.
    TseMethod *written = entry.DefineMethod(QStringLiteral("Written"), 1, engine::tkNone, nullptr, tagged(0), false,
                                            0, QStringLiteral("A: Integer"));
    // The copy is taken before the rename; the copy must still read "A", so Assign leaves the two
    // methods with definitions of their own.
    TseMethod &copy = entry.AddMethod(QStringLiteral("Copy"));
    copy.Assign(*written);
    written->ArgDefs.Items(0).Name = QStringLiteral("Renamed");
    // The name written after the hint stays, and the type the hint gave is kept beside it.
    EXPECT_EQ(written->ArgDefs.Items(0).Name, QStringLiteral("Renamed"));
    EXPECT_EQ(written->ArgDefs.Items(0).DataTypeName, QStringLiteral("Integer"));
    EXPECT_EQ(copy.ArgDefs.Items(0).Name, QStringLiteral("A"));

    // A blank hint leaves the definitions as they are.
    written->UpdateParameterHints(QStringLiteral("  "));
    EXPECT_EQ(written->ArgDefs.Items(0).Name, QStringLiteral("Renamed"));

    // Sized without a hint, the definitions are made when looked at: as many
    // as the last count, blank, and a by-reference mark survives a new count.
    TseMethod *resized = entry.DefineMethod(QStringLiteral("Resized"), 3, engine::tkNone, nullptr, tagged(0));
    // The count goes 3, then 1, then 2; the definitions made when first looked at are 2 blank
    // ones, the last count, not 3.
    resized->SetArgCount(1);
    resized->SetArgCount(2);
    TseMethod &resizedCopy = entry.AddMethod(QStringLiteral("ResizedCopy"));
    resizedCopy.Assign(*resized);
    // Adding a definition marked moVar grows this method to 3 definitions, while the copy made
    // before stays at 2.
    resized->ArgDefs.Add(QStringLiteral("Extra"), engine::tkInteger, moVar);
    ASSERT_EQ(resized->ArgDefs.Count(), 3);
    EXPECT_EQ(resized->ArgDefs.Items(1).Name, QString());
    EXPECT_EQ(resized->ArgDefs.Items(2).Name, QStringLiteral("Extra"));
    EXPECT_EQ(resizedCopy.ArgDefs.Count(), 2);
    // Raising the count to 4 keeps the by-reference mark of "Extra" at index 2: the mask is 0b100,
    // bit 2 only.
    resized->SetArgCount(4);
    EXPECT_EQ(resized->ByRefArgMask, 0b100u);
    EXPECT_EQ(resized->ArgDefs.Count(), 4);
    TseMethod *marked = entry.DefineMethod(QStringLiteral("Marked"), 2, engine::tkNone, nullptr, tagged(0), false, 0,
                                           QStringLiteral("A; B"));
    // Marking argument 1 sets bit 1 of the mask and moVar on B; raising the count to 3 afterwards
    // must keep the mask at 0b10 and B's name and mark.
    marked->SetVarArgs({1});
    marked->SetArgCount(3);
    EXPECT_EQ(marked->ByRefArgMask, 0b10u);
    EXPECT_EQ(marked->ArgDefs.Items(1).Name, QStringLiteral("B"));
    EXPECT_EQ(marked->ArgDefs.Items(1).Modifier, moVar);
}

TEST(ClassRegistry, ByReferenceArgumentsAndTheirMask)
{
    Family family;
    TseMethod *method = family.base.DefineMethod(QStringLiteral("Swap"), 3, engine::tkNone, nullptr, tagged(0));
    family.derived.DefineMethod(QStringLiteral("Swap"), 3, engine::tkNone, nullptr, tagged(1));
    // Arguments 0 and 2 by reference give bits 0 and 2, 0b101 or 5; index 3 is past the three
    // arguments and reads as not by reference.
    method->SetVarArgs({0, 2});
    EXPECT_EQ(method->ByRefArgMask, 0b101u);
    EXPECT_TRUE(method->IsByRefArg(0));
    EXPECT_FALSE(method->IsByRefArg(1));
    EXPECT_TRUE(method->IsByRefArg(2));
    EXPECT_FALSE(method->IsByRefArg(3));
    // Descendants with the same argument count follow.
    EXPECT_EQ(family.derived.MethodByName(QStringLiteral("Swap"))->ByRefArgMask, 0b101u);

    // The mask takes the index modulo 32; only existing arguments get a
    // by-reference definition.
    method->SetVarArgs({33});
    EXPECT_EQ(method->ByRefArgMask, 0b10u);
    EXPECT_EQ(method->ArgDefs.Items(1).Modifier, moNone);
    EXPECT_FALSE(method->IsByRefArg(33));
    EXPECT_FALSE(method->IsByRefArg(0));
}

TEST(ClassRegistry, ByReferenceArgumentsKeepTheHintGivenBefore)
{
    struct Case {
        const char *label;
        // Set straight on ArgCount, not through SetArgCount, between the hint and SetVarArgs.
        int argCountAfterHint; // the count a host may set directly after the hint
        QStringList names;
        QList<TseArgumentModifier> modifiers;
    };
    // With three hint pieces, the count after the hint decides the number of definitions: raised
    // to 4 gives a blank fourth, lowered to 2 drops C; arguments 0 and 2 are marked only where
    // they exist.
    const Case cases[] = {
        {"hint for every argument", 3, {"A", "B", "C"}, {moVar, moNone, moVar}},
        {"argument count raised after the hint", 4, {"A", "B", "C", ""}, {moVar, moNone, moVar, moNone}},
        {"argument count lowered after the hint", 2, {"A", "B"}, {moVar, moNone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Family family;
        TseMethod *method = family.base.DefineMethod(QStringLiteral("Swap"), 3, engine::tkNone, nullptr, tagged(0),
                                                     false, 0, QStringLiteral("A: Integer; B: string; C: Double"));
        method->ArgCount = c.argCountAfterHint;
        method->SetVarArgs({0, 2});
        ASSERT_EQ(method->ArgDefs.Count(), int(c.names.size()));
        for (int i = 0; i < method->ArgDefs.Count(); ++i) {
            EXPECT_EQ(method->ArgDefs.Items(i).Name, c.names[i]) << i;
            EXPECT_EQ(method->ArgDefs.Items(i).Modifier, c.modifiers[i]) << i;
        }
        // In every case B keeps the type name "string" from the hint.
        EXPECT_EQ(method->ArgDefs.Items(1).DataTypeName, QStringLiteral("string"));
    }
}

TEST(ClassRegistry, MembersDefinedLaterArePassedOnToDescendantsThatLackThem)
{
    Family family;
    // The derived class defines "Own" before the base does; the base's later "Own" must not
    // replace it, while "Shared" and "Width", which the derived class lacks, are passed on.
    family.derived.DefineMethod(QStringLiteral("Own"), 0, engine::tkNone, nullptr, tagged(1));
    family.base.DefineMethod(QStringLiteral("Shared"), 0, engine::tkNone, nullptr, tagged(2));
    family.base.DefineMethod(QStringLiteral("Own"), 0, engine::tkNone, nullptr, tagged(3));
    family.base.DefineIntegerProp(QStringLiteral("Width"), tagged(4), nullptr);

    ASSERT_NE(family.derived.MethodByName(QStringLiteral("Shared")), nullptr);
    EXPECT_EQ(tagOf(family.derived.MethodByName(QStringLiteral("Shared"))->Proc), 2);
    EXPECT_EQ(tagOf(family.derived.MethodByName(QStringLiteral("Own"))->Proc), 1);
    EXPECT_EQ(tagOf(family.derived.PropertyByName(QStringLiteral("Width"))->Getter), 4);

    // The default property is set on the base after linking; the derived class's default must be
    // its own copy of Items, found by its own lookup.
    TseProperty *items = family.base.DefineIntegerProp(QStringLiteral("Items"), tagged(5), nullptr);
    family.base.SetDefaultProperty(items);
    EXPECT_EQ(family.derived.DefaultProperty(), family.derived.PropertyByName(QStringLiteral("Items")));

    // A class that describes no host class keeps what it gets.
    TseClasses plain;
    // These classes have no ClassRef, so a method the base defines after linking does not reach
    // the descendant, though the ancestor link itself is in place.
    TseClass &base = plain.Add(QStringLiteral("TBase"));
    TseClass &derived = plain.Add(QStringLiteral("TDerived"));
    derived.AncestorName = base.Name();
    derived.LinkToAncestor();
    base.DefineMethod(QStringLiteral("Late"), 0, engine::tkNone, nullptr, tagged(6));
    EXPECT_EQ(derived.MethodByName(QStringLiteral("Late")), nullptr);
    EXPECT_EQ(derived.Ancestor(), &base);
}

TEST(ClassRegistry, LinkingCopiesTheAncestorsMembers)
{
    TseClasses classes;
    TseClass &base = classes.Add(QStringLiteral("TBase"));
    // Two arguments, DefArgCount 1 and a hint naming A and B; the copy must carry all three.
    base.DefineMethod(QStringLiteral("Run"), 2, engine::tkInteger, nullptr, tagged(1), false, 1, QStringLiteral("A; B"));
    TseProperty *items = base.DefineIntegerProp(QStringLiteral("Items"), tagged(2), tagged(2));
    items->IndexCount = 1;
    base.SetDefaultProperty(items);
    base.AddConstant(QStringLiteral("Limit"), Value::makeInteger(7));

    // The library name is set only while TDerived is added, so copies made into it take "Lib", not
    // the base's empty context.
    classes.LibraryNameUnderRegistration = QStringLiteral("Lib");
    TseClass &derived = classes.Add(QStringLiteral("TDerived"));
    classes.LibraryNameUnderRegistration.clear();
    // The ancestor name is given in lower case; linking finds the base regardless of case.
    derived.AncestorName = QStringLiteral("tbase");
    derived.LinkToAncestor();
    // Linking twice must not copy twice: one method, two properties (Items and Limit) and one
    // descendant entry on the base.
    derived.LinkToAncestor();

    ASSERT_EQ(derived.MethodCount(), 1);
    const TseMethod &run = derived.Method(0);
    EXPECT_EQ(run.ArgCount, 2);
    EXPECT_EQ(run.DefArgCount, 1);
    EXPECT_EQ(run.ArgDefs.Items(1).Name, QStringLiteral("B"));
    EXPECT_EQ(run.LibContext, QStringLiteral("Lib"));
    EXPECT_EQ(tagOf(run.Proc), 1);
    ASSERT_EQ(derived.PropertyCount(), 2);
    EXPECT_EQ(derived.DefaultProperty(), derived.PropertyByName(QStringLiteral("Items")));
    EXPECT_EQ(derived.DefaultProperty()->IndexCount, 1);
    ASSERT_EQ(base.Descendants().size(), 1u);

    // The copy of a constant reads its own value.
    TseProperty *limit = derived.PropertyByName(QStringLiteral("Limit"));
    limit->StoredValue = Value::makeInteger(8);
    regtest::FakeHostCall call;
    call.run(limit->Getter);
    EXPECT_EQ(engine::VariantToInt(call.result()), 8);
    call.run(base.PropertyByName(QStringLiteral("Limit"))->Getter);
    EXPECT_EQ(engine::VariantToInt(call.result()), 7);

    // Storing a value again reaches the copies.
    base.PropertyByName(QStringLiteral("Limit"))->StoreValue(Value::makeInteger(9));
    call.run(limit->Getter);
    EXPECT_EQ(engine::VariantToInt(call.result()), 9);
}

TEST(ClassRegistry, CastFromStringWalksTheAncestors)
{
    Family family;
    // The cast matches the class's own name or an ancestor's, ignoring case; a base never casts to
    // a descendant.
    EXPECT_EQ(family.derived.CastFromString(QStringLiteral("tbase")), &family.base);
    EXPECT_EQ(family.derived.CastFromString(QStringLiteral("TDerived")), &family.derived);
    EXPECT_EQ(family.base.CastFromString(QStringLiteral("TDerived")), nullptr);
}

TEST(ClassRegistry, RemovingAClassLeavesNoReferenceToIt)
{
    Family family;
    TseClass &user = family.classes.Add(QStringLiteral("TUser"));
    TseProperty *property = user.DefineObjectProp(QStringLiteral("Base"), tagged(0), nullptr, nullptr);
    // A member that names the base through VirtualClass; removing the base must clear it to null.
    property->VirtualClass = &family.base;
    const int count = family.classes.Count();
    // Removing the base also clears the derived class's Ancestor link.
    family.classes.Remove(&family.base);
    EXPECT_EQ(property->VirtualClass, nullptr);
    EXPECT_EQ(family.derived.Ancestor(), nullptr);
    family.classes.Remove(&family.derived);
    // Removing both classes lowers the count by 2 and leaves no entry named TDerived.
    EXPECT_EQ(family.classes.Count(), count - 2);
    EXPECT_EQ(family.classes.IndexOf(QStringLiteral("TDerived")), -1);
}

TEST(ClassRegistry, EntriesNearAStoredIndex)
{
    TseClasses classes;
    // Items 0 to 3 are named A, B, A and C, so the name A appears twice.
    for (const char *name : {"A", "B", "A", "C"})
        classes.Add(QLatin1String(name));
    // The stored index matches, ignoring case, so item 2 itself is returned.
    EXPECT_EQ(classes.ClassNear(2, QStringLiteral("a")), &classes.Items(2));
    // Item 3 is C, so the nearest A is item 2, one step down.
    EXPECT_EQ(classes.ClassNear(3, QStringLiteral("A")), &classes.Items(2));
    // Item 1 is B, with an A one step away on each side; item 0, the lower index, is returned.
    EXPECT_EQ(classes.ClassNear(1, QStringLiteral("A")), &classes.Items(0));
    // An index past the end still finds C at item 3; a name found nowhere gives null.
    EXPECT_EQ(classes.ClassNear(9, QStringLiteral("C")), &classes.Items(3));
    EXPECT_EQ(classes.ClassNear(0, QStringLiteral("D")), nullptr);
    // Indexes read from a damaged image stay cheap and defined.
    EXPECT_EQ(classes.ClassNear(INT_MAX, QStringLiteral("C")), &classes.Items(3));
    EXPECT_EQ(classes.ClassNear(INT_MIN, QStringLiteral("A")), &classes.Items(0));
    EXPECT_EQ(classes.ClassNear(INT_MAX, QStringLiteral("D")), nullptr);
}

TEST(ClassRegistry, LibraryContexts)
{
    TseClasses classes;
    classes.LibraryNameUnderRegistration = QStringLiteral("Math");
    // While LibraryNameUnderRegistration is set, the class, its method and its constant all take
    // "Math" as their context; a class added after it is cleared has an empty one.
    TseClass &entry = classes.Add(QStringLiteral("TMath"));
    TseMethod *method = entry.DefineMethod(QStringLiteral("Sin"), 1, engine::tkFloat, nullptr, tagged(0));
    TseProperty *property = entry.AddConstant(QStringLiteral("Pi"), Value::makeDouble(3.14));
    classes.LibraryNameUnderRegistration.clear();
    TseClass &later = classes.Add(QStringLiteral("TLater"));
    EXPECT_EQ(entry.LibContext, QStringLiteral("Math"));
    EXPECT_EQ(method->LibContext, QStringLiteral("Math"));
    EXPECT_EQ(property->LibContext, QStringLiteral("Math"));
    EXPECT_EQ(later.LibContext, QString());
}

// ---- values on properties -------------------------------------------------------------------

TEST(ClassRegistryValues, ConstantsAndObjects)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TGlobals"));
    regtest::FakeHostCall call;

    // The constant's getter returns the value it was added with, 42.
    call.run(entry.AddConstant(QStringLiteral("Answer"), Value::makeInteger(42))->Getter);
    EXPECT_EQ(engine::VariantToInt(call.result()), 42);

    auto object = std::make_unique<regtest::TTestBase>();
    // The property is read-only, typed tkClass, with the class taken from the object's
    // meta-object.
    TseProperty *property = entry.AddObject(QStringLiteral("Main"), object.get());
    EXPECT_EQ(property->DataType, engine::tkClass);
    EXPECT_EQ(property->PropertyClass, &regtest::TTestBase::staticMetaObject);
    EXPECT_FALSE(property->Writeable());
    call.run(property->Getter);
    EXPECT_EQ(engine::VariantToObject(call.result()), object.get());
    // Gone objects read as nil, never as a dangling reference.
    object.reset();
    call.run(property->Getter);
    EXPECT_EQ(engine::VariantToObject(call.result()), nullptr);
}

TEST(ClassRegistryValues, Enumerations)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TGlobals"));
    // Adding the enumeration for bool adds no properties.
    entry.AddEnumeration(QMetaType::fromType<bool>());
    EXPECT_EQ(entry.PropertyCount(), 0);

    // The TColor enumeration adds one constant per enumerator, 3 in all, named as the enumerators
    // and read as integers 0, 1 and 2.
    entry.AddEnumeration(QMetaType::fromType<regtest::TTestHost::TColor>());
    ASSERT_EQ(entry.PropertyCount(), 3);
    regtest::FakeHostCall call;
    const char *names[] = {"clRed", "clGreen", "clBlue"};
    for (int i = 0; i < 3; ++i) {
        call.run(entry.PropertyByName(QLatin1String(names[i]))->Getter);
        EXPECT_EQ(call.result().type(), engine::varInteger);
        EXPECT_EQ(engine::VariantToInt(call.result()), i);
    }

    // Both int and TStyles are refused with EseDefinitionError and the same message; reaching
    // ADD_FAILURE means no error was thrown.
    for (QMetaType wrong : {QMetaType::fromType<int>(), QMetaType::fromType<regtest::TTestHost::TStyles>()}) {
        try {
            entry.AddEnumeration(wrong);
            ADD_FAILURE() << wrong.name();
        } catch (const EseDefinitionError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Definition ERROR\r\nInvalid type information on call to AddEnumeration"));
        }
    }
}

TEST(ClassRegistryValues, HostVariables)
{
    TseClasses classes;
    TseClass &entry = classes.Add(QStringLiteral("TGlobals"));
    Value variant = Value::makeUString(QStringLiteral("v"));
    double number = 1.5;
    QString text = QStringLiteral("t");
    std::int32_t integer = 3;
    bool flag = false;
    // Each property is bound to the host variable at that address: its setter writes the variable,
    // converting the value, and its getter reads it back.
    entry.AddVariable(QStringLiteral("V"), &variant);
    entry.AddVariable(QStringLiteral("D"), &number);
    entry.AddVariable(QStringLiteral("S"), &text);
    entry.AddVariable(QStringLiteral("I"), &integer);
    entry.AddVariable(QStringLiteral("B"), &flag);

    struct Row {
        const char *name;
        Value assigned;
        const char *read;
    } rows[] = {
        {"V", Value::makeInteger(5), "Integer:5"},
        {"D", Value::makeUString(QStringLiteral("2,5")), "Double:2.5"},
        {"S", Value::makeInteger(12), "UnicodeString:12"},
        {"I", Value::makeDouble(2.5), "Integer:2"},
        {"B", Value::makeInteger(7), "Boolean:True"},
    };
    regtest::FakeHostCall call;
    for (const Row &row : rows) {
        TseProperty *property = entry.PropertyByName(QLatin1String(row.name));
        ASSERT_TRUE(property->Readable() && property->Writeable());
        // The setter takes the value as its one argument; args are cleared before running the
        // getter, which takes none.
        call.args = {row.assigned};
        call.run(property->Setter);
        call.args.clear();
        call.run(property->Getter);
        EXPECT_EQ(engine::VariantDebugText(call.result()), QLatin1String(row.read)) << row.name;
    }
    // The host variables themselves changed, not just what the properties read.
    EXPECT_EQ(integer, 2);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, QStringLiteral("12"));

    try {
        // A null address is refused with EseDefinitionError.
        entry.AddVariable(QStringLiteral("X"), static_cast<double *>(nullptr));
        ADD_FAILURE();
    } catch (const EseDefinitionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Definition ERROR\r\nVariable is unassigned or not a variant"));
    }
}

// ---- default instances -----------------------------------------------------------------------

TEST(DefaultInstances, AddingHostObjects)
{
    TseClasses classes;
    TseObjects instances(&classes);
    try {
        // A null instance is refused with EseDefinitionError.
        instances.Add(nullptr, QString());
        ADD_FAILURE();
    } catch (const EseDefinitionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Definition ERROR\r\nInvalid veVaruzo default instance"));
    }

    auto host = std::make_unique<regtest::TTestHost>();
    // With an empty name the instance takes its class name from the meta-object, and its class
    // entry points at that meta-object.
    TseObject &first = instances.Add(host.get(), QString());
    EXPECT_EQ(first.Name, QStringLiteral("TTestHost"));
    ASSERT_NE(first.seClass, nullptr);
    EXPECT_EQ(first.seClass->ClassRef, &regtest::TTestHost::staticMetaObject);
    EXPECT_EQ(first.Instance, host.get());
    // The same name again gives the instance already there.
    regtest::TTestHost other;
    // Adding under a name already used, in any case, gives back the first entry rather than a new
    // one.
    EXPECT_EQ(&instances.Add(&other, QStringLiteral("ttesthost")), &first);

    // The third argument names an alias class, which is made with the TTestHost class entry as its
    // ancestor.
    TseObject &aliased = instances.Add(&other, QStringLiteral("Other"), QStringLiteral("THostAlias"));
    EXPECT_EQ(aliased.seClass->Name(), QStringLiteral("THostAlias"));
    EXPECT_EQ(aliased.seClass->Ancestor(), first.seClass);

    // After the host object is destroyed, both Instance and QtInstance read null.
    host.reset();
    EXPECT_EQ(first.Instance, nullptr);
    EXPECT_EQ(first.QtInstance(), nullptr);
}

TEST(DefaultInstances, SearchesGoFromTheLastToTheFirst)
{
    TseClasses classes;
    TseObjects instances(&classes);
    TseClass &a = classes.Add(QStringLiteral("TA"));
    TseClass &b = classes.Add(QStringLiteral("TB"));
    a.DefineMethod(QStringLiteral("Run"), 0, engine::tkNone, nullptr, tagged(1));
    b.DefineMethod(QStringLiteral("Run"), 0, engine::tkNone, nullptr, tagged(2));
    a.DefineIntegerProp(QStringLiteral("OnlyA"), tagged(3), nullptr);
    // Instances 0, 1 and 2 use classes TA, TB and TA; searches start at index 2 and go down.
    instances.Add(QStringLiteral("First"), nullptr, &a);
    instances.Add(QStringLiteral("Second"), nullptr, &b);
    instances.Add(QStringLiteral("Third"), nullptr, &a);

    TseMethod *method = nullptr;
    // Both classes define Run, so the search stops at index 2, whose class TA gives tag 1.
    EXPECT_EQ(instances.FindInstanceByMethodName(QStringLiteral("run"), method), 2);
    EXPECT_EQ(tagOf(method->Proc), 1);
    TseProperty *property = nullptr;
    EXPECT_EQ(instances.FindInstanceByPropertyName(QStringLiteral("OnlyA"), property), 2);
    // When nothing matches the result is -1 and the out parameter is set to null.
    EXPECT_EQ(instances.FindInstanceByPropertyName(QStringLiteral("Nothing"), property), -1);
    EXPECT_EQ(property, nullptr);
    EXPECT_EQ(instances.FindInstanceByClassName(QStringLiteral("tb")), 1);
    EXPECT_EQ(instances.FindInstanceByClassName(QStringLiteral("TC")), -1);

    TseObject &first = instances.Items(0);
    try {
        // TTestDerived has no class entry in this registry, so setting it throws, naming the class
        // in the message.
        first.SetClass(classes, &regtest::TTestDerived::staticMetaObject);
        ADD_FAILURE();
    } catch (const EseDefinitionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Definition ERROR\r\nUndefined default instance class 'TTestDerived'"));
    }
}

// ---- classes of member values --------------------------------------------------------------------

TEST(MemberValueClasses, ResolvedLoadedOrLateBound)
{
    TseClasses classes;
    TseClass &owner = classes.Add(QStringLiteral("TOwner"));
    TseProperty *buddy = owner.DefineObjectProp(QStringLiteral("Buddy"), tagged(0), nullptr,
                                                &regtest::TTestBase::staticMetaObject);
    TseProperty *untyped = owner.DefineObjectProp(QStringLiteral("Thing"), tagged(0), nullptr, nullptr);
    TseProperty *variant = owner.DefineVariantProp(QStringLiteral("Tag"), tagged(0), nullptr);
    TseProperty *number = owner.DefineIntegerProp(QStringLiteral("Count"), tagged(0), nullptr);
    TseMethod *make = owner.DefineMethod(QStringLiteral("Make"), 0, engine::tkClass,
                                         &regtest::TTestHost::staticMetaObject, tagged(0));

    // An untyped object property and a variant property both resolve to the shared late-bound
    // class; an integer property has no class; neither case adds an implicit class.
    EXPECT_EQ(untyped->UpdateObjectInfo(), &LateBoundClass());
    EXPECT_EQ(variant->UpdateObjectInfo(), &LateBoundClass());
    EXPECT_EQ(number->UpdateObjectInfo(), nullptr);
    EXPECT_EQ(classes.ImplicitClassCount(), 0);

    // The class named by Buddy's meta-object is loaded as an implicit class and stored in
    // VirtualClass; its reference records the member that caused the load: property Buddy, its
    // index, and its owner TOwner with the owner's index.
    TseClass *loaded = buddy->UpdateObjectInfo();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), QStringLiteral("TTestBase"));
    EXPECT_EQ(buddy->VirtualClass, loaded);
    ASSERT_TRUE(loaded->IsImplicit());
    const TseClassRef &ref = *loaded->ImplicitClassRef();
    EXPECT_EQ(ref.ClassIndex, loaded->Index());
    EXPECT_FALSE(ref.ElementIsMethod);
    EXPECT_EQ(ref.ElementName, QStringLiteral("Buddy"));
    EXPECT_EQ(ref.ElementIndex, buddy->Index());
    EXPECT_EQ(ref.ElementClassName, QStringLiteral("TOwner"));
    EXPECT_EQ(ref.ElementClassIndex, owner.Index());

    // TTestHost derives from TTestBase, which is loaded already, not implicitly again.
    TseClass *host = make->UpdateObjectInfo();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Name(), QStringLiteral("TTestHost"));
    EXPECT_EQ(host->Ancestor(), loaded);
    EXPECT_TRUE(host->ImplicitClassRef()->ElementIsMethod);
    EXPECT_EQ(classes.ImplicitClassCount(), 2);
    // A second resolution keeps what the first found.
    EXPECT_EQ(make->UpdateObjectInfo(), host);
    EXPECT_EQ(classes.Count(), 3);
}
