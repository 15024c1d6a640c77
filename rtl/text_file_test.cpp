/*
 * Tests TextFile in a temporary folder owned by the fixture, both against the oracle table
 * text_file.tsv and with direct checks of written bytes, code-page decoding, line ends across the
 * read buffer, invalid names and closing on destruction. readLines turns bytes into the bracket
 * form the table expects. scenario runs named step sequences, and captured turns an EInOutError
 * into the table's "!Class:message" form. The oracle test maps three routine names to these
 * helpers, and checkOracleTable then demands en and tr (or any) rows for each.
 */
#include "rtl/text_file.h"

#include "rtl/in_out_error.h"
#include "rtl/testsupport/oracle_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace rtl {
namespace {

using namespace testsupport;

class TextFileTest : public ::testing::Test {
protected:
    // Each test gets a new folder, which is removed with the fixture, so no file carries over
    // between tests.
    QTemporaryDir folder;

    QString path(const QString &name) const { return folder.filePath(name); }

    void putBytes(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        // ASSERT in a void helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray bytesOf(const QString &name) const
    {
        QFile file(path(name));
        // A missing file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each line in brackets, "." when Eof holds after it, and what one more
    // ReadLine gives after "|" -- the form the oracle writes.
    QString readLines(const QByteArray &bytes)
    {
        putBytes(u"lines.txt"_qs, bytes);
        TextFile file(path(u"lines.txt"_qs));
        file.Reset();
        // An empty file shows ".|". The bytes "a\nb" show "[a][b].|": the last line needs no line
        // end, Eof holds after it, and one more ReadLine gives the empty text.
        QString shown = file.Eof() ? u"."_qs : QString();
        while (!file.Eof()) {
            shown += u'[' + file.ReadLine() + u']';
            if (file.Eof())
                shown += u'.';
        }
        shown += u'|' + file.ReadLine();
        file.Close();
        return shown;
    }

    // The oracle's scenarios, step for step.
    QString scenario(const QString &name)
    {
        // Removed first so that no scenario sees the file an earlier one left behind.
        QFile::remove(path(u"x.txt"_qs));
        TextFile file;
        const QString x = path(u"x.txt"_qs);
        // Each step returns "done" when nothing raises. The lambdas capture the one TextFile by
        // reference, and it is closed quietly when scenario returns.
        const std::map<QString, std::function<QString()>> steps = {
            {u"reset missing"_qs, [&] { file.Assign(path(u"missing.txt"_qs)); file.Reset(); return u"done"_qs; }},
            {u"append missing"_qs, [&] { file.Assign(path(u"missing.txt"_qs)); file.Append(); return u"done"_qs; }},
            {u"rewrite in missing folder"_qs,
             [&] { file.Assign(path(u"no-folder/x.txt"_qs)); file.Rewrite(); return u"done"_qs; }},
            {u"close unopened"_qs, [&] { file.Assign(x); file.Close(); return u"done"_qs; }},
            {u"write to input"_qs,
             [&] { file.Assign(x); file.Rewrite(); file.Close(); file.Reset(); file.WriteLine(u"y"_qs); return u"done"_qs; }},
            {u"read from output"_qs, [&] { file.Assign(x); file.Rewrite(); file.ReadLine(); return u"done"_qs; }},
            {u"write closed"_qs,
             [&] { file.Assign(x); file.Rewrite(); file.Close(); file.WriteLine(u"z"_qs); return u"done"_qs; }},
            {u"eof closed"_qs, [&] { file.Assign(x); file.Eof(); return u"done"_qs; }},
            {u"eof output"_qs, [&] { file.Assign(x); file.Rewrite(); file.Eof(); return u"done"_qs; }},
            {u"close twice"_qs, [&] { file.Assign(x); file.Rewrite(); file.Close(); file.Close(); return u"done"_qs; }},
            {u"read unopened"_qs, [&] { file.Assign(x); file.ReadLine(); return u"done"_qs; }},
            {u"write, append, read back"_qs,
             [&] {
                 file.Assign(x);
                 file.Rewrite();
                 file.Write(u"ab"_qs);
                 file.WriteLine(u"c"_qs);
                 file.Write(u"ç"_qs);
                 file.Close();
                 // Append reuses the assigned name. The file then holds "abc", CR LF, "ç", "d", CR
                 // LF, so the read-back gives "[abc][çd]".
                 file.Append();
                 file.WriteLine(u"d"_qs);
                 file.Close();
                 file.Reset();
                 QString shown;
                 while (!file.Eof())
                     shown += u'[' + file.ReadLine() + u']';
                 file.Close();
                 return shown;
             }},
            {u"rewrite truncates"_qs,
             [&] {
                 file.Assign(x);
                 file.Rewrite();
                 file.WriteLine(u"old"_qs);
                 file.Close();
                 file.Rewrite();
                 file.WriteLine(u"new"_qs);
                 file.Close();
                 file.Reset();
                 const QString line = file.ReadLine();
                 file.Close();
                 return line;
             }},
            {u"reset reopens"_qs,
             [&] {
                 file.Assign(x);
                 file.Rewrite();
                 file.WriteLine(u"1"_qs);
                 // Reset closes the output first, which writes the line out, so the read gives
                 // "1".
                 file.Reset();
                 const QString line = file.ReadLine();
                 file.Close();
                 return line;
             }},
        };
        const auto step = steps.find(name);
        if (step == steps.end())
            return u"!unknown scenario"_qs;
        // A normal result becomes an s: field, while an exception gives the bare
        // "!EInOutError:..." text; e.g. "close unopened" raises because the file was never opened.
        return captured([&] { return textField(step->second()); });
    }
};

TEST_F(TextFileTest, MatchesTheOracleInBothSettings)
{
    const std::map<QString, RoutineUnderTest> routines = {
        {u"ReadLines"_qs, [&](const OracleRow &r) { return textField(readLines(textArg(r.args[0]).toUtf8())); }},
        {u"InOutErrorMessage"_qs,
         [](const OracleRow &r) { return textField(InOutErrorMessage(int(integerArg(r.args[0])))); }},
        {u"Scenario"_qs, [&](const OracleRow &r) { return scenario(textArg(r.args[0])); }},
    };
    checkOracleTable(loadOracleTable(u"text_file"_qs), routines);
}

TEST_F(TextFileTest, WritesUtf8WithCrLfLineEnds)
{
    TextFile file(path(u"out.txt"_qs));
    file.Rewrite();
    file.Write(u"Şu"_qs);
    file.WriteLine(u" ılık"_qs);
    file.WriteLine(QString());
    // While writing, FilePos is the QFile position, which equals the size when only appending: the
    // two texts in UTF-8 plus two CR LF pairs make 14 bytes.
    EXPECT_EQ(file.FilePos(), 14);
    EXPECT_EQ(file.FileSize(), 14);
    file.Close();
    EXPECT_EQ(bytesOf(u"out.txt"_qs), QByteArray("\xC5\x9Eu \xC4\xB1l\xC4\xB1k\r\n\r\n"));
}

TEST_F(TextFileTest, ReadsOldCodePageLinesAndSkipsAByteOrderMark)
{
    // "Şeker" in Windows-1254, then the same word in UTF-8 behind a BOM-less
    // line end: each line is decoded on its own.
    EXPECT_EQ(readLines(QByteArray("\xDE" "eker\r\n\xC5\x9E" "eker")), u"[Şeker][Şeker].|"_qs);
    EXPECT_EQ(readLines(QByteArray("\xEF\xBB\xBFhi\r\n")), u"[hi].|"_qs);
}

TEST_F(TextFileTest, LongLinesAndLineEndsAcrossTheReadBuffer)
{
    // A CR LF whose CR ends one chunk of the file and whose LF starts the next.
    QByteArray bytes(64 * 1024 - 1, 'a');
    bytes += "\r\nb\r\n";
    putBytes(u"long.txt"_qs, bytes);
    TextFile file(path(u"long.txt"_qs));
    file.Reset();
    EXPECT_EQ(file.ReadLine().size(), 64 * 1024 - 1);
    // 65535 text bytes plus the two line-end bytes.
    EXPECT_EQ(file.FilePos(), 64 * 1024 + 1);
    EXPECT_EQ(file.ReadLine(), u"b"_qs);
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.FileSize(), bytes.size());
}

TEST_F(TextFileTest, AFolderOrAnEmptyNameIsNoTextFile)
{
    // A folder passes the existence check and then fails the folder test, for Reset and Rewrite
    // alike.
    TextFile file(folder.path());
    EXPECT_EQ(captured([&] { file.Reset(); return u"opened"_qs; }), u"!EInOutError:Access denied"_qs);
    EXPECT_EQ(captured([&] { file.Rewrite(); return u"opened"_qs; }), u"!EInOutError:Access denied"_qs);
    file.Assign(QString());
    EXPECT_EQ(captured([&] { file.Reset(); return u"opened"_qs; }), u"!EInOutError:File not found"_qs);
}

TEST_F(TextFileTest, AFileLeftOpenIsWrittenOutWhenTheRecordGoes)
{
    {
        // The destructor closes quietly, and closing the QFile writes the buffered line out.
        TextFile file(path(u"open.txt"_qs));
        file.Rewrite();
        file.WriteLine(u"kept"_qs);
    }
    EXPECT_EQ(bytesOf(u"open.txt"_qs), QByteArray("kept\r\n"));
}

} // namespace
} // namespace rtl
