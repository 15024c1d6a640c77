/*
 * Tests ReadBoundedFile against files made in a fresh temporary folder, and checks the wording of
 * ByteSizeText. The fixture's put writes a file there and path names it. One test reads a file
 * exactly at the bound and an empty one. The other builds things that are no readable file within
 * a 12-byte bound and expects, for each, its own problem sentence and no bytes: a file one byte
 * too long, a link to /dev/zero, a FIFO, a link to that FIFO, the folder itself and a missing
 * name.
 */
#include "rtl/bounded_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rtl {
namespace {

class BoundedFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    void put(const char *name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(BoundedFileTest, ARegularFileWithinTheBoundIsReadWhole)
{
    put("unit.pas", QByteArray("begin end.\r\n"));
    put("empty.pas", QByteArray());
    // "begin end.\r\n" is 10 characters plus CR and LF, 12 bytes in all, so this checks that a
    // file exactly at the bound of 12 is still read.
    const BoundedRead read = ReadBoundedFile(path("unit.pas"), 12);
    EXPECT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_EQ(read.bytes, QByteArray("begin end.\r\n"));
    const BoundedRead empty = ReadBoundedFile(path("empty.pas"), 12);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.isEmpty());
}

// What a project's folder may hold under a script file's name.
TEST_F(BoundedFileTest, WhatIsNoRegularFileWithinTheBoundIsRefusedWithoutWaitingOrGrowing)
{
    // 13 bytes, one past the bound of 12 used in the cases below.
    put("big.pas", QByteArray(13, 'x'));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.fmx")));
    // A named pipe: a plain read of it would wait for a writer, so this case also shows that the
    // refusal comes without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.fmx")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo.fmx"), path("to_fifo.fmx")));
    struct Case {
        const char *name;
        const char *problem;
    };
    for (const Case &c : {Case{"big.pas", "It is larger than 12 bytes"}, Case{"zero.fmx", "It is not a regular file"},
                          Case{"fifo.fmx", "It is not a regular file"}, Case{"to_fifo.fmx", "It is not a regular file"},
                          Case{".", "It is a folder"}, Case{"missing.pas", "No such file or directory"}}) {
        SCOPED_TRACE(c.name);
        const BoundedRead read = ReadBoundedFile(path(c.name), 12);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.problem, QLatin1String(c.problem));
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

TEST(ByteSizeText, WholeUnitsReadAsThemselves)
{
    EXPECT_EQ(ByteSizeText(16 * 1024 * 1024), QStringLiteral("16 MB"));
    EXPECT_EQ(ByteSizeText(4096), QStringLiteral("4 KB"));
    // 1000 is no whole number of kilobytes (4096 above gives "4 KB"), so it stays in bytes.
    EXPECT_EQ(ByteSizeText(1000), QStringLiteral("1000 bytes"));
}

} // namespace
} // namespace rtl
