// The string list: its text forms against the Free Pascal oracle
// (testdata/string_list.tsv, made by testdata/gen_string_list.pas), then
// objects, sorting, errors and files.

#include "toolkit/data/string_list.h"

#include "rtl/format_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace toolkit {
namespace {

// ---- the oracle table ----------------------------------------------------------------------------

QString unescape(const QString &text)
{
    // A backslash before t, r or n gives that control character; before any other character it
    // yields that character itself, so "\\|" gives "|". A lone backslash at the end is kept.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        out += c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
    }
    return out;
}

// "a|b\||" -> {"a", "b|"}
QStringList decodeList(const QString &encoded)
{
    // Escape pairs are copied whole so an escaped bar does not end the item; unescape resolves
    // them once the item is complete. Text after the last bar is dropped.
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // Only a backslash that has a following character starts a pair; a final backslash falls
        // through and is copied as it is.
        if (encoded[i] == u'\\' && i + 1 < encoded.size()) {
            item += encoded[i];
            item += encoded[++i];
        } else if (encoded[i] == u'|') {
            items.append(unescape(item));
            item.clear();
        } else {
            item += encoded[i];
        }
    }
    return items;
}

QString encodeList(const TStrings &list)
{
    // Every line, the last one included, ends in a bar. An empty list therefore encodes as an
    // empty string, and a list holding one empty line encodes as "|".
    QString out;
    for (const QString &line : list.toStringList()) {
        for (QChar c : line)
            out += c == u'\\' ? QStringLiteral("\\\\") : c == u'|' ? QStringLiteral("\\|")
                 : c == u'\t' ? QStringLiteral("\\t") : c == u'\r' ? QStringLiteral("\\r")
                 : c == u'\n' ? QStringLiteral("\\n") : QString(c);
        out += u'|';
    }
    return out;
}

// line is the row's line number in the table file, used in the failure trace.
struct OracleCase {
    int line;
    QString op, settings, input, expected;
};

std::vector<OracleCase> loadOracle()
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/data/testdata/string_list.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<OracleCase> cases;
    int line = 0;
    // The counter advances before blank rows are skipped, so it matches the file's own line
    // numbers.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++line;
        if (raw.isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(raw).split(u'\t');
        // A row that does not have exactly four tab-separated fields fails here and is left out of
        // the cases.
        EXPECT_EQ(fields.size(), 4) << "line " << line;
        if (fields.size() == 4)
            cases.push_back({line, fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

void applySettings(TStringList &list, const QString &settings)
{
    // Delimiter, quote char and strict flag, each escaped like list items.
    const QString plain = unescape(settings);
    // After unescaping, the settings field needs at least three characters: delimiter, quote, and
    // '1' for strict.
    list.SetDelimiter(plain[0]);
    list.SetQuoteChar(plain[1]);
    list.SetStrictDelimiter(plain[2] == u'1');
}

TEST(StringListOracle, TextFormsNamesValuesAndSortedAddsAgreeWithFreePascal)
{
    TStringList nameValues;
    // The lines cover an empty value, an empty name, a line without a separator, two separators,
    // spaces around the name and an upper-case name. This list persists across rows, unlike the
    // fresh list made for each row below.
    nameValues.setStringList(decodeList(QStringLiteral("a=1|b=|=c|plain|x=y=z| k = v |A=upper|")));
    const auto cases = loadOracle();
    // Guards against a missing or truncated table, which would otherwise pass with few or no
    // checks.
    ASSERT_GT(cases.size(), 200u);
    for (const OracleCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("string_list.tsv:%1 %2 [%3]").arg(c.line).arg(c.op, c.input).toStdString());
        TStringList list;
        QString actual;
        if (c.op == u"GetDelimitedText" || c.op == u"GetCommaText") {
            applySettings(list, c.settings);
            list.setStringList(decodeList(c.input));
            actual = c.op == u"GetCommaText" ? list.CommaText() : list.DelimitedText();
            EXPECT_EQ(actual, unescape(c.expected));
            continue;
        }
        if (c.op == u"SetDelimitedText" || c.op == u"SetCommaText") {
            applySettings(list, c.settings);
            (c.op == u"SetCommaText") ? list.SetCommaText(unescape(c.input)) : list.SetDelimitedText(unescape(c.input));
            // Parsing yields a list, so it is compared in the table's bar-separated encoding.
            EXPECT_EQ(encodeList(list), c.expected);
            continue;
        }
        if (c.op == u"Names") {
            EXPECT_EQ(nameValues.Names(c.input.toInt()), unescape(c.expected));
        } else if (c.op == u"ValueFromIndex") {
            EXPECT_EQ(nameValues.ValueFromIndex(c.input.toInt()), unescape(c.expected));
        } else if (c.op == u"Values") {
            EXPECT_EQ(nameValues.Values(unescape(c.input)), unescape(c.expected));
        } else if (c.op == u"IndexOfName") {
            EXPECT_EQ(nameValues.IndexOfName(unescape(c.input)), c.expected.toInt());
        } else if (c.op == u"SetValues" || c.op == u"SetValueFromIndex") {
            // The rows run in order on the one list, as the generator did.
            const qsizetype at = c.input.indexOf(u'=');
            const QString name = c.input.left(at), value = c.input.mid(at + 1);
            if (c.op == u"SetValues")
                nameValues.SetValues(name, value);
            else
                nameValues.SetValueFromIndex(name.toInt(), value);
            EXPECT_EQ(encodeList(nameValues), c.expected);
        } else if (c.op == u"NamesColon") {
            TStringList colon;
            colon.SetNameValueSeparator(u':');
            // "a=b:c" checks that only the configured separator splits a line, so "=" stays inside
            // the name.
            colon.setStringList({QStringLiteral("k:v"), QStringLiteral("a=b:c")});
            const int i = c.input.toInt();
            // The expected field holds name and value joined by a slash.
            EXPECT_EQ(colon.Names(i) + u'/' + colon.ValueFromIndex(i), c.expected);
        } else if (c.op.startsWith(u"Sorted")) {
            TStringList sorted;
            sorted.SetSorted(true);
            // Any settings text other than the first two names selects dupError.
            sorted.SetDuplicates(c.settings == u"dupIgnore"   ? TStringList::dupIgnore
                                 : c.settings == u"dupAccept" ? TStringList::dupAccept
                                                              : TStringList::dupError);
            QStringList results;
            // The words include case variants, which collide under the default case-insensitive
            // compare. That exercises each duplicates rule.
            for (const QString &line : decodeList(QStringLiteral("pear|Apple|banana|apple|Pear|cherry|"))) {
                try {
                    results.append(QString::number(sorted.Add(line)));
                } catch (const rtl::Exception &e) {
                    // Errors are recorded as "!class:message" in place of an index, so the table
                    // checks the exact error.
                    results.append(u'!' + e.className() + u':' + e.message());
                }
            }
            if (c.op == u"SortedAdd") {
                EXPECT_EQ(encodeList(sorted) + u' ' + results.join(u' '), c.expected);
            } else {
                // Case sensitivity is switched only after the adds, which re-sorts the list before
                // the lookup.
                sorted.SetCaseSensitive(c.op == u"SortedIndexOfCase");
                EXPECT_EQ(sorted.IndexOf(c.input), c.expected.toInt());
            }
        } else {
            ADD_FAILURE() << "unknown operation";
        }
    }
}

// ---- behaviour of our own ---------------------------------------------------------------------------------

TEST(StringList, ObjectsFollowTheirLinesAndReadNilOnceFreed)
{
    TStringList list;
    auto kept = std::make_unique<QObject>();
    auto freed = std::make_unique<QObject>();
    // "c" is added without an object, so the object vector does not yet exist and is created by
    // the next call.
    list.Add(QStringLiteral("c"));
    list.AddObject(QStringLiteral("a"), kept.get());
    list.AddObject(QStringLiteral("b"), freed.get());
    EXPECT_EQ(list.Objects(0), nullptr);
    list.Sort();
    EXPECT_EQ(list.toStringList(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.Objects(0), kept.get());
    EXPECT_EQ(list.Objects(1), freed.get());
    // Destroying the object makes its entry read as null through the guarded pointer.
    freed.reset();
    EXPECT_EQ(list.Objects(1), nullptr);
    list.Delete(0);
    // After "a" is deleted, index 0 is "b", whose object has been destroyed.
    EXPECT_EQ(list.Objects(0), nullptr);
    list.Insert(0, QStringLiteral("z"));
    // The list is now z, b, c, so index 1 is "b".
    list.SetObjects(1, kept.get());
    EXPECT_EQ(list.Objects(1), kept.get());

    TStringList copy;
    copy.Assign(&list);
    EXPECT_EQ(copy.toStringList(), list.toStringList());
    EXPECT_EQ(copy.Objects(1), kept.get());
    copy.AddStrings(&list);
    EXPECT_EQ(copy.Count(), 6);
    // The appended copy starts at index 3, so index 4 is the second copy of "b" with its object.
    EXPECT_EQ(copy.Objects(4), kept.get());
}

TEST(StringList, SortFollowsTheCollationOfTheFormatSettings)
{
    // The format settings are global and are restored at the end of the test.
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    rtl::setDefaultFormatSettings(rtl::turkishFormatSettings());
    TStringList list;
    list.SetCommaText(QStringLiteral("dal,çam,Cam,ağaç,Zeytin,ılgın,ıhlamur,incir"));
    list.Sort();
    // The expected order puts ç after c and dotless ı before i, with case ignored.
    EXPECT_EQ(list.CommaText(), QStringLiteral("ağaç,Cam,çam,dal,ıhlamur,ılgın,incir,Zeytin"));
    list.SetCaseSensitive(true);
    // The list is not yet marked sorted, so SetSorted sorts again under the case-sensitive rule
    // before binary search is used.
    list.SetSorted(true);
    EXPECT_EQ(list.IndexOf(QStringLiteral("cam")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("Cam")), 1);
    // "bal" falls between "ağaç" and "Cam", so it is inserted at index 1.
    EXPECT_EQ(list.Add(QStringLiteral("bal")), 1);
    rtl::setDefaultFormatSettings(saved);
}

TEST(StringList, IndexErrorsAndSortedListMisuseRaiseTheListErrors)
{
    // With one line, index 1 is out of range for reads and Delete, while Insert accepts up to
    // Count, so 2 is the first bad insert position.
    TStringList list;
    list.Add(QStringLiteral("only"));
    struct Case {
        const char *what;
        std::function<void()> action;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"Strings[-1]", [&] { list.Strings(-1); }, "List index out of bounds (-1)"},
        {"Strings[1]", [&] { list.Strings(1); }, "List index out of bounds (1)"},
        {"Objects[5]", [&] { list.Objects(5); }, "List index out of bounds (5)"},
        {"Names[9]", [&] { list.Names(9); }, "List index out of bounds (9)"},
        {"ValueFromIndex[-3]", [&] { list.ValueFromIndex(-3); }, "List index out of bounds (-3)"},
        {"Delete(1)", [&] { list.Delete(1); }, "List index out of bounds (1)"},
        {"Insert(2)", [&] { list.Insert(2, QString()); }, "List index out of bounds (2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            ADD_FAILURE() << "no error";
        } catch (const EStringListError &e) {
            // Only EStringListError is caught; any other exception escapes and fails the test.
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    list.SetSorted(true);
    EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EStringListError);
    EXPECT_THROW(list.SetStrings(0, QStringLiteral("x")), EStringListError);
    // The refused calls must leave the list unchanged.
    EXPECT_EQ(list.toStringList(), QStringList({"only"}));
}

TEST(StringList, UpdatesReportOneChange)
{
    TStringList list;
    int changes = 0;
    list.onChange = [&] { ++changes; };
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(changes, 1);
    // Changes inside BeginUpdate and EndUpdate are collected and reported once, at EndUpdate.
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.SetCommaText(QStringLiteral("x,y,z"));
    list.Delete(0);
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    // SetText replaces every line but reports one change.
    list.SetText(QStringLiteral("1\r\n2\r\n"));
    EXPECT_EQ(changes, 3);
}

// ---- files -------------------------------------------------------------------------------------------

class StringListFiles : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray bytesOf(const QString &file) const
    {
        QFile f(file);
        // An unreadable file yields empty bytes, so the prefix check fails instead of the test
        // stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &file, const QByteArray &bytes) const
    {
        QFile f(file);
        // A failed assertion here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(StringListFiles, EachEncodingWritesItsMarkAndReadsBack)
{
    // Non-ASCII letters make each encoding's bytes differ.
    const QString text = QStringLiteral("Şeker\r\nçay ğ\r\n");
    struct Case {
        const char *name;
        TEncoding *encoding;
        QByteArray start;
    };
    const std::vector<Case> cases = {
        {"default", nullptr, QByteArray("\xC5\x9E" "eker\r\n")},
        {"UTF8", TEncoding::UTF8(), QByteArray("\xEF\xBB\xBF\xC5\x9E")},
        {"Unicode", TEncoding::Unicode(), QByteArray("\xFF\xFE\x5E\x01", 4)},
        {"BigEndianUnicode", TEncoding::BigEndianUnicode(), QByteArray("\xFE\xFF\x01\x5E", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.SetText(text);
        const QString file = path(c.name);
        list.SaveToFile(file, c.encoding);
        EXPECT_TRUE(bytesOf(file).startsWith(c.start));
        TStringList detected;
        // Loading without an encoding must detect it from the bytes.
        detected.LoadFromFile(file);
        EXPECT_EQ(detected.Text(), text);
        TStringList named;
        named.LoadFromFile(file, c.encoding ? c.encoding : TEncoding::Default());
        EXPECT_EQ(named.Text(), text);
    }
    TStringList ascii;
    ascii.Add(QStringLiteral("ağ"));
    ascii.SaveToFile(path("ascii"), TEncoding::ASCII());
    // The ASCII encoding writes '?' for a character it cannot hold, and each line ends in CR LF.
    EXPECT_EQ(bytesOf(path("ascii")), QByteArray("a?\r\n"));
}

TEST_F(StringListFiles, OldEightBitFilesAndBackslashPathsAreRead)
{
    // "Şişe" in Windows-1254, which is not valid UTF-8.
    write(path("old.txt"), QByteArray("\xDE" "i\xFE" "e\r\nx"));
    TStringList list;
    // The path is rebuilt with backslashes to check that they are read as directory separators.
    list.LoadFromFile(QDir::toNativeSeparators(dir.path()).replace(u'/', u'\\') + QStringLiteral("\\old.txt"));
    EXPECT_EQ(list.toStringList(), QStringList({QStringLiteral("Şişe"), QStringLiteral("x")}));
}

TEST_F(StringListFiles, FilesThatCannotBeReadOrWrittenNameThePathAndTheReason)
{
    TStringList list;
    list.Add(QStringLiteral("kept"));
    const QString missing = path("missing.txt");
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError &e) {
        // The message names both the path and the system's reason.
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    // A failed load leaves the existing lines in place.
    EXPECT_EQ(list.toStringList(), QStringList({"kept"}));
    const QString inMissingFolder = path("no/such/folder/x.txt");
    try {
        list.SaveToFile(inMissingFolder);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(inMissingFolder)))
            << e.message().toStdString();
        // Something must follow the fixed prefix, that is, a reason.
        EXPECT_GT(e.message().size(), QStringLiteral("Cannot create file \"%1\". ").arg(inMissingFolder).size());
    }
}

} // namespace
} // namespace toolkit
