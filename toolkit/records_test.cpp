// The records scripts use as values: TValue and the file-path routines.

#include "toolkit/io_path.h"
#include "toolkit/value_record.h"

#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace toolkit {
namespace {

// An integer TValue reads as integer, as extended and as text through ToString, but the AsString
// and AsBoolean casts throw rtl::Exception.
TEST(Records, ValueAsItsKindsAndTheWrongCast)
{
    const TValue number(QVariant(42));
    EXPECT_EQ(number.AsInteger(), 42);
    EXPECT_EQ(number.AsExtended(), 42.0);
    EXPECT_EQ(number.ToString(), QStringLiteral("42"));
    EXPECT_THROW(number.AsString(), rtl::Exception);
    EXPECT_THROW(number.AsBoolean(), rtl::Exception);
    const TValue text(QVariant(QStringLiteral("x")));
    EXPECT_EQ(text.AsString(), QStringLiteral("x"));
    EXPECT_THROW(text.AsInteger(), rtl::Exception);
    // A default TValue is empty and prints as "(empty)", and a boolean prints as "True".
    EXPECT_TRUE(TValue().IsEmpty());
    EXPECT_EQ(TValue().ToString(), QStringLiteral("(empty)"));
    EXPECT_EQ(TValue(QVariant(true)).ToString(), QStringLiteral("True"));
}

TEST(Records, PathRoutines)
{
    // Each row pairs a routine's result with the expected text. Backslashes come back as forward
    // slashes, and an absolute second part replaces the first one in Combine.
    const struct {
        QString got, expected;
    } cases[] = {
        {TPath::Combine(QStringLiteral("a\\b"), QStringLiteral("c.txt")), QStringLiteral("a/b/c.txt")},
        {TPath::Combine(QStringLiteral("a/"), QStringLiteral("/abs")), QStringLiteral("/abs")},
        {TPath::Combine(QString(), QStringLiteral("c")), QStringLiteral("c")},
        {TPath::GetFileName(QStringLiteral("x\\y\\pic.tar.gz")), QStringLiteral("pic.tar.gz")},
        {TPath::GetExtension(QStringLiteral("x/pic.tar.gz")), QStringLiteral(".gz")},
        {TPath::GetExtension(QStringLiteral("x.d/noext")), QString()},
        {TPath::GetExtension(QStringLiteral(".hidden")), QString()},
        {TPath::GetFileNameWithoutExtension(QStringLiteral("x/pic.png")), QStringLiteral("pic")},
        {TPath::GetDirectoryName(QStringLiteral("x\\y\\pic.png")), QStringLiteral("x/y")},
        {TPath::GetDirectoryName(QStringLiteral("pic.png")), QString()},
        {TPath::ChangeExtension(QStringLiteral("x.d/pic.png"), QStringLiteral("jpg")), QStringLiteral("x.d/pic.jpg")},
        {TPath::ChangeExtension(QStringLiteral("x.d/pic"), QStringLiteral(".jpg")), QStringLiteral("x.d/pic.jpg")},
        {TPath::ChangeExtension(QStringLiteral("pic.png"), QString()), QStringLiteral("pic")},
    };
    // GetExtension uses only the last dot of the file name, so "pic.tar.gz" gives ".gz". A dot in
    // a directory name or a leading dot gives no extension. ChangeExtension accepts the new
    // extension with or without its dot and drops the extension for an empty one.
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_TRUE(TPath::HasExtension(QStringLiteral("a.b")));
    // GetTempFileName creates the file, so the test checks that it exists and removes it
    // afterwards.
    const QString temp = TPath::GetTempFileName();
    EXPECT_TRUE(QFile::exists(temp));
    QFile::remove(temp);
    // The temp directory path ends with a slash, so a file name can be appended directly.
    EXPECT_TRUE(TPath::GetTempPath().endsWith(u'/'));
}

} // namespace
} // namespace toolkit
