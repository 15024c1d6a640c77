// div, mod, shl and shr on Integer and Int64 operands against Free Pascal
// (testdata/integer_operators.txt, rebuilt by
// testdata/regenerate_integer_operators.sh).
//
// The width of an operation: div and mod work in 32 bits when both operands
// are 32-bit integers and in 64 bits when either is an Int64; a shift works
// in the width of its left operand, as Pascal's shifts do. The result has
// that width, except that the one 32-bit quotient that does not fit
// (-2147483648 div -1) becomes an Int64 rather than wrapping.
//
// Where this differs from Free Pascal, on purpose:
//   - Free Pascal computes Integer div and mod in the processor's 64 bits
//     (an Int64 result); the numbers are the same, the kind here is Integer;
//   - a shift count outside 0..width-1 is "Range check error" here, where
//     the processor keeps only the count's low bits (1 shl 40 is 256);
//   - the lowest Int64 div -1 is "Integer overflow" and mod -1 is 0 here,
//     where the processor traps and Free Pascal reports a division by zero.

#include "engine/registry/value_ops.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Row {
    QString op;
    QString leftKind;
    qint64 left = 0;
    QString rightKind;
    qint64 right = 0;
    // "Integer|7", "Int64|7" or "!EClassName".
    QString outcome;
};

std::vector<Row> readRows()
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/registry/testdata/integer_operators.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Row> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('|'));
        rows.push_back(Row{f[0], f[1], f[2].toLongLong(), f[3], f[4].toLongLong(), f.mid(5).join(QLatin1Char('|'))});
    }
    return rows;
}

Value operand(const QString &kind, qint64 value)
{
    return kind == QLatin1String("Integer") ? Value::makeInteger(std::int32_t(value)) : Value::makeInt64(value);
}

// What this engine gives for the row: "Integer|7", "Int64|7" or the error's
// message after "!".
QString expectedOutcome(const Row &row)
{
    const bool shift = row.op == QLatin1String("shl") || row.op == QLatin1String("shr");
    const bool leftIs32 = row.leftKind == QLatin1String("Integer");
    if (shift) {
        const int width = leftIs32 ? 32 : 64;
        if (row.right < 0 || row.right >= width)
            return QStringLiteral("!Range check error");
        return row.outcome;
    }
    if (row.outcome.startsWith(QLatin1Char('!'))) {
        if (row.right == 0)
            return QStringLiteral("!Division by zero");
        // The lowest Int64 and -1.
        return row.op == QLatin1String("div") ? QStringLiteral("!Integer overflow") : QStringLiteral("Int64|0");
    }
    const QString number = row.outcome.section(QLatin1Char('|'), 1);
    const bool both32 = leftIs32 && row.rightKind == QLatin1String("Integer");
    const qint64 value = number.toLongLong();
    const bool fits32 = value >= INT32_MIN && value <= INT32_MAX;
    return (both32 && fits32 ? QStringLiteral("Integer|") : QStringLiteral("Int64|")) + number;
}

QString actualOutcome(const Row &row)
{
    Value (*op)(const Value &, const Value &) = row.op == QLatin1String("div")   ? VariantIntDiv
                                                : row.op == QLatin1String("mod") ? VariantMod
                                                : row.op == QLatin1String("shl") ? VariantShl
                                                                                 : VariantShr;
    try {
        const Value result = op(operand(row.leftKind, row.left), operand(row.rightKind, row.right));
        const QString kind = result.type() == varInteger ? QStringLiteral("Integer")
                             : result.type() == varInt64 ? QStringLiteral("Int64")
                                                         : VarTypeName(result.type());
        return kind + QLatin1Char('|') + VariantToStr(result);
    } catch (const rtl::Exception &error) {
        return QLatin1Char('!') + error.message();
    }
}

TEST(IntegerOperators, AgreeWithFreePascal)
{
    const std::vector<Row> rows = readRows();
    ASSERT_EQ(rows.size(), 2116u) << "testdata/integer_operators.txt";
    int failures = 0;
    for (const Row &row : rows) {
        const QString expected = expectedOutcome(row);
        const QString actual = actualOutcome(row);
        if (actual != expected && ++failures <= 20)
            ADD_FAILURE() << row.op.toStdString() << " " << row.leftKind.toStdString() << " " << row.left << ", "
                          << row.rightKind.toStdString() << " " << row.right << ": got " << actual.toStdString()
                          << ", expected " << expected.toStdString() << " (Free Pascal: "
                          << row.outcome.toStdString() << ")";
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
