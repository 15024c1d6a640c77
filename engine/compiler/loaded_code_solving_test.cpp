// Class and member references of loaded code are found by name, starting
// at the stored position, in a registry that may have changed since the code
// was compiled.

#include "engine/compiler/code_stream.h"
#include "engine/compiler/loaded_code_solving.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/compiler_fixture.h"

#include <QObject>

#include <climits>
#include <set>

using namespace testsupport;

namespace {

// ---- the outward search ----------------------------------------------------

struct OutwardCase {
    int count;
    int start;
    // The indices for which the predicate holds; expected is what FindIndexOutward must return, -1
    // when none matches.
    std::set<int> matching;
    int expected;
};

class OutwardSearch : public ::testing::TestWithParam<OutwardCase> {};

TEST_P(OutwardSearch, TakesTheNearestMatchBelowFirstAndNeverProbesTwice)
{
    const OutwardCase &c = GetParam();
    // Each index is probed at most once, so the probes cannot exceed count.
    int probes = 0;
    const int found = FindIndexOutward(c.count, c.start, [&](int i) {
        ++probes;
        // A probe outside 0..count-1 would mean the clamp and bounds checks let an index through.
        EXPECT_TRUE(i >= 0 && i < c.count) << "probed " << i;
        return c.matching.count(i) > 0;
    });
    EXPECT_EQ(found, c.expected);
    EXPECT_LE(probes, c.count);
}

// With start 99 the start clamps to 5: distance 1 probes 4, distance 2 probes 3 and matches. With
// -50 it clamps to -1: distance 1 probes 0, distance 2 probes 1, which comes before 3. With count
// 0 the start clamps to 0, out of range, and the loop never runs.
INSTANTIATE_TEST_SUITE_P(Table, OutwardSearch,
                         ::testing::Values(OutwardCase{5, 2, {2, 1}, 2},      // the stored position itself
                                           OutwardCase{5, 2, {1, 3}, 1},      // below before above
                                           OutwardCase{5, 2, {3, 0}, 3},      // nearer wins
                                           OutwardCase{5, 2, {0, 4}, 0},      //
                                           OutwardCase{5, 0, {4}, 4},         // to the far end
                                           OutwardCase{5, 99, {1, 3}, 3},     // past the end: from the top
                                           OutwardCase{5, -50, {1, 3}, 1},    // before the start: from 0
                                           OutwardCase{5, INT_MAX, {0}, 0},   //
                                           OutwardCase{5, INT_MIN, {4}, 4},   //
                                           OutwardCase{5, 2, {}, -1},         //
                                           OutwardCase{0, 0, {0}, -1}));

// ---- solving instructions of loaded code ---------------------------------------

class LoadedSolving : public CompilerFixture {
protected:
    // A second scripter with its own registry; `loaded` is its current script and receives the
    // code.
    std::unique_ptr<TseCustomScripter> loader = MakeMiniScripter();
    TseScript &loaded = *loader->CurrentScript;

    // The listing, compiled against this fixture's registry, loaded into
    // `loaded`.
    void load(const QStringList &listing)
    {
        // Assembled against the fixture's registry, so the stored indexes are the compiler's, then
        // carried through a code image into `loaded`, whose registry may differ.
        Assemble(script, listing);
        loaded.LoadCodeFromStream(WriteCodeImage(script));
    }

    const TSimplifiedCode &code(int index) { return *loaded.Instructions().At(index); }

    // The undecorated text of the run-time error that solving raises.
    QString solvingError(const std::function<void()> &solve)
    {
        try {
            solve();
        } catch (const EseScripterRuntime &error) {
            // The message before the run-time decoration, so tests compare the bare texts of the
            // Loaded...NotRegisteredMessage helpers.
            return error.OriginalMessage;
        }
        // Reached only when solve returns without a run-time error.
        ADD_FAILURE() << "no run-time error";
        return QString();
    }
};

TEST_F(LoadedSolving, ShiftedClassesAndReorderedMembersAreFoundByName)
{
    TseClass &foo = scripter->Classes().Add(QStringLiteral("TFoo"));
    foo.AddMethod(QStringLiteral("Alpha"));
    TseMethod &run = foo.AddMethod(QStringLiteral("Run"));
    TseProperty &size = foo.AddProperty(QStringLiteral("Size"));
    TseProperty &color = foo.AddProperty(QStringLiteral("Color"));
    // Packs a member with TFoo's index in the compiling registry, as compiled code stores it.
    const auto ref = [&](int member, TMemberRefKind kind) {
        return QString::number(PackMemberReference(member, foo.Index(), kind));
    };
    // The CallClassProc names its class 'tfoo' in lower case, so the class match must ignore case.
    load({QStringLiteral("PushClass int=%1 str='TFoo'").arg(foo.Index()),
          QStringLiteral("CallProc int=-1 int3=%1 str='Run' str2='TFoo'").arg(ref(run.Index(), mrMethodCall)),
          QStringLiteral("CallProc int=-1 int3=%1 str='Size' str2='TFoo'").arg(ref(size.Index(), mrPropertyRead)),
          QStringLiteral("CallClassProc int=%1 int3=%2 str='Color' str2='tfoo'")
              .arg(foo.Index())
              .arg(ref(color.Index(), mrPropertyWrite))});

    // The loading scripter registered one more class first and its members
    // in another order.
    loader->Classes().Add(QStringLiteral("TPadding"));
    // TPadding, registered first, moves TFOO off the compiled index, and the members come in
    // another order; matching must go by name, ignoring case ('run', 'TFOO').
    TseClass &loadedFoo = loader->Classes().Add(QStringLiteral("TFOO"));
    TseMethod &loadedRun = loadedFoo.AddMethod(QStringLiteral("run"));
    loadedFoo.AddMethod(QStringLiteral("Alpha"));
    TseProperty &loadedColor = loadedFoo.AddProperty(QStringLiteral("Color"));
    loadedFoo.AddProperty(QStringLiteral("Other"));
    TseProperty &loadedSize = loadedFoo.AddProperty(QStringLiteral("Size"));
    // Guards the premise: with equal indexes the class would be found by position alone.
    ASSERT_NE(loadedFoo.Index(), foo.Index());

    EXPECT_EQ(SolveLoadedClassOperand(loaded, code(0)), &loadedFoo);

    const TLoadedMemberReference method = SolveLoadedMemberReference(loaded, code(1));
    EXPECT_EQ(method.Kind, mrMethodCall);
    EXPECT_EQ(method.Class, &loadedFoo);
    EXPECT_EQ(method.Method, &loadedRun);
    EXPECT_EQ(method.Property, nullptr);

    // Kind mrPropertyRead sends the search to the properties, where Size is found by name.
    const TLoadedMemberReference getter = SolveLoadedMemberReference(loaded, code(2));
    EXPECT_EQ(getter.Kind, mrPropertyRead);
    EXPECT_EQ(getter.Property, &loadedSize);

    // code(3) is a CallClassProc: its class operand comes from vString2, 'tfoo', matched to TFOO;
    // its write kind is searched among properties.
    EXPECT_EQ(SolveLoadedClassOperand(loaded, code(3)), &loadedFoo);
    const TLoadedMemberReference setter = SolveLoadedMemberReference(loaded, code(3));
    EXPECT_EQ(setter.Kind, mrPropertyWrite);
    EXPECT_EQ(setter.Property, &loadedColor);
}

TEST_F(LoadedSolving, WhatTheRegistryLacksIsARunTimeError)
{
    TseClass &foo = scripter->Classes().Add(QStringLiteral("TFoo"));
    const int index = foo.Index();
    // All four instructions store the fixture TFoo's index, but none of TGone, Vanished, Gone or
    // TMissing is in the loader's registry.
    load({QStringLiteral("CastClass int=%1 str='TGone'").arg(index),
          QStringLiteral("CallProc int=-1 int3=%1 str='Vanished' str2='TFoo'")
              .arg(PackMemberReference(0, index, mrMethodCall)),
          QStringLiteral("CallProc int=-1 int3=%1 str='Gone' str2='TFoo'").arg(PackMemberReference(2, index, mrPropertyWrite)),
          QStringLiteral("CallProc int=-1 int3=%1 str='Run' str2='TMissing'")
              .arg(PackMemberReference(0, index, mrMethodCall))});
    // The loader's classes are added after loading; solving reads the registry only when it is
    // called.
    TseClass &loadedFoo = loader->Classes().Add(QStringLiteral("TFoo"));
    loadedFoo.AddMethod(QStringLiteral("Run"));
    loadedFoo.AddProperty(QStringLiteral("Size"));

    EXPECT_EQ(solvingError([&] { SolveLoadedClassOperand(loaded, code(0)); }),
              QStringLiteral("Error in loaded compiled code: Class \"TGone\" not registered"));
    EXPECT_EQ(solvingError([&] { SolveLoadedMemberReference(loaded, code(1)); }),
              QStringLiteral("Error in loaded compiled code: Method \"TFoo.Vanished\" not registered"));
    // Gone is stored with a write kind, so it is reported as a property, not a method.
    EXPECT_EQ(solvingError([&] { SolveLoadedMemberReference(loaded, code(2)); }),
              QStringLiteral("Error in loaded compiled code: Property \"TFoo.Gone\" not registered"));
    // The class miss is reported before any member is looked up, even though Run exists in TFoo.
    EXPECT_EQ(solvingError([&] { SolveLoadedMemberReference(loaded, code(3)); }),
              QStringLiteral("Error in loaded compiled code: Class \"TMissing\" not registered"));
}

TEST_F(LoadedSolving, TheInternalObjectIsAlwaysTheLoadingScriptsOwn)
{
    QObject helper;
    // AddObject gives the internal class a property Helper, packed below with the internal class's
    // serial name in vString2.
    script.AddObject(QStringLiteral("Helper"), &helper);
    TseClass &internal = script.InternalClass();
    const TseProperty &property = *internal.PropertyByName(QStringLiteral("Helper"));
    load({QStringLiteral("CallProc int=-2 int3=%1 str='Helper' str2='%2'")
              .arg(PackMemberReference(property.Index(), internal.Index(), mrPropertyRead))
              .arg(internal.Name())});
    // The loader's registry has a class at the stored position too, and even
    // one named like the compiling script's internal class.
    loader->Classes().Add(internal.Name());
    // The loading script needs its own Helper, because the property is searched in its own
    // internal class, not in the registry entry that carries the stored name.
    loaded.AddObject(QStringLiteral("Helper"), &helper);

    const TLoadedMemberReference reference = SolveLoadedMemberReference(loaded, code(0));
    // The internal-object name check runs before any registry search, so the same-named class
    // added above is not chosen.
    EXPECT_EQ(reference.Class, &loaded.InternalClass());
    EXPECT_EQ(reference.Property, loaded.InternalClass().PropertyByName(QStringLiteral("Helper")));
}

TEST_F(LoadedSolving, OpenReferencesStayOpen)
{
    // int3=2 with no class name holds kind 2 alone, an open property write; PushClass int=-1 is an
    // open class; CallClassProc int3=3 has no class name at all.
    load({QStringLiteral("CallProc int=-1 byte=255 int3=2 str='Caption'"), QStringLiteral("PushClass int=-1 str='TLater'"),
          QStringLiteral("CallClassProc int=0 int3=3 str='Create'")});
    const TLoadedMemberReference late = SolveLoadedMemberReference(loaded, code(0));
    EXPECT_EQ(late.Kind, mrPropertyWrite);
    EXPECT_EQ(late.Class, nullptr);
    EXPECT_EQ(late.Property, nullptr);
    EXPECT_EQ(SolveLoadedClassOperand(loaded, code(1)), nullptr);
    // A class call has no late-bound form: without a class name it is an error.
    EXPECT_EQ(solvingError([&] { SolveLoadedMemberReference(loaded, code(2)); }),
              QStringLiteral("Error in loaded compiled code: Class \"\" not registered"));
}

} // namespace
