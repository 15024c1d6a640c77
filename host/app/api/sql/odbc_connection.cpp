/*
 * Talks to a database through ODBC: OdbcConnectionString builds the driver text from settings,
 * TUniConnection opens and owns the environment and connection handles, and Run executes one
 * statement and copies its columns and rows into a SqlResult. Every ODBC return code goes through
 * check, which turns a failure into EODBCError carrying the handle's diagnostic records. Connect
 * must come before Run; Disconnect, destruction or a successful Reconnect releases the previous
 * handles.
 */
#include "host/app/api/sql/odbc_connection.h"

#include <QDateTime>

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace host::sql {

namespace {

// Gathers diagnostic records from 1 upward until SQLGetDiagRec stops succeeding, one "[state]
// message" line each; the state is five characters plus a terminator, hence six bytes. With no
// record at all a generic text is returned.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList records;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state, &nativeError, text, SQLSMALLINT(sizeof text), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        records.append(QStringLiteral("[%1] %2").arg(QString::fromLatin1(reinterpret_cast<char *>(state)),
                                                     QString::fromUtf8(reinterpret_cast<char *>(text))));
    }
    return records.isEmpty() ? QStringLiteral("ODBC call failed") : records.join(u'\n');
}

// Success with info passes, and so does SQL_NO_DATA, which a statement touching no rows may
// return; anything else throws with the diagnostics of the handle the call was made on.
void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw EODBCError(diagnostics(handleType, handle));
}

// Frees the statement handle on every way out of Run, including a throw from check.
struct StatementHandle {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~StatementHandle()
    {
        if (handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
};

// Every integer width becomes LargeInt, NUMERIC and DECIMAL arrive as doubles, and any type not
// listed, character data included, is read as text.
platform::FieldType fieldTypeOf(SQLSMALLINT sqlType)
{
    using platform::FieldType;
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return FieldType::LargeInt;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return FieldType::Float;
    case SQL_BIT:
        return FieldType::Boolean;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return FieldType::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldType::Blob;
    default:
        return FieldType::WideString;
    }
}

// Long values come in pieces: each call returns what fits and says how much
// was left.
QByteArray readBytes(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, bool &isNull)
{
    QByteArray bytes;
    char buffer[4096];
    // A character read leaves room for the driver's terminating zero, so a full chunk carries 4095
    // data bytes, a binary one 4096. For a 10000-byte text the indicator reads 10000, then 5905,
    // then 1810: two chunks of 4095 and a final 1810.
    const int terminator = cType == SQL_C_CHAR ? 1 : 0;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, cType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return {};
        }
        // SQL_NO_TOTAL means the driver cannot say how much remains, so the buffer is taken as
        // full and another call follows.
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO
            && (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer) - terminator);
        const qsizetype got = truncated ? qsizetype(sizeof buffer) - terminator : qsizetype(indicator);
        bytes.append(buffer, got);
        if (!truncated)
            break;
    }
    isNull = false;
    return bytes;
}

// Fixed-size C types ignore the buffer length, hence 0; SQL_NULL_DATA in the indicator gives an
// empty QVariant for every type.
QVariant readValue(SQLHSTMT statement, SQLUSMALLINT column, platform::FieldType type)
{
    using platform::FieldType;
    SQLLEN indicator = 0;
    switch (type) {
    case FieldType::LargeInt: {
        SQLBIGINT value = 0;
        check(SQLGetData(statement, column, SQL_C_SBIGINT, &value, 0, &indicator), SQL_HANDLE_STMT, statement);
        return indicator == SQL_NULL_DATA ? QVariant() : QVariant(qint64(value));
    }
    case FieldType::Float: {
        double value = 0;
        check(SQLGetData(statement, column, SQL_C_DOUBLE, &value, 0, &indicator), SQL_HANDLE_STMT, statement);
        return indicator == SQL_NULL_DATA ? QVariant() : QVariant(value);
    }
    case FieldType::Boolean: {
        unsigned char value = 0;
        check(SQLGetData(statement, column, SQL_C_BIT, &value, 0, &indicator), SQL_HANDLE_STMT, statement);
        return indicator == SQL_NULL_DATA ? QVariant() : QVariant(value != 0);
    }
    case FieldType::DateTime: {
        SQL_TIMESTAMP_STRUCT value = {};
        check(SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &value, 0, &indicator), SQL_HANDLE_STMT,
              statement);
        if (indicator == SQL_NULL_DATA)
            return {};
        // The fraction is in nanoseconds; dividing by 1000000 keeps milliseconds, so 123456789
        // gives 123.
        return QDateTime(QDate(value.year, value.month, value.day),
                         QTime(value.hour, value.minute, value.second, int(value.fraction / 1000000)));
    }
    case FieldType::Blob: {
        bool isNull = false;
        const QByteArray bytes = readBytes(statement, column, SQL_C_BINARY, isNull);
        return isNull ? QVariant() : QVariant(bytes);
    }
    default: {
        bool isNull = false;
        const QByteArray bytes = readBytes(statement, column, SQL_C_CHAR, isNull);
        return isNull ? QVariant() : QVariant(QString::fromUtf8(bytes));
    }
    }
}

} // namespace

QString OdbcBracedValue(const QString &value)
{
    static const QString special = QStringLiteral(";{}=[]()?*!@,");
    // A value stays bare only when non-empty, without leading or trailing whitespace and free of
    // the special characters; otherwise it is braced with each "}" doubled, so p;w}d becomes
    // {p;w}}d} and an empty value becomes {}.
    const bool plain = !value.isEmpty() && value.trimmed() == value
        && std::none_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); });
    if (plain)
        return value;
    QString braced = value;
    braced.replace(u'}', QStringLiteral("}}"));
    return u'{' + braced + u'}';
}

QString OdbcConnectionString(const QString &driver, const OdbcConnectSettings &settings)
{
    QStringList parts;
    parts << QStringLiteral("DRIVER=") + OdbcBracedValue(driver) << QStringLiteral("SERVER=") + OdbcBracedValue(settings.Server);
    // A port of zero or less adds no PORT entry.
    if (settings.Port > 0)
        parts << QStringLiteral("PORT=%1").arg(settings.Port);
    parts << QStringLiteral("DATABASE=") + OdbcBracedValue(settings.Database)
          << QStringLiteral("UID=") + OdbcBracedValue(settings.UserName)
          << QStringLiteral("PWD=") + OdbcBracedValue(settings.UserPassword)
          << QStringLiteral("ClientCharset=UTF-8");
    // Extra options are "key=value" texts: the key is trimmed and the value braced; an option with
    // no "=" or starting with one is dropped.
    for (const QString &option : settings.SpecificOptions) {
        const qsizetype equals = option.indexOf(u'=');
        if (equals > 0)
            parts << option.left(equals).trimmed() + u'=' + OdbcBracedValue(option.mid(equals + 1));
    }
    // Every entry, the last included, ends with a semicolon.
    return parts.join(u';') + u';';
}

struct TUniConnection::Handles {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    bool connected = false;

    // Releases in reverse order of acquisition: disconnect first, then the connection handle, then
    // the environment.
    ~Handles()
    {
        if (connected)
            SQLDisconnect(connection);
        if (connection != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        if (environment != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }
};

TUniConnection::TUniConnection(QObject *owner) : QObject(owner) {}

TUniConnection::~TUniConnection() = default;

bool TUniConnection::IsConnected() const { return handles_ && handles_->connected; }

void TUniConnection::Disconnect() { handles_.reset(); }

void TUniConnection::Connect(const OdbcConnectSettings &settings)
{
    // The old handles go before the new settings are stored; if Reconnect then throws, the object
    // stays disconnected.
    Disconnect();
    settings_ = settings;
    Reconnect();
}

void TUniConnection::Reconnect()
{
    // Everything is built in a local holder, so a throw part way frees what was allocated and
    // leaves handles_ untouched; only full success replaces it.
    auto handles = std::make_unique<Handles>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->environment)))
        throw EODBCError(QStringLiteral("ODBC environment could not be allocated"));
    // The ODBC 3 version must be set on the environment before a connection handle can be
    // allocated from it.
    check(SQLSetEnvAttr(handles->environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, handles->environment);
    check(SQLAllocHandle(SQL_HANDLE_DBC, handles->environment, &handles->connection), SQL_HANDLE_ENV,
          handles->environment);
    // A timeout setting below 1 still waits one second.
    SQLSetConnectAttr(handles->connection, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(1, settings_.LoginTimeoutSeconds))), 0);
    const QByteArray text =
        OdbcConnectionString(platform::settings().text(kSqlServerOdbcDriver), settings_).toUtf8();
    // With no window and SQL_DRIVER_NOPROMPT the driver never asks for missing details; it fails
    // instead.
    check(SQLDriverConnect(handles->connection, nullptr,
                           reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.constData())), SQLSMALLINT(text.size()),
                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, handles->connection);
    handles->connected = true;
    handles_ = std::move(handles);
}

SqlResult TUniConnection::Run(const QString &statementText)
{
    if (!IsConnected())
        throw EODBCError(QStringLiteral("Not connected"));
    StatementHandle statement;
    check(SQLAllocHandle(SQL_HANDLE_STMT, handles_->connection, &statement.handle), SQL_HANDLE_DBC,
          handles_->connection);
    const QByteArray text = statementText.toUtf8();
    check(SQLExecDirect(statement.handle, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.constData())),
                        SQLINTEGER(text.size())),
          SQL_HANDLE_STMT, statement.handle);

    SqlResult result;
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(statement.handle, &columnCount), SQL_HANDLE_STMT, statement.handle);
    // No result columns means no result set; rowsAffected takes the driver's count and stays -1 if
    // the call does not set it.
    if (columnCount == 0) {
        SQLLEN changed = -1;
        SQLRowCount(statement.handle, &changed);
        result.rowsAffected = changed;
        return result;
    }
    for (SQLUSMALLINT column = 1; column <= SQLUSMALLINT(columnCount); ++column) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(statement.handle, column, name, SQLSMALLINT(sizeof name), &nameLength, &sqlType, &size,
                             &digits, &nullable),
              SQL_HANDLE_STMT, statement.handle);
        result.columns.push_back({QString::fromUtf8(reinterpret_cast<char *>(name)), fieldTypeOf(sqlType)});
    }
    // Rows are fetched until SQL_NO_DATA, and each row's columns are read left to right, the
    // ascending order SQLGetData calls on one row generally need.
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement.handle);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, statement.handle);
        std::vector<QVariant> row;
        row.reserve(result.columns.size());
        for (std::size_t i = 0; i < result.columns.size(); ++i)
            row.push_back(readValue(statement.handle, SQLUSMALLINT(i + 1), result.columns[i].type));
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace host::sql
