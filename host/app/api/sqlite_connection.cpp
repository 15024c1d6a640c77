/*
 * TFDConnection holds one SQLite handle opened from a stored path and password, and runs statement
 * text by preparing and stepping each statement in turn. Each row becomes QVariant values typed by
 * its column: the declared type when there is one, else the storage class of the first row's
 * value. Connect stores the path and password and opens through Reconnect, which Open and a
 * query's reconnect also use.
 */
#include "host/app/api/sqlite_connection.h"

#include <sqlite3.h>

namespace host {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite keeps a declared type per column of a table; an expression has
// none, and then the first row's value decides.
platform::FieldType fieldTypeOf(sqlite3_stmt *statement, int column)
{
    using platform::FieldType;
    const char *declared = sqlite3_column_decltype(statement, column);
    if (declared) {
        const QString type = QString::fromLatin1(declared).toUpper();
        // The first match wins: "BIGINT" gives LargeInt, "VARCHAR(40)" WideString, "DOUBLE
        // PRECISION" Float, and "FLOATING POINT" LargeInt because it contains INT; "NUMERIC" or
        // "DECIMAL" match nothing and fall to WideString.
        if (type.contains(QLatin1String("INT")))
            return FieldType::LargeInt;
        if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
            || type.contains(QLatin1String("TEXT")))
            return FieldType::WideString;
        if (type.contains(QLatin1String("BLOB")))
            return FieldType::Blob;
        if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
            || type.contains(QLatin1String("DOUB")))
            return FieldType::Float;
        return FieldType::WideString;
    }
    // An expression column whose first row holds NULL is typed WideString.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return FieldType::LargeInt;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Blob;
    default:
        return FieldType::WideString;
    }
}

std::vector<sql::SqlColumn> columnsOf(sqlite3_stmt *statement)
{
    std::vector<sql::SqlColumn> columns;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns.push_back({QString::fromUtf8(sqlite3_column_name(statement, i)), fieldTypeOf(statement, i)});
    return columns;
}

QVariant valueOf(sqlite3_stmt *statement, int column, platform::FieldType type)
{
    using platform::FieldType;
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::LargeInt:
        // SQLite lets any column hold any value, so text such as 'abc' stored in an INTEGER column
        // falls through and comes back as a string.
        if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(statement, column));
        break;
    case FieldType::Float:
        return sqlite3_column_double(statement, column);
    case FieldType::Blob: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(statement, column));
    }
    default:
        break;
    }
    // Text, and whatever a column declared as a number holds instead.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

} // namespace

TFDConnection::TFDConnection(QObject *owner) : QObject(owner) {}

TFDConnection::~TFDConnection() = default;

void TFDConnection::Connect(const QString &databasePath, const QString &password)
{
    Close();
    path_ = databasePath;
    password_ = password;
    Reconnect();
}

void TFDConnection::Reconnect()
{
    db_.reset();
    db_ = services::OpenSQLiteFile(path_, password_, true);
}

sql::SqlResult TFDConnection::Run(const QString &statementText)
{
    if (!db_)
        throw services::ESQLiteError(QStringLiteral("Database \"%1\": not connected").arg(path_));
    // The UTF-8 bytes must outlive the loop, since next and tail point into them.
    const QByteArray text = statementText.toUtf8();
    const char *next = text.constData();
    const char *const end = next + text.size();
    sql::SqlResult result;
    bool haveRows = false;
    while (next < end) {
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        // Only the first statement at next is compiled and tail points past it, so "INSERT ...;
        // SELECT ..." takes two turns of the loop.
        if (sqlite3_prepare_v2(db_.get(), next, int(end - next), &raw, &tail) != SQLITE_OK)
            services::RaiseSQLiteError(db_.get(), path_);
        next = tail;
        Statement statement(raw);
        if (!raw)
            continue;  // blanks or a comment
        const int columns = sqlite3_column_count(raw);
        sql::SqlResult current;
        int step;
        while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
            // Columns are read on the first row so that fieldTypeOf can see that row's values for
            // expression columns.
            if (current.columns.empty())
                current.columns = columnsOf(raw);
            std::vector<QVariant> row;
            row.reserve(std::size_t(columns));
            for (int i = 0; i < columns; ++i)
                row.push_back(valueOf(raw, i, current.columns[std::size_t(i)].type));
            current.rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE)
            services::RaiseSQLiteError(db_.get(), path_);
        // A later statement with columns replaces an earlier result and brings its rowsAffected of
        // -1; once rows were taken, later changes are not counted. "INSERT ...; SELECT ..." gives
        // the SELECT's rows with -1, and two UPDATEs give the second one's count.
        if (columns > 0) {
            // A select without rows still has its columns.
            if (current.columns.empty())
                current.columns = columnsOf(raw);
            result = std::move(current);
            haveRows = true;
        } else if (!haveRows) {
            result.rowsAffected = sqlite3_changes(db_.get());
        }
    }
    return result;
}

} // namespace host
