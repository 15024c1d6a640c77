// The instructions, one small program each: the main block leaves the value
// the row expects (as a watch shows it), or raises the error the row names
// (a leading "!" and the start of the message).

#include "engine/vm/testsupport/machine_fixture.h"

using namespace vmtest;
using engine::Value;

namespace {

// One row of the table: the instructions of a tiny main block, how many variable slots that block
// gets, and either the watch text of the value it returns or, after a leading "!", the start of
// the error it must raise.
struct OpcodeCase {
    // Used as the test's own name by the instantiation below and by PrintTo, so it must be unique
    // and made only of letters, digits and underscores, as Google Test requires for parameter
    // names.
    const char *name;
    // Becomes the count in the leading "Prepare int=…"; a row that touches slot N needs more than
    // N slots, e.g. FusedStores uses slots 0 to 3 and asks for 4, since a slot outside the frame
    // is itself a run-time error.
    int locals;
    // Only the body: the Prepare before it and the final Ret are added by the test, while labels
    // ("F:") and jumps to them ("@F") are written as in any listing.
    QStringList code;
    // A plain text is compared whole with the watch text of the result, type name included where
    // the watch shows one; a "!" text is only a prefix of the raised message.
    const char *expected;
};

// Google Test prints a failing parameter with this; printing the name alone keeps the report
// readable instead of a dump of the struct's bytes.
void PrintTo(const OpcodeCase &row, std::ostream *out) { *out << row.name; }

class Opcodes : public MachineFixture, public ::testing::WithParamInterface<OpcodeCase> {
protected:
    // Runs before every row, so each row, including the ones that name 'THost' in PushClass,
    // OperIs or CastClass, starts from the same fixture state.
    void SetUp() override { hostClass(); }
};

TEST_P(Opcodes, LeaveTheExpectedValue)
{
    const OpcodeCase &row = GetParam();
    // For example the FusedStores row gives "Prepare int=4 str='Main'".
    QStringList listing{QStringLiteral("Prepare int=%1 str='Main'").arg(row.locals)};
    listing += row.code;
    // The value on top of the stack at this Ret is what Execute returns; rows that hold their own
    // Ret, such as MinusOneIsTrueForAConditionalJump, return earlier, and this one is only reached
    // by falling through.
    listing += QStringLiteral("Ret");
    assemble(listing);
    const QString expected = QString::fromUtf8(row.expected);
    // Error rows and value rows share the one table; the "!" is stripped before the comparison
    // below.
    if (expected.startsWith(QLatin1Char('!'))) {
        const QString message = runtimeMessageOf([&] { machine().Execute(); });
        // A prefix is enough and is all that can be matched, because the machine decorates the
        // handler's text with " when evaluating instruction", the operands, the stack content and
        // the source position; DivisionByZero checks the start of that decoration too.
        EXPECT_TRUE(message.startsWith(expected.mid(1))) << message.toStdString();
        // The machine goes on working after the error.
        assemble({"Prepare str='Main'", "PushInteger i64=1", "Ret"});
        // Assembling again replaces the failed program; a fixed, known result tells a machine left
        // broken by the error apart from a row whose own expectation is wrong.
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:1"));
    } else {
        // A whole-text match, so both the value and its kind must agree: DivOfIntegers must give
        // "Integer:3" (7 div 2), not a Double.
        EXPECT_EQ(shown(machine().Execute()), expected);
    }
}

// Each row is independent and runs in a fresh main block. Worked example, TempStackRestoresOrder:
// push 1, 2, 3; SaveStackValue int=2 moves 2 and 3 aside; push 9; LoadStackValue int=2 brings them
// back in their order, giving 1, 9, 2, 3; the subtractions then give 2-3=-1, 9-(-1)=10, 1-10=-9.
// In OrXorOfRoundedOperands 2.5 acts as 2 here: 12 or 2 = 14, 14 xor 5 = 11.
const OpcodeCase kOpcodeCases[] = {
    // ---- integer operators ----
    {"AndOfTrueAndTrueIsMinusOne", 0, {"PushConst byte=0", "PushConst byte=0", "OperAnd"}, "Integer:-1"},
    {"MinusOneIsTrueForAConditionalJump",
     0,
     {"PushConst byte=0", "PushConst byte=0", "OperAnd", "JumpIfFalse int=@F", "PushString str='taken as true'", "Ret",
      "F:", "PushString str='taken as false'"},
     "UnicodeString:taken as true"},
    {"NotOfFiveIsFalse", 0, {"PushInteger i64=5", "OperNot"}, "Boolean:False"},
    {"NotOfZeroIsTrue", 0, {"PushInteger i64=0", "OperNot"}, "Boolean:True"},
    {"DivOfIntegers", 0, {"PushInteger i64=7", "PushInteger i64=2", "OperDiv"}, "Integer:3"},
    {"DivRoundsAFloatFirst", 0, {"PushDouble dbl=7.6", "PushInteger i64=2", "OperDiv"}, "Integer:4"},
    {"ModOfIntegers", 0, {"PushInteger i64=-7", "PushInteger i64=3", "OperMod"}, "Integer:-1"},
    {"ShlOfAnIntegerStaysIn32Bits", 0, {"PushInteger i64=1", "PushInteger i64=31", "OperShl"}, "Integer:-2147483648"},
    {"ShlOfAnIntegerPastItsWidth", 0, {"PushInteger i64=1", "PushInteger i64=40", "OperShl"}, "!Range check error"},
    {"ShlOfAnInt64", 0, {"PushInteger i64=4294967296", "PushInteger i64=8", "OperShl"}, "1099511627776"},
    {"ShrIsLogicalIn32Bits", 0, {"PushInteger i64=-1", "PushInteger i64=28", "OperShr"}, "Integer:15"},
    {"OrXorOfRoundedOperands", 0, {"PushInteger i64=12", "PushDouble dbl=2.5", "OperOr", "PushInteger i64=5", "OperXor"},
     "Integer:11"},
    {"DivIsExactBeyondTwoToThe53", 0, {"PushInteger i64=9007199254740993", "PushInteger i64=1", "OperDiv"},
     "9007199254740993"},
    {"ModIsExactBeyondTwoToThe53", 0, {"PushInteger i64=9007199254740993", "PushInteger i64=10", "OperMod"},
     "3"},
    {"DivisionByZero", 0, {"PushInteger i64=1", "PushInteger i64=0", "OperDiv"},
     "!Division by zero when evaluating instruction OperDiv"},
    {"ModuloByZero", 0, {"PushInteger i64=1", "PushInteger i64=0", "OperMod"}, "!Division by zero"},
    {"LowestIntegerDivMinusOne", 0, {"PushInteger i64=-9223372036854775808", "PushInteger i64=-1", "OperDiv"},
     "!Integer overflow"},
    {"ShiftBy64", 0, {"PushInteger i64=1", "PushInteger i64=64", "OperShl"}, "!Range check error"},
    {"ShiftByNegativeCount", 0, {"PushInteger i64=1", "PushInteger i64=-1", "OperShr"}, "!Range check error"},
    {"OutOfRangeFloatToInteger", 0, {"PushDouble dbl=1e300", "PushInteger i64=1", "OperDiv"},
     "!Invalid floating point operation"},
    // ---- arithmetic, comparison, text ----
    {"AddIntegers", 0, {"PushInteger i64=2", "PushInteger i64=3", "OperAdd"}, "Integer:5"},
    {"AddWidensToInt64", 0, {"PushInteger i64=2147483647", "PushInteger i64=1", "OperAdd"}, "2147483648"},
    {"AddTexts", 0, {"PushString str='a'", "PushString str='b'", "OperAdd"}, "UnicodeString:ab"},
    {"SubMulSlash", 0,
     {"PushInteger i64=7", "PushInteger i64=3", "OperSub", "PushInteger i64=6", "OperMul", "PushInteger i64=48",
      "OperSlash"},
     "Double:0.5"},
    {"Power", 0, {"PushInteger i64=2", "PushInteger i64=10", "OperExp"}, "Double:1024"},
    {"Negate", 0, {"PushInteger i64=5", "OperNeg"}, "Integer:-5"},
    {"ConcatWithNull", 0, {"PushConst byte=2", "PushInteger i64=5", "OperConcat"}, "UnicodeString:5"},
    {"Comparisons", 0,
     {"PushInteger i64=2", "PushInteger i64=3", "OperLess", "PushString str='b'", "PushString str='a'", "OperGreater",
      "OperEqual", "PushInteger i64=1", "PushDouble dbl=1", "OperGE", "OperNE"},
     "Boolean:False"},
    {"LessOrEqualOfTexts", 0, {"PushString str='abc'", "PushString str='abd'", "OperLE"}, "Boolean:True"},
    // ---- constants and literals ----
    {"UnassignedConstant", 0, {"PushConst byte=3"}, "Empty"},
    {"NilConstant", 0, {"PushConst byte=4"}, "Byte:0"},
    {"UnsignedLiteral", 0, {"PushInteger byte=1 u64=18446744073709551615"}, "18446744073709551615"},
    // ---- stack shuffles ----
    {"DuplicateSwapDrop", 0,
     {"PushString str='a'", "PushString str='b'", "Duplicate2", "Swap2", "Drop int=1", "Duplicate", "OperConcat",
      "OperConcat", "OperConcat"},
     "UnicodeString:abbb"},
    {"TempStackRestoresOrder", 0,
     {"PushInteger i64=1", "PushInteger i64=2", "PushInteger i64=3", "SaveStackValue int=2", "PushInteger i64=9",
      "LoadStackValue int=2", "OperSub", "OperSub", "OperSub"},
     "Integer:-9"},
    {"TestIfFalseKeepsTheTop", 0,
     {"PushConst byte=1", "TestIfFalse int=@END", "Drop int=1", "PushString str='evaluated'", "END:"},
     "Boolean:False"},
    {"TestIfTrueKeepsTheTop", 0,
     {"PushConst byte=1", "TestIfTrue int=@END", "Drop int=1", "PushString str='evaluated'", "END:"},
     "UnicodeString:evaluated"},
    // ---- variables ----
    {"FusedStores", 4,
     {"StoreVarInteger int=0 i64=4 str='a'", "StoreVarDouble int=1 dbl=1 str='b'",
      "StoreVarString int=2 int3=2 str='xyc'", "StoreVarConst int=3 byte=0 int3=4 str='TRUEd'", "PushVar int=0",
      "PushVar int=1", "OperAdd", "PushVar int=2", "OperConcat", "PushVar int=3", "OperConcat"},
     "UnicodeString:5xyTrue"},
    {"CopyVar", 2, {"StoreVarInteger int=0 i64=4", "CopyVar int=0 int2=1", "PushVar int=1"}, "Integer:4"},
    {"StoresThroughAReference", 2,
     {"StoreVarInteger int=0 i64=1 str='a'", "PushVarByRef int=0", "StoreVar int=1 str='r'",
      "StoreVarRefInteger int=1 i64=7", "PushVar int=0", "PushVar int=1", "OperMul"},
     "Integer:49"},
    {"StoreVarRefFollowsTheReference", 2,
     {"PushVarByRef int=0", "StoreVar int=1", "PushString str='through'", "StoreVarRef int=1", "PushVar int=0"},
     "UnicodeString:through"},
    {"VarTestsJumpOnTheExpectedOutcome", 3,
     {"StoreVarInteger int=0 i64=3", "StoreVarString int=1 int3=2 str='ab'", "StoreVarInteger int=2 i64=4", "VarTestInteger int=@A byte=1 int2=0 int3=3",
      "PushString str='no integer match'", "Ret", "A:", "VarTestString int=@B byte=0 int2=1 int3=2 str='abx'",
      "VarTestDouble int=@C byte=1 int1=0 dbl=3", "PushString str='no double match'", "Ret", "B:",
      "PushString str='string mismatch'", "Ret", "C:", "VarTestVar int=@D byte=0 int2=0 int3=2",
      "PushString str='variables equal'", "Ret", "D:", "PushInteger i64=3", "VarTest int=@E byte=1 int2=0",
      "PushString str='top differs'", "Ret", "E:", "PushString str='all tests'"},
     "UnicodeString:all tests"},
    // ---- elements ----
    {"StringIndexReadsOneCharacter", 1,
     {"StoreVarString int=0 int3=3 str='abcs'", "PushInteger i64=1", "PushIdxVar int=0 byte=1"}, "UnicodeString:a"},
    {"StringWithTwoIndexes", 1,
     {"StoreVarString int=0 int3=3 str='abcs'", "PushInteger i64=1", "PushInteger i64=1", "PushIdxVar int=0 byte=2"},
     "!String variable has only one dimension"},
    {"StringIndexOutOfRange", 1, {"StoreVarString int=0 int3=3 str='abcs'", "PushInteger i64=4", "PushIdxVar int=0 byte=1"},
     "!Range check error"},
    {"StringIndexWriteMayChangeTheLength", 1,
     {"StoreVarString int=0 int3=3 str='abcs'", "PushString str='XY'", "PushInteger i64=2", "StoreIdxVar int=0 byte=1",
      "PushVar int=0"},
     "UnicodeString:aXYc"},
    {"ArrayElementRoundTrip", 1,
     {"PushInteger i64=2", "InitArray", "StoreVar int=0", "Drop int=1", "PushInteger i64=5", "PushInteger i64=2",
      "StoreIdxVar int=0 byte=1", "PushInteger i64=2", "PushIdxVar int=0 byte=1"},
     "Integer:5"},
    {"ArrayOfArraysTakesTheRemainingIndexes", 1,
     {"PushInteger i64=1", "PushInteger i64=2", "ArrayOf int=2", "PushInteger i64=3", "PushInteger i64=4",
      "ArrayOf int=2", "ArrayOf int=2", "StoreVar int=0", "PushString str='x'", "PushInteger i64=1",
      "PushInteger i64=0", "StoreIdxVarRef int=0 byte=2", "PushInteger i64=1", "PushInteger i64=0",
      "PushIdxVar int=0 byte=2"},
     "UnicodeString:x"},
    {"ArrayIndexOutOfBounds", 1,
     {"PushInteger i64=2", "InitArray", "StoreVar int=0", "Drop int=1", "PushInteger i64=3", "PushIdxVar int=0 byte=1"},
     "!Variant or safe array index out of bounds"},
    {"IndexingANumber", 1, {"StoreVarInteger int=0 i64=5", "PushInteger i64=1", "PushIdxVar int=0 byte=1"},
     "!Variable is not an array"},
    {"OversizedArray", 0, {"PushInteger i64=2147483647", "InitArray"}, "!Error creating variant or safe array"},
    // ---- classes and the rest ----
    {"IsWithNilIsFalse", 0, {"PushConst byte=4", "PushClass int=-1 str='THost'", "OperIs"}, "Boolean:False"},
    {"UnknownClassReference", 0, {"PushClass int=-1 str='TNothing'"},
     "!Invalid class reference 'TNothing'.\r\nSource position: 0,0"},
    {"CastOfNil", 0, {"PushConst byte=4", "CastClass int=-1 str='THost'"}, "!Invalid object to type cast (nil)"},
    {"ObsoleteUserFunction", 0, {"ExecFun"}, "!Use methods instead of obsolete user functions"},
};

// Every row becomes its own test named Cases/Opcodes.LeaveTheExpectedValue/<row name>, so a
// failing instruction is reported by that name and a duplicate name stops the suite from
// registering.
INSTANTIATE_TEST_SUITE_P(Cases, Opcodes, ::testing::ValuesIn(kOpcodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
