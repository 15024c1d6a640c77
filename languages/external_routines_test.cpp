// External routines declared in a script (base language and Basic) calling
// into a shared library: allowed only when the scripter allows DLL calls.

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using engine::Value;

// The sample library's path, taken from the MORVANE_EXTERNAL_SAMPLE build definition; it fills %1
// both in the script sources and in the expected error messages, so the two match.
const QString kSample = QStringLiteral(MORVANE_EXTERNAL_SAMPLE);

// Each test builds its own scripters through scripterOf, and emitted gathers the texts the scripts
// pass to Emit, in call order.
class ExternalRoutines : public ::testing::Test {
protected:
    QObject host;
    QStringList emitted;

    // Registers a THost class with a one-argument Emit method and makes the fixture's host object
    // its default instance "Host", which is how the programs below can call plain Emit.
    std::unique_ptr<KSTScripter> scripterOf(TScriptLanguage language)
    {
        auto scripter = std::make_unique<KSTScripter>(language);
        TseClass &hostClass = scripter->Classes().Add(QStringLiteral("THost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        // The method converts the machine's first input argument to text, so numbers, booleans and
        // strings all arrive as strings. The lambda captures the fixture, so a scripter must not
        // outlive it.
        emitMethod.Proc = [this](TseVirtualMachine &machine) { emitted << engine::VariantToStr(machine.GetInputArg(0)); };
        scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
        return scripter;
    }

    // Runs the source (%1 stands for the sample library's path); the error
    // message when the compilation or the run fails (a run-time error's
    // message tells where it happened around the text).
    QString run(TseCustomScripter &scripter, const char *source)
    {
        // Cleared on each run because the tests run several programs through one fixture, and each
        // run's output must stand alone.
        emitted.clear();
        TseScript &script = *scripter.CurrentScript;
        try {
            QString text = QString::fromUtf8(source);
            // Only sources with a placeholder go through arg, which leaves a source such as the
            // one naming sample.so unchanged.
            if (text.contains(QLatin1String("%1")))
                text = text.arg(kSample);
            script.SetSourceText(text);
            // Compile errors and run-time errors both come out of this block as rtl::Exception, so
            // one catch covers both kinds.
            script.Compile();
            static_cast<TseVirtualMachine *>(script.VirtualMachine())->Execute();
        } catch (const rtl::Exception &error) {
            // A non-empty message means failure; a successful run returns the null string at the
            // end.
            return error.message();
        }
        return QString();
    }
};

// Six declarations cover the cdecl and default conventions, a name clause (Loud reaches the
// library's shout), and by-reference Integer and PAnsiChar parameters. The Emit calls follow the
// order of the expected list.
const char kBaseProgram[] =
    "function add(a: SmallInt; b: Double): Integer; cdecl; external '%1';\r\n"
    "procedure inc(var n: Integer); cdecl; external '%1';\r\n"
    "function greet: PAnsiChar; external '%1';\r\n"
    "function Loud(t: PAnsiChar): PAnsiChar; external '%1' name 'shout';\r\n"
    "procedure replace_text(var t: PAnsiChar); external '%1';\r\n"
    "function low_word(w: Word): Word; external '%1';\r\n"
    "var n, t;\r\n"
    "begin\r\n"
    "  Emit(add(2, 3.5)); n := 41; inc(n); Emit(n); Emit(greet); Emit(Loud('quiet'));\r\n"
    "  t := 'old'; replace_text(t); Emit(t); Emit(low_word(70000));\r\n"
    "end.";

// The same six routines in Basic: Alias takes the place of name and ByRef the place of var, while
// Dim gives n and t their starting values.
const char kBasicProgram[] =
    "Function add Lib \"%1\" Cdecl (a As SmallInt, b As Double) As Integer\r\n"
    "Sub inc Lib \"%1\" (ByRef n As Integer)\r\n"
    "Function greet Lib \"%1\" As PAnsiChar\r\n"
    "Function Loud Lib \"%1\" Alias \"shout\" (t As PAnsiChar) As PAnsiChar\r\n"
    "Sub replace_text Lib \"%1\" (ByRef t As PAnsiChar)\r\n"
    "Function low_word Lib \"%1\" (w As Word) As Word\r\n"
    "Dim n = 41, t = \"old\"\r\n"
    "Emit(add(2, 3.5)) : inc(n) : Emit(n) : Emit(greet()) : Emit(Loud(\"quiet\"))\r\n"
    "replace_text(t) : Emit(t) : Emit(low_word(70000))";

TEST_F(ExternalRoutines, CallTheLibraryAndWriteBackByReferenceArguments)
{
    // The last value is the low 16 bits of 70000, which is 70000 - 65536 = 4464, since a Word
    // argument holds no more.
    const QStringList expected = {"5", "42", "hello", "QUIET", "new", QString::number(70000 & 0xFFFF)};
    // Each language gets a fresh scripter, and int(language) labels any failure with the language
    // it came from.
    for (const auto &[language, program] : {std::pair{slPascal, kBaseProgram}, std::pair{slBasic, kBasicProgram}}) {
        auto scripter = scripterOf(language);
        scripter->AllowDLLCalls = true;
        EXPECT_EQ(run(*scripter, program), QString()) << int(language);
        EXPECT_EQ(emitted, expected) << int(language);
        // The routine reached the library through "_DLL_", under its plain name.
        TseScript &script = *scripter->CurrentScript;
        EXPECT_NE(script.ScriptInfo().RoutineByName(QStringLiteral("@add")), nullptr);
        EXPECT_NE(script.UsedUnits().FindByName(QStringLiteral("_DLL_")), nullptr);
    }
}

// The same programs as above, but on scripters left at their defaults.
TEST_F(ExternalRoutines, AreRefusedAtTheCallUnlessTheScripterAllowsThem)
{
    for (const auto &[language, program] : {std::pair{slPascal, kBaseProgram}, std::pair{slBasic, kBasicProgram}}) {
        auto scripter = scripterOf(language);
        EXPECT_FALSE(scripter->AllowDLLCalls);
        // The refusal comes when add is called, not when the script compiles, which is why the
        // script still reports itself compiled afterwards.
        EXPECT_TRUE(run(*scripter, program)
                        .contains(QStringLiteral("Cannot call external function \"add\". DLL calls not allowed in scripter.")));
        EXPECT_TRUE(scripter->CurrentScript->Compiled());
    }
}

TEST_F(ExternalRoutines, BadLibrariesAndEntriesAreScriptErrors)
{
    // One Basic scripter with DLL calls allowed serves every case, because run replaces the source
    // text each time.
    auto scripter = scripterOf(slBasic);
    scripter->AllowDLLCalls = true;
    // Each case pairs a source with a fragment of the error it must produce. The fragments that
    // contain %1 are filled with the sample path, as the reported message names the full path.
    const std::pair<const char *, QString> cases[] = {
        {"Function f Lib \"%1.none\" As Integer\r\nf()", QStringLiteral("Cannot load library %1.none").arg(kSample)},
        {"Function f Lib \"%1\" Alias \"none\" As Integer\r\nf()",
         QStringLiteral("Function none not found in library %1").arg(kSample)},
        {"Function f Lib \"sample.so\" As Integer\r\nf()",
         QStringLiteral("Cannot load library sample.so. A library must be named by an absolute path")},
        {"Function f Lib \"%1\" Alias \"greet\" As String\r\nf()",
         QStringLiteral("Argument #0 type (vtUnicodeString) not supported")},
        {"Function f Lib \"%1\" Alias \"add\" (a As Short) As Integer\r\nf(1)",
         QStringLiteral("Argument #0 value (-1) not supported")},
        // The wrong number of arguments is a compile error.
        {"Function add Lib \"%1\" (a As SmallInt, b As Double) As Integer\r\nadd(1)",
         QStringLiteral("Not enough actual parameters for method 'add'. Expected 2 parameters.\r\nSource position: ")},
    };
    for (const auto &[source, message] : cases) {
        const QString error = run(*scripter, source);
        EXPECT_TRUE(error.contains(message)) << error.toStdString();
        // Every one names a row and column.
        EXPECT_TRUE(error.contains(QLatin1String("osition: "))) << error.toStdString();
    }
}

} // namespace
