// The SQL Server road through ODBC, run against SQLite's ODBC driver on a
// local file (the same code, another driver named in the settings); a real
// server only when MORVANE_TEST_SQLSERVER names one as
// "server;port;user;password;database".

#include "host/app/api/sql/odbc_connection.h"

#include "platform/field.h"
#include "platform/settings.h"
#include "toolkit/data/strings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace host::sql;

// Each value goes through OdbcBracedValue alone first. A plain value stays as it is; one holding
// ";", blanks at its ends or nothing at all is wrapped in braces, and each "}" inside is doubled
// while "{" is left alone.
TEST(OdbcConnectionString, CallerValuesCannotAddKeywords)
{
    struct Case {
        QString value;
        QString braced;
    };
    // The third case has the shape of an added keyword: "x};DATABASE={evil" becomes
    // "{x}};DATABASE={evil}", so the driver reads one value that ends at the last brace rather
    // than a second DATABASE keyword.
    for (const Case &c : {Case{QStringLiteral("plain/path.db"), QStringLiteral("plain/path.db")},
                          Case{QStringLiteral("a;b=c"), QStringLiteral("{a;b=c}")},
                          Case{QStringLiteral("x};DATABASE={evil"), QStringLiteral("{x}};DATABASE={evil}")},
                          Case{QString(), QStringLiteral("{}")},
                          Case{QStringLiteral(" spaced "), QStringLiteral("{ spaced }")}})
        EXPECT_EQ(OdbcBracedValue(c.value), c.braced) << c.value.toStdString();

    // The expected string fixes the order DRIVER, SERVER, PORT, DATABASE, UID, PWD, then
    // ClientCharset=UTF-8 before the specific options; the empty ProviderName and the default
    // LoginTimeoutSeconds add nothing to it. The password "p}w;" holds both "}" and ";", so it
    // becomes "{p}}w;}".
    OdbcConnectSettings settings;
    settings.Server = QStringLiteral("db.example");
    settings.Port = 1433;
    settings.UserName = QStringLiteral("sa");
    settings.UserPassword = QStringLiteral("p}w;");
    settings.Database = QStringLiteral("Shop");
    settings.SpecificOptions = {QStringLiteral("AutoTranslate=False")};
    EXPECT_EQ(OdbcConnectionString(QStringLiteral("FreeTDS"), settings),
              QStringLiteral("DRIVER=FreeTDS;SERVER=db.example;PORT=1433;DATABASE=Shop;UID=sa;"
                             "PWD={p}}w;};ClientCharset=UTF-8;AutoTranslate=False;"));
}

// SQLite's ODBC driver: by its file where Debian puts it (a machine whose
// driver list lacks it still runs the tests), else by its registered name.
QString sqliteOdbcDriver()
{
    const QString file = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return QFile::exists(file) ? file : QStringLiteral("SQLite3");
}

// Members are built in declaration order and destroyed in reverse: the settings file lives in dir,
// the settings are installed before the connection exists, and the connection goes first, before
// the settings and the directory.
class OdbcRoad : public ::testing::Test {
protected:
    OdbcRoad()
    {
        // The driver setting is read when Connect runs, as the unknown-driver test shows by
        // changing it between two connects; naming SQLite's driver sends the SQL Server code to a
        // local file.
        settings.setValue(QString::fromLatin1(kSqlServerOdbcDriver.name), sqliteOdbcDriver());
        connectSettings.ProviderName = QStringLiteral("SQL Server");
        connectSettings.Server = QStringLiteral("localhost");
        connectSettings.Database = dir.filePath(QStringLiteral("shop.db"));
        connectSettings.SpecificOptions = {QStringLiteral("AutoTranslate=False")};
    }

    SqlResult run(const QString &text) { return connection.Run(text); }

    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installed{settings};
    OdbcConnectSettings connectSettings;
    TUniConnection connection;
};

TEST_F(OdbcRoad, StatementsRunAndResultRowsBecomeTypedFields)
{
    connection.Connect(connectSettings);
    ASSERT_TRUE(connection.IsConnected());
    TUniQuery query(&connection);
    query.SetSQLText(QStringLiteral("CREATE TABLE item(id INTEGER, name VARCHAR(40), price REAL, note TEXT)"));
    query.ExecSQL();
    EXPECT_FALSE(query.active());
    // Non-ASCII letters check that text comes back whole, the NULL that a null stays null, and
    // 5000 characters that long text is not cut short.
    query.SetSQLText(QStringLiteral("INSERT INTO item VALUES(1, 'Çay ılık', 2.5, NULL), (2, 'Su', 0.75, '%1')")
                         .arg(QString(5000, u'x')));
    query.ExecSQL();
    EXPECT_EQ(query.RowsAffected(), 2);

    query.SetSQLText(QStringLiteral("SELECT id, name, price, note FROM item ORDER BY id"));
    query.Open();
    ASSERT_TRUE(query.active());
    ASSERT_EQ(query.recordCount(), 2);
    EXPECT_TRUE(query.Found());
    EXPECT_EQ(query.fieldByName(QStringLiteral("id")).type(), platform::FieldType::LargeInt);
    EXPECT_EQ(query.fieldByName(QStringLiteral("price")).type(), platform::FieldType::Float);
    EXPECT_EQ(query.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Çay ılık"));
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("price")).value().toDouble(), 2.5);
    EXPECT_TRUE(query.fieldByName(QStringLiteral("note")).value().isNull());
    query.next();
    EXPECT_EQ(query.fieldByName(QStringLiteral("note")).asString().size(), 5000);

    // No row matches, but the statement still has a result set, so the query opens with its
    // columns and Found reports no row.
    query.SetSQLText(QStringLiteral("SELECT id FROM item WHERE id > 9"));
    query.Open();
    EXPECT_TRUE(query.active());
    EXPECT_FALSE(query.Found());
}

TEST_F(OdbcRoad, ErrorsCarryTheDriversDiagnosticsAndAClosedConnectionReopens)
{
    connection.Connect(connectSettings);
    TUniQuery query(&connection);
    query.SetSQLText(QStringLiteral("SELECT * FROM missing_table"));
    try {
        query.Open();
        ADD_FAILURE() << "a missing table was read";
    } catch (const EODBCError &error) {
        // The message is built from the driver's diagnostic records, so it names the missing
        // table.
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing_table"))) << error.message().toStdString();
    }
    // The query's own run reconnects with the settings of the last Connect before running the next
    // statement.
    connection.Disconnect();
    query.SetSQLText(QStringLiteral("SELECT 7 AS seven"));
    query.Open();
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(query.fieldByName(QStringLiteral("seven")).asString(), QStringLiteral("7"));
}

TEST_F(OdbcRoad, AnUnknownDriverFailsAndTheNextConnectWorks)
{
    settings.setValue(QString::fromLatin1(kSqlServerOdbcDriver.name), QStringLiteral("No Such Driver"));
    EXPECT_THROW(connection.Connect(connectSettings), EODBCError);
    EXPECT_FALSE(connection.IsConnected());
    settings.setValue(QString::fromLatin1(kSqlServerOdbcDriver.name), sqliteOdbcDriver());
    EXPECT_NO_THROW(connection.Connect(connectSettings));
    EXPECT_TRUE(connection.IsConnected());
}

TEST_F(OdbcRoad, AQueryWhoseConnectionIsGoneRaises)
{
    // The query holds a guarded pointer, so deleting the connection leaves it null and Open raises
    // ESqlQueryError.
    auto gone = std::make_unique<TUniConnection>();
    TUniQuery query(gone.get());
    gone.reset();
    query.SetSQLText(QStringLiteral("SELECT 1"));
    EXPECT_THROW(query.Open(), ESqlQueryError);
}

TEST(OdbcSqlServer, ARealServerAnswers)
{
    // Exactly five parts are needed; a password holding ";" yields more parts and the test is
    // skipped.
    const QStringList parts = qEnvironmentVariable("MORVANE_TEST_SQLSERVER").split(u';');
    if (parts.size() != 5)
        GTEST_SKIP() << "MORVANE_TEST_SQLSERVER names no server";
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installed{settings};
    // Aggregate order puts parts[1] into Port after the four strings, as Port follows Database in
    // OdbcConnectSettings.
    OdbcConnectSettings connectSettings{QStringLiteral("SQL Server"), parts[0], parts[2], parts[3], parts[4],
                                        parts[1].toInt(), {QStringLiteral("AutoTranslate=False")}, 60};
    TUniConnection connection;
    connection.Connect(connectSettings);
    TUniQuery query(&connection);
    query.SetSQLText(QStringLiteral("SELECT N'Çay' AS word, 42 AS answer"));
    query.Open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("word")).asString(), QStringLiteral("Çay"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("answer")).asString(), QStringLiteral("42"));
}

} // namespace
