// The local database opener: plain and encrypted files, wrong passwords,
// damaged and locked files, and the one SQLite library in the process.

#include "services/sqlite_file.h"

#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using services::ESQLiteError;
using services::OpenSQLiteFile;

// Each test gets its own temporary directory for the database files and a settings file there, so
// the opener's busy timeout starts from its default and can be changed per test.
class SQLiteFile : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Reads the first 16 bytes. A plain SQLite file begins with "SQLite format 3" and a zero byte,
    // which the comparisons build by giving the length 16 explicitly.
    static QByteArray header(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    }
    static void exec(sqlite3 *db, const char *sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
    static QString firstText(sqlite3 *db, const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        QString text;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return text;
    }

    // The members are declared in this order because they are built in it: the directory must
    // exist before the settings file inside it, and the settings must exist before they are
    // installed.
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installed{settings};
};

TEST_F(SQLiteFile, APasswordEncryptsTheFileAndNoPasswordLeavesItPlain)
{
    struct Case {
        const char *file;
        const char *password;
        bool plainHeader;
    };
    // The second password holds a semicolon and both quote marks; it works because the key is
    // passed through sqlite3_key and never through SQL text.
    for (const Case &c : {Case{"plain.db", "", true}, Case{"secret.db", "s3cret;'\"", false}}) {
        SCOPED_TRACE(c.file);
        {
            // The enclosing block closes this handle, so the header is read from a finished file
            // and the reopen uses a second connection.
            auto db = OpenSQLiteFile(path(c.file), QString::fromUtf8(c.password), true);
            exec(db.get(), "CREATE TABLE t(name TEXT); INSERT INTO t VALUES('kept');");
        }
        EXPECT_EQ(header(path(c.file)) == QByteArray("SQLite format 3", 16), c.plainHeader);
        auto again = OpenSQLiteFile(path(c.file), QString::fromUtf8(c.password), false);
        EXPECT_EQ(firstText(again.get(), "SELECT name FROM t"), QStringLiteral("kept"));
    }
}

TEST_F(SQLiteFile, ANewEncryptedFileIsWrittenAtOnce)
{
    // The returned handle is a temporary that closes at the end of this statement, before the
    // header is read.
    OpenSQLiteFile(path("new.db"), QStringLiteral("pw"), true);
    const QByteArray start = header(path("new.db"));
    ASSERT_EQ(start.size(), 16);
    EXPECT_NE(start, QByteArray("SQLite format 3", 16));
}

TEST_F(SQLiteFile, AWrongPasswordFailsClearlyAndTheRightOneStillOpens)
{
    OpenSQLiteFile(path("s.db"), QStringLiteral("right"), true);
    const QByteArray before = header(path("s.db"));
    // An empty password opens without a key, so SQLite reads the encrypted pages as a plain file
    // and fails in the same way.
    for (const char *wrong : {"wrong", ""}) {
        try {
            OpenSQLiteFile(path("s.db"), QString::fromLatin1(wrong), false);
            ADD_FAILURE() << "opened with " << wrong;
        } catch (const ESQLiteError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("file is encrypted or is not a database")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(path("s.db")));
        }
    }
    EXPECT_EQ(header(path("s.db")), before);
    EXPECT_NO_THROW(OpenSQLiteFile(path("s.db"), QStringLiteral("right"), false));
}

TEST_F(SQLiteFile, ADamagedFileIsRefusedAndLeftAsItWas)
{
    QFile damaged(path("damaged.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no SQLite header. The file already exists, so the create flag has no
    // effect and only the schema read runs.
    const QByteArray junk(4096, 'x');
    damaged.write(junk);
    damaged.close();
    EXPECT_THROW(OpenSQLiteFile(path("damaged.db"), QString(), true), ESQLiteError);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), junk);
}

TEST_F(SQLiteFile, AMissingFileIsNotCreatedUnlessAsked)
{
    EXPECT_THROW(OpenSQLiteFile(path("absent.db"), QString(), false), ESQLiteError);
    EXPECT_FALSE(QFile::exists(path("absent.db")));
}

TEST_F(SQLiteFile, ALockedFileGivesALockError)
{
    // A zero busy timeout makes the second connection fail at once instead of waiting for the
    // default 5000 ms.
    settings.setValue(QString::fromLatin1(services::kSQLiteBusyTimeoutMs.name), 0);
    auto holder = OpenSQLiteFile(path("locked.db"), QString(), true);
    exec(holder.get(), "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);");
    try {
        OpenSQLiteFile(path("locked.db"), QString(), false);
        ADD_FAILURE() << "opened a locked file";
    } catch (const ESQLiteError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("database is locked"))) << error.message().toStdString();
    }
    exec(holder.get(), "COMMIT;");
    EXPECT_NO_THROW(OpenSQLiteFile(path("locked.db"), QString(), false));
}

TEST(SQLiteLibrary, OnlySQLCipherIsLoaded)
{
    EXPECT_FALSE(services::SQLCipherVersion().isEmpty());
    EXPECT_TRUE(services::SQLiteCoreVersion().startsWith(QStringLiteral("3.")));
    // Reads the Linux list of files mapped into this process to see which SQLite library was
    // loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libsqlcipher"));
    EXPECT_FALSE(mapped.contains("libsqlite3.so"));
}

} // namespace
