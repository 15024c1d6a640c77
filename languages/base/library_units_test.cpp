// Script units: base-language scripts of the same scripter, or files on the
// library search path, that serve other scripts through uses clauses; a class
// script's routines as the methods of its objects; units of loaded compiled
// code; and what becomes of the scripts compiled against a unit when the unit
// changes.

#include "engine/compiler/script.h"
#include "engine/libraries/script_based_library.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"
#include "languages/base/pascal_script.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a base-language KSTScripter whose main script is its CurrentScript, a host object
// that exposes Emit, and a temporary folder for unit files.
class ScriptUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers a host class with a single method, Emit, whose output in emitted is what every
        // test checks.
        TseClass &hostClass = scripter.Classes().Add(QStringLiteral("TUnitTestHost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        // Captures the fixture, so calls made from scripts append to this test's emitted list;
        // VariantToStr turns an integer argument into text such as 21.
        emitMethod.Proc = [this](TseVirtualMachine &machine) {
            emitted << engine::VariantToStr(machine.GetInputArg(0));
        };
        // Binding Host as a default instance lets scripts call Emit without a qualifier, as every
        // source here does.
        scripter.DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    }

    // A script of the scripter serving as the unit of that name.
    TseScript &addUnit(const QString &name, const QString &source)
    {
        // The new script joins the scripter's Scripts list, and UnitName is the name a uses clause
        // finds it by; it is not compiled here.
        TseScript &unit = scripter.Scripts().Add();
        unit.UnitName = name;
        unit.SetSourceText(source);
        return unit;
    }
    // Compiles main first, so compile errors surface before anything runs, and then runs the
    // scripter.
    void run(const QString &source)
    {
        main.SetSourceText(source);
        main.Compile();
        scripter.Execute();
    }
    // Writes the text as UTF-8 into the temporary folder and returns the full path; a failed open
    // is recorded, but the path is still returned.
    QString write(const QString &fileName, const QString &text)
    {
        QFile file(folder.filePath(fileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    }
    // Points unit lookup at the temporary folder, with .pas for source units, .kbc for compiled
    // code, and UseScriptFiles switched on.
    void searchFolder()
    {
        scripter.LibOptions().SearchPath = {folder.path()};
        scripter.LibOptions().SourceFileExt = QStringLiteral(".pas");
        scripter.LibOptions().CompiledFileExt = QStringLiteral(".kbc");
        scripter.LibOptions().UseScriptFiles = true;
    }
    // Returns the message of the EseCompileError raised when compiling main. Any other exception
    // passes through, and a source that compiles records a failure and yields an empty string.
    QString compileError(const QString &source)
    {
        try {
            main.SetSourceText(source);
            main.Compile();
        } catch (const EseCompileError &error) {
            return error.message();
        }
        ADD_FAILURE() << "no compile error";
        return QString();
    }

    // Declared before scripter, so it is destroyed after the scripter that holds a pointer to it
    // as the Host instance.
    QObject host;
    KSTScripter scripter{slPascal};
    // Members are built in declaration order, so scripter exists before this reference is taken
    // from its CurrentScript, and the two must stay in this order.
    TseScript &main = *scripter.CurrentScript;
    QStringList emitted;
    // Removed with its contents when the fixture is destroyed, taking the unit files with it.
    QTemporaryDir folder;
};

// Total counts the calls of Add, and Add's first parameter is var, so the caller's variable
// changes.
const QString kCountersUnit = QStringLiteral(
    "var Total: Integer;\r\n"
    "procedure Add(var target: Integer; amount: Integer); begin target := target + amount; Total := Total + 1; "
    "end;\r\n"
    "function Twice(n: Integer): Integer; begin Result := n * 2; end;\r\n"
    "begin end.");

TEST_F(ScriptUnits, AUnitOfTheScripterServesItsRoutinesAndGlobals)
{
    TseScript &unit = addUnit(QStringLiteral("Counters"), kCountersUnit);
    // Traced: a is 5. Add(a, 10) makes a 15 and Total 1. Counters.Add(a, Twice(3)) adds 6, giving
    // 21 and Total 2. Counters.Twice(21) is 42. Unqualified and unit-qualified calls reach the
    // same routines.
    run(QStringLiteral("uses Counters;\r\n"
                       "var a: Integer;\r\n"
                       "begin\r\n"
                       "  Total := 0; a := 5;\r\n"
                       "  Add(a, 10); Counters.Add(a, Twice(3));\r\n"
                       "  Emit(a); Emit(Total); Emit(Counters.Twice(21));\r\n"
                       "end."));
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("21"), QStringLiteral("2"), QStringLiteral("42")}));
    // The unit's global lives in the unit's own machine.
    EXPECT_EQ(engine::VariantToInt(unit.ScriptInfo().Globals.VariableByName(QStringLiteral("Total"))->Value()), 2);

    // After the run the unit is a library of this scripter, and it must be a script-based one.
    auto *library = qobject_cast<TseScriptBasedLibrary *>(unit.LibraryIn(scripter));
    ASSERT_NE(library, nullptr);
    // The library's class is named by adding the unit name to a fixed prefix.
    EXPECT_EQ(library->NewClass()->Name(), QStringLiteral("TseScriptBasedLibraryCounters"));
    // Only the two routines become methods; the global Total does not.
    EXPECT_EQ(library->MethodList().size(), 2u);
    const TseMethod *add = library->NewClass()->MethodByName(QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->IsByRefArg(1));
    // Argument 0, target, is by reference because of var, while amount stays by value.
    EXPECT_TRUE(add->IsByRefArg(0));
    EXPECT_EQ(add->ArgDefs.Items(0).Name, QStringLiteral("target"));
    EXPECT_EQ(add->ArgDefs.Items(1).DataTypeName, QStringLiteral("Integer"));
    // There are still two scripts, main and the unit, so serving as a library added no script.
    EXPECT_EQ(scripter.Scripts().Count(), 2);
}

TEST_F(ScriptUnits, ChangingTheUnitClearsTheScriptsCompiledAgainstIt)
{
    TseScript &unit = addUnit(QStringLiteral("Counters"), kCountersUnit);
    // With the first unit source, Twice(2) gives 4.
    run(QStringLiteral("uses Counters; begin Emit(Twice(2)); end."));
    ASSERT_TRUE(main.Compiled());

    // New source on the unit cancels its registration and leaves main uncompiled, since main was
    // compiled against the old unit.
    unit.SetSourceText(QStringLiteral("function Twice(n: Integer): Integer; begin Result := n * 20; end;\r\n"
                                      "begin end."));
    EXPECT_FALSE(unit.IsRegisteredAsLibrary(scripter));
    EXPECT_FALSE(main.Compiled());
    // Running again compiles again, against the changed unit.
    scripter.Execute();
    // The second run compiles main against the new Twice, so 2 * 20 gives 40 after the first run's
    // 4.
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("4"), QStringLiteral("40")}));
}

TEST_F(ScriptUnits, AUnitThatUsesItselfIsACircularReference)
{
    // The uses clause names the unit's own UnitName.
    TseScript &unit = addUnit(QStringLiteral("Loop"), QStringLiteral("uses Loop;\r\nbegin end."));
    try {
        unit.Compile();
        ADD_FAILURE() << "no compile error";
    } catch (const EseCompileError &error) {
        // The circular reference arrives as an EseCompileError that carries the unit name and a
        // source position.
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Unit Loop: INTERNAL ERROR\r\nCircular reference for unit Loop..\r\nSource position: 1,10"));
    }
}

TEST_F(ScriptUnits, UnitFilesAreLoadedOnceAndCompiledCodeComesFirst)
{
    searchFolder();
    write(QStringLiteral("Tools.pas"),
          QStringLiteral("function Version: Integer; begin Result := 1; end;\r\nbegin end."));
    // No script named Tools exists, so the uses clause finds Tools.pas on the search path and
    // loads it.
    run(QStringLiteral("uses Tools; begin Emit(Version); end."));
    ASSERT_EQ(scripter.LoadedScripts().size(), 1u);
    TseScript &loaded = *scripter.LoadedScripts().front();
    // The loaded script records the source file it came from.
    EXPECT_EQ(loaded.FileName, folder.filePath(QStringLiteral("Tools.pas")));
    // A second uses of the same file finds the script loaded from it.
    EXPECT_EQ(scripter.LoadLibrary(QStringLiteral("tools")), loaded.LibraryIn(scripter));
    // There are two scripts: main and the one loaded from Tools.pas. Looking the library up again
    // in another letter case found the existing one instead of loading a second.
    EXPECT_EQ(scripter.Scripts().Count(), 2);

    // In a new scripter, the compiled file beside the source is taken.
    TseScript &compiled = scripter.Scripts().Add();
    // Returns 2 rather than the 1 of Tools.pas, so the output shows which file the fresh scripter
    // took.
    compiled.SetSourceText(QStringLiteral("function Version: Integer; begin Result := 2; end;\r\nbegin end."));
    // Saves this script's compiled code as Tools.kbc beside Tools.pas.
    compiled.SaveCodeToFile(folder.filePath(QStringLiteral("Tools.kbc")));
    // The new scripter has nothing loaded yet and gets the same library options, so it searches
    // the same folder.
    KSTScripter fresh(slPascal);
    fresh.SetLibOptions(scripter.LibOptions());
    // SetUp configured only the fixture's scripter, so the host class, Emit and Host are
    // registered again here.
    TseClass &hostClass = fresh.Classes().Add(QStringLiteral("TUnitTestHost"));
    TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
    emitMethod.ArgCount = 1;
    emitMethod.Proc = [this](TseVirtualMachine &machine) { emitted << engine::VariantToStr(machine.GetInputArg(0)); };
    fresh.DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    fresh.CurrentScript->SetSourceText(QStringLiteral("uses Tools; begin Emit(Tools.Version); end."));
    fresh.Compile();
    fresh.Execute();
    // The 1 comes from the first run and the 2 from the compiled file, even though Tools.pas is
    // also present.
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The loaded script records the .kbc path, not the .pas path.
    EXPECT_EQ(fresh.LoadedScripts().front()->FileName, folder.filePath(QStringLiteral("Tools.kbc")));
}

TEST_F(ScriptUnits, AUnitFileThatDoesNotCompileLeavesNothingBehind)
{
    searchFolder();
    // Counted beforehand, so the last check can show that the failed load left no library instance
    // behind.
    const int libraries = scripter.LibraryInstanceCount();
    write(QStringLiteral("Broken.pas"), QStringLiteral("function F: Integer; begin Result := ; end;\r\nbegin end."));
    // The unit's syntax error surfaces as main's compile error, prefixed with the unit name.
    EXPECT_EQ(compileError(QStringLiteral("uses Broken; begin end.")),
              QStringLiteral("Unit Broken: Syntax error.\r\nSource position: 1,38"));
    EXPECT_EQ(scripter.Scripts().Count(), 1);
    EXPECT_TRUE(scripter.LoadedScripts().empty());
    // The library instance count is back to what it was before the failed load.
    EXPECT_EQ(scripter.LibraryInstanceCount(), libraries);
}

TEST_F(ScriptUnits, LoadedCompiledCodeLoadsItsUnits)
{
    searchFolder();
    write(QStringLiteral("Greeter.pas"),
          QStringLiteral("function Greet(who: string): string; begin Result := 'hi ' + who; "
                         "end;\r\nbegin end."));
    // main is never compiled explicitly here, yet the image saved from it still names Greeter as a
    // unit, as the bare scripter below shows.
    main.SetSourceText(QStringLiteral("uses Greeter; begin Emit(Greet('you')); end."));
    QByteArray image;
    main.SaveCodeToStream(image);

    // The loader gets the same search options, so it can find Greeter.pas when the image asks for
    // the unit.
    KSTScripter loader(slPascal);
    loader.SetLibOptions(scripter.LibOptions());
    TseClass &hostClass = loader.Classes().Add(QStringLiteral("TUnitTestHost"));
    TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
    emitMethod.ArgCount = 1;
    emitMethod.Proc = [this](TseVirtualMachine &machine) { emitted << engine::VariantToStr(machine.GetInputArg(0)); };
    loader.DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    loader.LoadCodeFromStream(image);
    // Loading the image loads its one unit.
    ASSERT_EQ(loader.LoadedScripts().size(), 1u);
    loader.Execute();
    // The image runs in the loader and calls the unit's Greet.
    EXPECT_EQ(emitted, QStringList{QStringLiteral("hi you")});

    // Without the unit the image does not load.
    KSTScripter bare(slPascal);
    try {
        // Without these library options Greeter is not found, and loading raises EseInternalError
        // naming the library.
        bare.LoadCodeFromStream(image);
        ADD_FAILURE() << "loaded without its unit";
    } catch (const EseInternalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("INTERNAL ERROR\r\nLibrary 'Greeter' not found"));
    }
    // The failed load leaves the scripter uncompiled.
    EXPECT_FALSE(bare.Compiled());
}

TEST_F(ScriptUnits, AClassScriptsRoutinesAreTheMethodsOfItsObjects)
{
    // The cast reaches ExtractDirective, which belongs to the base-language script type.
    auto &unit = static_cast<TseKSTPascalScript &>(
        addUnit(QStringLiteral("CounterClass"),
                QStringLiteral("var Count: Integer;\r\n"
                               "procedure Increment(by: Integer); begin Count := Count + by; end;\r\n"
                               "function Current: Integer; begin Result := Count; end;\r\n"
                               "begin Count := 100; end.")));
    unit.Compile();
    // The CLASS directive makes the unit a class named TCounter that the main script can declare
    // and create.
    unit.ExtractDirective(QStringLiteral("{$CLASS TCounter}"));
    // Traced: each object starts with Count 100 from the unit's main block. a adds 1 and 2 for
    // 103, and b adds 5 for 105. b.Count reads the same 105 as a property, and after 7 is assigned
    // to it, Current returns 7.
    run(QStringLiteral("uses CounterClass;\r\n"
                       "var a, b: TCounter;\r\n"
                       "begin\r\n"
                       "  a := TCounter.Create; b := TCounter.Create;\r\n"
                       "  a.Increment(1); b.Increment(5); a.Increment(2);\r\n"
                       "  Emit(a.Current); Emit(b.Current); Emit(b.Count);\r\n"
                       "  b.Count := 7; Emit(b.Current);\r\n"
                       "end."));
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("103"), QStringLiteral("105"), QStringLiteral("105"),
                                    QStringLiteral("7")}));
    // Each object is its own copy of the class script; the script frees
    // nothing of its own here, so the test does.
    std::vector<QObject *> objects;
    // Collects the objects behind scripts that have one; data() gives null for scripts without an
    // object.
    for (int i = 0; i < scripter.Scripts().Count(); ++i)
        if (QObject *object = scripter.Scripts().Items(i).OriginalObject.data())
            objects.push_back(object);
    // One object for each TCounter.Create.
    EXPECT_EQ(objects.size(), 2u);
    for (QObject *object : objects)
        delete object;
    // After the objects are deleted, the scripter holds two scripts.
    EXPECT_EQ(scripter.Scripts().Count(), 2);
}

TEST_F(ScriptUnits, AUnitOfAnotherScripterServesInTheScripterItRegisteredWith)
{
    // owner holds the unit's source, and SelfRegisterAsLibrary makes that source a library of the
    // fixture's scripter under the name Remote.
    KSTScripter owner(slPascal);
    TseScript &unit = *owner.CurrentScript;
    unit.SetSourceText(QStringLiteral("function Twice(n: Integer): Integer; begin Result := n * 2; end;\r\n"
                                      "function Nothing: TScriptBaseObject; begin Result := nil; end;\r\n"
                                      "begin end."));
    unit.SelfRegisterAsLibrary(scripter, QStringLiteral("Remote"));
    // Remote.Twice(4) gives 8 and the unqualified Twice(5) gives 10, so the routines resolve both
    // ways.
    run(QStringLiteral("begin Emit(Remote.Twice(4)); Emit(Twice(5)); end."));
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("8"), QStringLiteral("10")}));
    // Classes in the unit's declarations are this scripter's.
    const TseMethod *nothing =
        unit.LibraryIn(scripter)->NewClass()->MethodByName(QStringLiteral("Nothing"));
    ASSERT_NE(nothing, nullptr);
    // The declared result type TScriptBaseObject resolves to the class of the fixture's scripter,
    // not of owner, and that class sits in the fixture's class list.
    EXPECT_EQ(nothing->ResultVirtualClass, scripter.ClassByName(QStringLiteral("TScriptBaseObject")));
    EXPECT_EQ(&nothing->ResultVirtualClass->Owner(), &scripter.Classes());
}

} // namespace
