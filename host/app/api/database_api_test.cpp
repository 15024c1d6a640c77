// Scripts' own databases through the application object: a local SQLite
// file with and without a password, wrong passwords, locked and damaged
// files, and the SQL Server road's failures (its working path is tested on
// the ODBC module itself, against SQLite's ODBC driver, which cannot share
// this process with SQLCipher).

#include "host/app/api/sql/odbc_connection.h"
#include "host/app/api/sqlite_connection.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "languages/app_scripter.h"
#include "platform/settings.h"
#include "services/sqlite_file.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Each test gets a Pascal scripter prepared on the application object and a settings file in its
// own directory, so time-outs and driver names can be changed per test.
class LocalDatabase : public hosttest::ScriptHostTest {
protected:
    LocalDatabase()
    {
        scripter = std::make_unique<KSTScripter>(slPascal);
        // Prepared with no form, the scripter reaches the application as Morvane.
        app().PrepareScripter(*scripter, nullptr, QString());
    }
    ~LocalDatabase() override { scripter.reset(); }

    QString script(const QString &source) { return scriptResult(*scripter, source); }
    // Wraps statements in begin and end with CR LF line breaks, the form every script here uses.
    QString run(const QString &body) { return script(QStringLiteral("begin\r\n") + body + QStringLiteral("\r\nend;")); }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The first 16 bytes of the file, or empty if it cannot be opened; a plain SQLite file starts
    // with "SQLite format 3" and its terminating zero byte.
    static QByteArray header(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    }
    // Path and password go into quoted Pascal literals as they are, so neither may contain a
    // single quote.
    QString connect(const char *name, const char *password)
    {
        return run(QStringLiteral("if Morvane.DBSQLiteConnect('%1', '%2') then Result := 'yes' else Result := 'no';")
                       .arg(file(name), QString::fromLatin1(password)));
    }
    // The fruits as "name=price;" in id order.
    QString fruits()
    {
        // Reads every row with Eof and Next; the two fruits make "Çilek=2.5;Elma=1;".
        return script(QStringLiteral(
            "var Q: TMvSQLiteQuery;\r\nbegin\r\n"
            "  Q := Morvane.DBSQLiteQueryWith('SELECT name, price FROM fruit ORDER BY id');\r\n"
            "  Result := '';\r\n"
            "  while not Q.Eof do begin\r\n"
            "    Result := Result + Q.FieldByName('name').AsString + '=' + Q.FieldByName('price').AsString + ';';\r\n"
            "    Q.Next;\r\n"
            "  end;\r\n"
            "end;"));
    }

    // The settings are installed for the fixture's lifetime, so values set in a test reach the
    // connect code through platform::settings().
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    std::unique_ptr<KSTScripter> scripter;
};

// The same steps run on a file without a password and on one with a password; only the plain file
// keeps the readable SQLite header.
TEST_F(LocalDatabase, AScriptCreatesFillsAndReadsItsDatabaseWithOrWithoutAPassword)
{
    struct Case {
        const char *file;
        const char *password;
        bool plainHeader;
    };
    for (const Case &c : {Case{"plain.db", "", true}, Case{"secret.db", "Gizli-1", false}}) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(connect(c.file, c.password), QStringLiteral("yes"));
        // Morvane.DBSQLiteQuery is the application's own query on the connection; Exec on it lets
        // RowsAffected count the two inserted rows.
        EXPECT_EQ(run(QStringLiteral(
                      "Morvane.DBSQLiteQueryWith('CREATE TABLE fruit(id INTEGER, name TEXT, price REAL)');\r\n"
                      "Morvane.DBSQLiteQuery.SQL.Text := 'INSERT INTO fruit VALUES(1, ''Çilek'', 2.5), (2, ''Elma'', 1)';\r\n"
                      "Morvane.DBSQLiteQuery.Exec;\r\n"
                      "Result := IntToStr(Morvane.DBSQLiteQuery.RowsAffected);")),
                  QStringLiteral("2"));
        EXPECT_EQ(fruits(), QStringLiteral("Çilek=2.5;Elma=1;"));
        // The plain file must start with the 16-byte SQLite header, and the file with a password
        // must not.
        EXPECT_EQ(header(file(c.file)) == QByteArray("SQLite format 3", 16), c.plainHeader);
    }
    // A second connect reuses the connection objects.
    host::TFDConnection *connection = app().DBSQLiteConnection();
    EXPECT_EQ(connect("plain.db", ""), QStringLiteral("yes"));
    EXPECT_EQ(app().DBSQLiteConnection(), connection);
    // Switching back to the plain file finds its rows unchanged.
    EXPECT_EQ(fruits(), QStringLiteral("Çilek=2.5;Elma=1;"));
}

// Kestrel scripts use braces and "=" but reach the same Morvane calls; three query calls create,
// insert and read back.
TEST_F(LocalDatabase, KestrelScriptsUseTheSameRoad)
{
    KSTScripter kestrel(slKestrel);
    app().PrepareScripter(kestrel, nullptr, QString());
    EXPECT_EQ(scriptResult(kestrel, QStringLiteral(
                  "var Q: TMvSQLiteQuery;\r\n{\r\n"
                  "  if (not Morvane.DBSQLiteConnect('%1', 'k')) { Result = 'no connect'; exit; }\r\n"
                  "  Morvane.DBSQLiteQueryWith('CREATE TABLE note(body TEXT)');\r\n"
                  "  Morvane.DBSQLiteQueryWith('INSERT INTO note VALUES(''from Kestrel'')');\r\n"
                  "  Q = Morvane.DBSQLiteQueryWith('SELECT body FROM note');\r\n"
                  "  Result = Q.FieldByName('body').AsString;\r\n"
                  "}").arg(file("kestrel.db"))),
              QStringLiteral("from Kestrel"));
}

// Found is false on an empty result and true once the table holds a row.
TEST_F(LocalDatabase, FoundTellsWhetherAQueryHasRows)
{
    ASSERT_EQ(connect("found.db", ""), QStringLiteral("yes"));
    EXPECT_EQ(run(QStringLiteral(
                  "Morvane.DBSQLiteQueryWith('CREATE TABLE t(x INTEGER)');\r\n"
                  "if Morvane.DBSQLiteQueryWith('SELECT x FROM t').Found then Result := 'rows' else Result := 'none';")),
              QStringLiteral("none"));
    EXPECT_EQ(run(QStringLiteral(
                  "Morvane.DBSQLiteQueryWith('INSERT INTO t VALUES(5)');\r\n"
                  "if Morvane.DBSQLiteQueryWith('SELECT x FROM t').Found then Result := 'rows' else Result := 'none';")),
              QStringLiteral("rows"));
}

// A wrong password answers False, logs SQLite's message, names the call on the console, keeps the
// password out of the log and leaves the file untouched; the right password then works on the same
// objects.
TEST_F(LocalDatabase, AWrongPasswordAnswersFalseReportsLogsAndTheNextConnectWorks)
{
    ASSERT_EQ(connect("locked.db", "right"), QStringLiteral("yes"));
    run(QStringLiteral("Morvane.DBSQLiteQueryWith('CREATE TABLE fruit(id INTEGER, name TEXT, price REAL)');"
                       "Morvane.DBSQLiteQueryWith('INSERT INTO fruit VALUES(1, ''Kiraz'', 3)');"));
    // The header of the file with a password is kept to show that the failed attempt writes
    // nothing to it.
    const QByteArray before = header(file("locked.db"));

    EXPECT_EQ(connect("locked.db", "wrong"), QStringLiteral("no"));
    EXPECT_TRUE(app().LocalScripterLog.contains(QStringLiteral("file is encrypted or is not a database\r")))
        << app().LocalScripterLog.toStdString();
    EXPECT_TRUE(consoleText().contains(QStringLiteral("DBSQLiteConnect"))) << consoleText().toStdString();
    EXPECT_FALSE(app().LocalScripterLog.contains(QStringLiteral("wrong")));
    EXPECT_EQ(header(file("locked.db")), before);

    EXPECT_EQ(connect("locked.db", "right"), QStringLiteral("yes"));
    EXPECT_EQ(fruits(), QStringLiteral("Kiraz=3;"));
}

// 2048 bytes of 'z' are not a database: the connect answers False, the log names the file, and its
// bytes stay as they were.
TEST_F(LocalDatabase, ADamagedFileIsAClearErrorAndIsLeftAsItWas)
{
    QFile damaged(file("damaged.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const QByteArray junk(2048, 'z');
    damaged.write(junk);
    damaged.close();
    EXPECT_EQ(connect("damaged.db", ""), QStringLiteral("no"));
    EXPECT_TRUE(app().LocalScripterLog.contains(QStringLiteral("damaged.db")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), junk);
}

TEST_F(LocalDatabase, ALockedDatabaseFailsTheQueryWithAClearError)
{
    // A busy time-out of 0 keeps the insert from waiting on the other handle's lock.
    settings.setValue(QString::fromLatin1(services::kSQLiteBusyTimeoutMs.name), 0);
    ASSERT_EQ(connect("busy.db", ""), QStringLiteral("yes"));
    run(QStringLiteral("Morvane.DBSQLiteQueryWith('CREATE TABLE t(x INTEGER)');"));
    // A second handle on the same file holds an exclusive transaction with an uncommitted row.
    services::SQLiteHandle other = services::OpenSQLiteFile(file("busy.db"), QString(), false);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The failure raises into the script, whose except block reads the message: the file path
    // followed by SQLite's "database is locked".
    EXPECT_EQ(run(QStringLiteral("try\r\n  Morvane.DBSQLiteQueryWith('INSERT INTO t VALUES(2)');\r\n  Result := 'ran';\r\n"
                                 "except\r\n  Result := LastExceptionMessage;\r\nend;")),
              QStringLiteral("Database \"%1\": database is locked").arg(file("busy.db")));
    // After the commit only the other handle's row exists, so the count is 1; the script's own
    // insert never ran.
    sqlite3_exec(other.get(), "COMMIT;", nullptr, nullptr, nullptr);
    EXPECT_EQ(run(QStringLiteral("Result := IntToStr(Morvane.DBSQLiteQueryWith('SELECT count(*) AS n FROM t')"
                                 ".FieldByName('n').AsInteger);")),
              QStringLiteral("1"));
}

// Each query handed to a script is kept as an owned result until the script frees it: 100 unfreed
// queries add 100 to the count, and 100 made and freed add nothing.
TEST_F(LocalDatabase, HeldQueriesStayWhateverTheirNumberUntilTheScriptFreesThem)
{
    ASSERT_EQ(connect("many.db", ""), QStringLiteral("yes"));
    // Counting from the current value leaves out any results kept before this test.
    const int before = app().OwnedResultCount();
    // The oldest of a hundred held queries reads as the first made; freeing
    // them leaves nothing of them behind.
    EXPECT_EQ(script(QStringLiteral(
                  "var Q: array[0..99] of TMvSQLiteQuery; i: Integer;\r\nbegin\r\n"
                  "  for i := 0 to 99 do Q[i] := Morvane.DBSQLiteQueryWith('SELECT ' + IntToStr(i) + ' AS n');\r\n"
                  "  Result := Q[0].FieldByName('n').AsString + ',' + Q[99].FieldByName('n').AsString;\r\n"
                  "end;")),
              QStringLiteral("0,99"));
    EXPECT_EQ(app().OwnedResultCount(), before + 100);
    EXPECT_EQ(script(QStringLiteral(
                  "var Q: TMvSQLiteQuery; i: Integer;\r\nbegin\r\n"
                  "  for i := 1 to 100 do begin\r\n"
                  "    Q := Morvane.DBSQLiteQueryWith('SELECT 1');\r\n"
                  "    Q.Free;\r\n"
                  "  end;\r\n"
                  "  Result := 'done';\r\n"
                  "end;")),
              QStringLiteral("done"));
    EXPECT_EQ(app().OwnedResultCount(), before + 100);
}

// Before any connect, each query call shows its not-ready message and answers nil; the local
// message comes first because its call runs first.
TEST_F(LocalDatabase, QueriesBeforeAnyConnectAnswerNilWithAMessage)
{
    EXPECT_EQ(run(QStringLiteral("if Morvane.DBSQLiteQueryWith('SELECT 1') = nil then Result := 'nil';")),
              QStringLiteral("nil"));
    EXPECT_EQ(run(QStringLiteral("if Morvane.DBSQLServerQueryWith('SELECT 1') = nil then Result := 'nil';")),
              QStringLiteral("nil"));
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("Local Connection Not Ready"), QStringLiteral("Remote Connection Not Ready")}));
}

TEST_F(LocalDatabase, AFailedSqlServerConnectAnswersFalseWithAReportAndKeepsThePasswordOut)
{
    // The driver name is read from settings, so a driver that does not exist makes Connect throw
    // and the catch branch reports and logs it.
    settings.setValue(QString::fromLatin1(host::sql::kSqlServerOdbcDriver.name), QStringLiteral("No Such Driver"));
    EXPECT_EQ(run(QStringLiteral("if Morvane.DBSQLServerConnect('SQL Server', 'db.example', 'sa', 'Pa55;word', 'Shop', 1433)"
                                 " then Result := 'yes' else Result := 'no';")),
              QStringLiteral("no"));
    // The report names DBSQLServerConnect on the console, and the log is not empty, yet the
    // password text appears in neither.
    EXPECT_TRUE(consoleText().contains(QStringLiteral("DBSQLServerConnect")));
    EXPECT_FALSE(app().LocalScripterLog.isEmpty());
    EXPECT_FALSE(app().LocalScripterLog.contains(QStringLiteral("Pa55")));
    EXPECT_FALSE(consoleText().contains(QStringLiteral("Pa55")));
}

} // namespace
