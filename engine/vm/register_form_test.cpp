// The register form behaves exactly like the single instructions: each
// program runs once with the exec hook on, which makes every instruction run
// on its own, and once as the machine runs it otherwise; results, error
// messages, their positions and the globals the run leaves must be the same.
// Every instruction of a listing gets a position of its own, so a position
// that moved shows.

#include "engine/vm/testsupport/machine_fixture.h"

#include "engine/vm/handlers.h"

#include <future>
#include <thread>
#include <utility>
#include <vector>


using namespace vmtest;
using engine::Value;

namespace {

struct RegisterCase {
    const char *name;
    int locals;
    QStringList code;
    int globals = 0;
};

void PrintTo(const RegisterCase &row, std::ostream *out) { *out << row.name; }

// Each instruction of a listing on a row of its own, the row its place in
// the listing, where it names none.
QStringList withPositions(const QStringList &listing)
{
    QStringList placed;
    int row = 0;
    for (const QString &line : listing) {
        const bool label = line.endsWith(QLatin1Char(':')) && !line.contains(QLatin1Char(' '));
        placed << (label || line.contains(QLatin1String(" at=")) ? line
                                                                  : line + QStringLiteral(" at=%1,1").arg(++row));
    }
    return placed;
}

class RegisterForm : public MachineFixture, public ::testing::WithParamInterface<RegisterCase> {
protected:
    // A value with its kind; an array (the rows gather their results into
    // one) with each of its elements, which a plain debug text leaves out.
    static QString shownWhole(const Value &value)
    {
        if (!value.isArray())
            return shown(value);
        QStringList elements;
        for (const Value &element : value.asArray().elements())
            elements << shownWhole(element);
        return QLatin1Char('[') + elements.join(QLatin1String(", ")) + QLatin1Char(']');
    }

    // The result as shown, or "!", the error message and the row and column
    // the machine gives for it; then the globals as the run left them, each
    // value with its kind.
    QString outcome(bool singleInstructions)
    {
        const RegisterCase &row = GetParam();
        QStringList listing;
        if (row.globals > 0)
            listing << QStringLiteral("GlobalPrepare int=%1").arg(row.globals);
        listing << QStringLiteral("Prepare int=%1 str='Main'").arg(row.locals);
        listing += row.code;
        listing += QStringLiteral("Ret");
        assemble(withPositions(listing));
        machine().OnExecHook = [](TseVirtualMachine &) {};
        machine().SetCallExecHookEvent(singleInstructions);
        try {
            QString result = shownWhole(machine().Execute());
            for (int global = 0; global < row.globals; ++global)
                result += QLatin1Char(' ') + shownWhole(machine().GlobalEntry(global));
            return result;
        } catch (const EseScripterRuntime &error) {
            QString failed = QStringLiteral("!") + error.OriginalMessage + QStringLiteral(" at ")
                             + QString::number(machine().LastExceptionLine()) + QLatin1Char(',')
                             + QString::number(machine().LastExceptionCol());
            for (int global = 0; global < row.globals; ++global)
                failed += QLatin1Char(' ') + shownWhole(machine().GlobalEntry(global));
            return failed;
        }
    }
};

TEST_P(RegisterForm, SameOutcomeAsSingleInstructions)
{
    const QString single = outcome(true);
    EXPECT_EQ(outcome(false), single);
}

// The elements 0 to count - 1 of an array read with `read` (an element
// push naming the array), folded into one number: e0 * 10^(count-1) + ...
QStringList digitsOf(const QString &read, int count)
{
    QStringList code{QStringLiteral("PushInteger i64=0")};
    for (int i = 0; i < count; ++i)
        code << QStringLiteral("PushInteger i64=10") << QStringLiteral("OperMul")
             << QStringLiteral("PushInteger i64=%1").arg(i) << read << QStringLiteral("OperAdd");
    return code;
}

// function F(n): if n < 2 then Result := n else Result := F(n - 1) + F(n - 2)
const QStringList kFib{"F:",
                       "Prepare int=1 str='F'",
                       "PushVar int=-1",
                       "PushInteger i64=2",
                       "OperLess",
                       "JumpIfFalse int=@ELSE",
                       "CopyVar int=-1",
                       "Jump int=@END",
                       "ELSE:",
                       "PushVar int=-1",
                       "PushInteger i64=1",
                       "OperSub",
                       "Call byte=1 int=@F",
                       "PushOutput",
                       "PushVar int=-1",
                       "PushInteger i64=2",
                       "OperSub",
                       "Call byte=1 int=@F",
                       "PushOutput",
                       "OperAdd",
                       "StoreVar int=0",
                       "END:",
                       "PushVar int=0",
                       "Ret"};

// for x := 0 to last do a[x] := False (constant 1; True is 0), a the local
// 0 and x the local 1.
QStringList falseElementsOfLocal0(int last)
{
    return {"PushInteger i64=0", "FH:", "StoreVar int=1", "PushVar int=1", QStringLiteral("PushInteger i64=%1").arg(last),
            "OperLE", "JumpIfFalse int=@FE", "PushConst byte=1", "PushVar int=1", "StoreIdxVar int=0 byte=1",
            "PushInteger i64=1", "PushVar int=1", "OperAdd", "Jump int=@FH", "FE:"};
}

// Each comparison of the local 0 with the literal 2 (if x < 2 then), by
// both jumps, for x from 1 to 3 and for x past 32 bits: the outcomes as
// digits (1 where the jump was not taken) folded into the local 1.
QStringList localComparedWithTwo()
{
    QStringList code{"StoreVarInteger int=1 i64=0"};
    int label = 0;
    for (const char *value : {"1", "2", "3", "4294967298"}) {
        code << QStringLiteral("StoreVarInteger int=0 i64=%1").arg(QLatin1String(value));
        for (const char *compare : {"OperLess", "OperLE", "OperGreater", "OperGE", "OperEqual", "OperNE"}) {
            for (const char *jump : {"JumpIfFalse", "JumpIfTrue"}) {
                const QString taken = QStringLiteral("T%1").arg(label++);
                code << "PushVar int=1" << "PushInteger i64=2" << "OperMul" << "StoreVar int=1" << "PushVar int=0"
                     << "PushInteger i64=2" << QLatin1String(compare)
                     << QStringLiteral("%1 int=@%2").arg(QLatin1String(jump), taken) << "PushVar int=1"
                     << "PushInteger i64=1" << "OperAdd" << "StoreVar int=1" << taken + QLatin1Char(':');
            }
        }
    }
    code << "PushVar int=1";
    return code;
}

// k := 0; zr := 0.0; zi := 0.0; while (k < 100) and (zr * zr + zi * zi <=
// 4.0) do begin t := zr * zr - zi * zi + cr; zi := 2.0 * zr * zi + ci; zr
// := t; k := k + 1 end, on the globals k, zr, zi, t, cr, ci (0 to 5), for
// the point (cr, ci); then k. The head's first instruction is
// the listing's tenth.
QStringList mandelbrotPoint(const QString &cr, const QString &ci)
{
    return {"PushInteger i64=0", "StoreGlobalVar int=0",
            "PushDouble dbl=0", "StoreGlobalVar int=1", "PushDouble dbl=0", "StoreGlobalVar int=2",
            QStringLiteral("PushDouble dbl=%1").arg(cr), "StoreGlobalVar int=4",
            QStringLiteral("PushDouble dbl=%1").arg(ci), "StoreGlobalVar int=5",
            // the head
            "L:", "PushGlobalVar int=0", "PushInteger i64=100", "OperLess", "TestIfFalse int=@S",
            "PushGlobalVar int=1", "PushGlobalVar int=1", "OperMul", "PushGlobalVar int=2", "PushGlobalVar int=2",
            "OperMul", "OperAdd", "PushDouble dbl=4", "OperLE", "OperAnd", "S:", "JumpIfFalse int=@E",
            // the body
            "PushGlobalVar int=1", "PushGlobalVar int=1", "OperMul", "PushGlobalVar int=2", "PushGlobalVar int=2",
            "OperMul", "OperSub", "PushGlobalVar int=4", "OperAdd", "StoreGlobalVar int=3", "PushDouble dbl=2",
            "PushGlobalVar int=1", "OperMul", "PushGlobalVar int=2", "OperMul", "PushGlobalVar int=5", "OperAdd",
            "StoreGlobalVar int=2", "PushGlobalVar int=3", "StoreGlobalVar int=1", "PushGlobalVar int=0",
            "PushInteger i64=1", "OperAdd", "StoreGlobalVar int=0", "Jump int=@L", "E:", "PushGlobalVar int=0"};
}

// Loops of locals whose head is a computed condition (alone, or joined to
// a comparison by its short-circuit test) and whose body is made of
// computations and copies, run whole: x, y, z are locals 0, 1, 2, k local
// 3, t local 4.
const RegisterCase kWhileLoopCases[] = {
    // The points of a Mandelbrot set: inside it, outside, on the edge of
    // the circle the head tests, and one turn only.
    {"WholeWhileLoopInsideTheSet", 0, mandelbrotPoint("-0.5", "0.25"), 6},
    {"WholeWhileLoopOutsideTheSet", 0, mandelbrotPoint("-0.75", "0.1"), 6},
    {"WholeWhileLoopOnTheCircle", 0, mandelbrotPoint("1", "0"), 6},
    {"WholeWhileLoopLeftAfterOneTurn", 0, mandelbrotPoint("-3", "0"), 6},
    // while x * x < 1000.0 do begin z := 12 div (3 - k); x := x * 1.5; k :=
    // k + 1 end: the quotient fails on the fourth turn, at its own place.
    {"WholeWhileLoopFailingOnALaterTurn", 5,
     {"StoreVarInteger int=3 i64=0", "StoreVarDouble int=0 dbl=1", "StoreVarInteger int=2 i64=0", "L:",
      "PushVar int=0", "PushVar int=0", "OperMul", "PushDouble dbl=1000", "OperLess", "JumpIfFalse int=@E",
      "PushInteger i64=12 at=5,8", "PushInteger i64=3 at=5,14", "PushVar int=3 at=5,18", "OperSub at=5,16",
      "OperDiv at=5,11", "StoreVar int=2 at=5,3", "PushVar int=0", "PushDouble dbl=1.5", "OperMul", "StoreVar int=0",
      "PushVar int=3", "PushInteger i64=1", "OperAdd", "StoreVar int=3", "Jump int=@L", "E:", "PushVar int=3"}},
    // while (k < 5) and (x * 2.0 < 100.0) do begin y := x * x + 1.0; x :=
    // t; t := y; k := k + 1 end, t a text at first: the copies hand the text
    // over, and the head then fails on the text at its own place.
    {"WholeWhileLoopWhoseVariableTurnsIntoAText", 5,
     {"StoreVarInteger int=3 i64=0", "StoreVarDouble int=0 dbl=1", "StoreVarString int=4 int3=2 str='ab'", "L:",
      "PushVar int=3", "PushInteger i64=5", "OperLess", "TestIfFalse int=@S", "PushVar int=0 at=3,14",
      "PushDouble dbl=2 at=3,18", "OperMul at=3,16", "PushDouble dbl=100", "OperLess", "OperAnd", "S:",
      "JumpIfFalse int=@E", "PushVar int=0", "PushVar int=0", "OperMul", "PushDouble dbl=1", "OperAdd",
      "StoreVar int=1", "PushVar int=4", "StoreVar int=0", "PushVar int=1", "StoreVar int=4", "PushVar int=3",
      "PushInteger i64=1", "OperAdd", "StoreVar int=3", "Jump int=@L", "E:", "PushVar int=3"}},
    // k := 5; while (k >= 3) or (x * x > 50.0) do begin x := x + 1.0; k :=
    // k - 1 end: the short-circuit of or, both ways.
    {"WholeWhileLoopJoinedByOr", 5,
     {"StoreVarInteger int=3 i64=5", "StoreVarDouble int=0 dbl=0", "L:", "PushVar int=3", "PushInteger i64=3",
      "OperGE", "TestIfTrue int=@S", "PushVar int=0", "PushVar int=0", "OperMul", "PushDouble dbl=50",
      "OperGreater", "OperOr", "S:", "JumpIfFalse int=@E", "PushVar int=0", "PushDouble dbl=1", "OperAdd",
      "StoreVar int=0", "PushVar int=3", "PushInteger i64=1", "OperSub", "StoreVar int=3", "Jump int=@L", "E:",
      "PushVar int=3", "PushInteger i64=1000", "OperMul", "PushVar int=0", "OperAdd"}},
    // while (k < 6) and (x * x < 1e300) do begin x := x * x * 1e100; k := k
    // + 1 end: a product overflows on a later turn, in the head.
    {"WholeWhileLoopOverflowingADouble", 5,
     {"StoreVarInteger int=3 i64=0", "StoreVarDouble int=0 dbl=10", "L:", "PushVar int=3", "PushInteger i64=6",
      "OperLess", "TestIfFalse int=@S", "PushVar int=0", "PushVar int=0", "OperMul at=3,22", "PushDouble dbl=1e300",
      "OperLess", "OperAnd", "S:", "JumpIfFalse int=@E", "PushVar int=0 at=4,8", "PushVar int=0 at=4,13",
      "OperMul at=4,10", "PushDouble dbl=1e100 at=4,17", "OperMul at=4,15", "StoreVar int=0 at=4,3",
      "PushVar int=3", "PushInteger i64=1", "OperAdd", "StoreVar int=3", "Jump int=@L", "E:", "PushVar int=3",
      "PushInteger i64=1000", "OperMul", "PushVar int=0", "OperAdd"}},
    // while (k < 3000000000) and (y * 1 + 0 >= 0) do begin k := k * 1000 +
    // 7; y := y + 1 end: the Integer leaves its range and becomes an Int64.
    {"WholeWhileLoopLeavingTheIntegerRange", 5,
     {"StoreVarInteger int=3 i64=1", "StoreVarInteger int=1 i64=0", "L:", "PushVar int=3",
      "PushInteger i64=3000000000", "OperLess", "TestIfFalse int=@S", "PushVar int=1", "PushInteger i64=1",
      "OperMul", "PushInteger i64=0", "OperAdd", "PushInteger i64=0", "OperGE", "OperAnd", "S:",
      "JumpIfFalse int=@E", "PushVar int=3", "PushInteger i64=1000", "OperMul", "PushInteger i64=7", "OperAdd",
      "StoreVar int=3", "PushVar int=1", "PushInteger i64=1", "OperAdd", "StoreVar int=1", "Jump int=@L", "E:",
      "PushVar int=3", "PushVar int=1", "OperAdd"}},
};

// x, y, z are locals 0, 1, 2; the shapes the compilers emit for globals
// (g0, g1, ...) come last.
const RegisterCase kCases[] = {
    {"IntegerLoop", 2,
     {"StoreVarInteger int=0 i64=0", "StoreVarInteger int=1 i64=0", "L:", "PushVar int=0", "PushInteger i64=100",
      "OperLess", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0", "OperAdd", "StoreVar int=1", "PushVar int=0",
      "PushInteger i64=1", "OperAdd", "StoreVar int=0", "Jump int=@L", "E:", "PushVar int=1"}},
    {"Int64OverflowBecomesDouble", 2,
     {"StoreVarInteger int=0 i64=9223372036854775807", "PushVar int=0", "PushInteger i64=1", "OperAdd",
      "StoreVar int=1", "PushVar int=1"}},
    {"IntegerBecomesInt64", 1,
     {"StoreVarInteger int=0 i64=2147483647", "PushVar int=0", "PushInteger i64=2", "OperMul"}},
    {"MixedIntegerAndDouble", 2,
     {"StoreVarDouble int=0 dbl=0.25", "PushVar int=0", "PushInteger i64=3", "OperSlash", "StoreVar int=1",
      "PushVar int=1", "PushVar int=0", "OperSub"}},
    {"LocalComparedWithALiteral", 2, localComparedWithTwo()},
    {"DivisionByZero", 1, {"StoreVarInteger int=0 i64=0", "PushInteger i64=1", "PushVar int=0", "OperSlash"}},
    {"Texts", 2,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarString int=1 int3=2 str='cd'", "PushVar int=0", "PushVar int=1",
      "OperAdd", "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperLess", "JumpIfTrue int=@T",
      "PushString str='not less'", "Ret", "T:", "PushVar int=0"}},
    {"TextAndNumberIsAnError", 1,
     {"StoreVarString int=0 int3=1 str='x'", "PushVar int=0", "PushInteger i64=1", "OperSub", "StoreVar int=0"}},
    {"NullComparison", 1, {"PushVar int=0", "PushInteger i64=1", "OperLess", "JumpIfFalse int=@F", "PushString str='t'",
                           "Ret", "F:", "PushString str='f'"}},
    {"OperandThroughAReference", 2,
     {"StoreVarInteger int=0 i64=5", "PushVarByRef int=0", "StoreVar int=1", "PushVar int=1", "PushInteger i64=1",
      "OperAdd", "StoreVar int=0", "PushVar int=0"}},
    {"StoreIntoAReferenceSlot", 2,
     {"PushVarByRef int=0", "StoreVar int=1", "PushInteger i64=2", "PushInteger i64=3", "OperMul", "StoreVar int=1",
      "PushVar int=1", "PushVar int=0", "ArrayOf int=2", "PushInteger i64=0", "OperAdd"}},
    {"JumpIntoTheMiddleOfASequence", 1,
     {"StoreVarInteger int=0 i64=1", "Jump int=@M", "PushVar int=0", "M:", "PushInteger i64=10", "PushInteger i64=5",
      "OperAdd"}},
    {"ArrayWritesAndReads", 3,
     {"PushInteger i64=4", "InitArray", "StoreVar int=0", "Drop int=1", "StoreVarInteger int=1 i64=0", "L:",
      "PushVar int=1", "PushInteger i64=4", "OperLE", "JumpIfFalse int=@E", "PushConst byte=0", "PushVar int=1",
      "StoreIdxVar int=0 byte=1", "PushVar int=1", "PushInteger i64=1", "OperAdd", "StoreVar int=1", "Jump int=@L",
      "E:", "PushInteger i64=2", "PushIdxVar int=0 byte=1"}},
    {"ArrayWriteDoesNotShowInACopy", 2,
     {"PushInteger i64=2", "InitArray", "StoreVar int=0", "Drop int=1", "CopyVar int=0 int2=1", "PushInteger i64=7",
      "PushInteger i64=1", "StoreIdxVar int=0 byte=1", "StoreVarInteger int=2 i64=1", "PushInteger i64=1",
      "PushIdxVar int=1 byte=1"}},
    {"ArrayIndexOutOfBounds", 1,
     {"PushInteger i64=2", "InitArray", "StoreVar int=0", "Drop int=1", "PushConst byte=0", "PushInteger i64=3",
      "StoreIdxVar int=0 byte=1"}},
    {"ElementConditionThatIsNoBoolean", 2,
     {"PushInteger i64=2", "InitArray", "StoreVar int=0", "Drop int=1", "PushInteger i64=5", "PushInteger i64=1",
      "StoreIdxVar int=0 byte=1", "StoreVarInteger int=1 i64=1", "PushVar int=1", "PushIdxVar int=0 byte=1",
      "JumpIfTrue int=@T", "PushString str='false'", "Ret", "T:", "PushString str='true'"}},
    {"StringElement", 2,
     {"StoreVarString int=0 int3=3 str='abc'", "StoreVarInteger int=1 i64=2", "PushVar int=1",
      "PushIdxVar int=0 byte=1"}},
    {"IntegerOperators", 1,
     {"StoreVarInteger int=0 i64=-7", "PushVar int=0", "PushInteger i64=3", "OperDiv", "PushVar int=0",
      "PushInteger i64=3", "OperMod", "OperMul", "PushVar int=0", "PushInteger i64=12", "OperAnd", "OperOr",
      "PushInteger i64=5", "OperXor", "StoreVar int=0", "PushVar int=0"}},
    // x := (x + y * 7) mod 1000003, then the same with y's product beyond
    // 64 bits (a Double), a text and a remainder by zero inside.
    {"OperationOnAnOperation", 2,
     {"StoreVarInteger int=0 i64=5", "StoreVarInteger int=1 i64=123456789", "PushVar int=0", "PushVar int=1",
      "PushInteger i64=7", "OperMul", "OperAdd", "PushInteger i64=1000003", "OperMod", "StoreVar int=0",
      "PushInteger i64=1", "PushVar int=0", "PushInteger i64=4611686018427387904", "OperMul", "OperSub",
      "PushVar int=0", "OperAdd"}},
    {"OperationOnAnOperationWithText", 2,
     {"StoreVarString int=0 int3=1 str='a'", "StoreVarInteger int=1 i64=3", "PushInteger i64=1", "PushVar int=0",
      "PushVar int=1", "OperAdd", "OperAdd"}},
    {"OperationOnAnOperationByZero", 2,
     {"StoreVarInteger int=0 i64=0", "StoreVarInteger int=1 i64=3", "PushVar int=1", "PushVar int=1",
      "PushVar int=0", "OperMod", "OperAdd"}},
    {"OperationOnAnOperationOverflowingDoubles", 2,
     {"StoreVarDouble int=0 dbl=1e308", "StoreVarInteger int=1 i64=10", "PushVar int=1", "PushVar int=0",
      "PushVar int=1", "OperMul", "OperSub"}},
    // An Integer beside a Double in either order: (3 + 0.5) * (0.5 - 3) / 3
    // - 0.5 * 3, then whether 3 > 2.5 and 2.5 <= 3 pick the result's text.
    {"IntegerBesideDouble", 3,
     {"StoreVarInteger int=0 i64=3", "StoreVarDouble int=1 dbl=0.5", "PushVar int=0", "PushVar int=1", "OperAdd",
      "PushVar int=1", "PushVar int=0", "OperSub", "OperMul", "PushVar int=0", "OperSlash", "PushVar int=1",
      "PushVar int=0", "OperMul", "OperSub", "StoreVar int=2", "PushVar int=0", "PushDouble dbl=2.5", "OperGreater",
      "JumpIfFalse int=@F", "PushDouble dbl=2.5", "PushVar int=0", "OperLE", "JumpIfFalse int=@F", "PushVar int=2",
      "Ret", "F:", "PushString str='wrong order'"}},
    // A NaN is unordered: x = x, x < 1 and 1 >= x are false, x <> 1 true,
    // as branches (each adding its digit where it holds) and as a Boolean
    // kept in a variable (x > 1).
    {"NaNComparisons", 3,
     {"StoreVarDouble int=0 dbl=nan", "StoreVarInteger int=1 i64=0", "PushVar int=0", "PushVar int=0", "OperEqual",
      "JumpIfFalse int=@A", "PushVar int=1", "PushInteger i64=1", "OperAdd", "StoreVar int=1", "A:", "PushVar int=0",
      "PushDouble dbl=1", "OperNE", "JumpIfFalse int=@B", "PushVar int=1", "PushInteger i64=10", "OperAdd",
      "StoreVar int=1", "B:", "PushVar int=0", "PushDouble dbl=1", "OperLess", "JumpIfFalse int=@C", "PushVar int=1",
      "PushInteger i64=100", "OperAdd", "StoreVar int=1", "C:", "PushDouble dbl=1", "PushVar int=0", "OperGE",
      "JumpIfFalse int=@D", "PushVar int=1", "PushInteger i64=1000", "OperAdd", "StoreVar int=1", "D:",
      "PushVar int=0", "PushDouble dbl=1", "OperGreater", "StoreVar int=2", "PushVar int=1", "PushVar int=2",
      "OperSub"}},
    // An Int64 compared with an Integer and with an Int64, in either order:
    // while x < 2^32 + 3 do x := x + 1 from 2^32, counting the turns; then
    // 7 >= x and n > x must both be false.
    {"Int64BesideInteger", 2,
     {"StoreVarInteger int=0 i64=4294967296", "StoreVarInteger int=1 i64=0", "L:", "PushVar int=0",
      "PushInteger i64=4294967299", "OperLess", "JumpIfFalse int=@E", "PushVar int=0", "PushInteger i64=1",
      "OperAdd", "StoreVar int=0", "PushVar int=1", "PushInteger i64=1", "OperAdd", "StoreVar int=1",
      "Jump int=@L", "E:", "PushInteger i64=7", "PushVar int=0", "OperGE", "JumpIfTrue int=@W", "PushVar int=1",
      "PushVar int=0", "OperGreater", "JumpIfTrue int=@W", "PushVar int=1", "Ret", "W:",
      "PushString str='wrong order'"}},
    {"DivByZero", 1, {"StoreVarInteger int=0 i64=0", "PushInteger i64=1", "PushVar int=0", "OperDiv"}},
    {"LowestIntegerDivMinusOne", 1,
     {"StoreVarInteger int=0 i64=-9223372036854775808", "PushVar int=0", "PushInteger i64=-1", "OperDiv"}},
    {"ComparisonWithTheLeftOperandPushedBefore", 1,
     {"StoreVarInteger int=0 i64=5", "PushVar int=0", "PushInteger i64=2", "OperMul", "PushInteger i64=9",
      "OperGreater", "JumpIfFalse int=@F", "PushString str='greater'", "Ret", "F:", "PushString str='not greater'"}},
    {"ComparisonOfTextPushedBefore", 0,
     {"PushString str='b'", "PushString str='a'", "OperGreater", "JumpIfTrue int=@T", "PushString str='f'", "Ret",
      "T:", "PushString str='t'"}},
    {"DivOfADoubleRoundsFirst", 1, {"StoreVarDouble int=0 dbl=7.5", "PushVar int=0", "PushInteger i64=2", "OperDiv"}},
    // for g0 := 1 to 1000 do g1 := g1 xor g0
    {"ForLoopOverGlobals", 1,
     {"PushInteger i64=0", "StoreGlobalVar int=1", "PushInteger i64=1", "StoreVarInteger int=0 i64=1000",
      "HEAD:", "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushVar int=0", "OperLE", "JumpIfFalse int=@DONE",
      "PushGlobalVar int=1", "PushGlobalVar int=0", "OperXor", "StoreGlobalVar int=1", "PushInteger i64=1",
      "PushGlobalVar int=0", "OperAdd", "Jump int=@HEAD", "DONE:", "PushGlobalVar int=1"},
     2},
    // t := zr * zr - zi * zi + cr, all globals, with floating literals
    {"FloatingExpressionOnGlobals", 0,
     {"PushDouble dbl=0.5", "StoreGlobalVar int=0", "PushDouble dbl=-0.25", "StoreGlobalVar int=1",
      "PushDouble dbl=1.5", "StoreGlobalVar int=2", "PushGlobalVar int=0", "PushGlobalVar int=0", "OperMul",
      "PushGlobalVar int=1", "PushGlobalVar int=1", "OperMul", "OperSub", "PushGlobalVar int=2", "OperAdd",
      "StoreGlobalVar int=3", "PushDouble dbl=2", "PushGlobalVar int=0", "OperMul", "PushGlobalVar int=3",
      "OperSlash", "PushGlobalVar int=3", "StoreGlobalVar int=0", "PushGlobalVar int=0", "OperAdd"},
     4},
    {"CopiesOfAnyKind", 2,
     {"PushString str='text'", "StoreGlobalVar int=0", "PushGlobalVar int=0", "StoreVar int=0", "PushDouble dbl=2.5",
      "StoreGlobalVar int=0", "PushVar int=0", "StoreVar int=1", "PushVar int=1", "PushGlobalVar int=0", "OperConcat"},
     1},
    // (g0 < 100) and (g1 <= 4.0), short-circuit
    {"ShortCircuitTest", 0,
     {"PushInteger i64=3", "StoreGlobalVar int=0", "PushDouble dbl=4", "StoreGlobalVar int=1", "PushGlobalVar int=0",
      "PushInteger i64=100", "OperLess", "TestIfFalse int=@SKIP", "PushGlobalVar int=1", "PushDouble dbl=4",
      "OperLE", "OperAnd", "SKIP:", "JumpIfFalse int=@F", "PushString str='both'", "Ret", "F:",
      "PushString str='not both'"},
     2},
    {"ShortCircuitTestThatStops", 0,
     {"PushInteger i64=300", "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushInteger i64=100", "OperLess",
      "TestIfFalse int=@SKIP", "PushString str='second operand'", "OperAnd", "SKIP:"},
     1},
    // flags[i] on a global array, sieve-like
    {"GlobalArrayElements", 0,
     {"PushInteger i64=30", "InitArray", "StoreGlobalVar int=0", "Drop int=1", "PushInteger i64=2",
      "StoreGlobalVar int=1", "PushInteger i64=0", "StoreGlobalVar int=3", "OUTER:", "PushGlobalVar int=1",
      "PushInteger i64=30", "OperLE", "JumpIfFalse int=@DONE", "PushGlobalVar int=1", "PushGlobalIdxVar int=0 byte=1",
      "JumpIfTrue int=@SKIP", "PushGlobalVar int=3", "PushInteger i64=1", "OperAdd", "StoreGlobalVar int=3",
      "PushGlobalVar int=1", "PushGlobalVar int=1", "OperAdd", "StoreGlobalVar int=2", "INNER:", "PushGlobalVar int=2",
      "PushInteger i64=30", "OperLE", "JumpIfFalse int=@SKIP", "PushConst byte=0", "PushGlobalVar int=2",
      "StoreGlobalIdxVar int=0 byte=1", "PushGlobalVar int=2", "PushGlobalVar int=1", "OperAdd",
      "StoreGlobalVar int=2", "Jump int=@INNER", "SKIP:", "PushGlobalVar int=1", "PushInteger i64=1", "OperAdd",
      "StoreGlobalVar int=1", "Jump int=@OUTER", "DONE:", "PushGlobalVar int=3"},
     4},
    // A loop body that ends with the store of an element runs the store, the
    // step and the head in one step.
    // for g1 := 0 to 9 do g0[g1] := g1 * 2
    {"ElementStoreEndingAForLoop", 0,
     QStringList{"PushInteger i64=10", "InitArray", "StoreGlobalVar int=0", "Drop int=1", "PushInteger i64=0", "HEAD:",
      "StoreGlobalVar int=1", "PushGlobalVar int=1", "PushInteger i64=9", "OperLE", "JumpIfFalse int=@DONE",
      "PushGlobalVar int=1", "PushInteger i64=2", "OperMul", "PushGlobalVar int=1", "StoreGlobalIdxVar int=0 byte=1",
      "PushInteger i64=1", "PushGlobalVar int=1", "OperAdd", "Jump int=@HEAD", "DONE:"}
         + digitsOf(QStringLiteral("PushGlobalIdxVar int=0 byte=1"), 10),
     2},
    // while g1 <= 40 do begin g0[g1] := False; g1 := g1 + 3 end, on 30
    // elements: the store of the 11th turn fails, at its own position
    {"ElementStoreEndingAWhileLoopRunsOutOfTheBounds", 0,
     {"PushInteger i64=30", "InitArray", "StoreGlobalVar int=0", "Drop int=1", "PushInteger i64=2",
      "StoreGlobalVar int=1", "INNER:", "PushGlobalVar int=1 at=3,7", "PushInteger i64=40 at=3,12", "OperLE at=3,9",
      "JumpIfFalse int=@DONE at=3,3", "PushConst byte=0 at=4,15", "PushGlobalVar int=1 at=4,5",
      "StoreGlobalIdxVar int=0 byte=1 at=4,3", "PushGlobalVar int=1 at=5,8", "PushInteger i64=3 at=5,12",
      "OperAdd at=5,10", "StoreGlobalVar int=1 at=5,3", "Jump int=@INNER at=6,1", "DONE:", "PushGlobalVar int=1"},
     2},
    // The step takes the counter off the integers: the store's own way
    // rounds the index, the loop goes on.
    {"ElementStoreEndingAWhileLoopWithADoubleStep", 0,
     QStringList{"PushInteger i64=10", "InitArray", "StoreGlobalVar int=0", "Drop int=1", "PushInteger i64=0",
      "StoreGlobalVar int=1", "INNER:", "PushGlobalVar int=1", "PushInteger i64=8", "OperLE", "JumpIfFalse int=@DONE",
      "PushGlobalVar int=1", "PushGlobalVar int=1", "StoreGlobalIdxVar int=0 byte=1", "PushGlobalVar int=1",
      "PushDouble dbl=1.25", "OperAdd", "StoreGlobalVar int=1", "Jump int=@INNER", "DONE:"}
         + digitsOf(QStringLiteral("PushGlobalIdxVar int=0 byte=1"), 10),
     2},
    // A body that is an element store alone turns in one step, turn after
    // turn. Locals a, b, x: b := a before; while x >= 0 do begin a[x] := x;
    // x := x - 2 end. The copy keeps its Empty elements.
    {"ElementStoreLoopLeavesACopyTakenBeforeAlone", 3,
     QStringList{"PushInteger i64=10", "InitArray", "StoreVar int=0", "Drop int=1", "PushVar int=0", "StoreVar int=1",
                 "StoreVarInteger int=2 i64=9", "L:", "PushVar int=2", "PushInteger i64=0", "OperGE",
                 "JumpIfFalse int=@E", "PushVar int=2", "PushVar int=2", "StoreIdxVar int=0 byte=1", "PushVar int=2",
                 "PushInteger i64=2", "OperSub", "StoreVar int=2", "Jump int=@L", "E:"}
         + digitsOf(QStringLiteral("PushIdxVar int=0 byte=1"), 10) + QStringList{"PushString str=' '", "OperConcat"}
         + digitsOf(QStringLiteral("PushIdxVar int=1 byte=1"), 10)
         + QStringList{"OperConcat", "PushString str=' '", "OperConcat", "PushVar int=2", "OperConcat"}},
    // for x := 0 to 4 do a[x] := x, a local array with a copy taken before
    {"ElementStoreForLoopLeavesACopyTakenBeforeAlone", 3,
     QStringList{"PushInteger i64=5", "InitArray", "StoreVar int=1", "Drop int=1", "PushInteger i64=3",
                 "PushInteger i64=0", "StoreIdxVar int=1 byte=1", "PushVar int=1", "StoreVar int=2", "PushInteger i64=0", "HEAD:",
                 "StoreVar int=0", "PushVar int=0", "PushInteger i64=4", "OperLE", "JumpIfFalse int=@E",
                 "PushVar int=0", "PushVar int=0", "StoreIdxVar int=1 byte=1", "PushInteger i64=1", "PushVar int=0",
                 "OperAdd", "Jump int=@HEAD", "E:"}
         + digitsOf(QStringLiteral("PushIdxVar int=1 byte=1"), 5) + QStringList{"PushString str=' '", "OperConcat"}
         + digitsOf(QStringLiteral("PushIdxVar int=2 byte=1"), 5) + QStringList{"OperConcat"}},
    // while x >= -5 do begin a[x] := 7; x := x - 2 end on a[0..9] from 5:
    // the turn that reaches -1 fails at the store's own position.
    {"ElementStoreLoopRunsBelowTheBounds", 2,
     {"PushInteger i64=10", "InitArray", "StoreVar int=0", "Drop int=1", "StoreVarInteger int=1 i64=5", "L:",
      "PushVar int=1 at=3,7", "PushInteger i64=-5 at=3,12", "OperGE at=3,9", "JumpIfFalse int=@E at=3,3",
      "PushInteger i64=7 at=4,12", "PushVar int=1 at=4,5", "StoreIdxVar int=0 byte=1 at=4,3",
      "PushVar int=1 at=5,8", "PushInteger i64=2 at=5,12", "OperSub at=5,10", "StoreVar int=1 at=5,3",
      "Jump int=@L at=6,1", "E:", "PushVar int=1"}},
    // Elements that hold texts are written over by Integers, then a text
    // is stored into elements: both go the general way on every turn.
    {"ElementStoreLoopOverTexts", 3,
     {"PushInteger i64=4", "InitArray", "StoreVar int=0", "Drop int=1", "StoreVarString int=2 int3=1 str='t'",
      "StoreVarInteger int=1 i64=0", "L1:", "PushVar int=1", "PushInteger i64=3", "OperLE", "JumpIfFalse int=@E1",
      "PushVar int=2", "PushVar int=1", "StoreIdxVar int=0 byte=1", "PushVar int=1", "PushInteger i64=1", "OperAdd",
      "StoreVar int=1", "Jump int=@L1", "E1:", "StoreVarInteger int=1 i64=0", "L2:", "PushVar int=1",
      "PushInteger i64=2", "OperLE", "JumpIfFalse int=@E2", "PushVar int=1", "PushVar int=1",
      "StoreIdxVar int=0 byte=1", "PushVar int=1", "PushInteger i64=2", "OperAdd", "StoreVar int=1",
      "Jump int=@L2", "E2:", "PushInteger i64=0", "PushIdxVar int=0 byte=1", "PushInteger i64=1",
      "PushIdxVar int=0 byte=1", "OperConcat", "PushInteger i64=2", "PushIdxVar int=0 byte=1", "OperConcat",
      "PushInteger i64=3", "PushIdxVar int=0 byte=1", "OperConcat"}},
    // The step leaves the Integer range: the general way makes x an Int64
    // and the loop ends.
    {"ElementStoreLoopWhoseStepLeavesTheIntegers", 3,
     {"PushInteger i64=4", "InitArray", "StoreVar int=0", "Drop int=1", "StoreVarInteger int=2 i64=2147483647",
      "StoreVarInteger int=1 i64=1", "L:", "PushVar int=1", "PushInteger i64=3", "OperLE", "JumpIfFalse int=@E",
      "PushConst byte=0", "PushVar int=1", "StoreIdxVar int=0 byte=1", "PushVar int=1", "PushVar int=2", "OperAdd",
      "StoreVar int=1", "Jump int=@L", "E:", "PushVar int=1", "PushString str=' '", "OperConcat",
      "PushInteger i64=1", "PushIdxVar int=0 byte=1", "OperConcat"}},
    // for x := 0 to 9 do if a[x] then y := y + x, over Booleans, an Integer
    // element (the jump's own way) and an Empty one.
    {"ElementTestSkippingToAForLoopsStep", 3,
     QStringList{"PushInteger i64=10", "InitArray", "StoreVar int=0", "Drop int=1"}
         + falseElementsOfLocal0(9)
         + QStringList{"PushConst byte=0", "PushInteger i64=3", "StoreIdxVar int=0 byte=1", "PushConst byte=0",
                       "PushInteger i64=7", "StoreIdxVar int=0 byte=1", "PushInteger i64=1", "PushInteger i64=5",
                       "StoreIdxVar int=0 byte=1", "StoreVarInteger int=2 i64=0", "PushInteger i64=0", "H2:",
                       "StoreVar int=1", "PushVar int=1", "PushInteger i64=9", "OperLE", "JumpIfFalse int=@E2",
                       "PushVar int=1", "PushIdxVar int=0 byte=1", "JumpIfFalse int=@S2", "PushVar int=2",
                       "PushVar int=1", "OperAdd", "StoreVar int=2", "S2:", "PushInteger i64=1", "PushVar int=1",
                       "OperAdd", "Jump int=@H2", "E2:", "PushVar int=2"}},
    {"ElementTestSkippingToAForLoopsStepOverAnEmptyElement", 3,
     QStringList{"PushInteger i64=10", "InitArray", "StoreVar int=0", "Drop int=1"} + falseElementsOfLocal0(4)
         + QStringList{"StoreVarInteger int=2 i64=0", "PushInteger i64=0", "H2:", "StoreVar int=1", "PushVar int=1", "PushInteger i64=9", "OperLE",
                       "JumpIfFalse int=@E2", "PushVar int=1 at=7,6", "PushIdxVar int=0 byte=1 at=7,4",
                       "JumpIfTrue int=@S2 at=7,1", "PushVar int=2", "PushInteger i64=1", "OperAdd", "StoreVar int=2",
                       "S2:", "PushInteger i64=1", "PushVar int=1", "OperAdd", "Jump int=@H2", "E2:",
                       "PushVar int=2"}},
    // for x := 5 to 12 do if a[x] then ... on a[0..9] of False: the test of
    // the 11th element fails at its own position.
    {"ElementTestSkippingToAForLoopsStepRunsOutOfTheBounds", 2,
     QStringList{"PushInteger i64=10", "InitArray", "StoreVar int=0", "Drop int=1"} + falseElementsOfLocal0(9)
         + QStringList{"PushInteger i64=5", "H2:", "StoreVar int=1", "PushVar int=1", "PushInteger i64=12", "OperLE",
                       "JumpIfFalse int=@E2", "PushVar int=1 at=3,8", "PushIdxVar int=0 byte=1 at=3,6",
                       "JumpIfFalse int=@S2 at=3,3", "PushString str='true'", "Ret", "S2:", "PushInteger i64=1",
                       "PushVar int=1", "OperAdd", "Jump int=@H2", "E2:", "PushVar int=1"}},
    // An operator on two operands already on the stack, and a comparison
    // whose left operand is: x * y + z * z, (x < 3) and (x * x <= 4.5)
    {"OperatorOnStackedOperands", 3,
     {"StoreVarInteger int=0 i64=2", "StoreVarDouble int=1 dbl=1.5", "StoreVarInteger int=2 i64=2147483647",
      "PushVar int=0", "PushVar int=1", "OperMul", "PushVar int=2", "PushVar int=2", "OperMul", "OperAdd",
      "PushString str=' '", "OperConcat", "PushVar int=2", "PushVar int=2", "OperAdd", "PushVar int=0",
      "PushVar int=0", "OperMul", "OperSub", "OperConcat"}},
    {"DivisionOfStackedOperandsByZero", 1,
     {"StoreVarInteger int=0 i64=0", "PushInteger i64=7 at=2,1", "PushInteger i64=1 at=2,3", "OperAdd at=2,5",
      "PushVar int=0 at=2,9", "PushVar int=0 at=2,11", "OperMul at=2,13", "OperDiv at=2,7"}},
    {"TextsOnTheStack", 2,
     {"StoreVarString int=0 int3=1 str='a'", "StoreVarString int=1 int3=1 str='b'", "PushVar int=0",
      "PushVar int=0", "OperAdd", "PushVar int=1", "PushVar int=1", "OperAdd", "OperAdd"}},
    // while (x < 100) and (y * y <= 50.5) do begin y := y + 1.5; x := x + 1 end
    {"LogicalAndOfComparisonsInALoop", 2,
     {"StoreVarInteger int=0 i64=0", "StoreVarDouble int=1 dbl=0", "L:", "PushVar int=0", "PushInteger i64=100",
      "OperLess", "TestIfFalse int=@S", "PushVar int=1", "PushVar int=1", "OperMul", "PushDouble dbl=50.5", "OperLE",
      "OperAnd", "S:", "JumpIfFalse int=@E", "PushVar int=1", "PushDouble dbl=1.5", "OperAdd", "StoreVar int=1",
      "PushVar int=0", "PushInteger i64=1", "OperAdd", "StoreVar int=0", "Jump int=@L", "E:", "PushVar int=0",
      "PushString str=' '", "OperConcat", "PushVar int=1", "OperConcat"}},
    // True is -1 for and, or, xor, which combine the low 32 bits into an
    // Integer; or jumps when that is not 0.
    {"LogicalOperatorsOfBooleansAndIntegers", 1,
     {"StoreVarInteger int=0 i64=6", "PushConst byte=0", "PushConst byte=1", "OperXor", "PushVar int=0",
      "PushConst byte=0", "OperAnd", "OperOr", "PushInteger i64=4294967301", "PushConst byte=0", "OperAnd",
      "PushConst byte=1", "PushConst byte=0", "OperOr", "JumpIfTrue int=@T", "PushString str='false'",
      "Ret", "T:", "PushString str=' '", "OperConcat", "OperConcat"}},
    {"LogicalOperatorOfATextJumps", 1,
     {"StoreVarString int=0 int3=2 str='12'", "PushVar int=0", "PushConst byte=0", "OperAnd", "JumpIfFalse int=@F",
      "PushString str='true'", "Ret", "F:", "PushString str='false'"}},
    {"LogicalOperatorOfANonNumericText", 1,
     {"StoreVarString int=0 int3=1 str='x'", "PushVar int=0 at=3,1", "PushConst byte=0 at=3,3", "OperOr at=3,2",
      "JumpIfFalse int=@F at=3,5", "PushString str='true'", "Ret", "F:", "PushString str='false'"}},
    // A comparison kept on the stack: numbers, a text, Null.
    {"ComparisonsKeptOnTheStack", 2,
     {"StoreVarDouble int=0 dbl=2.5", "StoreVarString int=1 int3=1 str='b'", "PushVar int=0", "PushInteger i64=3",
      "OperGE", "PushVar int=1", "PushString str='a'", "OperGreater", "PushVar int=0", "PushDouble dbl=2.5",
      "OperEqual", "PushConst byte=2", "PushInteger i64=1", "OperNE", "OperConcat", "OperConcat", "OperConcat"}},
    // Loops whose step runs the head right after it (x is the counter).
    // for x := 1 to y, y a text: the step is fast, the head is not.
    {"ForLoopWithATextLimit", 2,
     {"StoreVarString int=1 int3=1 str='5'", "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=0"}},
    // for x := 2.5 downto 0 over a Double counter
    {"ForLoopDownOverADouble", 2,
     {"StoreVarInteger int=1 i64=0", "PushDouble dbl=2.5", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushVar int=1", "OperGE", "JumpIfFalse int=@E", "PushInteger i64=-1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=0"}},
    // The counter leaves the Integer range on the way.
    {"ForLoopCounterBecomesInt64", 2,
     {"StoreVarInteger int=1 i64=2147483649", "PushInteger i64=2147483645", "HEAD:", "StoreVar int=0",
      "PushVar int=0", "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=0",
      "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0"}},
    // for x := 1e16 to 1e16 + 2, where adding 1 leaves the Double as it is:
    // the loop's step moves on in 64 bits, three turns.
    {"ForLoopStepBeyondDoublePrecision", 3,
     {"StoreVarInteger int=2 i64=0", "StoreVarDouble int=1 dbl=10000000000000002", "PushDouble dbl=1e16", "HEAD:",
      "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushVar int=2",
      "PushInteger i64=1", "OperAdd", "StoreVar int=2", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=2", "PushVar int=0", "ArrayOf int=2"}},
    // for x := Low(Int64) downto Low(Int64): the step overflows onto the bound.
    {"ForLoopStepOverflowingTheInt64Range", 3,
     {"StoreVarInteger int=2 i64=0", "StoreVarInteger int=1 i64=-9223372036854775808",
      "PushInteger i64=-9223372036854775808", "HEAD:", "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperGE",
      "JumpIfFalse int=@E", "PushVar int=2", "PushInteger i64=1", "OperAdd", "StoreVar int=2", "PushInteger i64=-1",
      "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=2"}},
    // while (x < 10) and (y < 100) do begin y := y + x; x := x + 1 end
    {"WhileLoopWithAShortCircuitCondition", 2,
     {"StoreVarInteger int=0 i64=0", "StoreVarInteger int=1 i64=0", "L:", "PushVar int=0", "PushInteger i64=10",
      "OperLess", "TestIfFalse int=@S", "PushVar int=1", "PushInteger i64=20", "OperLess", "OperAnd", "S:",
      "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0", "OperAdd", "StoreVar int=1", "PushVar int=0",
      "PushInteger i64=1", "OperAdd", "StoreVar int=0", "Jump int=@L", "E:", "PushVar int=0", "PushVar int=1",
      "ArrayOf int=2"}},
    // c and (y < 5), its test also reached by a jump that carries the
    // Integer 0, which no comparison gave: the join is taken as it is.
    {"JoinReachedByAJumpIsNotATestedComparison", 2,
     {"StoreVarInteger int=0 i64=0", "StoreVarInteger int=1 i64=1", "PushVar int=0", "Jump int=@L", "PushVar int=1",
      "PushInteger i64=0", "OperGreater", "TestIfFalse int=@S", "L:", "PushVar int=1", "PushInteger i64=5",
      "OperLess", "OperAnd", "S:", "JumpIfFalse int=@E", "PushInteger i64=10", "Ret", "E:", "PushInteger i64=20"}},
    // x := (x < y) or (y < x): the test of a comparison keeps its Boolean
    // where it jumps, and the join gives an Integer where it does not.
    {"ShortCircuitKeepsTheBooleanWhereItJumps", 2,
     {"StoreVarInteger int=0 i64=1", "StoreVarInteger int=1 i64=2", "PushVar int=0", "PushVar int=1", "OperLess",
      "TestIfTrue int=@S", "PushVar int=1", "PushVar int=0", "OperLess", "OperOr", "S:", "StoreVar int=0",
      "PushVar int=0"}},
    {"ShortCircuitJoinsWhereItDoesNotJump", 2,
     {"StoreVarInteger int=0 i64=2", "StoreVarInteger int=1 i64=1", "PushVar int=0", "PushVar int=1", "OperLess",
      "TestIfTrue int=@S", "PushVar int=1", "PushVar int=0", "OperLess", "OperOr", "S:", "StoreVar int=0",
      "PushVar int=0"}},
    // if not ((x < 3) and (y = 1)) then ...: a join the jump takes when true.
    {"JoinOfComparisonsUnderAJumpWhenTrue", 2,
     {"StoreVarInteger int=0 i64=1", "StoreVarInteger int=1 i64=1", "PushVar int=0", "PushInteger i64=3",
      "OperLess", "TestIfFalse int=@S", "PushVar int=1", "PushInteger i64=1", "OperEqual", "OperAnd", "S:",
      "JumpIfTrue int=@E", "PushInteger i64=10", "Ret", "E:", "PushInteger i64=20"}},
    // while y > x do y := y - 3, the condition on another variable and a Double
    {"WhileLoopCountingDown", 2,
     {"StoreVarDouble int=0 dbl=0.5", "StoreVarInteger int=1 i64=20", "L:", "PushVar int=1", "PushVar int=0",
      "OperGreater", "JumpIfFalse int=@E", "PushVar int=1", "PushInteger i64=3", "OperSub", "StoreVar int=1",
      "Jump int=@L", "E:", "PushVar int=1"}},
    // Texts that grow: x := x + y in place, while z still holds the old text.
    {"TextAppendedInPlaceLeavesACopyAlone", 3,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarString int=1 int3=1 str='c'", "CopyVar int=0 int2=2",
      "PushVar int=0", "PushVar int=1", "OperAdd", "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperAdd",
      "StoreVar int=0", "PushVar int=0", "PushVar int=2", "ArrayOf int=2"}},
    {"TextAppendedToItself", 1,
     {"StoreVarString int=0 int3=2 str='ab'", "PushVar int=0", "PushVar int=0", "OperAdd", "StoreVar int=0",
      "PushVar int=0"}},
    {"NumberAddedToANumericText", 2,
     {"StoreVarString int=0 int3=2 str='12'", "StoreVarInteger int=1 i64=3", "PushVar int=0", "PushVar int=1",
      "OperAdd", "StoreVar int=0", "PushVar int=0"}},
    {"TextAndTextIntoAnotherVariable", 3,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarString int=1 int3=2 str='cd'", "PushVar int=0",
      "PushVar int=1", "OperAdd", "StoreVar int=2", "PushVar int=0", "PushVar int=2", "ArrayOf int=2"}},
    {"TextAndNoTextIsAnError", 2,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarInteger int=1 i64=3", "PushVar int=0", "PushVar int=1",
      "OperAdd", "StoreVar int=0", "PushVar int=0"}},
    {"ConstantOutOfRange", 0, {"PushConst byte=9"}},
    // For loops whose turn runs on Integers, and where it cannot: a counter
    // that leaves the Integer range, a step down, a Double counter, a limit
    // that is a text.
    {"ForCounterLeavesTheIntegerRange", 2,
     {"StoreVarInteger int=1 i64=2147483647", "PushInteger i64=2147483645", "HEAD:", "StoreVar int=0",
      "PushVar int=0", "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=0",
      "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0"}},
    {"ForCountingDownBySteps", 3,
     {"StoreVarInteger int=1 i64=-3", "StoreVarInteger int=2 i64=0", "PushInteger i64=5", "HEAD:",
      "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperGE", "JumpIfFalse int=@E", "PushVar int=2",
      "PushVar int=0", "OperAdd", "StoreVar int=2", "PushInteger i64=-2", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=2", "PushVar int=0", "ArrayOf int=2"}},
    {"ForWithADoubleCounter", 2,
     {"StoreVarInteger int=1 i64=3", "PushDouble dbl=0.5", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=0"}},
    {"ForUpToAText", 2,
     {"StoreVarString int=1 int3=1 str='5'", "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=0"}},
    // The turn's limit as a constant, up to the highest Integer: the last
    // step leaves the Integer range.
    {"ForUpToTheHighestIntegerAsAConstant", 2,
     {"StoreVarInteger int=1 i64=0", "PushInteger i64=2147483645", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=2147483647", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0", "OperAdd",
      "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:",
      "PushVar int=1", "PushVar int=0", "ArrayOf int=2"}},
    // A global counter whose limit, a global too, the body lowers on every turn.
    {"ForOnGlobalsWithALimitTheBodyLowers", 0,
     {"PushInteger i64=10", "StoreGlobalVar int=1", "PushInteger i64=1", "HEAD:", "StoreGlobalVar int=0",
      "PushGlobalVar int=0", "PushGlobalVar int=1", "OperLE", "JumpIfFalse int=@E", "PushGlobalVar int=1",
      "PushInteger i64=1", "OperSub", "StoreGlobalVar int=1", "PushInteger i64=1", "PushGlobalVar int=0",
      "OperAdd", "Jump int=@HEAD", "E:", "PushGlobalVar int=0", "PushGlobalVar int=1", "ArrayOf int=2"},
     2},
    // The body makes the counter a Double, then a text: the turn after each
    // goes the general way (the text is an error).
    {"ForCounterTheBodyMakesADouble", 1,
     {"PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=6", "OperLE",
      "JumpIfFalse int=@E", "PushDouble dbl=0.5", "PushVar int=0", "OperAdd", "StoreVar int=0", "PushInteger i64=1",
      "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0"}},
    {"ForCounterTheBodyMakesAText", 1,
     {"PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=6", "OperLE",
      "JumpIfFalse int=@E", "StoreVarString int=0 int3=1 str='x'", "PushInteger i64=1", "PushVar int=0",
      "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0"}},
    // An argument computed for a call, and a function whose last statement
    // stores its result and returns it: each is one step with the call or
    // the return.
    {"ArgumentComputedForACall", 1,
     {"StoreVarInteger int=0 i64=5", "PushVar int=0", "PushInteger i64=1", "OperSub", "Call byte=1 int=@F",
      "PushOutput", "PushInteger i64=1", "OperAdd", "Ret", "F:", "Prepare int=1 str='F'", "PushVar int=-1",
      "PushInteger i64=3", "OperMul", "StoreVar int=0", "PushVar int=0"}},
    {"ErrorInsideTheCalledRoutine", 1,
     {"StoreVarInteger int=0 i64=5", "PushVar int=0", "PushInteger i64=5", "OperSub", "Call byte=1 int=@F",
      "PushOutput", "Ret", "F:", "Prepare int=1 str='F'", "PushInteger i64=7", "PushVar int=-1", "OperDiv",
      "StoreVar int=0", "PushVar int=0"}},
    // An operator pushes past the high water mark at every level.
    {"RecursionUntilTheStackOverflows", 0,
     {"PushInteger i64=0", "Call byte=1 int=@F", "PushOutput", "Ret", "F:", "Prepare int=0 str='F'",
      "PushVar int=-1", "PushInteger i64=1", "OperAdd", "Call byte=1 int=@F", "PushOutput"}},
    // Frames that take no entries: the depth of the calls runs out first.
    {"RecursionWithoutEntriesUntilTheCallsRunOut", 0,
     {"Call byte=0 int=@P", "Ret", "P:", "Prepare int=0 str='P'", "Call byte=0 int=@P"}},
    // Computations stored into a variable run in registers: each case
    // leaves the registers' way somewhere (or stays in it to the end).
    // y := (x * x - x) * 3 + y on Integers, the target among the operands.
    {"ComputedStoreOfIntegers", 2,
     {"StoreVarInteger int=0 i64=-7", "StoreVarInteger int=1 i64=5", "PushVar int=0", "PushVar int=0", "OperMul",
      "PushVar int=0", "OperSub", "PushInteger i64=3", "OperMul", "PushVar int=1", "OperAdd", "StoreVar int=1",
      "PushVar int=1"}},
    // An Integer product past 32 bits halfway, then Int64 arithmetic.
    {"ComputedStoreLeavingTheIntegerRange", 2,
     {"StoreVarInteger int=0 i64=65536", "PushVar int=0", "PushVar int=0", "OperMul", "PushInteger i64=7", "OperMod",
      "PushVar int=0", "OperAdd", "StoreVar int=1", "PushVar int=0", "PushVar int=0", "OperMul", "PushVar int=1",
      "OperSub", "StoreVar int=0", "PushVar int=0"}},
    {"ComputedStoreOfTheLowestIntegerDivMinusOne", 2,
     {"StoreVarInteger int=0 i64=-2147483648", "PushVar int=0", "PushInteger i64=-1", "OperDiv", "PushInteger i64=1",
      "OperAdd", "StoreVar int=1", "PushVar int=1"}},
    {"ComputedStoreDividingByZero", 2,
     {"StoreVarInteger int=0 i64=0", "PushInteger i64=5", "PushVar int=0", "OperMod", "PushInteger i64=1", "OperAdd",
      "StoreVar int=1", "PushVar int=1"}},
    // Doubles, an Integer among Doubles, and a floating division of Integers.
    {"ComputedStoreOfDoubles", 3,
     {"StoreVarDouble int=0 dbl=0.3", "StoreVarDouble int=1 dbl=-1.25", "PushDouble dbl=2", "PushVar int=0",
      "OperMul", "PushVar int=1", "OperMul", "PushVar int=0", "OperAdd", "StoreVar int=2", "StoreVarInteger int=1 i64=3",
      "PushVar int=2", "PushVar int=1", "OperMul", "PushVar int=1", "PushInteger i64=200", "OperSlash", "OperSub",
      "StoreVar int=2", "PushVar int=2"}},
    {"ComputedStoreOverflowingDoubles", 2,
     {"StoreVarDouble int=0 dbl=1e200", "PushVar int=0", "PushVar int=0", "OperMul", "PushDouble dbl=1", "OperAdd",
      "StoreVar int=1", "PushVar int=1"}},
    {"ComputedStoreDivOfADouble", 2,
     {"StoreVarDouble int=0 dbl=7.5", "PushVar int=0", "PushInteger i64=2", "OperDiv", "PushInteger i64=1",
      "OperAdd", "StoreVar int=1", "PushVar int=1"}},
    // Operands and targets the registers do not take: a text, a reference,
    // an Int64, a text in the target.
    {"ComputedStoreOfATextOperand", 2,
     {"StoreVarString int=0 int3=1 str='7'", "PushVar int=0", "PushInteger i64=1", "OperAdd", "PushInteger i64=2",
      "OperMul", "StoreVar int=1", "PushVar int=1"}},
    {"ComputedStoreThroughAReference", 3,
     {"StoreVarInteger int=0 i64=5", "PushVarByRef int=0", "StoreVar int=1", "PushVar int=1", "PushInteger i64=2",
      "OperMul", "PushVar int=1", "OperSub", "StoreVar int=2", "PushVar int=2"}},
    {"ComputedStoreOfAnInt64", 2,
     {"StoreVarInteger int=0 i64=4294967296", "PushVar int=0", "PushInteger i64=3", "OperMul", "PushInteger i64=1",
      "OperSub", "StoreVar int=1", "PushVar int=1"}},
    {"ComputedStoreOverAText", 1,
     {"StoreVarString int=0 int3=1 str='x'", "PushInteger i64=2", "PushInteger i64=3", "PushInteger i64=4", "OperMul",
      "OperAdd", "StoreVar int=0", "PushVar int=0"}},
    // Deeper than the registers: seven values pushed before the first operator.
    {"ComputedStoreDeeperThanTheRegisters", 2,
     {"StoreVarInteger int=0 i64=2", "PushVar int=0", "PushVar int=0", "PushVar int=0", "PushVar int=0", "PushVar int=0",
      "PushVar int=0", "PushVar int=0", "OperAdd", "OperMul", "OperSub", "OperAdd", "OperMul", "OperAdd",
      "StoreVar int=1", "PushVar int=1"}},
    // On globals and an argument, inside a called function.
    {"ComputedStoreOfGlobalsAndAnArgument", 1,
     {"PushInteger i64=6", "StoreGlobalVar int=0", "PushInteger i64=4", "Call byte=1 int=@F", "PushOutput", "Ret", "F:",
      "Prepare int=1 str='F'", "PushGlobalVar int=0", "PushVar int=-1", "PushVar int=-1", "OperMul", "OperSub",
      "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushInteger i64=10", "OperMul", "PushVar int=-1", "OperAdd",
      "StoreVar int=0", "PushVar int=0"},
     1},
    // x := a op b in one step on numbers: Integers that become an Int64,
    // Int64s with Integers, a floating division, then the errors the
    // operators raise, at their own positions.
    {"OperationStoredOnWideIntegers", 3,
     {"StoreVarInteger int=0 i64=4294967296", "StoreVarInteger int=1 i64=65536", "PushVar int=0", "PushVar int=1",
      "OperAdd", "StoreVar int=2", "PushVar int=1", "PushVar int=1", "OperMul", "StoreVar int=1", "PushVar int=2",
      "PushVar int=1", "OperSub", "StoreVar int=2", "PushVar int=2"}},
    {"OperationStoredAsADouble", 2,
     {"StoreVarInteger int=0 i64=4294967296", "PushVar int=0", "PushInteger i64=3", "OperSlash", "StoreVar int=1",
      "PushVar int=1"}},
    {"OperationStoredDividingByZero", 2,
     {"StoreVarInteger int=1 i64=0", "PushInteger i64=7 at=3,6", "PushVar int=1 at=3,12", "OperDiv at=3,8",
      "StoreVar int=0 at=3,1"}},
    {"OperationStoredOverflowingDoubles", 2,
     {"StoreVarDouble int=1 dbl=1e300", "PushVar int=1 at=2,6", "PushVar int=1 at=2,10", "OperMul at=2,8",
      "StoreVar int=0 at=2,1"}},
    {"OperationStoredWithAnArrayOperand", 2,
     {"PushInteger i64=2", "InitArray", "StoreVar int=1", "Drop int=1", "PushVar int=1 at=4,6",
      "PushInteger i64=1 at=4,10", "OperAdd at=4,8", "StoreVar int=0 at=4,1"}},
    // A remainder by a constant 0 and a quotient by a constant -1 inside a
    // computation.
    {"ComputedStoreModByAConstantZero", 2,
     {"StoreVarInteger int=0 i64=5", "PushVar int=0 at=5,7", "PushInteger i64=3 at=5,11", "OperAdd at=5,9",
      "PushInteger i64=0 at=5,18", "OperMod at=5,14", "StoreVar int=1 at=5,1"}},
    {"ComputedStoreDivByAConstantMinusOne", 2,
     {"StoreVarInteger int=0 i64=-2147483647", "PushVar int=0", "PushInteger i64=1", "OperSub",
      "PushInteger i64=-1", "OperDiv", "StoreVar int=1", "PushVar int=0", "PushInteger i64=-1", "OperSub",
      "PushInteger i64=-1", "OperMod", "StoreVar int=0", "PushVar int=1", "PushVar int=0", "OperAdd"}},
    // Conditions computed in one step: two computed values compared, then
    // the jump, or the comparison joined with the Boolean a short-circuit
    // test left on the stack.
    // while x * 2 < y do x := x + 3, on Integers
    {"ComputedConditionOfIntegers", 2,
     {"StoreVarInteger int=0 i64=1", "StoreVarInteger int=1 i64=41", "L:", "PushVar int=0", "PushInteger i64=2",
      "OperMul", "PushVar int=1", "OperLess", "JumpIfFalse int=@E", "PushVar int=0", "PushInteger i64=3", "OperAdd",
      "StoreVar int=0", "Jump int=@L", "E:", "PushVar int=0"}},
    // if x * 2 >= 4.5 on an Integer, then on a Double
    {"ComputedConditionOfMixedKinds", 1,
     {"StoreVarInteger int=0 i64=2", "PushVar int=0", "PushInteger i64=2", "OperMul", "PushDouble dbl=4.5", "OperGE",
      "JumpIfTrue int=@T", "StoreVarDouble int=0 dbl=2.5", "PushVar int=0", "PushInteger i64=2", "OperMul",
      "PushDouble dbl=4.5", "OperGE", "JumpIfTrue int=@T", "PushString str='neither'", "Ret", "T:", "PushVar int=0"}},
    // while (x > 5) or (y * y < 50) do begin y := y + 1; x := x - 1 end
    {"ComputedConditionJoinedByOr", 2,
     {"StoreVarInteger int=0 i64=8", "StoreVarDouble int=1 dbl=0.5", "L:", "PushVar int=0", "PushInteger i64=5",
      "OperGreater", "TestIfTrue int=@S", "PushVar int=1", "PushVar int=1", "OperMul", "PushInteger i64=50",
      "OperLess", "OperOr", "S:", "JumpIfFalse int=@E", "PushVar int=1", "PushInteger i64=1", "OperAdd",
      "StoreVar int=1", "PushVar int=0", "PushInteger i64=1", "OperSub", "StoreVar int=0", "Jump int=@L", "E:",
      "PushVar int=1"}},
    // (x) and (y * 2 < 3), x an Integer: the and combines bits.
    {"ComputedConditionJoinedWithAnInteger", 2,
     {"StoreVarInteger int=0 i64=6", "StoreVarInteger int=1 i64=1", "PushVar int=0", "PushVar int=1",
      "PushInteger i64=2", "OperMul", "PushInteger i64=3", "OperLess", "OperAnd", "JumpIfFalse int=@F",
      "PushString str='true'", "Ret", "F:", "PushString str='false'"}},
    // Errors inside a computed condition, at their own positions: div by
    // zero, a text operand, a Double overflow; and an Integer product that
    // becomes an Int64.
    {"ComputedConditionDividingByZero", 1,
     {"StoreVarInteger int=0 i64=0", "PushInteger i64=10 at=4,4", "PushVar int=0 at=4,11", "OperDiv at=4,7",
      "PushInteger i64=1 at=4,15", "OperGreater at=4,13", "JumpIfFalse int=@F at=4,1", "PushString str='true'", "Ret",
      "F:", "PushString str='false'"}},
    {"ComputedConditionOfAText", 1,
     {"StoreVarString int=0 int3=1 str='x'", "PushVar int=0 at=2,4", "PushInteger i64=1 at=2,8", "OperAdd at=2,6",
      "PushInteger i64=1 at=2,12", "OperLess at=2,10", "JumpIfFalse int=@F at=2,1", "PushString str='true'", "Ret",
      "F:", "PushString str='false'"}},
    {"ComputedConditionOverflowingDoubles", 1,
     {"StoreVarDouble int=0 dbl=1e200", "PushVar int=0 at=3,4", "PushVar int=0 at=3,9", "OperMul at=3,6",
      "PushDouble dbl=4 at=3,14", "OperLE at=3,11", "JumpIfFalse int=@F at=3,1", "PushString str='true'", "Ret", "F:",
      "PushString str='false'"}},
    {"ComputedConditionLeavingTheIntegerRange", 1,
     {"StoreVarInteger int=0 i64=65536", "PushVar int=0", "PushVar int=0", "OperMul", "PushInteger i64=2147483647",
      "OperGreater", "JumpIfFalse int=@F", "PushString str='greater'", "Ret", "F:", "PushString str='not greater'"}},
    // A recursive function as the compilers emit it: if n < 2 then
    // Result := n else Result := F(n - 1) + F(n - 2). The leaves copy
    // their argument into the result and jump to the return; the others
    // store the sum of two call results and return it.
    {"RecursiveFunction", 0, QStringList{"PushInteger i64=15", "Call byte=1 int=@F", "PushOutput", "Ret"} + kFib},
    // A local compared with Integer literals; then with one beyond 32 bits,
    // and as a Double.
    {"LocalComparedWithIntegerLiterals", 2,
     {"StoreVarInteger int=0 i64=5", "StoreVarInteger int=1 i64=0", "PushVar int=0", "PushInteger i64=5", "OperLess",
      "JumpIfTrue int=@A", "PushVar int=1", "PushInteger i64=1", "OperAdd", "StoreVar int=1", "A:", "PushVar int=0",
      "PushInteger i64=5", "OperLE", "JumpIfFalse int=@B", "PushVar int=1", "PushInteger i64=10", "OperAdd",
      "StoreVar int=1", "B:", "PushVar int=0", "PushInteger i64=4294967296", "OperGreater", "JumpIfFalse int=@C",
      "PushVar int=1", "PushInteger i64=100", "OperAdd", "StoreVar int=1", "C:", "StoreVarDouble int=0 dbl=5.5",
      "PushVar int=0", "PushInteger i64=5", "OperGreater", "JumpIfFalse int=@D", "PushVar int=1",
      "PushInteger i64=1000", "OperAdd", "StoreVar int=1", "D:", "PushVar int=1"}},
    // The sum of two call results leaves the Integer range.
    {"SumOfCallResultsBecomesInt64", 1,
     {"PushInteger i64=2147483647", "Call byte=1 int=@ID", "PushOutput", "PushInteger i64=1", "Call byte=1 int=@ID",
      "PushOutput", "OperAdd", "StoreVar int=0", "PushVar int=0", "Ret", "ID:", "Prepare int=1 str='ID'",
      "CopyVar int=-1", "Jump int=@END", "END:", "PushVar int=0", "Ret"}},
    // Texts copied into the result and joined.
    {"SumOfCallResultsThatAreTexts", 1,
     {"PushString str='ab'", "Call byte=1 int=@ID", "PushOutput", "PushString str='c'", "Call byte=1 int=@ID",
      "PushOutput", "OperAdd", "StoreVar int=0", "PushVar int=0", "Ret", "ID:", "Prepare int=1 str='ID'",
      "CopyVar int=-1", "Jump int=@END", "END:", "PushVar int=0", "Ret"}},
    {"DifferenceOfATextAndANumberIsAnError", 1,
     {"PushString str='ab'", "Call byte=1 int=@ID", "PushOutput", "PushInteger i64=1", "Call byte=1 int=@ID",
      "PushOutput", "OperSub at=4,9", "StoreVar int=0 at=4,3", "PushVar int=0", "Ret", "ID:", "Prepare int=1 str='ID'",
      "CopyVar int=-1", "Jump int=@END", "END:", "PushVar int=0", "Ret"}},
    // The result slot holds a text when the product is stored over it.
    {"ProductOfCallResultsStoredOverAText", 1,
     {"StoreVarString int=0 int3=1 str='x'", "PushInteger i64=2", "Call byte=1 int=@ID", "PushOutput",
      "PushInteger i64=3", "Call byte=1 int=@ID", "PushOutput", "OperMul", "StoreVar int=0", "PushVar int=0", "Ret",
      "ID:", "Prepare int=1 str='ID'", "CopyVar int=-1", "Jump int=@END", "END:", "PushVar int=0", "Ret"}},
    // An argument computed for a call leaves the Integer range.
    {"ArgumentComputedForACallBecomesInt64", 0,
     {"PushInteger i64=2147483647", "PushInteger i64=2", "OperMul", "Call byte=1 int=@ID", "PushOutput", "Ret", "ID:",
      "Prepare int=1 str='ID'", "CopyVar int=-1", "Jump int=@END", "END:", "PushVar int=0", "Ret"}},
    // For loops stepped and tested in one step for each place of the
    // counter and the limit: a local counter to a global limit, a global counter to a
    // constant, a global counter down to a local limit; the sum, the
    // counters' last values.
    {"ForLoopsCountingInEveryPlace", 2,
     {"PushInteger i64=4", "StoreGlobalVar int=0", "StoreVarInteger int=1 i64=0", "PushInteger i64=1", "A:",
      "StoreVar int=0", "PushVar int=0", "PushGlobalVar int=0", "OperLE", "JumpIfFalse int=@AE", "PushVar int=1",
      "PushVar int=0", "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@A",
      "AE:", "PushInteger i64=1", "B:", "StoreGlobalVar int=1", "PushGlobalVar int=1", "PushInteger i64=3", "OperLE",
      "JumpIfFalse int=@BE", "PushVar int=1", "PushGlobalVar int=1", "OperSub", "StoreVar int=1", "PushInteger i64=1",
      "PushGlobalVar int=1", "OperAdd", "Jump int=@B", "BE:", "PushInteger i64=10", "C:", "StoreGlobalVar int=1",
      "PushGlobalVar int=1", "PushVar int=0", "OperGE", "JumpIfFalse int=@CE", "PushVar int=1", "PushGlobalVar int=1",
      "OperMul", "StoreVar int=1", "PushInteger i64=-1", "PushGlobalVar int=1", "OperAdd", "Jump int=@C", "CE:",
      "PushVar int=1", "PushInteger i64=1000", "OperMul", "PushGlobalVar int=1", "OperAdd", "PushInteger i64=100",
      "OperMul", "PushVar int=0", "OperAdd"},
     2},
    // A counter that leaves the Integer range on its last turn, then a
    // limit that holds a Double.
    {"ForLoopCounterLeavingTheIntegerRange", 3,
     {"StoreVarInteger int=1 i64=0", "PushInteger i64=2147483646", "L:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=2147483647", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushInteger i64=1", "OperAdd",
      "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@L", "E:",
      "StoreVarDouble int=2 dbl=2.5", "PushInteger i64=1", "M:", "StoreVar int=0", "PushVar int=0", "PushVar int=2",
      "OperLE", "JumpIfFalse int=@ME", "PushVar int=1", "PushInteger i64=10", "OperAdd", "StoreVar int=1",
      "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@M", "ME:", "PushVar int=0", "PushVar int=1",
      "ArrayOf int=2"}},
    // Texts appended in place: a local by a global and the other way, a
    // text by itself, and a copy taken before the append keeps its text.
    {"TextsAppendedInPlace", 3,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarString int=1 int3=2 str='cd'", "PushString str='g'",
      "StoreGlobalVar int=0", "PushVar int=0", "StoreVar int=2", "PushVar int=0", "PushVar int=1", "OperAdd",
      "StoreVar int=0", "PushGlobalVar int=0", "PushVar int=0", "OperAdd", "StoreGlobalVar int=0", "PushVar int=0",
      "PushVar int=0", "OperAdd", "StoreVar int=0", "PushVar int=1", "PushGlobalVar int=0", "OperAdd",
      "StoreVar int=1", "PushVar int=2", "PushVar int=0", "PushVar int=1", "PushGlobalVar int=0", "ArrayOf int=4"},
     1},
    {"TextAndANumberStored", 2,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarInteger int=1 i64=7", "PushVar int=0 at=6,6",
      "PushVar int=1 at=6,10", "OperAdd at=6,8", "StoreVar int=0 at=6,1", "PushVar int=0"}},
    // For loops whose body ends with a computation stored into a variable,
    // run with the turn: x := a + b on a global counter, a longer
    // computation counting down, an Int64 constant; the results and the counters' last values.
    {"ForLoopBodiesEndingInAComputation", 3,
     {"StoreVarInteger int=0 i64=0", "StoreVarInteger int=1 i64=0", "StoreVarInteger int=2 i64=0",
      "PushInteger i64=1", "A:", "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushInteger i64=5", "OperLE",
      "JumpIfFalse int=@AE", "PushVar int=0", "PushGlobalVar int=0", "OperAdd", "StoreVar int=0", "PushInteger i64=1",
      "PushGlobalVar int=0", "OperAdd", "Jump int=@A", "AE:", "PushInteger i64=10", "B:", "StoreVar int=0",
      "PushVar int=0", "PushInteger i64=1", "OperGE", "JumpIfFalse int=@BE", "PushVar int=1", "PushVar int=0",
      "PushInteger i64=7", "OperMul", "OperAdd", "PushInteger i64=13", "OperMod", "StoreVar int=1",
      "PushInteger i64=-1", "PushVar int=0", "OperAdd", "Jump int=@B", "BE:", "PushInteger i64=1", "C:",
      "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushInteger i64=3", "OperLE", "JumpIfFalse int=@CE",
      "PushVar int=2", "PushInteger i64=4294967296", "OperAdd", "StoreVar int=2", "PushInteger i64=1",
      "PushGlobalVar int=0", "OperAdd", "Jump int=@C", "CE:", "PushVar int=1", "PushVar int=2", "PushVar int=0",
      "PushGlobalVar int=0", "ArrayOf int=4"},
     1},
    // The body's computation fails on its second turn, at its own place.
    {"ForLoopBodyFailingOnALaterTurn", 2,
     {"StoreVarInteger int=1 i64=6", "PushInteger i64=-1", "L:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=1", "OperLE", "JumpIfFalse int=@E", "PushVar int=1 at=7,8", "PushVar int=0 at=7,12",
      "OperDiv at=7,10", "StoreVar int=1 at=7,3", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@L",
      "E:", "PushVar int=1"}},
    // For loops whose body is x := a op b alone turn inside one step, turn
    // after turn. A sum that leaves the Integer range stays an Int64; an
    // Int64 sum that overflows becomes a Double and the loop goes on with
    // it; the counters' last values.
    {"ForLoopSumBecomingAnInt64", 2,
     {"StoreVarInteger int=1 i64=2147483640", "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=10", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0", "OperAdd",
      "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:",
      "PushVar int=1", "StoreGlobalVar int=0", "PushVar int=0", "StoreGlobalVar int=1"},
     2},
    {"ForLoopInt64SumOverflowingIntoADouble", 0,
     {"PushInteger i64=9223372036854775800", "StoreGlobalVar int=0", "PushInteger i64=1", "HEAD:",
      "StoreGlobalVar int=1", "PushGlobalVar int=1", "PushInteger i64=6", "OperLE", "JumpIfFalse int=@E",
      "PushGlobalVar int=0", "PushGlobalVar int=1", "OperAdd", "StoreGlobalVar int=0", "PushInteger i64=1",
      "PushGlobalVar int=1", "OperAdd", "Jump int=@HEAD", "E:", "PushGlobalVar int=0", "StoreGlobalVar int=2",
      "PushGlobalVar int=1", "StoreGlobalVar int=3"},
     4},
    // An Int64 counted down by an Integer constant stays an Int64 when it
    // comes into the Integer range; then an Int64 product that overflows
    // into a Double on the last turn, to a limit in a global.
    {"ForLoopInt64DifferenceAndProduct", 2,
     {"StoreVarInteger int=1 i64=4294967296", "PushInteger i64=11", "StoreGlobalVar int=1", "PushInteger i64=10",
      "A:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=1", "OperGE", "JumpIfFalse int=@AE", "PushVar int=1",
      "PushInteger i64=429496729", "OperSub", "StoreVar int=1", "PushInteger i64=-1", "PushVar int=0",
      "OperAdd", "Jump int=@A", "AE:", "PushVar int=1", "StoreGlobalVar int=0",
      "StoreVarInteger int=1 i64=1099511627776",
      "PushInteger i64=2", "B:", "StoreVar int=0", "PushVar int=0", "PushGlobalVar int=1", "OperLE",
      "JumpIfFalse int=@BE", "PushVar int=1", "PushVar int=0", "OperMul", "StoreVar int=1", "PushInteger i64=1",
      "PushVar int=0", "OperAdd", "Jump int=@B", "BE:", "PushGlobalVar int=0", "StoreGlobalVar int=2",
      "PushVar int=1", "StoreGlobalVar int=3", "PushVar int=0", "StoreGlobalVar int=4"},
     5},
    // Operands that stay the same through the loop: an Int64 global less
    // the counter, into a local that held a Double; the counter times
    // itself; a counter that overflows the Integers on its last step.
    {"ForLoopOperandsThatStayTheSame", 1,
     {"PushInteger i64=4294967296", "StoreGlobalVar int=0", "StoreVarDouble int=0 dbl=0.5", "PushInteger i64=3",
      "StoreGlobalVar int=2", "PushInteger i64=-2", "A:", "StoreGlobalVar int=1", "PushGlobalVar int=1",
      "PushGlobalVar int=2", "OperLE", "JumpIfFalse int=@AE", "PushGlobalVar int=0", "PushGlobalVar int=1",
      "OperSub", "StoreVar int=0", "PushInteger i64=1", "PushGlobalVar int=1", "OperAdd", "Jump int=@A",
      "AE:", "PushVar int=0", "StoreGlobalVar int=3", "PushInteger i64=2147483640", "B:", "StoreGlobalVar int=1",
      "PushGlobalVar int=1", "PushInteger i64=2147483647", "OperLE", "JumpIfFalse int=@BE", "PushGlobalVar int=1",
      "PushGlobalVar int=1", "OperMul", "StoreVar int=0", "PushInteger i64=3", "PushGlobalVar int=1",
      "OperAdd", "Jump int=@B", "BE:", "PushGlobalVar int=3", "StoreGlobalVar int=4", "PushVar int=0",
      "StoreGlobalVar int=5", "PushGlobalVar int=1", "StoreGlobalVar int=6"},
     7},
    // A Double product that overflows on the third turn fails at its own
    // place, the counter where that turn left it.
    {"ForLoopBodyOverflowingADoubleOnALaterTurn", 0,
     {"PushDouble dbl=1e300", "StoreGlobalVar int=0", "PushInteger i64=1", "HEAD:", "StoreGlobalVar int=1",
      "PushGlobalVar int=1", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushGlobalVar int=0 at=4,8",
      "PushInteger i64=1000 at=4,12", "OperMul at=4,10", "StoreGlobalVar int=0 at=4,3", "PushInteger i64=1",
      "PushGlobalVar int=1", "OperAdd", "Jump int=@HEAD", "E:", "PushGlobalVar int=0"},
     2},
    // The body stores into the counter: the turn after it goes its general
    // way when the counter is no Integer; the body that moves the counter
    // back by the step at every turn until a limit the body lowers.
    {"ForLoopBodyStoringIntoTheCounter", 2,
     {"PushInteger i64=1", "A:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=10", "OperLE",
      "JumpIfFalse int=@AE", "PushVar int=0", "PushDouble dbl=2.5", "OperMul", "StoreVar int=0", "PushInteger i64=1",
      "PushVar int=0", "OperAdd", "Jump int=@A", "AE:", "PushVar int=0", "StoreVar int=1",
      "PushInteger i64=1", "B:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=3", "OperLE",
      "JumpIfFalse int=@BE", "PushVar int=0", "PushVar int=0", "OperAdd", "StoreVar int=0", "PushInteger i64=1",
      "PushVar int=0", "OperAdd", "Jump int=@B", "BE:", "PushVar int=1", "StoreGlobalVar int=0",
      "PushVar int=0", "StoreGlobalVar int=1"},
     2},
    // A body whose computation is its last statement only (if x = 4 then
    // break; y := y + x): one turn at a time, the counter as the break
    // left it.
    {"ForLoopBreakBeforeTheComputation", 2,
     {"StoreVarInteger int=1 i64=0", "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=10", "OperLE", "JumpIfFalse int=@E", "PushVar int=0", "PushInteger i64=4", "OperEqual",
      "JumpIfFalse int=@BODY", "Jump int=@E", "BODY:", "PushVar int=1", "PushVar int=0", "OperAdd", "StoreVar int=1",
      "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=1",
      "StoreGlobalVar int=0", "PushVar int=0", "StoreGlobalVar int=1"},
     2},
    // A longer computation alone in the body: y := (y + x * 7) mod 13 on a
    // local counter up to a local limit, then (y + x) mod (x - 3), whose
    // remainder by zero on the fourth turn fails at its own place.
    {"ForLoopBodyOfALongerComputation", 3,
     {"StoreVarInteger int=1 i64=5", "StoreVarInteger int=2 i64=1000", "PushInteger i64=1", "HEAD:",
      "StoreVar int=0", "PushVar int=0", "PushVar int=2", "OperLE", "JumpIfFalse int=@E", "PushVar int=1",
      "PushVar int=0", "PushInteger i64=7", "OperMul", "OperAdd", "PushInteger i64=13", "OperMod", "StoreVar int=1",
      "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=1",
      "StoreGlobalVar int=0", "PushVar int=0", "StoreGlobalVar int=1"},
     2},
    // The longer computation stores into the counter (x := x * 3 - x - 1),
    // then into the limit the head reads at every turn (n := n - x + 1),
    // then leaves the Integer range on a later turn (y := y * 3 + x).
    {"ForLoopLongerComputationOverTheCounterAndTheLimit", 3,
     {"PushInteger i64=1", "A:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=100", "OperLE",
      "JumpIfFalse int=@AE", "PushVar int=0", "PushInteger i64=3", "OperMul", "PushVar int=0", "OperSub",
      "PushInteger i64=1", "OperSub", "StoreVar int=0", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@A", "AE:", "PushVar int=0", "StoreVar int=1", "StoreVarInteger int=2 i64=30", "PushInteger i64=1",
      "B:", "StoreVar int=0", "PushVar int=0", "PushVar int=2", "OperLE", "JumpIfFalse int=@BE", "PushVar int=2",
      "PushVar int=0", "OperSub", "PushInteger i64=1", "OperAdd", "StoreVar int=2", "PushInteger i64=1",
      "PushVar int=0", "OperAdd", "Jump int=@B", "BE:", "PushVar int=1", "StoreGlobalVar int=0",
      "PushVar int=2", "StoreGlobalVar int=1", "PushVar int=0", "StoreGlobalVar int=2"},
     3},
    {"ForLoopLongerComputationLeavingTheIntegerRange", 2,
     {"StoreVarInteger int=1 i64=1", "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0",
      "PushInteger i64=30", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushInteger i64=3", "OperMul",
      "PushVar int=0", "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@HEAD", "E:", "PushVar int=1", "StoreGlobalVar int=0", "PushVar int=0", "StoreGlobalVar int=1"},
     2},
    {"ForLoopLongerComputationFailingOnALaterTurn", 0,
     {"PushInteger i64=5", "StoreGlobalVar int=0", "PushInteger i64=0", "HEAD:", "StoreGlobalVar int=1",
      "PushGlobalVar int=1", "PushInteger i64=9", "OperLE", "JumpIfFalse int=@E", "PushGlobalVar int=0 at=6,9",
      "PushGlobalVar int=1 at=6,13", "OperAdd at=6,11", "PushGlobalVar int=1 at=6,22", "PushInteger i64=3 at=6,26",
      "OperSub at=6,24", "OperMod at=6,17", "StoreGlobalVar int=0 at=6,3", "PushInteger i64=1",
      "PushGlobalVar int=1", "OperAdd", "Jump int=@HEAD", "E:", "PushGlobalVar int=0"},
     2},
    // A text appended in place at every turn of a for loop whose body is
    // that append alone, while a copy taken before keeps its text; then a
    // text appended to itself, which goes the general way.
    {"ForLoopAppendingATextAlone", 3,
     {"StoreVarString int=1 int3=1 str='a'", "PushString str='bc'", "StoreGlobalVar int=0", "PushVar int=1",
      "StoreVar int=2", "PushInteger i64=1", "A:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=3", "OperLE",
      "JumpIfFalse int=@AE", "PushVar int=1", "PushGlobalVar int=0", "OperAdd", "StoreVar int=1",
      "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@A", "AE:", "PushInteger i64=1", "B:",
      "StoreVar int=0", "PushVar int=0", "PushInteger i64=2", "OperLE", "JumpIfFalse int=@BE", "PushVar int=2",
      "PushVar int=2", "OperAdd", "StoreVar int=2", "PushInteger i64=1", "PushVar int=0", "OperAdd",
      "Jump int=@B", "BE:", "PushVar int=1", "StoreGlobalVar int=1", "PushVar int=2", "StoreGlobalVar int=2",
      "PushVar int=0", "StoreGlobalVar int=3"},
     4},
    {"CallWithTextArgument", 2,
     {"StoreVarString int=0 int3=2 str='ab'", "StoreVarString int=1 int3=1 str='c'", "PushVar int=0",
      "PushVar int=1", "OperAdd", "Call byte=1 int=@F", "PushOutput", "Ret", "F:", "Prepare int=1 str='F'",
      "PushVar int=-1", "PushVar int=-1", "OperAdd", "StoreVar int=0", "PushVar int=0"}},
};

// A routine that calls itself without end, each call counted in global 0,
// its argument computed by the instructions given (an instruction of each
// kind of the register form): the stack overflows at the same instruction
// and the same depth, whichever form runs.
RegisterCase runaway(const char *name, int locals, const QStringList &argument)
{
    return {name, 0,
            QStringList{"PushInteger i64=0", "StoreGlobalVar int=0", "PushInteger i64=1", "Call byte=1 int=@R",
                        "PushOutput", "Ret", "R:", QStringLiteral("Prepare int=%1 str='R'").arg(locals),
                        "PushGlobalVar int=0", "PushInteger i64=1", "OperAdd", "StoreGlobalVar int=0"}
                + argument
                + QStringList{"Call byte=1 int=@R", "PushOutput", "StoreVar int=0", "PushVar int=0", "Ret", "ID:",
                              "Prepare int=1 str='ID'", "CopyVar int=-1", "PushVar int=0"},
            1};
}

std::vector<RegisterCase> runawayRecursions()
{
    const QStringList array{"PushInteger i64=2", "InitArray", "StoreVar int=1", "Drop int=1"};
    return {
        runaway("ThroughAnAddition", 1, {"PushVar int=-1", "PushInteger i64=1", "OperAdd"}),
        runaway("ThroughASubtraction", 1, {"PushVar int=-1", "PushInteger i64=1", "OperSub"}),
        runaway("ThroughAProduct", 1, {"PushVar int=-1", "PushInteger i64=1", "OperMul"}),
        runaway("ThroughADivision", 1, {"PushVar int=-1", "PushInteger i64=2", "OperSlash"}),
        runaway("ThroughAQuotient", 1, {"PushVar int=-1", "PushInteger i64=1", "OperDiv"}),
        runaway("ThroughARemainder", 1, {"PushVar int=-1", "PushInteger i64=7", "OperMod"}),
        runaway("ThroughALogicalOperator", 1, {"PushVar int=-1", "PushInteger i64=255", "OperAnd"}),
        runaway("ThroughAConcatenation", 1, {"PushString str='a'", "PushVar int=-1", "OperConcat"}),
        runaway("ThroughANegation", 1, {"PushVar int=-1", "OperNeg"}),
        runaway("ThroughAComparison", 1, {"PushVar int=-1", "PushInteger i64=3", "OperLess"}),
        runaway("ThroughAComparisonAndJump", 1,
                {"PushVar int=-1", "PushInteger i64=0", "OperLess", "JumpIfTrue int=@S", "S:", "PushVar int=-1"}),
        runaway("ThroughATest", 1, {"PushVar int=-1", "JumpIfFalse int=@S", "S:", "PushVar int=-1"}),
        runaway("ThroughALoopsStep", 2,
                {"PushInteger i64=1", "H:", "StoreVar int=1", "PushVar int=1", "PushInteger i64=2", "OperLE",
                 "JumpIfFalse int=@E", "PushInteger i64=1", "PushVar int=1", "OperAdd", "Jump int=@H", "E:",
                 "PushVar int=1"}),
        runaway("ThroughACopy", 2, {"CopyVar int=-1 int2=1", "PushVar int=1"}),
        runaway("ThroughAStore", 2, {"PushVar int=-1", "PushInteger i64=1", "OperAdd", "StoreVar int=1",
                                     "PushVar int=1"}),
        runaway("ThroughElements", 2,
                array + QStringList{"PushVar int=-1", "PushInteger i64=0", "StoreIdxVar int=1 byte=1",
                                    "PushInteger i64=0", "PushIdxVar int=1 byte=1"}),
        runaway("ThroughAnInstructionOfItsOwn", 1, {"PushVar int=-1", "PushInteger i64=1", "Swap2", "OperSub"}),
        runaway("ThroughAResult", 1, {"PushVar int=-1", "Call byte=1 int=@ID", "PushOutput"}),
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterForm, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(WhileLoops, RegisterForm, ::testing::ValuesIn(kWhileLoopCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(RunawayRecursion, RegisterForm, ::testing::ValuesIn(runawayRecursions()),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a run of the register form begins at an instruction; with every
// instruction run alone there is none, and the tests of breakpoints, hooks
// and halts check the single instructions alone.
#define EXPECT_REGISTER_FORM_AT(line)                                                                  \
    do {                                                                                               \
        if (!TseVirtualMachine::SingleInstructions()) {                                                \
            EXPECT_TRUE(machine().RegisterFormBeginsAt(*script.Instructions().At(line))) << (line); \
        }                                                                                              \
    } while (false)

using RegisterRuns = MachineFixture;

// A breakpoint patched into the middle of a block the register form runs
// still stops.
TEST_F(RegisterRuns, BreakpointInsideABlockStops)
{
    assemble({"Prepare int=1 str='Main'", "StoreVarInteger int=0 i64=4", "PushVar int=0", "PushInteger i64=3",
              "OperAdd", "StoreVar int=0", "PushVar int=0", "Ret"});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:7"));

    ASSERT_EQ(script.Instructions().At(4)->OpCode, inOperAdd);
    PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(4));
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:7"));
    EXPECT_EQ(breakpoint.stops(), 1);
}

// A breakpoint patched into a for loop's step and test, which the register
// form runs in one step, or into its body, stops there at every turn; one
// patched into a text appended in place too.
struct LoopStepBreak {
    const char *name;
    QStringList code;
    int line;
    const char *result;
    int stops;
};

TEST_F(RegisterRuns, BreakpointInsideALoopsStepStops)
{
    const LoopStepBreak cases[] = {
        {"for loop turn",
         {"GlobalPrepare int=1", "Prepare int=1 str='Main'", "StoreVarInteger int=0 i64=0", "PushInteger i64=1",
          "HEAD:", "StoreGlobalVar int=0", "PushGlobalVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E",
          "PushVar int=0", "PushGlobalVar int=0", "OperAdd", "StoreVar int=0", "PushInteger i64=1",
          "PushGlobalVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0", "Ret"},
         7, "Integer:15", 6},
        {"for loop body, at its operator",
         {"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=0", "PushInteger i64=1", "HEAD:", "StoreVar int=0",
          "PushVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0",
          "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:",
          "PushVar int=1", "Ret"},
         10, "Integer:15", 5},
        {"for loop body, at the step",
         {"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=0", "PushInteger i64=1", "HEAD:", "StoreVar int=0",
          "PushVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0",
          "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:",
          "PushVar int=1", "Ret"},
         12, "Integer:15", 5},
        {"for loop body of a longer computation, at its last operator",
         {"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=0", "PushInteger i64=1", "HEAD:", "StoreVar int=0",
          "PushVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushVar int=1", "PushVar int=0",
          "PushInteger i64=7", "OperMul", "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0",
          "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=1", "Ret"},
         12, "Integer:105", 5},
        {"for loop body on an Int64, at its store",
         {"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=1099511627776", "PushInteger i64=1", "HEAD:",
          "StoreVar int=0", "PushVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushVar int=1",
          "PushVar int=0", "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd",
          "Jump int=@HEAD", "E:", "PushVar int=1", "Ret"},
         11, "1099511627791", 5},
        {"text appended",
         {"Prepare int=2 str='Main'", "StoreVarString int=0 int3=1 str='a'", "StoreVarString int=1 int3=1 str='b'",
          "PushVar int=0", "PushVar int=1", "OperAdd", "StoreVar int=0", "PushVar int=0", "Ret"},
         5, "UnicodeString:ab", 1},
    };
    for (const LoopStepBreak &row : cases) {
        assemble(row.code);
        EXPECT_EQ(shown(machine().Execute()), QString::fromUtf8(row.result)) << row.name;
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(row.line));
        EXPECT_EQ(shown(machine().Execute()), QString::fromUtf8(row.result)) << row.name;
        EXPECT_EQ(breakpoint.stops(), row.stops) << row.name;
    }
}

// The code is the script's, which all its machines run: a breakpoint that
// one machine patches in stops another machine's run of the code too.
TEST_F(RegisterRuns, ABreakpointOneMachinePatchesInStopsAnotherMachinesRun)
{
    assemble({"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=0", "PushInteger i64=1", "HEAD:",
              "StoreVar int=0", "PushVar int=0", "PushInteger i64=5", "OperLE", "JumpIfFalse int=@E", "PushVar int=1",
              "PushVar int=0", "OperAdd", "StoreVar int=1", "PushInteger i64=1", "PushVar int=0", "OperAdd",
              "Jump int=@HEAD", "E:", "PushVar int=1", "Ret"});
    auto &other = static_cast<TseVirtualMachine &>(script.AddMachine());
    EXPECT_EQ(shown(other.Execute()), QStringLiteral("Integer:15"));
    EXPECT_REGISTER_FORM_AT(8);
    PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(11));
    EXPECT_EQ(shown(other.Execute()), QStringLiteral("Integer:15"));
    EXPECT_EQ(breakpoint.stops(), 5);
}

// A for loop the register form runs: a halt requested from another thread
// (a watchdog, the UI) still ends it, before the statement after the loop
// stores anything. The bodies: x := x - 1 on
// the counter, so the loop would never end; y := y + x, which becomes an
// Int64, and y := (y + x) mod 7, both to the highest Integer.
TEST_F(RegisterRuns, HaltRequestedFromAnotherThreadEndsAForLoop)
{
    const struct {
        const char *limit;
        QStringList body;
    } loops[] = {
        {"PushInteger i64=10", {"PushVar int=0", "PushInteger i64=1", "OperSub", "StoreVar int=0"}},
        {"PushInteger i64=2147483647", {"PushVar int=1", "PushVar int=0", "OperAdd", "StoreVar int=1"}},
        {"PushInteger i64=2147483647",
         {"PushVar int=1", "PushVar int=0", "OperAdd", "PushInteger i64=7", "OperMod", "StoreVar int=1"}},
    };
    for (const auto &loop : loops) {
        std::promise<void> looping;
        std::thread watchdog;
        const QString name = QStringLiteral("Started%1").arg(&loop - loops);
        const auto started = hostMethod(name, [&](TseVirtualMachine &vm) {
            watchdog = std::thread([&vm, ready = looping.get_future()]() mutable {
                ready.wait();
                vm.RequestHalt();
            });
            looping.set_value();
        });
        assemble(QStringList{"GlobalPrepare int=1", "Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=0",
                             QStringLiteral("CallProc byte=0 small=1 int=0 int3=%1 str='%2' str2='THost'")
                                 .arg(started)
                                 .arg(name),
                             "PushInteger i64=1", "HEAD:", "StoreVar int=0", "PushVar int=0", loop.limit, "OperLE",
                             "JumpIfFalse int=@E"}
                 + loop.body
                 + QStringList{"PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:",
                               "PushString str='ended'", "StoreGlobalVar int=0", "Ret"});
        EXPECT_NO_THROW(machine().Execute()) << loop.body.join(' ').toStdString();
        watchdog.join();
        EXPECT_TRUE(machine().GlobalEntry(0).isNull()) << loop.body.join(' ').toStdString();
    }
}

// A call whose argument an operator of the register form computed still
// stops at a breakpoint on the call, and the exec hook sees every instruction of the
// called routine, its entry first.
TEST_F(RegisterRuns, CallAfterAnOperatorStopsAtABreakpointAndTheHookSeesTheEntry)
{
    assemble({"Prepare int=1 str='Main'", "StoreVarInteger int=0 i64=4", "PushVar int=0", "PushInteger i64=3",
              "OperAdd", "Call byte=1 int=@F", "PushOutput", "Ret", "F:", "Prepare int=1 str='F'", "PushVar int=-1",
              "PushInteger i64=2", "OperMul", "StoreVar int=0", "PushVar int=0", "Ret"});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:14"));

    ASSERT_EQ(script.Instructions().At(5)->OpCode, inCall);
    {
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(5));
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:14"));
        EXPECT_EQ(breakpoint.stops(), 1);
    }

    QStringList seen;
    machine().OnExecHook = [&](TseVirtualMachine &vm) {
        seen << (vm.CurrentInstruction() ? QString::number(vm.CurrentInstruction()->OpCode) : QStringLiteral("nil"));
    };
    machine().SetCallExecHookEvent(true);
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:14"));
    machine().SetCallExecHookEvent(false);
    // The operator alone, then F's entry and the rest of F, one by one.
    const QStringList expected{QString::number(inOperAdd),   QString::number(inPrepare),
                               QString::number(inPushVar),   QString::number(inPushInteger),
                               QString::number(inOperMul),   QString::number(inStoreVar),
                               QString::number(inPushVar),   QString::number(inRet)};
    EXPECT_EQ(seen.mid(4, expected.size()), expected) << seen.join(QLatin1Char(' ')).toStdString();
}

// The steps of a recursive function (its test of the argument, the
// arguments computed for its calls and the fetches of their results, the
// copy into its result and the jump to its return, the sum stored and
// returned) still stop at a breakpoint on any of their instructions, once
// for every call that runs it.
TEST_F(RegisterRuns, BreakpointsInARecursiveFunctionStopAtEveryCall)
{
    assemble(QStringList{"Prepare str='Main'", "PushInteger i64=5", "Call byte=1 int=@F", "PushOutput", "Ret"} + kFib);
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:5"));
    ASSERT_EQ(script.Instructions().At(10)->OpCode, inCopyVar);
    EXPECT_REGISTER_FORM_AT(6);

    // F(5) makes 15 calls, 8 of them leaves.
    const struct {
        int line;
        int stops;
    } points[] = {{7, 15},  {9, 15},  {10, 8},  {11, 8},  {14, 7},  {15, 7},
                  {16, 7},  {20, 7},  {21, 7},  {22, 7},  {23, 7},  {24, 15}, {25, 15}};
    for (const auto &point : points) {
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(point.line));
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:5")) << point.line;
        EXPECT_EQ(breakpoint.stops(), point.stops) << point.line;
    }
}

// A loop's step runs the head of the loop right after it; a breakpoint on
// the head still stops at every turn, and one on the step too.
TEST_F(RegisterRuns, BreakpointOnALoopHeadStopsAtEveryTurn)
{
    assemble({"Prepare int=2 str='Main'", "StoreVarInteger int=1 i64=5", "PushInteger i64=1", "HEAD:",
              "StoreVar int=0", "PushVar int=0", "PushVar int=1", "OperLE", "JumpIfFalse int=@E", "STEP:",
              "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:", "PushVar int=0", "Ret"});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:6"));

    for (const int line : {3, 8, 11}) {
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(line));
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:6")) << line;
        // The head runs once more than the step: its last turn ends the loop.
        EXPECT_EQ(breakpoint.stops(), line == 3 ? 6 : 5) << line;
    }
}

// A loop whose condition is computed in one step (a product compared and
// joined with a short-circuit test) still stops at a breakpoint on any
// instruction of that condition, at every turn.
TEST_F(RegisterRuns, BreakpointInsideAComputedConditionStopsAtEveryTurn)
{
    assemble({"Prepare int=2 str='Main'", "StoreVarInteger int=0 i64=0", "StoreVarDouble int=1 dbl=0.5", "L:",
              "PushVar int=0", "PushInteger i64=4", "OperLess", "TestIfFalse int=@S", "PushVar int=1",
              "PushVar int=1", "OperMul", "PushDouble dbl=100", "OperLE", "OperAnd", "S:", "JumpIfFalse int=@E",
              "PushVar int=1", "PushInteger i64=2", "OperMul", "StoreVar int=1", "PushVar int=0", "PushInteger i64=1",
              "OperAdd", "StoreVar int=0", "Jump int=@L", "E:", "PushVar int=0", "Ret"});
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:4"));
    EXPECT_REGISTER_FORM_AT(3);

    // The first push, the product, the comparison, the and and the jump;
    // the loop turns four times and tests its condition a fifth.
    for (const int line : {7, 9, 11, 12, 13}) {
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(line));
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:4")) << line;
        EXPECT_EQ(breakpoint.stops(), line == 13 ? 5 : 4) << line;
    }
}

// A body that ends with the store of an element runs the store, the step
// and the head in one step (a body of that store alone, turn after turn),
// and the test of an element that jumps to a for loop's step runs that
// loop's turn with it; a breakpoint on any of them still stops at every
// turn.
struct ElementLoop {
    const char *name;
    QStringList code;
    const char *result;
    // instruction, and the stops a breakpoint there makes
    std::vector<std::pair<int, int>> stops;
};

TEST_F(RegisterRuns, BreakpointInALoopOverElementsStopsAtEveryTurn)
{
    const QStringList array{"Prepare int=3 str='Main'", "PushInteger i64=5", "InitArray", "StoreVar int=1",
                            "Drop int=1"};
    const QStringList digits = digitsOf(QStringLiteral("PushIdxVar int=1 byte=1"), 5);
    const ElementLoop loops[] = {
        // for x := 0 to 4 do a[x] := x: the head, the store's first and
        // last instruction, the step's first
        {"for",
         QStringList{"PushInteger i64=0", "HEAD:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=4", "OperLE",
                     "JumpIfFalse int=@E", "STORE:", "PushVar int=0", "PushVar int=0", "StoreIdxVar int=1 byte=1",
                     "STEP:", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@HEAD", "E:"}
             + digits,
         "Integer:1234",
         {{6, 6}, {11, 5}, {13, 5}, {14, 5}}},
        // x := 0; while x <= 4 do begin a[x] := x; x := x + 1 end: the
        // head's first instruction and its jump, the store's first and last,
        // the step's first and its jump
        {"while",
         QStringList{"StoreVarInteger int=0 i64=0", "HEAD:", "PushVar int=0", "PushInteger i64=4", "OperLE",
                     "JumpIfFalse int=@E", "PushVar int=0", "PushVar int=0", "StoreIdxVar int=1 byte=1",
                     "PushVar int=0", "PushInteger i64=1", "OperAdd", "StoreVar int=0", "Jump int=@HEAD", "E:"}
             + digits,
         "Integer:1234",
         {{6, 6}, {9, 6}, {10, 5}, {12, 5}, {13, 5}, {17, 5}}},
        // a[x] := False for all, a[2] := True; then for x := 0 to 4 do if
        // a[x] then y := y + x: the head, the test's three instructions, the
        // body, the step
        {"test",
         {"PushInteger i64=0", "H1:", "StoreVar int=0", "PushVar int=0", "PushInteger i64=4", "OperLE",
          "JumpIfFalse int=@E1", "PushConst byte=1", "PushVar int=0", "StoreIdxVar int=1 byte=1", "PushInteger i64=1",
          "PushVar int=0", "OperAdd", "Jump int=@H1", "E1:", "PushConst byte=0", "PushInteger i64=2",
          "StoreIdxVar int=1 byte=1", "StoreVarInteger int=2 i64=0", "PushInteger i64=0", "H2:", "StoreVar int=0",
          "PushVar int=0", "PushInteger i64=4", "OperLE", "JumpIfFalse int=@E2", "PushVar int=0",
          "PushIdxVar int=1 byte=1", "JumpIfFalse int=@S2", "PushVar int=2", "PushVar int=0", "OperAdd",
          "StoreVar int=2", "S2:", "PushInteger i64=1", "PushVar int=0", "OperAdd", "Jump int=@H2", "E2:",
          "PushVar int=2"},
         "Integer:2",
         {{23, 6}, {28, 5}, {29, 5}, {30, 5}, {31, 1}, {35, 5}}},
    };
    for (const ElementLoop &loop : loops) {
        assemble(array + loop.code + QStringList{"Ret"});
        const QString whole = shown(machine().Execute());
        EXPECT_EQ(whole, QString::fromUtf8(loop.result)) << loop.name;

        for (const auto &[line, stops] : loop.stops) {
            PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(line));
            EXPECT_EQ(shown(machine().Execute()), whole) << loop.name << ' ' << line;
            EXPECT_EQ(breakpoint.stops(), stops) << loop.name << ' ' << line;
        }
    }
}

// A while loop the register form runs, with a copy of its head's test at
// the end of its body; one with a call in its body too. A breakpoint on any
// instruction of the loop stops there at every turn: c = 1 turns three
// times and tests its head a fourth.
TEST_F(RegisterRuns, BreakpointInAWholeWhileLoopStopsAtEveryTurn)
{
    const QStringList program = QStringList{"GlobalPrepare int=6", "Prepare str='Main'"}
                                + mandelbrotPoint(QStringLiteral("1"), QStringLiteral("0")) + QStringList{"Ret"};
    assemble(program);
    const QString whole = shown(machine().Execute());
    EXPECT_EQ(whole, QStringLiteral("Integer:3"));
    EXPECT_EQ(shown(machine().GlobalEntry(1)), QStringLiteral("Double:5"));
    ASSERT_EQ(script.Instructions().At(12)->OpCode, inPushGlobalVar);
    EXPECT_REGISTER_FORM_AT(12);

    // The head's comparison and test, its condition, the jump out; each
    // statement's first and last instruction and the jump back.
    const std::pair<int, int> stops[] = {{12, 4}, {15, 4}, {16, 4}, {22, 4}, {25, 4}, {26, 4}, {27, 3},
                                         {33, 3}, {36, 3}, {37, 3}, {44, 3}, {45, 3}, {46, 3}, {47, 3},
                                         {50, 3}, {51, 3}};
    for (const auto &[line, count] : stops) {
        PatchedBreakpoint breakpoint(machine(), *script.Instructions().At(line));
        EXPECT_EQ(shown(machine().Execute()), whole) << line;
        EXPECT_EQ(breakpoint.stops(), count) << line;
    }

    // A call in the body: the loop runs as its sequences do.
    QStringList calling = program;
    calling.insert(calling.indexOf(QStringLiteral("Jump int=@L")), QStringLiteral("Call int=@F"));
    calling << "F:" << "Prepare str='F'" << "Ret";
    assemble(calling);
    EXPECT_EQ(shown(machine().Execute()), whole);
    EXPECT_REGISTER_FORM_AT(12);
}

// A stop requested from another thread while a whole while loop turns (one
// that never ends) ends the run at the loop's next turn.
TEST_F(RegisterRuns, HaltRequestedFromAnotherThreadEndsAWholeWhileLoop)
{
    std::promise<void> looping;
    std::thread watchdog;
    const auto started = hostMethod(QStringLiteral("Started"), [&](TseVirtualMachine &vm) {
        watchdog = std::thread([&vm, ready = looping.get_future()]() mutable {
            ready.wait();
            vm.RequestHalt();
        });
        looping.set_value();
    });
    // while (k < 100) and (x * x <= 4.0) do y := x * x + 1.0
    assemble({"GlobalPrepare int=1", "Prepare int=3 str='Main'", "StoreVarInteger int=0 i64=0",
              "StoreVarDouble int=1 dbl=1.5",
              QStringLiteral("CallProc byte=0 small=1 int=0 int3=%1 str='Started' str2='THost'").arg(started), "L:",
              "PushVar int=0", "PushInteger i64=100", "OperLess", "TestIfFalse int=@S", "PushVar int=1",
              "PushVar int=1", "OperMul", "PushDouble dbl=4", "OperLE", "OperAnd", "S:", "JumpIfFalse int=@E",
              "PushVar int=1", "PushVar int=1", "OperMul", "PushDouble dbl=1", "OperAdd", "StoreVar int=2",
              "Jump int=@L", "E:", "PushString str='never'", "StoreGlobalVar int=0", "Ret"});
    machine().SolveAbsoluteAddressing();
    EXPECT_REGISTER_FORM_AT(5);
    EXPECT_NO_THROW(machine().Execute());
    watchdog.join();
    EXPECT_TRUE(machine().GlobalEntry(0).isNull());
    EXPECT_FALSE(machine().Halted());
}

} // namespace
