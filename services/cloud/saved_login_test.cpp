/*
 * Exercises the saved login file together with the local login database. Each test gets a fresh
 * temporary directory as AppPath, a settings file of its own installed for the test's lifetime,
 * and reset session globals. It also gets this machine's device id, which the expected texts show
 * as "WinID". Tests write files either through SaveLoginInfo or, to control the exact plain text,
 * through EncryptSavedLogin. Database rows go in through raw SQLite so they bypass LocalLoginDB.
 */
#include "services/base_files.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/installation_key.h"
#include "services/cloud/local_login_db.h"
#include "services/cloud/saved_login.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/errors.h"
#include "services/session_globals.h"
#include "services/text_cipher.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace services;

namespace {

class SavedLoginTest : public ::testing::Test {
protected:
    // Globals are reset first, then AppPath is pointed at the temporary directory. The trailing
    // "/" is what AppPath users expect to join onto.
    SavedLoginTest()
    {
        cloudtest::resetSessionGlobals();
        AppPath = dir.path() + u'/';
        SetWindowsDeviceInfo();
    }
    ~SavedLoginTest() override
    {
        // The database is closed while the directory still exists. The members, including dir, are
        // destroyed after this body runs.
        LocalLoginDB().close();
        cloudtest::resetSessionGlobals();
    }

    QString plainSavedText() const
    {
        // Goes through DecryptSavedLogin, so a file that is not in the saved form makes the test
        // throw rather than compare.
        return DecryptSavedLogin(LoadTextFromFile(SavedLoginFilePath()).trimmed(), SavedLoginKey());
    }
    void writeSaved(const QString &plain) const
    {
        SaveTextToFile(SavedLoginFilePath(), EncryptSavedLogin(plain, SavedLoginKey()));
    }
    void addDatabaseRow(const char *user, const char *password, int autoLogin) const
    {
        sqlite3 *db = nullptr;
        // ASSERT_EQ in a void helper only returns from the helper, so a failed open skips the
        // insert.
        ASSERT_EQ(sqlite3_open(LocalLoginDatabasePath().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = QStringLiteral("INSERT INTO TBLUSER (USERNAME, PASSWORD, USERGUID, AUTOLOGIN) "
                                              "VALUES ('%1', '%2', 'G-DB', %3)")
                                   .arg(QLatin1String(user), QLatin1String(password))
                                   .arg(autoLogin)
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Declaration order matters: settings needs dir's path, and installedSettings needs settings.
    // Destruction runs in reverse, so the settings are uninstalled before they go.
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
};

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Keeps only the group and other bits. An empty result means only the owner has access.
QFileDevice::Permissions groupAndOthers(const QString &path)
{
    return QFileInfo(path).permissions()
           & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
              | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

TEST_F(SavedLoginTest, SixFieldsEndingWithEOFAndThePasswordOnlyWhenRemembered)
{
    SaveLoginInfo(QStringLiteral("U"), QStringLiteral("G"), QStringLiteral("P"), 1);
    // With autoLogin 1 the password is stored, and the device id comes from UserInfo.
    EXPECT_EQ(plainSavedText(), QStringLiteral("U;G;P;1;WinID;EOF"));
    EXPECT_TRUE(LoadTextFromFile(SavedLoginFilePath()).endsWith(QStringLiteral("\r\n")));

    SaveLoginInfo(QStringLiteral("U"), QStringLiteral("G"), QStringLiteral("P"), 0);
    // With autoLogin 0 the password field is empty but still present, so there are still six
    // fields.
    EXPECT_EQ(plainSavedText(), QStringLiteral("U;G;;0;WinID;EOF"));

    // Signing out.
    SaveLoginInfo(QString(), QString(), QString(), 0);
    // Signing out rewrites the file with empty fields instead of deleting it.
    EXPECT_EQ(plainSavedText(), QStringLiteral(";;;0;WinID;EOF"));
}

TEST_F(SavedLoginTest, FileAndKeyAreForTheOwnerOnlyAndTheKeyIsThisInstallations)
{
    SaveLoginInfo(QStringLiteral("U"), QStringLiteral("G"), QStringLiteral("P"), 1);
    EXPECT_EQ(groupAndOthers(SavedLoginFilePath()), QFileDevice::Permissions());
    EXPECT_EQ(groupAndOthers(SavedLoginKeyFilePath()), QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(SavedLoginKeyFilePath()).permissions().testFlags(kOwnerReadWrite));

    const QString key = SavedLoginKey();
    // The key is 32 characters and the same on repeated calls.
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(SavedLoginKey(), key);
    EXPECT_NE(key, QStringLiteral("QWRTPLKXNBVCmn48HGFHSZUIOEYtrqwe"));

    // Another installation cannot read the file: it is dropped.
    QFile::remove(SavedLoginKeyFilePath());
    TUserInfo info;
    ReadSavedLogin(info);
    EXPECT_TRUE(info.userName.isEmpty());
    EXPECT_FALSE(QFile::exists(SavedLoginFilePath()));
}

TEST_F(SavedLoginTest, ReadingFieldsBlankFilesAndBrokenFiles)
{
    // A ";" inside the password and blanks around the device id are both handled.
    writeSaved(QStringLiteral("u@x.com;G1;pa;ss;1; WinID ;EOF"));
    TUserInfo info;
    ReadSavedLogin(info);
    EXPECT_EQ(info.userName, QStringLiteral("u@x.com"));
    EXPECT_EQ(info.userGUID, QStringLiteral("G1"));
    EXPECT_EQ(info.userPassword, QStringLiteral("pa;ss"));
    EXPECT_EQ(info.autoLogin, 1);
    EXPECT_EQ(info.uDeviceID, QStringLiteral("WinID"));

    // Only blanks and line ends: the record keeps its value and the file is not deleted.
    SaveTextToFile(SavedLoginFilePath(), QStringLiteral("  \r\n\r\n"));
    TUserInfo untouched;
    untouched.userName = QStringLiteral("kept");
    ReadSavedLogin(untouched);
    EXPECT_EQ(untouched.userName, QStringLiteral("kept"));
    EXPECT_TRUE(QFile::exists(SavedLoginFilePath()));

    // Cases in order: no "EOF", a non-numeric flag, too few fields.
    for (const char *plain : {"u;g;p;1;WinID", "u;g;p;x;WinID;EOF", "u;g;1;EOF"}) {
        SCOPED_TRACE(plain);
        writeSaved(QString::fromLatin1(plain));
        TUserInfo broken;
        ReadSavedLogin(broken);
        EXPECT_TRUE(broken.userName.isEmpty());
        EXPECT_FALSE(QFile::exists(SavedLoginFilePath()));
    }
    // Text that is not even Base64 is also treated as unreadable and removed.
    SaveTextToFile(SavedLoginFilePath(), QStringLiteral("not base64 at all"));
    TUserInfo garbage;
    ReadSavedLogin(garbage);
    EXPECT_FALSE(QFile::exists(SavedLoginFilePath()));
}

TEST_F(SavedLoginTest, GarbageThatPassesTheCipherIsADecryptionFailure)
{
    // Now and then a wrong key passes the cipher's padding check; what comes
    // out is then random code units like these.
    QString garbage;
    // A fixed, repeatable sequence of 37 code units, so the test never depends on random input.
    for (int i = 0; i < 37; ++i)
        garbage += QChar(char16_t(0x3400 + (i * 7919) % 20000));
    const QString sealed = EncryptSavedLogin(garbage, SavedLoginKey());
    // The right key decrypts this text without error, yet it has no saved-login form, so the
    // result is still ECipherError.
    EXPECT_THROW(DecryptSavedLogin(sealed, SavedLoginKey()), ECipherError);

    SaveTextToFile(SavedLoginFilePath(), sealed);
    TUserInfo info;
    ReadSavedLogin(info);
    EXPECT_TRUE(info.userName.isEmpty());
    EXPECT_FALSE(QFile::exists(SavedLoginFilePath()));
}

TEST_F(SavedLoginTest, AValidSavedLoginRemovesTheLocalDatabase)
{
    // Opening creates the database file, so its later absence shows that LoadLoginInfo removed it.
    LocalLoginDB().open(LocalLoginDatabasePath());
    ASSERT_TRUE(QFile::exists(LocalLoginDatabasePath()));
    SaveLoginInfo(QStringLiteral("U"), QStringLiteral("G"), QStringLiteral("P"), 1);
    EXPECT_TRUE(LoadLoginInfo());
    EXPECT_EQ(UserInfo.userName, QStringLiteral("U"));
    EXPECT_EQ(UserInfo.userPassword, QStringLiteral("P"));
    EXPECT_EQ(UserInfo.autoLogin, 1);
    EXPECT_FALSE(QFile::exists(LocalLoginDatabasePath()));

    // A second load after the database went away still works.
    EXPECT_TRUE(LoadLoginInfo());
}

TEST_F(SavedLoginTest, AnotherDevicesLoginFallsBackToTheDatabase)
{
    LocalLoginDB().open(LocalLoginDatabasePath());
    // The device id "PhoneID" differs from this machine's "WinID", so the file does not count.
    writeSaved(QStringLiteral("other@x.com;G;p;1;PhoneID;EOF"));
    // The database is empty, so the result is false, yet UserInfo still holds the file's user
    // name.
    EXPECT_FALSE(LoadLoginInfo());
    EXPECT_EQ(UserInfo.userName, QStringLiteral("other@x.com"));
    EXPECT_TRUE(QFile::exists(LocalLoginDatabasePath()));

    addDatabaseRow("db@x.com", "dbpw", 1);
    // Once a row exists, its values replace everything the file supplied.
    EXPECT_TRUE(LoadLoginInfo());
    EXPECT_EQ(UserInfo.userName, QStringLiteral("db@x.com"));
    EXPECT_EQ(UserInfo.userGUID, QStringLiteral("G-DB"));
    EXPECT_EQ(UserInfo.userPassword, QStringLiteral("dbpw"));
    EXPECT_EQ(UserInfo.autoLogin, 1);
}

TEST_F(SavedLoginTest, TheLocalDatabaseTableIsCreatedOnOpen)
{
    LocalLoginDB().open(LocalLoginDatabasePath());
    // A fresh database has the table but no rows.
    EXPECT_FALSE(LocalLoginDB().firstRow().has_value());
    // The table as stored files have it, word for word.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(LocalLoginDatabasePath().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'TBLUSER'", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                 "CREATE TABLE TBLUSER (REC_NO INTEGER PRIMARY KEY AUTOINCREMENT,USERNAME TEXT DEFAULT '',"
                 "PASSWORD TEXT DEFAULT '',USERGUID TEXT DEFAULT '', AUTOLOGIN INTEGER DEFAULT 0)");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    addDatabaseRow("a", "b", 0);
    const auto row = LocalLoginDB().firstRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->userName, QStringLiteral("a"));
    EXPECT_EQ(row->autoLogin, 0);

    LocalLoginDatabase unwritable;
    // A path whose folders do not exist makes open raise ELocalLoginDatabaseError.
    EXPECT_THROW(unwritable.open(dir.filePath(QStringLiteral("missing/folder/voz.s3db"))), ELocalLoginDatabaseError);
}
