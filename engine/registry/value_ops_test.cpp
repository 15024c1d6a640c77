// The variant operators against the table Free Pascal produced
// (testdata/variant_ops.txt, rebuilt by testdata/regenerate_variant_ops.sh),
// plus the integer operators, which follow our own rules.

#include "engine/registry/conversions.h"
#include "engine/registry/value_ops.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <functional>
#include <map>

using namespace engine;

namespace {

// The operands of the generator, by the names it prints.
const std::map<QString, Value> &namedOperands()
{
    // Built once on first use. Each key must match an operand name printed in the table file,
    // because rows are resolved with at(), which throws std::out_of_range for a name not listed
    // here. The currency operand is scaled by 10000, so 12345 means 1.2345, the same scale
    // mismatch uses when it reads expected currency text.
    static const std::map<QString, Value> operands = {
        {"empty", Value()},
        {"null", Value::makeNull()},
        {"smallint7", Value::makeSmallint(7)},
        {"int5", Value::makeInteger(5)},
        {"intm3", Value::makeInteger(-3)},
        {"intmax", Value::makeInteger(INT32_MAX)},
        {"intmin", Value::makeInteger(INT32_MIN)},
        {"shortm5", Value::makeShortInt(-5)},
        {"byte200", Value::makeByte(200)},
        {"word60000", Value::makeWord(60000)},
        {"long4e9", Value::makeLongWord(4000000000u)},
        {"int64big", Value::makeInt64(9000000000)},
        {"uint64big", Value::makeUInt64(10000000000u)},
        {"single1_5", Value::makeSingle(1.5f)},
        {"double2_5", Value::makeDouble(2.5)},
        {"double0", Value::makeDouble(0)},
        {"currency", Value::makeCurrencyScaled(12345)},
        {"date", Value::makeDate(45000.25)},
        {"true", Value::makeBoolean(true)},
        {"false", Value::makeBoolean(false)},
        {"ole12", Value::makeOleStr("12")},
        {"str2_5", Value::makeString("2.5")},
        {"abc", Value::makeOleStr("abc")},
        {"abd", Value::makeOleStr("abd")},
        {"zero", Value::makeInteger(0)},
        {"intm1", Value::makeInteger(-1)},
        {"emptytext", Value::makeOleStr("")},
        {"int12", Value::makeInteger(12)},
    };
    return operands;
}

// Only these four operators take the Empty rule in standIn; comparisons and neg keep the Empty
// operand's own row.
bool isArithmetic(const QString &op)
{
    return op == "add" || op == "sub" || op == "mul" || op == "div";
}

// Looks the operand up by name and reports whether it holds text of any string kind.
bool isTextOperand(const QString &name)
{
    const Value &v = namedOperands().at(name);
    return v.isText();
}

// Where our rules differ from Free Pascal's, the expected result is the one
// Free Pascal gives for stand-in operands. Each rule with its reason:
QString standIn(const QString &op, const QString &operand, const QString &other)
{
    // Empty counts as 0 in arithmetic, and as empty text when added to text
    // (Free Pascal makes every such result Empty, and its divisions end the
    // program).
    if (operand == "empty" && isArithmetic(op))
        return op == "add" && isTextOperand(other) ? QStringLiteral("emptytext") : QStringLiteral("zero");
    // Booleans are the numbers -1 and 0 everywhere (Free Pascal turns two
    // Booleans into a Double, an integer with a Boolean into a Double on one
    // side only, and compares Booleans with text as text).
    if (operand == "true" && op != "neg")
        return QStringLiteral("intm1");
    // Leaving neg out keeps 'neg|true|' and 'neg|false|' under their own keys, where the override
    // table or the table row applies.
    if (operand == "false" && op != "neg")
        return QStringLiteral("zero");
    // Text beside a Date reads as a number, as beside any other number (Free
    // Pascal reads it as a date written in the locale's format, so "12" is
    // the 12th of the current month).
    if (operand == "str2_5" && other == "date")
        return QStringLiteral("double2_5");
    if (operand == "ole12" && other == "date")
        return QStringLiteral("int12");
    // Every other name is kept. Each side of a row is mapped on its own and sees the other side's
    // original name, so 'add|empty|abc' becomes 'add|emptytext|abc' and 'sub|true|false' becomes
    // 'sub|intm1|zero'.
    return operand;
}

// Rows whose expectation is written here instead, with the reason.
const QHash<QString, QStringList> &explicitOverrides()
{
    // Keys use the table's op|left|right form after mapping, with an empty right side for neg.
    // Values replace the table's result fields: the type code, then the printed value. Code 20 is
    // Int64 and 2 is Smallint, as value_test.cpp checks. The evaluation loop consults these
    // entries before the table.
    static const QHash<QString, QStringList> rows = {
        // Negation widens like the other operators; Free Pascal wraps to
        // -2147483648.
        {"neg|intmin|", {"20", "2147483648"}},
        // True is -1 in operators, so its negation is 1; Free Pascal negates
        // it as if it were 1.
        {"neg|true|", {"2", "1"}},
    };
    return rows;
}

// Turns a type code into the text that kinds are compared by. The string codes all become
// 'string'; any other code becomes its decimal number, such as '20' for Int64.
QString kindText(std::uint16_t type)
{
    // The three string kinds are one for the script: we always make UString.
    if (type == varOleStr || type == varString || type == varUString)
        return QStringLiteral("string");
    return QString::number(type);
}

// The table writes kinds as decimal type codes; passing them through kindText lets the table's
// string kinds match our UString results.
QString expectedKind(const QString &fpcKind)
{
    return kindText(std::uint16_t(fpcKind.toUInt()));
}

// Compares our result with the expected kind and text; empty when they agree.
QString mismatch(const Value &actual, const QString &kind, const QString &text)
{
    // The kinds are compared first. Only when they agree is the value checked, by a rule chosen
    // from our result's type.
    QString actualKind = kindText(actual.type());
    if (actualKind != expectedKind(kind))
        return QStringLiteral("kind %1, expected %2").arg(actualKind, expectedKind(kind));
    switch (actual.type()) {
    case varSingle:
    case varDouble:
    case varDate: {
        double a = actual.isDate() ? actual.asDate() : VariantAsDouble(actual);
        double e = text.toDouble();
        // Floating results pass within a relative error of 1e-13, measured against a magnitude of
        // at least 1. Expecting 2.5 allows a difference of 2.5e-13, while expecting 0.001 allows
        // 1e-13 absolute. Dates are compared by their day number.
        double scale = std::max(1.0, std::fabs(e));
        if (std::fabs(a - e) > 1e-13 * scale)
            return QStringLiteral("value %1, expected %2").arg(a, 0, 'g', 17).arg(text);
        return {};
    }
    case varCurrency: {
        // The table prints currency as a decimal. Scaling by 10000 and rounding gives the stored
        // integer, so '1.2345' must equal 12345 exactly.
        std::int64_t expected = std::llround(text.toDouble() * 10000.0);
        if (actual.asCurrencyScaled() != expected)
            return QStringLiteral("currency %1, expected %2").arg(actual.asCurrencyScaled()).arg(text);
        return {};
    }
    default: {
        // Every other kind, including text, integers and Booleans, must convert to exactly the
        // table's printed text.
        QString actualText = VariantToStr(actual);
        if (actualText != text)
            return QStringLiteral("text '%1', expected '%2'").arg(actualText, text);
        return {};
    }
    }
}

Value evaluate(const QString &op, const Value &l, const Value &r)
{
    // Maps the table's operator names to the operations. Comparison results are wrapped as Boolean
    // values so they go through the same kind and text check, and neg ignores its right operand.
    static const QHash<QString, std::function<Value(const Value &, const Value &)>> ops = {
        {"add", VariantAdd},
        {"sub", VariantSub},
        {"mul", VariantMul},
        {"div", VariantDivide},
        {"eq", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::Equal, a, b)); }},
        {"ne", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::NotEqual, a, b)); }},
        {"lt", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::Less, a, b)); }},
        {"le", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::LessEqual, a, b)); }},
        {"gt", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::Greater, a, b)); }},
        {"ge", [](const Value &a, const Value &b) { return Value::makeBoolean(VariantCompare(CompareOp::GreaterEqual, a, b)); }},
        {"neg", [](const Value &a, const Value &) { return VariantNeg(a); }},
    };
    // An operator name missing from the map gives an empty std::function, whose call throws
    // std::bad_function_call and fails the test.
    return ops.value(op)(l, r);
}

TEST(VariantOperators, MatchFreePascalTableWithOurOverrides)
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/registry/testdata/variant_ops.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QStringList> expected; // "op|left|right" -> result fields
    QList<QStringList> rows;
    while (!file.atEnd()) {
        // Each line is op|left|right|kind|value. chopped(1) drops the newline, and unary rows have
        // an empty right field.
        QStringList fields = QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('|'));
        ASSERT_GE(fields.size(), 4) << fields.join('|').toStdString();
        // Expectations are keyed by the first three fields. For a repeated key, QHash::insert
        // keeps the last line, while rows keeps every line in file order.
        expected.insert(fields.mid(0, 3).join('|'), fields.mid(3));
        rows.append(fields);
    }
    // Stops a truncated or wrong file from passing with only a few rows.
    ASSERT_GT(rows.size(), 7000);

    QStringList failures;
    for (const QStringList &row : rows) {
        const QString &op = row[0], &left = row[1], &right = row[2];
        // The lookup key uses mapped names, but the operands evaluated below stay the row's own;
        // an empty right field is kept as it is.
        QString key = QStringList{op, standIn(op, left, right), right.isEmpty() ? right : standIn(op, right, left)}.join('|');
        // An explicit override wins over the table. A key found in neither gives an empty list,
        // which is reported rather than skipped.
        QStringList want = explicitOverrides().value(key, expected.value(key));
        if (want.isEmpty()) {
            failures << key + ": no expectation";
            continue;
        }
        const Value &l = namedOperands().at(left);
        // Unary rows pass an Empty right operand, which neg ignores.
        const Value r = right.isEmpty() ? Value() : namedOperands().at(right);
        QString problem;
        try {
            Value result = evaluate(op, l, r);
            // A kind starting with '!' means the table expects an exception of the class named
            // after it, so returning any value is a failure.
            if (want[0].startsWith('!'))
                problem = QStringLiteral("gave %1 '%2', expected %3").arg(kindText(result.type()), VariantDebugText(result), want[0]);
            else
                problem = mismatch(result, want[0], want.value(1));
        } catch (const rtl::Exception &e) {
            // Only an exception whose class name matches the expected '!' kind passes; an
            // exception raised where a value was expected also fails here. Exceptions of other
            // types escape this catch, and gtest fails the test.
            if (want[0] != QLatin1Char('!') + e.className())
                problem = QStringLiteral("raised %1 (%2), expected %3").arg(e.className(), e.message(), want.join('|'));
        }
        if (!problem.isEmpty())
            failures << row.mid(0, 3).join('|') + " (as " + key + "): " + problem;
    }
    // The count covers every failing row, but only the first 60 are printed.
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " rows differ:\n"
                                    << failures.mid(0, 60).join('\n').toStdString();
}

// ---- the Part's own rules ------------------------------------------------------

TEST(VariantOperators, BooleanIsMinusOneInOperatorsButOneInConversions)
{
    // True gives -1 in addition and in and, since -1 and -1 is -1, but it converts to 1 as an
    // integer or a float; the -1 produced by and still reads as true.
    Value t = Value::makeBoolean(true);
    EXPECT_EQ(VariantAdd(t, Value::makeInteger(0)).asInteger(), -1);
    EXPECT_EQ(VariantAnd(t, t).asInteger(), -1);
    EXPECT_EQ(VariantToInt(t), 1);
    EXPECT_EQ(VariantToFloat(t), 1.0);
    EXPECT_TRUE(VariantToBool(VariantAnd(t, t)));
}

TEST(VariantOperators, IntegerArithmeticWidensInsteadOfOverflowing)
{
    // INT32_MAX + 1 no longer fits Integer and comes back as Int64 2147483648. Doubling INT64_MAX
    // fits no integer kind and comes back as Double.
    Value sum = VariantAdd(Value::makeInteger(INT32_MAX), Value::makeInteger(1));
    EXPECT_TRUE(sum.isInt64());
    EXPECT_EQ(sum.asInt64(), std::int64_t(INT32_MAX) + 1);
    Value big = VariantMul(Value::makeInt64(INT64_MAX), Value::makeInteger(2));
    ASSERT_TRUE(big.isDouble());
    EXPECT_DOUBLE_EQ(big.asDouble(), 2.0 * double(INT64_MAX));
    // 2^53 + 1 has no exact double, so this sum must stay in 64-bit integers to give exactly 2^53
    // + 2.
    Value exact = VariantAdd(Value::makeInt64((std::int64_t(1) << 53) + 1), Value::makeInteger(1));
    EXPECT_EQ(exact.asInt64(), (std::int64_t(1) << 53) + 2);
}

TEST(VariantOperators, CurrencyStaysExact)
{
    // Ten additions of 1000 scaled units give exactly 10000, which is 1. Summing 0.1 ten times as
    // doubles would miss 1 by a rounding error.
    Value tenth = Value::makeCurrencyScaled(1000); // 0.1
    Value sum = Value::makeCurrencyScaled(0);
    for (int i = 0; i < 10; ++i)
        sum = VariantAdd(sum, tenth);
    EXPECT_TRUE(VariantEquals(sum, Value::makeInteger(1)));
    // 1 / 3 stays Currency with four places: 3333.33 scaled units are kept as 3333.
    EXPECT_EQ(VariantDivide(Value::makeCurrencyScaled(10000), Value::makeInteger(3)).asCurrencyScaled(), 3333);
}

TEST(VariantOperators, AddAssignAppendsInPlaceWithoutTouchingCopies)
{
    Value s = Value::makeUString("ab");
    // copy shares s's text, so the first append must give s its own storage and leave copy at
    // 'ab'.
    Value copy = s;
    VariantAddAssign(s, Value::makeUString("cd"));
    EXPECT_EQ(s.asText(), "abcd");
    EXPECT_EQ(copy.asText(), "ab");
    // Once s holds its text alone, a further append is expected to keep the same character buffer.
    const QChar *before = s.asText().constData();
    VariantAddAssign(s, Value::makeUString("e"));
    EXPECT_EQ(s.asText(), "abcde");
    EXPECT_EQ(s.asText().constData(), before) << "an unshared string grows in place";
    // Concatenation converts the integer to its text.
    VariantConcatAssign(s, Value::makeInteger(5));
    EXPECT_EQ(s.asText(), "abcde5");
    Value number = Value::makeUString("2");
    VariantAddAssign(number, Value::makeInteger(1)); // not text: ordinary addition
    ASSERT_TRUE(number.isDouble());
    EXPECT_EQ(number.asDouble(), 3.0);
}

TEST(VariantOperators, ConcatReadsNullAsNoText)
{
    // Null contributes no text and the result is a UString. A Boolean concatenates as 'True', not
    // as the -1 it is in arithmetic.
    Value r = VariantConcat(Value::makeNull(), Value::makeInteger(7));
    EXPECT_TRUE(r.isUString());
    EXPECT_EQ(r.asText(), "7");
    EXPECT_EQ(VariantConcat(Value::makeUString("a"), Value::makeBoolean(true)).asText(), "aTrue");
}

TEST(VariantOperators, ReferencesAreFollowed)
{
    Value target = Value::makeInteger(4);
    // Operations see the referenced Integer 4. Adding Single 1 gives Double 5, and comparing with
    // the text '3' reads that text as the number 3.
    Value ref = VariantMakeRef(target);
    EXPECT_EQ(VariantAdd(ref, Value::makeSingle(1)).asDouble(), 5.0);
    EXPECT_TRUE(VariantCompare(CompareOp::Greater, ref, Value::makeUString("3")));
}

// One integer-operator case. name becomes the gtest parameter name, so it must be a unique
// identifier; kind is the expected type code, and result is the value read back as Int64.
struct IntegerOpCase {
    const char *name;
    Value (*op)(const Value &, const Value &);
    Value left;
    Value right;
    std::uint16_t kind;
    std::int64_t result;
};

class IntegerOperators : public testing::TestWithParam<IntegerOpCase> {};

TEST_P(IntegerOperators, GiveExactResults)
{
    const IntegerOpCase &c = GetParam();
    Value r = c.op(c.left, c.right);
    ASSERT_EQ(r.type(), c.kind);
    EXPECT_EQ(VariantAsInt64(r), c.result);
}

// 2^53 + 1 is the smallest positive integer a double cannot hold, so an exact result shows the
// value never passed through floating point.
const std::int64_t kBeyondDouble = (std::int64_t(1) << 53) + 1;

// Floats are rounded half to even before the operator: 2.5 | 3.5 becomes 2 | 4, and 7.6 div 2
// becomes 8 div 2. In DivText, the result 4 shows that '2,5' became the divisor 2. -7 mod 2 keeps
// the dividend's sign, and INT64_MIN mod -1 is 0. Xor of 0x100000001 and 1 gives Integer 0, the
// low 32 bits of 0x100000000. Shr fills with zeros, so 0xFFFFFFFF >> 28 and all-ones Int64 >> 60
// both give 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerOperators,
    testing::Values(
        IntegerOpCase{"AndTrueTrue", VariantAnd, Value::makeBoolean(true), Value::makeBoolean(true), varInteger, -1},
        IntegerOpCase{"OrRoundsFloats", VariantOr, Value::makeDouble(2.5), Value::makeDouble(3.5), varInteger, 2 | 4},
        IntegerOpCase{"XorLow32Bits", VariantXor, Value::makeInt64(0x100000001), Value::makeInteger(1), varInteger, 0},
        IntegerOpCase{"DivSevenTwo", VariantIntDiv, Value::makeInteger(7), Value::makeInteger(2), varInteger, 3},
        IntegerOpCase{"DivRoundsFirst", VariantIntDiv, Value::makeDouble(7.6), Value::makeInteger(2), varInteger, 4},
        IntegerOpCase{"DivText", VariantIntDiv, Value::makeUString("9"), Value::makeUString("2,5"), varInteger, 4},
        IntegerOpCase{"DivExactBeyondDouble", VariantIntDiv, Value::makeInt64(kBeyondDouble), Value::makeInteger(1), varInt64, kBeyondDouble},
        IntegerOpCase{"ModSignOfDividend", VariantMod, Value::makeInteger(-7), Value::makeInteger(2), varInteger, -1},
        IntegerOpCase{"ModMinByMinusOne", VariantMod, Value::makeInt64(INT64_MIN), Value::makeInteger(-1), varInt64, 0},
        IntegerOpCase{"ShlOfAnInt64", VariantShl, Value::makeInt64(1), Value::makeInteger(40), varInt64, std::int64_t(1) << 40},
        IntegerOpCase{"ShlStaysInteger", VariantShl, Value::makeInteger(3), Value::makeInteger(2), varInteger, 12},
        IntegerOpCase{"ShlOfAFloatIsRounded", VariantShl, Value::makeDouble(1.4), Value::makeInteger(40), varInt64, std::int64_t(1) << 40},
        IntegerOpCase{"ShrIsLogicalIn32Bits", VariantShr, Value::makeInteger(-1), Value::makeInteger(28), varInteger, 15},
        IntegerOpCase{"ShrIsLogicalIn64Bits", VariantShr, Value::makeInt64(-1), Value::makeInteger(60), varInt64, 15},
        IntegerOpCase{"NullIsZero", VariantOr, Value::makeNull(), Value::makeInteger(6), varInteger, 6}),
    [](const testing::TestParamInfo<IntegerOpCase> &info) { return std::string(info.param.name); });

// className and message must equal the raised exception's texts exactly.
struct IntegerErrorCase {
    const char *name;
    Value (*op)(const Value &, const Value &);
    Value left;
    Value right;
    const char *className;
    const char *message;
};

class IntegerOperatorErrors : public testing::TestWithParam<IntegerErrorCase> {};

TEST_P(IntegerOperatorErrors, RaiseInsteadOfUndefinedBehaviour)
{
    const IntegerErrorCase &c = GetParam();
    // FAIL() returns from the test body. An exception not derived from rtl::Exception escapes the
    // catch, and gtest reports it.
    try {
        c.op(c.left, c.right);
        FAIL() << "no error";
    } catch (const rtl::Exception &e) {
        EXPECT_EQ(e.className().toStdString(), c.className);
        EXPECT_EQ(e.message().toStdString(), c.message);
    }
}

// 0.4 rounds to a zero divisor, and INT64_MIN div -1 has no Int64 result. A shift count of 64 on
// Int64 or 32 on Integer is refused, as is a negative count. NaN and 1e19, which lies beyond the
// Int64 range, cannot become integers. Text and arrays fail conversion with the messages given.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerOperatorErrors,
    testing::Values(
        IntegerErrorCase{"DivByZero", VariantIntDiv, Value::makeInteger(1), Value::makeInteger(0), "EZeroDivide", "Division by zero"},
        IntegerErrorCase{"ModByZero", VariantMod, Value::makeInteger(1), Value::makeDouble(0.4), "EZeroDivide", "Division by zero"},
        IntegerErrorCase{"MinDivMinusOne", VariantIntDiv, Value::makeInt64(INT64_MIN), Value::makeInteger(-1), "EIntOverflow", "Integer overflow"},
        IntegerErrorCase{"ShiftBy64", VariantShl, Value::makeInt64(1), Value::makeInteger(64), "ERangeError", "Range check error"},
        IntegerErrorCase{"ShiftAnIntegerBy32", VariantShl, Value::makeInteger(1), Value::makeInteger(32), "ERangeError", "Range check error"},
        IntegerErrorCase{"ShiftNegative", VariantShr, Value::makeInteger(1), Value::makeInteger(-1), "ERangeError", "Range check error"},
        IntegerErrorCase{"NaNOperand", VariantAnd, Value::makeDouble(std::nan("")), Value::makeInteger(1), "EInvalidOp", "Invalid floating point operation"},
        IntegerErrorCase{"HugeOperand", VariantOr, Value::makeDouble(1e19), Value::makeInteger(1), "EInvalidOp", "Invalid floating point operation"},
        IntegerErrorCase{"TextOperand", VariantXor, Value::makeUString("abc"), Value::makeInteger(1), "EVariantError",
                         "Could not convert variant of type (UnicodeString) into type (Double)"},
        IntegerErrorCase{"ArrayOperand", VariantAnd, Value::makeVector({}), Value::makeInteger(1), "EVariantError",
                         "Could not convert variant of type (Array of Variant) into type (Int64)"}),
    [](const testing::TestParamInfo<IntegerErrorCase> &info) { return std::string(info.param.name); });

TEST(VariantOperators, NotIsTrueOnlyForZero)
{
    // Not gives true only when its operand rounds to zero, with false counting as 0.
    EXPECT_FALSE(VariantNot(Value::makeInteger(5)).asBoolean());
    EXPECT_TRUE(VariantNot(Value::makeInteger(0)).asBoolean());
    EXPECT_TRUE(VariantNot(Value::makeBoolean(false)).asBoolean());
    EXPECT_FALSE(VariantNot(Value::makeBoolean(true)).asBoolean());
    EXPECT_TRUE(VariantNot(Value::makeDouble(0.5)).asBoolean()) << "0.5 rounds to 0";
}

TEST(VariantOperators, PowerIsFloating)
{
    // Even two Integer operands give a Double: 2 to the 10th is 1024.0.
    Value r = VariantPower(Value::makeInteger(2), Value::makeInteger(10));
    ASSERT_TRUE(r.isDouble());
    EXPECT_EQ(r.asDouble(), 1024.0);
}

TEST(VariantOperators, NewArrayHasBoundsZeroToN)
{
    // The length argument is rounded, so 2.4 gives bounds 0 to 2 and three Empty elements. -1
    // gives no elements, while -2 and 2^40 raise EVariantError.
    Value a = VariantNewArray(Value::makeDouble(2.4));
    EXPECT_EQ(VariantLowBound(a), 0);
    EXPECT_EQ(VariantHighBound(a), 2);
    EXPECT_TRUE(a.asArray().elements()[2].isEmpty());
    EXPECT_EQ(VariantLength(VariantNewArray(Value::makeInteger(-1))), 0);
    EXPECT_THROW(VariantNewArray(Value::makeInteger(-2)), rtl::EVariantError);
    EXPECT_THROW(VariantNewArray(Value::makeInt64(std::int64_t(1) << 40)), rtl::EVariantError);
}

} // namespace
