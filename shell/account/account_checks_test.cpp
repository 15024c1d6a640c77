// The account screens' input checks against the test data file's reserved
// domains, and the built-in table's shape.

#include "shell/account/account_checks.h"
#include "shell/account/account_errors.h"

#include "services/base_text.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace shell;

// Reads the reserved-domain data file on each call. A missing or broken file throws
// EAccountSetupError, which fails the test that called it.
TAcceptedMails testMails()
{
    return LoadAcceptedMails(QStringLiteral(MORVANE_TEST_DATA "/account/testdata/accepted_mails.json"));
}

TEST(AccountChecks, TheTableOfInputs)
{
    const TAcceptedMails mails = testMails();
    // One table serves every check. Most rows expect a bool, while Reference rows expect a
    // QString, which is why the expected value is a QVariant.
    enum Check { Name, List, Format, Password, Reference, JoinCode };
    const struct {
        Check check;
        QString input;
        QVariant expected;
    } rows[] = {
        {Name, QStringLiteral(" A "), false},
        {Name, QStringLiteral("Al"), true},
        {Name, QStringLiteral("  \t "), false},
        {List, QStringLiteral("ana@example.com"), true},
        {List, QStringLiteral(" ana @ example.com "), true},
        {List, QStringLiteral("ana@EXAMPLE.com"), false}, // exact case
        {List, QStringLiteral("ayşe@example.com"), false},
        {List, QStringLiteral("ırmak@example.com"), false},
        {List, QStringLiteral("ana@elsewhere.net"), false},
        {List, QStringLiteral("   "), false},
        {List, QStringLiteral("kim@school.test"), true},
        {Format, QStringLiteral("ana@example.com"), true},
        {Format, QStringLiteral("ana@sub.EXAMPLE.COM"), true},
        {Format, QStringLiteral("ana@mail.example"), false}, // listed, but no accepted ending
        {Format, QStringLiteral("ana@example"), false},
        {Format, QStringLiteral("a b@example.com"), false},
        {Format, QStringLiteral("ana@@example.com"), false},
        {Password, QStringLiteral("abc12"), false},
        {Password, QStringLiteral("abc123"), true},
        {Password, QStringLiteral(" abc123 "), true},
        {Password, QStringLiteral("abcdef"), false},
        {Password, QStringLiteral("123456"), false},
        {Password, QStringLiteral("ş12345"), false}, // a non-ASCII letter is no letter
        {Password, QStringLiteral("a") + QString(49, u'1'), true},
        {Password, QStringLiteral("a") + QString(50, u'1'), false},
        {Reference, QStringLiteral(""), QString()},
        {Reference, QStringLiteral("  "), QString()},
        {Reference, QStringLiteral(" R12 "), QStringLiteral(";RefCode:R12")},
        {Reference, QString(49, u'R'), QStringLiteral(";RefCode:") + QString(49, u'R')},
        {Reference, QString(50, u'R'), QString()},
        // Counted as typed: blanks around a short code make it too long.
        {Reference, QString(46, u'R') + QStringLiteral("    "), QString()},
        {JoinCode, QStringLiteral("NORTH-ALPHA"), true},
        {JoinCode, QStringLiteral("A1B2C-33333"), true},
        {JoinCode, QStringLiteral("north-alpha"), false},
        {JoinCode, QStringLiteral("NORT-ALPHA"), false},
        {JoinCode, QStringLiteral("NORTHALPHA1"), false},
        {JoinCode, QStringLiteral("NORTH-ALPHA\n"), false},
    };
    for (const auto &row : rows) {
        // Names the input in any failure message, since every row runs in this one test.
        SCOPED_TRACE(row.input.toStdString());
        switch (row.check) {
        case Name: EXPECT_EQ(IsValidAccountName(row.input), row.expected.toBool()); break;
        case List: EXPECT_EQ(PassesMailListCheck(row.input, mails), row.expected.toBool()); break;
        case Format: EXPECT_EQ(PassesMailFormatCheck(row.input, mails), row.expected.toBool()); break;
        case Password: EXPECT_EQ(IsValidAccountPassword(row.input), row.expected.toBool()); break;
        case Reference: EXPECT_EQ(ReferencePart(row.input), row.expected.toString()); break;
        case JoinCode: EXPECT_EQ(IsJoinCodeFormat(row.input), row.expected.toBool()); break;
        }
    }
}

TEST(AccountChecks, AddressesAreLoweredTheSameWayInEveryLocale)
{
    const QLocale previous;
    // Under tr_TR, locale-aware lowering maps "I" to a dotless letter, so this shows that
    // AsciiLowerCase does not depend on the default locale.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    EXPECT_EQ(services::AsciiLowerCase(QStringLiteral("IRMAK@Example.COM")), QStringLiteral("irmak@example.com"));
    // Only A to Z change.
    EXPECT_EQ(services::AsciiLowerCase(QStringLiteral("İŞ@X.TR")), QStringLiteral("İŞ@x.tr"));
    // Restored so that later tests in the same process run with the locale they started with. A
    // failed EXPECT does not return early, so this line is always reached.
    QLocale::setDefault(previous);
}

TEST(AccountChecks, TheBuiltInTableAndBrokenDataFiles)
{
    const TAcceptedMails &table = DefaultAcceptedMails();
    // These counts pin the built-in table, so any entry added or removed must be reflected here.
    EXPECT_EQ(table.contains.size(), 34);
    EXPECT_EQ(table.domainEndings.size(), 6);
    EXPECT_TRUE(table.hint.contains(u'|'));
    EXPECT_TRUE(PassesMailFormatCheck(QStringLiteral("someone@gmail.com"), table));
    EXPECT_TRUE(PassesMailListCheck(QStringLiteral("someone@gmail.com"), table));

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.json"));
    // A file that is missing cannot be opened, so loading it throws.
    EXPECT_THROW(LoadAcceptedMails(missing), EAccountSetupError);
    struct Case {
        const char *name;
        QByteArray text;
        const char *says;
    };
    // Each case gives file content and a piece of text its error message must contain. The deep
    // case checks that nesting past kMaxJsonDepth is reported as too deep.
    const Case cases[] = {
        {"no list", R"({"contains": [], "domainEndings": ["x.test"]})", "needs \"contains\""},
        {"not JSON", "{\"contains\": [", "syntax error at line 1"},
        {"an array", "[1]", "is not a JSON object: its top level is not an object"},
        {"nested 20,000 deep", QByteArray(20000, '[') + QByteArray(20000, ']'), "nested deeper than 512 levels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path. Truncate keeps a shorter text from leaving the tail of the
        // previous file behind.
        const QString path = dir.filePath(QStringLiteral("list.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        // The try and catch are used in place of EXPECT_THROW so the message can be inspected.
        // ADD_FAILURE runs only when loading did not throw.
        try {
            LoadAcceptedMails(path);
            ADD_FAILURE() << "loaded";
        } catch (const EAccountSetupError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.says))) << error.what();
        }
    }
}

} // namespace
