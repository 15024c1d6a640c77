// The symbol table's CBOR must stay byte for byte what Qt's stream writer
// wrote, so that images saved before still load and compare equal: each
// item is written by both and the bytes compared.

#include "engine/compiler/cbor_writer.h"

#include <QCborStreamWriter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

// One item written two ways: qt through QCborStreamWriter and ours through TCborWriter. name
// labels the case in test names and failure output.
struct CborCase {
    const char *name;
    std::function<void(QCborStreamWriter &)> qt;
    std::function<void(TCborWriter &)> ours;
};

// gtest finds this by argument-dependent lookup in CborCase's namespace and prints only the case
// name.
void PrintTo(const CborCase &row, std::ostream *out) { *out << row.name; }

CborCase integer(const char *name, std::int64_t value)
{
    return {name, [=](QCborStreamWriter &w) { w.append(qint64(value)); }, [=](TCborWriter &w) { w.Append(value); }};
}

CborCase text(const char *name, const QString &value)
{
    // value is captured by copy, so each QStringView points at the lambda's own QString, which
    // lives as long as the case.
    return {name, [=](QCborStreamWriter &w) { w.append(QStringView(value)); },
            [=](TCborWriter &w) { w.Append(QStringView(value)); }};
}

CborCase ascii(const char *name, const char *value)
{
    return {name, [=](QCborStreamWriter &w) { w.append(QLatin1StringView(value)); },
            [=](TCborWriter &w) { w.AppendAscii(value); }};
}

// A map of `pairs` integer keys with Boolean values, or an array of
// `count` integers.
CborCase map(const char *name, int pairs)
{
    return {name,
            [=](QCborStreamWriter &w) {
                w.startMap(quint64(pairs));
                for (int i = 0; i < pairs; ++i) {
                    w.append(qint64(i));
                    // Alternates true and false, so both Boolean bytes appear in one map.
                    w.append(i % 2 == 0);
                }
                // Qt's writer is closed with endMap. TCborWriter has no end call; the count given
                // to StartMap frames the whole map.
                w.endMap();
            },
            [=](TCborWriter &w) {
                w.StartMap(std::uint64_t(pairs));
                for (int i = 0; i < pairs; ++i) {
                    w.Append(std::int64_t(i));
                    w.Append(i % 2 == 0);
                }
            }};
}

CborCase array(const char *name, int count)
{
    return {name,
            [=](QCborStreamWriter &w) {
                w.startArray(quint64(count));
                // Writes 0, -1, ... -(count-1), so the first item takes the unsigned form and the
                // rest the negative one.
                for (int i = 0; i < count; ++i)
                    w.append(qint64(-i));
                w.endArray();
            },
            [=](TCborWriter &w) {
                w.StartArray(std::uint64_t(count));
                for (int i = 0; i < count; ++i)
                    w.Append(std::int64_t(-i));
            }};
}

class CborWriter : public ::testing::TestWithParam<CborCase> {};

TEST_P(CborWriter, SameBytesAsQtsStreamWriter)
{
    // The inner scope ends the Qt writer before expected is compared.
    QByteArray expected;
    {
        QCborStreamWriter qt(&expected);
        GetParam().qt(qt);
    }
    TCborWriter ours;
    GetParam().ours(ours);
    // Compared as space-separated hex so a mismatch shows which bytes differ.
    EXPECT_EQ(ours.Take().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// 300 characters need a two-byte length. kVeryLong's 70000 euro signs are 210,000 UTF-8 bytes,
// which need a four-byte length and take the non-ASCII path.
const QString kLong = QString(300, QLatin1Char('x'));
const QString kVeryLong = QString(70000, QChar(0x20ac));

// Negative rows test the -1 - n form at the same edges. -24 is inline 23, -25 takes one byte for
// 24, -257 takes two bytes for 256, and the smallest int64 gives argument 2^63 - 1.
const CborCase kCborCases[] = {
    // Each width of the argument, at both its ends.
    integer("Zero", 0),
    integer("Inline23", 23),
    integer("OneByte24", 24),
    integer("OneByte255", 255),
    integer("TwoBytes256", 256),
    integer("TwoBytes65535", 65535),
    integer("FourBytes65536", 65536),
    integer("FourBytesLast", 4294967295LL),
    integer("EightBytesFirst", 4294967296LL),
    integer("Largest", std::numeric_limits<std::int64_t>::max()),
    integer("MinusOne", -1),
    integer("Minus24", -24),
    integer("Minus25", -25),
    integer("Minus256", -256),
    integer("Minus257", -257),
    integer("Minus65537", -65537),
    integer("Minus4294967297", -4294967297LL),
    integer("Smallest", std::numeric_limits<std::int64_t>::min()),
    {"True", [](QCborStreamWriter &w) { w.append(true); }, [](TCborWriter &w) { w.Append(true); }},
    {"False", [](QCborStreamWriter &w) { w.append(false); }, [](TCborWriter &w) { w.Append(false); }},
    text("EmptyText", QString()),
    text("AsciiText", QStringLiteral("TForm1")),
    text("TurkishText", QStringLiteral("ÇĞİÖŞÜçğıöşü")),
    text("ThreeByteCharacters", QStringLiteral("€ ₺")),
    text("SurrogatePair", QString::fromUtf8("\xF0\x9F\x98\x80")),
    text("LoneHighSurrogate", QString(QChar(0xd83d))),
    text("LoneLowSurrogate", QStringLiteral("a") + QChar(0xde00) + QStringLiteral("b")),
    text("TwoByteLength", kLong),
    text("FourByteLength", kVeryLong),
    ascii("EmptyKey", ""),
    ascii("Key", "DeclarationSourcePos"),
    map("EmptyMap", 0),
    map("MapOfNine", 9),
    map("MapOf24", 24),
    array("EmptyArray", 0),
    array("ArrayOf23", 23),
    array("ArrayOf256", 256),
    array("ArrayOf70000", 70000),
};

// Names each instantiated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(Items, CborWriter, ::testing::ValuesIn(kCborCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
