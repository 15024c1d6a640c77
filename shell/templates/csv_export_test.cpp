/*
 * Checks the CSV helpers: which fields get quoted and how lines are joined, how a fixed set of
 * names is sanitised with one fallback, and the exact bytes WriteCsvFile puts on disk. Each file
 * test works in its own temporary directory.
 */
#include "shell/templates/csv_export.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shell::templates {
namespace {

TEST(CsvExport, FieldsAreQuotedOnlyWhenTheyWouldShiftColumns)
{
    EXPECT_EQ(CsvField(QStringLiteral("plain text")), QStringLiteral("plain text"));
    EXPECT_EQ(CsvField(QStringLiteral("a;b")), QStringLiteral("\"a;b\""));
    EXPECT_EQ(CsvField(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
    EXPECT_EQ(CsvField(QStringLiteral("two\r\nlines")), QStringLiteral("\"two\r\nlines\""));
    EXPECT_EQ(CsvField(QStringLiteral("line\nbreak")), QStringLiteral("\"line\nbreak\""));
    // Two empty fields and one holding ";" give two bare separators and only the last field
    // quoted.
    EXPECT_EQ(CsvLine({QString(), QString(), QStringLiteral("G;1")}), QStringLiteral(";;\"G;1\""));
}

TEST(CsvExport, FileNamesStayInsideTheFolder)
{
    struct Case {
        QString name;
        QString expected;
    };
    // ".." and the empty name both reduce to nothing, so the fallback shows. The path-climbing
    // name keeps neither a separator nor "..".
    const Case cases[] = {
        {QStringLiteral("Items"), QStringLiteral("Items")},
        {QStringLiteral("Customers\\North\\Ana"), QStringLiteral("Customers_North_Ana")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("___etc_passwd")},
        {QStringLiteral(".."), QStringLiteral("Item List")},
        {QStringLiteral("  .hidden. "), QStringLiteral("hidden")},
        {QStringLiteral("a:b*c?\"d<e>f|g"), QStringLiteral("a_b_c__d_e_f_g")},
        {QStringLiteral("tab\there"), QStringLiteral("tab_here")},
        {QString(), QStringLiteral("Item List")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(SafeFileNameComponent(c.name, QStringLiteral("Item List")), c.expected);
    }
    EXPECT_EQ(CsvFilePath(QStringLiteral("/files"), QStringLiteral("a/b"), QStringLiteral("X")),
              QStringLiteral("/files/a_b.csv"));
}

TEST(CsvExport, WritesCrLfLinesWithoutHeaderOrMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("List.csv"));
    // An empty file is made first, so the test sees WriteCsvFile replace a file rather than create
    // one.
    QFile(path).open(QIODevice::WriteOnly);  // an older file is replaced
    ASSERT_TRUE(WriteCsvFile(path, {QStringLiteral("Öğe;x"), QStringLiteral(";;;")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line's text appears as its UTF-8 bytes with no byte-order mark before it, and the
    // last line also ends in CR LF.
    EXPECT_EQ(file.readAll(), QByteArray("\xC3\x96\xC4\x9F" "e;x\r\n;;;\r\n"));
}

TEST(CsvExport, NothingIsWrittenForEmptyLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("List.csv"));
    EXPECT_FALSE(WriteCsvFile(path, {}));
    // A blank line and an empty one together still count as empty, so false comes back without
    // opening the file.
    EXPECT_FALSE(WriteCsvFile(path, {QStringLiteral("  "), QString()}));
    // Both refusals left no file behind.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace shell::templates
