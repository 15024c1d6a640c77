/*
 * Wraps a SQLite file holding table TBLUSER and reads its first row as the saved login data. open
 * closes any current handle, opens the file through OpenSQLiteFile and creates the table when it
 * is absent. firstRow opens lazily at the remembered path, or at the default path beside the
 * application. Failures become ELocalLoginDatabaseError carrying the path and SQLite's message.
 * LocalLoginDB hands out a single process-wide instance.
 */
#include "services/cloud/local_login_db.h"

#include "services/cloud/cloud_errors.h"
#include "services/session_globals.h"
#include "services/sqlite_file.h"

#include <QDir>

#include <sqlite3.h>

#include <memory>

namespace services {

namespace {

const char *const kCreateTable =
    "CREATE TABLE IF NOT EXISTS TBLUSER (REC_NO INTEGER PRIMARY KEY AUTOINCREMENT,USERNAME TEXT DEFAULT '',"
    "PASSWORD TEXT DEFAULT '',USERGUID TEXT DEFAULT '', AUTOLOGIN INTEGER DEFAULT 0)";

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

// A NULL column value gives an empty string.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text) : QString();
}

// Columns are found by name, ignoring case, so their order in the table does not matter; -1 means
// the column is absent.
int columnIndex(sqlite3_stmt *statement, const char *name)
{
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(statement, i), name) == 0)
            return i;
    return -1;
}

} // namespace

LocalLoginDatabase::~LocalLoginDatabase() { close(); }

void LocalLoginDatabase::fail(const QString &what) const
{
    // Without a handle there is no SQLite message to read, so fixed text is used instead.
    const QString reason = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    throw ELocalLoginDatabaseError(QStringLiteral("Local login database \"%1\": %2: %3").arg(path_, what, reason));
}

void LocalLoginDatabase::open(const QString &path)
{
    close();
    path_ = path;
    try {
        // The raw handle is released from its owner and then belongs to this object until close.
        db_ = OpenSQLiteFile(path, QString(), true).release();
    } catch (const ESQLiteError &error) {
        throw ELocalLoginDatabaseError(QStringLiteral("Local login database: cannot open: %1").arg(error.message()));
    }
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is read before close, because closing discards the handle that holds it.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
        close();
        throw ELocalLoginDatabaseError(
            QStringLiteral("Local login database \"%1\": cannot create TBLUSER: %2").arg(path_, reason));
    }
}

void LocalLoginDatabase::close()
{
    // sqlite3_close_v2 defers the real close while statements are still unfinalised.
    if (db_)
        sqlite3_close_v2(db_);
    // Clearing the handle makes a second close, or the destructor after an explicit close, do
    // nothing.
    db_ = nullptr;
}

std::optional<LocalLoginRow> LocalLoginDatabase::firstRow()
{
    if (!db_)
        open(path_.isEmpty() ? LocalLoginDatabasePath() : path_);
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT * FROM TBLUSER", -1, &raw, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot read TBLUSER"));
    // Once owned here, the statement is finalised on every exit, including the throw inside fail.
    std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);
    const int step = sqlite3_step(raw);
    // An empty table gives nullopt; only the first row is stepped, and any others are ignored.
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        fail(QStringLiteral("cannot read TBLUSER"));
    LocalLoginRow row;
    row.userName = columnText(raw, columnIndex(raw, "USERNAME"));
    row.userGUID = columnText(raw, columnIndex(raw, "USERGUID"));
    row.password = columnText(raw, columnIndex(raw, "PASSWORD"));
    // A NULL AUTOLOGIN reads as 0.
    row.autoLogin = sqlite3_column_int(raw, columnIndex(raw, "AUTOLOGIN"));
    return row;
}

QString LocalLoginDatabasePath()
{
    return QDir(AppPath.isEmpty() ? QDir::currentPath() : AppPath).filePath(QStringLiteral("voz.s3db"));
}

LocalLoginDatabase &LocalLoginDB()
{
    static LocalLoginDatabase database;
    return database;
}

} // namespace services
