/*
 * Opens local database files through SQLCipher and reports SQLite failures as ESQLiteError. The
 * open path sets the busy timeout, applies the key when a password is given, and then reads the
 * schema, so a bad key, a damaged file or a lock fails before the handle is returned.
 */
#include "services/sqlite_file.h"

#include <QFile>

#include <sqlite3.h>

#ifndef SQLITE_HAS_CODEC
#error "the local databases need SQLCipher's sqlite3.h (SQLITE_HAS_CODEC)"
#endif

namespace services {

namespace {

// A null handle means sqlite3_open_v2 could not even allocate the connection, so there is no
// message to ask it for.
QString reasonOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

} // namespace

void SQLiteCloser::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

void RaiseSQLiteError(sqlite3 *db, const QString &path)
{
    throw ESQLiteError(QStringLiteral("Database \"%1\": %2").arg(path, reasonOf(db)));
}

SQLiteHandle OpenSQLiteFile(const QString &path, const QString &password, bool createWhenMissing)
{
    // This is checked before opening because opening with the create flag makes the file exist;
    // without that flag a missing file fails to open.
    const bool missing = !QFile::exists(path);
    int flags = SQLITE_OPEN_READWRITE;
    if (missing && createWhenMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // The handle is wrapped before the result is checked, because SQLite can hand back a handle
    // that must be closed even when opening fails.
    SQLiteHandle db(raw);
    if (opened != SQLITE_OK)
        RaiseSQLiteError(db.get(), path);
    sqlite3_busy_timeout(db.get(), platform::settings().integer(kSQLiteBusyTimeoutMs));
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK)
            RaiseSQLiteError(db.get(), path);
    }
    // Reading the schema is the first access to the file: a wrong key or a
    // damaged file shows here. A new file gets its first page written now.
    const char *const check = missing ? "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_master; COMMIT;"
                                      : "SELECT count(*) FROM sqlite_master;";
    if (sqlite3_exec(db.get(), check, nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseSQLiteError(db.get(), path);
    return db;
}

QString SQLiteCoreVersion() { return QString::fromLatin1(sqlite3_libversion()); }

QString SQLCipherVersion()
{
    sqlite3 *raw = nullptr;
    // A failed open can still return a handle, so it is closed here before giving up.
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return QString();
    }
    SQLiteHandle db(raw);
    sqlite3_stmt *statement = nullptr;
    QString version;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return version;
}

} // namespace services
