#include "services/base_files.h"
#include "services/errors.h"
#include "services/template_kinds.h"
#include "services/testsupport/template_form_stubs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace services;

TEST(BaseFilesTest, TextFilesAreWrittenWithCRLFAndReadBackWithoutLoss)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    SaveTextToFile(path, QStringLiteral("Öğe 1\nÇalışan\r\nŞ\r"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("Öğe 1\r\nÇalışan\r\nŞ\r\n").toUtf8());
    EXPECT_EQ(LoadTextFromFile(path), QStringLiteral("Öğe 1\r\nÇalışan\r\nŞ\r\n"));

    SaveTextToFile(path, QString());
    EXPECT_EQ(LoadTextFromFile(path), QString());
    EXPECT_EQ(LoadTextFromFile(dir.filePath(QStringLiteral("missing.txt"))), QString());
    EXPECT_THROW(SaveTextToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x")),
                 EFCreateError);
}

TEST(BaseFilesTest, OldEightBitFilesAreReadAsWindows1254)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xDE\xFD\xF0\r\nabc");  // "Şığ" in the Turkish 8-bit code page
    file.close();
    EXPECT_EQ(LoadTextFromFile(path), QStringLiteral("Şığ\r\nabc\r\n"));
}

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
    EXPECT_EQ(JSONMemberValue(QStringLiteral("[1,2]"), QStringLiteral("a")), QString());
    EXPECT_EQ(JSONMemberValue(QStringLiteral("<html>"), QStringLiteral("a")), QString());
}

TEST(TemplateKindsTest, TableWordsAndTemplateForms)
{
    const QStringList words{"ITEMS", "PRODUCTS", "CUSTOMERS", "TASKS", "EMPLOYEES", "THREADS", "TYPES", "MEMBERS",
                            "GROUPS", "MASTERS", "ACTIVITIES", "THREADDETAILS", "BaseCustoms", "THREADSVIEW", "POLLEXS"};
    for (int kind = 1; kind <= 15; ++kind)
        EXPECT_EQ(FormTypeTableName(kind), words[kind - 1]);
    EXPECT_EQ(FormTypeTableName(0), QString());
    EXPECT_EQ(FormTypeTableName(16), QString());

    TemplateFormStub templateForm;
    OtherFormStub otherForm;
    EXPECT_TRUE(IsBaseTemplateForm(&templateForm));
    EXPECT_FALSE(IsBaseTemplateForm(&otherForm));
    EXPECT_FALSE(IsBaseTemplateForm(nullptr));
}
