// The Math library: its registration, its values (against Free Pascal's Math
// unit where it has the routine, known values otherwise), by-reference
// arguments, random ranges and the emulated floating-point unit.

#include "languages/math/math_library.h"
#include "languages/libraries.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/pascal_script.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <numbers>

namespace {

using engine::Value;

// Base-language programs with "uses Math" on the machine; Emit keeps the
// values it is given.
class MathTest : public ::testing::Test {
protected:
    // The object bound to the script name Host in SetUp; the script's Emit calls reach the test
    // through its class.
    QObject host;
    std::unique_ptr<TseCustomScripter> scripter;
    // Values passed to Emit during the current run, in call order.
    QList<Value> emitted;

    void SetUp() override
    {
        // Registers the language libraries, so that a uses Math clause can find the library.
        RegisterLanguageLibraries();
        scripter = std::make_unique<TseCustomScripter>(
            TseKSTPascalScript::Factory(),
            [](TseScript &script) -> std::unique_ptr<IScriptMachine> { return std::make_unique<TseVirtualMachine>(script); });
        // Every variable must be declared, so run always writes a var section.
        scripter->OptionExplicit = true;
        TseClass &hostClass = scripter->Classes().Add(QStringLiteral("THost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        // Emit takes one argument and appends it unchanged, so tests can check both its value and
        // its variant type.
        emitMethod.Proc = [this](TseVirtualMachine &machine) { emitted << machine.GetInputArg(0); };
        scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    }

    TseScript &script() { return *scripter->CurrentScript; }
    // The cast holds because the machine factory in SetUp creates TseVirtualMachine.
    TseVirtualMachine &machine() { return *static_cast<TseVirtualMachine *>(script().VirtualMachine()); }

    // Runs the statements in a main block with "uses Math" and the variables.
    QList<Value> run(const QString &statements, const QString &variables = QStringLiteral("a, b, c"))
    {
        // Cleared so that each run returns only its own values.
        emitted.clear();
        // The program is uses Math, a var section built from variables, and the statements inside
        // the main block. Because variables is spliced right after var, it can carry more
        // declarations, such as a const section.
        script().SetSourceText(QStringLiteral("uses Math;\r\nvar %1;\r\nbegin\r\n%2\r\nend.").arg(variables, statements));
        script().Compile();
        // A script error leaves Execute as an rtl::Exception, which runError depends on.
        machine().Execute();
        return emitted;
    }

    // The error a run ends with: "class: message" (the message's first line).
    QString runError(const QString &statements)
    {
        try {
            run(statements);
        } catch (const rtl::Exception &) {
            // The class and message come from the machine's record of the last exception, not from
            // the caught C++ object.
            return machine().LastExceptionClassName() + QStringLiteral(": ") + machine().LastExceptionMessage();
        }
        // Returns an empty string when the run succeeds, so a test that expects an error fails
        // with a readable difference.
        return QString();
    }

    // The library's routines are methods of this class once a script has used Math.
    TseClass &mathClass() { return *scripter->ClassByName(QStringLiteral("TseMathLibrary")); }
};

double asFloat(const Value &value) { return engine::VariantToFloat(value); }

void expectClose(double actual, double expected, const QString &what)
{
    // The tolerance is relative 1e-13 for magnitudes above 1 and absolute 1e-13 below: an expected
    // 1000 allows 1e-10, an expected 0.5 allows 1e-13.
    const double tolerance = 1e-13 * std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(actual, expected, tolerance) << what.toStdString();
}

TEST_F(MathTest, OnlyAScriptThatUsesMathKnowsItsRoutines)
{
    // Without a uses clause, compiling must fail on the unknown routine name.
    script().SetSourceText(QStringLiteral("var a; begin a := ArcCos(1); end."));
    try {
        script().Compile();
        FAIL() << "compiled without the uses clause";
    } catch (const EseCompileError &error) {
        EXPECT_EQ(error.originalMessage(), QStringLiteral("Unknown method or routine: 'ArcCos'"));
    }
    // Any case of the name loads it.
    script().SetSourceText(QStringLiteral("uses mAtH; var a; begin a := ArcCos(1) + MaxComp + sePCLMULQDQ; end."));
    // Once the library is used, its constants are visible as well as its routines.
    EXPECT_NO_THROW(script().Compile());
}

TEST_F(MathTest, RegistersTheRoutinesInOrderWithTheirHintsAndByReferenceArguments)
{
    // An empty main block still compiles uses Math, which loads the library before its class is
    // inspected.
    run(QString());
    TseClass &math = mathClass();
    // 67 general routines, 10 financial and 20 control routines. Index 76 is the last financial
    // routine and 96 the last control routine.
    ASSERT_EQ(math.MethodCount(), 97);
    EXPECT_EQ(math.Method(0).Name(), QStringLiteral("ArcCos"));
    EXPECT_EQ(math.Method(3).Name(), QStringLiteral("SinCos"));
    EXPECT_EQ(math.Method(76).Name(), QStringLiteral("SYDDepreciation"));
    EXPECT_EQ(math.Method(96).Name(), QStringLiteral("RaiseExceptions"));
    const TseMethod &compare = *math.MethodByName(QStringLiteral("CompareValue"));
    EXPECT_EQ(compare.ArgCount, 3);
    EXPECT_EQ(compare.DefArgCount, 1);
    ASSERT_EQ(compare.ArgDefs.Count(), 3);
    EXPECT_EQ(compare.ArgDefs.Items(2).Name, QStringLiteral("Epsilon"));
    EXPECT_EQ(compare.ArgDefs.Items(2).DefaultValueText, QStringLiteral("0"));
    EXPECT_EQ(math.MethodByName(QStringLiteral("ClearExceptions"))->DefArgCount, 2);
    EXPECT_EQ(math.MethodByName(QStringLiteral("Ceil"))->ResultDataType, engine::tkInteger);
    EXPECT_EQ(math.MethodByName(QStringLiteral("Sign"))->ResultDataType, engine::tkEnumeration);
    EXPECT_EQ(math.MethodByName(QStringLiteral("SinCos"))->ResultDataType, engine::tkNone);
    // Bit i marks argument i as by reference: SetVarArgs({1, 2}) gives 0b110, and DivMod's {2, 3}
    // gives 0b1100.
    EXPECT_EQ(math.MethodByName(QStringLiteral("SinCos"))->ByRefArgMask, 0b110u);
    EXPECT_EQ(math.MethodByName(QStringLiteral("Frexp"))->ByRefArgMask, 0b110u);
    EXPECT_EQ(math.MethodByName(QStringLiteral("DivMod"))->ByRefArgMask, 0b1100u);
    EXPECT_NE(scripter->ClassByName(QStringLiteral("EInvalidArgument")), nullptr);
}

TEST_F(MathTest, ConstantsKeepTheirValuesAndKinds)
{
    // Fifteen constants in one run, each checked for its value and, where it is not a double, for
    // the variant type it was made with.
    const QList<Value> values = run(QStringLiteral(
        "Emit(ptStartOfPeriod); Emit(rmTruncate); Emit(pmExtended); Emit(exPrecision); Emit(MinSingle);"
        "Emit(MinDoubleDenormal); Emit(MaxDouble); Emit(MinExtended); Emit(MaxExtended80); Emit(MinComp); Emit(NaN);"
        "Emit(NegInfinity); Emit(NegativeValue); Emit(exAllArithmeticExceptions); Emit(sePCLMULQDQ);"));
    ASSERT_EQ(values.size(), 15);
    EXPECT_EQ(values[0].type(), engine::varByte);
    EXPECT_EQ(engine::VariantToInt(values[1]), 3);
    EXPECT_EQ(engine::VariantToInt(values[2]), 3);
    EXPECT_EQ(engine::VariantToInt(values[3]), 5);
    // MinSingle is float's smallest normal value, 2^-126; MinDoubleDenormal is double's smallest
    // denormal, 2^-1074.
    EXPECT_EQ(asFloat(values[4]), std::ldexp(1.0, -126));
    EXPECT_EQ(asFloat(values[5]), std::ldexp(1.0, -1074));
    EXPECT_EQ(asFloat(values[6]), 1.7976931348623157e308);
    // MinExtended and MaxExtended80 stand in for extended limits a double cannot hold, so they
    // read as 0 and +infinity.
    EXPECT_EQ(asFloat(values[7]), 0.0);
    EXPECT_TRUE(std::isinf(asFloat(values[8])) && asFloat(values[8]) > 0);
    EXPECT_EQ(engine::VariantToInt64(values[9]), -9223372036854775807LL);
    // Compared bit for bit, because NaN never equals itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(asFloat(values[10])), 0xFFF8000000000000ULL);
    EXPECT_TRUE(std::isinf(asFloat(values[11])) && asFloat(values[11]) < 0);
    EXPECT_EQ(values[12].type(), engine::varShortInt);
    EXPECT_EQ(engine::VariantToInt(values[12]), -1);
    EXPECT_EQ(engine::VariantToInt(values[13]), 63);
    EXPECT_EQ(values[14].type(), engine::varWord);
    EXPECT_EQ(engine::VariantToInt(values[14]), 256);
}

TEST_F(MathTest, ValuesAgreeWithFreePascalsMathUnit)
{
    // Generated by testdata/regenerate-math-values from math_values.pas.
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/math/testdata/math_values.txt"));
    // Each line is an expression, a bar and the expected value. Lines without a bar are skipped,
    // and the split is at the last bar.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList expressions;
    QList<double> expected;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype bar = line.lastIndexOf('|');
        if (bar < 0)
            continue;
        expressions << QString::fromUtf8(line.left(bar));
        expected << line.mid(bar + 1).trimmed().toDouble();
    }
    // More than 70 rows are required, so an empty or cut-short data file cannot pass.
    ASSERT_GT(expressions.size(), 70);
    QString statements;
    for (const QString &expression : expressions)
        statements += QStringLiteral("Emit(%1);\r\n").arg(expression);
    // All expressions run in one program, so an error in any of them fails the whole test.
    const QList<Value> values = run(statements);
    ASSERT_EQ(values.size(), expressions.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Free Pascal's InterestRate stops its iteration at about 1e-11; ours
        // runs to the root of the relation (0.00999945944842706 here).
        if (expressions[i].startsWith(QLatin1String("InterestRate")))
            EXPECT_NEAR(asFloat(values[i]), expected[i], 1e-10) << expressions[i].toStdString();
        else
            expectClose(asFloat(values[i]), expected[i], expressions[i]);
    }
}

TEST_F(MathTest, ValuesOfTheRoutinesFreePascalLacks)
{
    using std::numbers::pi;
    // Expected values follow from the code: SimpleRoundTo(2.125) uses digit -2 and rounds half
    // away from zero to 2.13. RoundTo(0.125, -2) takes the tie 12.5 to the even 12. IfThen(False,
    // 4) falls back to its default 0. CompareValue(1, 1 + 1e-20) is 0 because 1 + 1e-20 is already
    // 1 as a double.
    const struct {
        const char *expression;
        double value;
    } rows[] = {
        {"DegToGrad(90)", 100},       {"GradToDeg(100)", 90},
        {"DegToCycle(90)", 0.25},     {"GradToCycle(100)", 0.25},     {"CycleToDeg(0.25)", 90},
        {"CycleToGrad(0.25)", 100},   {"ArcCot(2)", std::atan(0.5)},  {"ArcCot(0)", pi / 2},
        {"ArcSec(2)", pi / 3},        {"ArcCsc(2)", pi / 6},          {"ArcCotH(2)", std::atanh(0.5)},
        {"ArcSecH(0.5)", std::acosh(2.0)}, {"ArcCscH(2)", std::asinh(0.5)}, {"CotH(1)", 1 / std::tanh(1.0)},
        {"SecH(1)", 1 / std::cosh(1.0)}, {"CscH(1)", 1 / std::sinh(1.0)}, {"DegNormalize(-90)", 270},
        {"SimpleRoundTo(2.125)", 2.13}, {"SimpleRoundTo(-2.125)", -2.13}, {"RoundTo(0.125, -2)", 0.12},
        {"CompareValue(1, 1 + 1e-20)", 0}, {"IfThen(True, 4)", 4},    {"IfThen(False, 4)", 0},
        // Depreciation and the split of a payment into interest and principal.
        {"SLNDepreciation(1000, 100, 5)", 180}, {"SYDDepreciation(1000, 100, 5, 2)", 240},
        {"DoubleDecliningBalance(1000, 100, 5, 2)", 240}, {"DoubleDecliningBalance(1000, 100, 5, 5)", 29.6},
        {"DoubleDecliningBalance(1000, 100, 2, 1)", 900}, {"DoubleDecliningBalance(1000, 100, 2, 2)", 0},
        {"DoubleDecliningBalance(100, 100, 5, 1)", 0}, {"DoubleDecliningBalance(1000, 100, 5, 6)", 0},
        {"InterestPayment(0.1, 1, 10, 1000, 0, ptEndOfPeriod)", -100},
        {"PeriodPayment(0.1, 1, 10, 1000, 0, ptEndOfPeriod)", -62.74539488251153},
        {"InterestPayment(0.1, 1, 10, 1000, 0, ptStartOfPeriod)", 0},
        {"InterestPayment(0.1, 2, 10, 1000, 0, ptStartOfPeriod)", -85.20496410158984},
    };
    QString statements;
    for (const auto &row : rows)
        statements += QStringLiteral("Emit(%1);\r\n").arg(QLatin1String(row.expression));
    // One run covers all rows, and the values come back in row order.
    const QList<Value> values = run(statements);
    ASSERT_EQ(values.size(), qsizetype(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_NEAR(asFloat(values[qsizetype(i)]), rows[i].value, 1e-9) << rows[i].expression;
}

TEST_F(MathTest, ByReferenceArgumentsAreWrittenBack)
{
    // The variables argument also declares the constant Pi after a and b. SinCos(pi/6) gives 0.5
    // and sqrt(3)/2, Frexp(12) gives 0.75 and 4, and DivMod(100000, 7) gives 14285 and 5.
    const QList<Value> values =
        run(QStringLiteral("SinCos(Pi / 6, a, b); Emit(a); Emit(b);"
                           "Frexp(12, a, b); Emit(a); Emit(b);"
                           "DivMod(100000, 7, a, b); Emit(a); Emit(b);"),
            QStringLiteral("a, b; const Pi = 3.141592653589793"));
    ASSERT_EQ(values.size(), 6);
    EXPECT_NEAR(asFloat(values[0]), 0.5, 1e-15);
    EXPECT_NEAR(asFloat(values[1]), std::sqrt(3.0) / 2, 1e-15);
    EXPECT_EQ(asFloat(values[2]), 0.75);
    EXPECT_EQ(engine::VariantToInt(values[3]), 4);
    EXPECT_EQ(engine::VariantToInt(values[4]), 14285);
    EXPECT_EQ(engine::VariantToInt(values[5]), 5);
    // A zero divisor and a quotient that overflows 16 bits (7000000 / 2 = 3500000) end with the
    // same error.
    EXPECT_EQ(runError(QStringLiteral("DivMod(100, 0, a, b);")), QStringLiteral("EZeroDivide: Division by zero"));
    EXPECT_EQ(runError(QStringLiteral("DivMod(7000000, 2, a, b);")), QStringLiteral("EZeroDivide: Division by zero"));
}

TEST_F(MathTest, RandomRangeNeverReturnsTheLargerBound)
{
    // RandomRange(10, 5) is drawn 400 times with its bounds reversed; it must give 5 to 9 and
    // never 10.
    const QList<Value> values = run(QStringLiteral("for a := 1 to 400 do begin Emit(RandomRange(10, 5)); end;"
                                                   "Emit(RandomRange(5, 5)); Emit(RandomRange(-3, -1));"));
    ASSERT_EQ(values.size(), 402);
    QSet<int> seen;
    for (qsizetype i = 0; i < 400; ++i)
        seen.insert(engine::VariantToInt(values[i]));
    // All five values must appear; with 400 draws, each is expected about 80 times.
    EXPECT_EQ(seen, (QSet<int>{5, 6, 7, 8, 9}));
    // Equal bounds give the bound itself.
    EXPECT_EQ(engine::VariantToInt(values[400]), 5);
    const int last = engine::VariantToInt(values[401]);
    // The larger bound -1 is excluded, so only -3 and -2 can come.
    EXPECT_TRUE(last == -3 || last == -2) << last;
}

TEST_F(MathTest, ArgumentErrorsAreCatchableScriptErrors)
{
    // Digit 21 is one past the range RoundTo accepts.
    EXPECT_EQ(runError(QStringLiteral("a := RoundTo(1, 21);")), QStringLiteral("EInvalidArgument: Invalid argument"));
    EXPECT_EQ(runError(QStringLiteral("a := FutureValue(-1, 10, 1, 1, ptEndOfPeriod);")),
              QStringLiteral("EInvalidArgument: FutureValue"));
    EXPECT_EQ(runError(QStringLiteral("a := FutureValue(10, 100, 1, 1, ptEndOfPeriod);")),
              QStringLiteral("EInvalidArgument: FutureValue"));
    // 1e20 exceeds the int32 range of Ceil's result.
    EXPECT_EQ(runError(QStringLiteral("a := Ceil(1e20);")), QStringLiteral("EInvalidOp: Invalid floating point operation"));
    // The error is caught inside the script: the except block emits once, and the run ends
    // normally.
    EXPECT_EQ(run(QStringLiteral("try a := RoundTo(1, -21); except Emit('caught'); end;")).size(), 1);
}

// ---- the emulated floating-point unit ----------------------------------------------------

TEST_F(MathTest, UnmaskedExceptionsRaiseAndMaskedOnesStayPending)
{
    // The default mask, 50 as values[0] shows, leaves invalid operation, zero divide and overflow
    // unmasked, so these three operations raise.
    EXPECT_EQ(runError(QStringLiteral("a := ArcCos(2);")), QStringLiteral("EInvalidOp: Invalid floating point operation"));
    EXPECT_EQ(runError(QStringLiteral("a := Log10(0);")), QStringLiteral("EZeroDivide: Floating point division by zero"));
    EXPECT_EQ(runError(QStringLiteral("a := Power(10, 400);")), QStringLiteral("EOverflow: Floating point overflow"));
    // With every exception masked, the same operations give NaN and -infinity and leave their
    // flags pending. ClearExceptions(False) clears them without raising. SetExceptions(4) makes
    // zero divide pending and returns the previous 0. With the mask at 0, RaiseExceptions(4)
    // raises it and clears it.
    const QList<Value> values = run(QStringLiteral(
        "Emit(GetExceptionMask); Emit(SetExceptionMask(exAllArithmeticExceptions)); Emit(GetSSEExceptionMask);"
        "a := ArcCos(2); Emit(IsNan(a)); a := Log10(0); Emit(IsInfinite(a)); Emit(GetExceptions);"
        "ClearExceptions(False); Emit(GetExceptions);"
        "Emit(SetExceptions(4)); SetExceptionMask(0);"
        "try RaiseExceptions(4); except Emit('raised'); end; Emit(GetExceptions);"));
    ASSERT_EQ(values.size(), 10);
    // 2 + 16 + 32 are the bits of exDenormalized, exUnderflow and exPrecision, positions 1, 4 and
    // 5.
    EXPECT_EQ(engine::VariantToInt(values[0]), 2 + 16 + 32);
    // SetExceptionMask answers the previous FPU mask and also sets the SSE mask, which then reads
    // back as 63.
    EXPECT_EQ(engine::VariantToInt(values[1]), 2 + 16 + 32);
    EXPECT_EQ(engine::VariantToInt(values[2]), 63);
    EXPECT_TRUE(engine::VariantToBool(values[3]));
    EXPECT_TRUE(engine::VariantToBool(values[4]));
    EXPECT_EQ(engine::VariantToInt(values[5]) & 0b101, 0b101); // invalid and zero divide pending
    EXPECT_EQ(engine::VariantToInt(values[6]), 0);
    EXPECT_EQ(engine::VariantToInt(values[7]), 0);
    EXPECT_EQ(engine::VariantToStr(values[8]), QStringLiteral("raised"));
    EXPECT_EQ(engine::VariantToInt(values[9]), 0);
}

TEST_F(MathTest, ModesAreTheMachinesAndEndWithTheRun)
{
    // The run starts from nearest rounding and extended precision. SetFPURoundMode(rmUp) answers 0
    // and leaves the SSE mode alone, while RoundTo follows the FPU-style mode, taking 2.5 up to 3
    // and -2.5 up to -2.
    const QList<Value> values = run(QStringLiteral(
        "Emit(GetRoundMode); Emit(GetPrecisionMode);"
        "Emit(SetFPURoundMode(rmUp)); Emit(GetSSERoundMode); Emit(RoundTo(2.5, 0)); Emit(RoundTo(-2.5, 0));"
        "Emit(SetRoundMode(rmDown)); Emit(GetSSERoundMode); Emit(RoundTo(2.5, 0));"
        "SetRoundMode(rmTruncate); Emit(RoundTo(-2.7, 0)); SetRoundMode(rmNearest); Emit(RoundTo(2.5, 0));"
        "Emit(SetPrecisionMode(pmSingle)); Emit(Hypot(1, 1));"));
    ASSERT_EQ(values.size(), 13);
    EXPECT_EQ(engine::VariantToInt(values[0]), 0);
    EXPECT_EQ(engine::VariantToInt(values[1]), 3);
    EXPECT_EQ(engine::VariantToInt(values[2]), 0);
    EXPECT_EQ(engine::VariantToInt(values[3]), 0); // the SSE unit keeps its own mode
    EXPECT_EQ(asFloat(values[4]), 3);
    EXPECT_EQ(asFloat(values[5]), -2);
    // SetRoundMode answers the FPU's previous mode, rmUp (2), and sets both units, so the SSE mode
    // now reads rmDown (1).
    EXPECT_EQ(engine::VariantToInt(values[6]), 2);
    EXPECT_EQ(engine::VariantToInt(values[7]), 1);
    EXPECT_EQ(asFloat(values[8]), 2);
    // Truncation takes -2.7 to -2; back at nearest, the tie 2.5 goes to the even 2.
    EXPECT_EQ(asFloat(values[9]), -2);
    EXPECT_EQ(asFloat(values[10]), 2);
    EXPECT_EQ(engine::VariantToInt(values[11]), 3);
    // Under pmSingle, Finish rounds Hypot's sqrt(2) to float precision.
    EXPECT_EQ(asFloat(values[12]), double(float(std::sqrt(2.0))));
    // Nothing of it reached the process, and the next run starts afresh.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // A new run sees the defaults again: nearest rounding, extended precision and mask 50.
    const QList<Value> next = run(QStringLiteral("Emit(GetRoundMode); Emit(GetPrecisionMode); Emit(GetExceptionMask);"));
    EXPECT_EQ(engine::VariantToInt(next[0]), 0);
    EXPECT_EQ(engine::VariantToInt(next[1]), 3);
    EXPECT_EQ(engine::VariantToInt(next[2]), 50);
}

} // namespace

namespace {

// The Math library's settings hold for the script's own arithmetic and the
// General library's float routines too, as Free Pascal's do for its Double
// arithmetic: a table from testdata/regenerate-float-environment.
TEST_F(MathTest, SettingsHoldForTheScriptsArithmeticAsInFreePascal)
{
    // Each row is settings, expression and expected value separated by bars; the settings are
    // script statements run before the expression.
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/math/testdata/float_environment.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString variables = QStringLiteral("One, Zero, Neg, Big, Tiny, Huge, X: Double");
    const QString operands = QStringLiteral("One := 1; Zero := 0; Neg := -1; Big := 1e308; Tiny := 1e-308; Huge := 1e100;");
    int rows = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() != 3)
            continue;
        ++rows;
        const QString settings = QString::fromUtf8(fields[0]);
        const QString expression = QString::fromUtf8(fields[1]);
        const QString expected = QString::fromUtf8(fields[2]).trimmed();
        const std::string what = (settings + QStringLiteral(" ") + expression).toStdString();
        // The expression Flags: asks for the pending exceptions instead of a value.
        const bool flags = expression == QLatin1String("Flags:");
        const QString statements = operands + settings
            + (flags ? QStringLiteral("Emit(GetExceptions);") : QStringLiteral("Emit(%1);").arg(expression));
        // An expected value starting with ! names the exception class the run must end with; a run
        // without an error leaves the string empty, so the check fails.
        if (expected.startsWith(QLatin1Char('!'))) {
            QString error;
            try {
                run(statements, variables);
            } catch (const rtl::Exception &) {
                error = machine().LastExceptionClassName();
            }
            EXPECT_EQ(error, expected.mid(1)) << what;
            continue;
        }
        QList<Value> values;
        try {
            values = run(statements, variables);
        } catch (const rtl::Exception &) {
            // A run that raises where a value was expected is reported with its message, and the
            // row is skipped.
            ADD_FAILURE() << what << " raised " << machine().LastExceptionMessage().toStdString();
            continue;
        }
        ASSERT_EQ(values.size(), 1) << what;
        if (flags) {
            EXPECT_EQ(engine::VariantToInt(values[0]), expected.toInt()) << what;
            continue;
        }
        const double actual = asFloat(values[0]);
        // Non-numeric expectations: NaN matches any NaN, and +Inf and -Inf are also checked for
        // sign.
        if (expected == QLatin1String("NaN"))
            EXPECT_TRUE(std::isnan(actual)) << what;
        else if (expected == QLatin1String("+Inf") || expected == QLatin1String("-Inf"))
            EXPECT_TRUE(std::isinf(actual) && (actual > 0) == (expected[0] == QLatin1Char('+'))) << what << ": " << actual;
        else
            EXPECT_EQ(actual, expected.toDouble()) << what; // to the last bit
    }
    // More than 50 rows are required, so an empty or cut-short table cannot pass.
    EXPECT_GT(rows, 50);
    // The processor is the host's again after every run.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

} // namespace
