/*
 * Tests for the text-file helpers and JSONMemberValue, using files in a QTemporaryDir that is
 * removed with it. They pin down that saving writes UTF-8 with CR LF breaks, that loading ends
 * every line with CR LF whatever break the file used, that 8-bit files go through the Turkish code
 * page, and that a JSON member comes back as text.
 */
#include "services/base_files.h"
#include "services/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace services;

TEST(BaseFilesTest, TextFilesAreWrittenWithCRLFAndReadBackWithoutLoss)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    // Lines ended by LF, CR LF and a lone CR all come out as CR LF, and the last line gains one.
    SaveTextToFile(path, QStringLiteral("Öğe 1\nÇalışan\r\nŞ\r"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk are exactly the UTF-8 of the text, so no byte-order mark is written.
    EXPECT_EQ(file.readAll(), QStringLiteral("Öğe 1\r\nÇalışan\r\nŞ\r\n").toUtf8());
    EXPECT_EQ(LoadTextFromFile(path), QStringLiteral("Öğe 1\r\nÇalışan\r\nŞ\r\n"));

    SaveTextToFile(path, QString());
    EXPECT_EQ(LoadTextFromFile(path), QString());
    // A missing file loads as the empty text instead of raising.
    EXPECT_EQ(LoadTextFromFile(dir.filePath(QStringLiteral("missing.txt"))), QString());
    // A folder that does not exist makes saving raise EFCreateError.
    EXPECT_THROW(SaveTextToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x")),
                 EFCreateError);
}

// Lines end with CR LF whatever ended them in the file, the last one too.
TEST(BaseFilesTest, EveryLineReadEndsWithCRLF)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    const struct {
        const char *bytes;
        const char *text;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\nb", "a\r\nb\r\n"},       {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\n\r\n\nb", "a\r\n\r\n\r\nb\r\n"}, {"\n", "\r\n"}, {"\r\r\n", "\r\n\r\n"},
        {"", ""},                         {"x", "x\r\n"},
    };
    for (const auto &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(LoadTextFromFile(path), QString::fromLatin1(c.text)) << c.bytes;
    }
}

TEST(BaseFilesTest, OldEightBitFilesAreReadAsWindows1254)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xDE\xFD\xF0\r\nabc");  // "Şığ" in the Turkish 8-bit code page
    file.close();
    // The CR LF rule holds here too: the last line "abc" gains a break.
    EXPECT_EQ(LoadTextFromFile(path), QStringLiteral("Şığ\r\nabc\r\n"));
}

// Non-string members come back as their JSON text, and names are matched with case, so "IP" finds
// nothing.
TEST(BaseFilesTest, JSONMemberValueGivesTextOfTheMember)
{
    const QString object = QStringLiteral(R"({"ip":"81.2.3.4","n":12.5,"ok":true,"o":{"a":[1]},"z":null,"t":"Şişli"})");
    const struct {
        const char *member;
        QString expected;
    } cases[] = {
        {"ip", QStringLiteral("81.2.3.4")}, {"n", QStringLiteral("12.5")}, {"ok", QStringLiteral("true")},
        {"o", QStringLiteral(R"({"a":[1]})")}, {"z", QStringLiteral("null")}, {"t", QStringLiteral("Şişli")},
        {"missing", QString()}, {"IP", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JSONMemberValue(object, QString::fromLatin1(c.member)), c.expected) << c.member;
    // Text that is not a JSON object, here an array or markup, gives the empty text.
    EXPECT_EQ(JSONMemberValue(QStringLiteral("[1,2]"), QStringLiteral("a")), QString());
    EXPECT_EQ(JSONMemberValue(QStringLiteral("<html>"), QStringLiteral("a")), QString());
}
