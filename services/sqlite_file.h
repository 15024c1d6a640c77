#pragma once
// Every local database of the runtime goes through SQLCipher, which the
// build links instead of the plain SQLite library: the two export the same
// symbols, so there is only ever one SQLite in the process. A file opened
// without a password is a plain SQLite file; with a password it is a
// SQLCipher-encrypted file (no other encryption scheme opens).

#include "platform/settings.h"
#include "rtl/exception.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace services {

// "Database "path": reason" (SQLite's own reason text).
RTL_DECLARE_EXCEPTION(ESQLiteError, rtl::Exception)

// How long a statement waits for another connection's lock before it fails
// with "database is locked".
inline constexpr platform::SettingKey kSQLiteBusyTimeoutMs{"database/sqlite_busy_timeout_ms", "5000"};

struct SQLiteCloser {
    void operator()(sqlite3 *db) const;
};
using SQLiteHandle = std::unique_ptr<sqlite3, SQLiteCloser>;

// Opens the file, creating it when it is missing and `createWhenMissing`.
// A new file is written at once, so an encrypted one never exists as an
// empty (unencrypted-looking) file. The key is handed to SQLCipher through
// its API, never spliced into SQL. The schema is read before returning, so
// a wrong password, a file that is not a database and a locked file fail
// here with ESQLiteError and leave the file untouched.
SQLiteHandle OpenSQLiteFile(const QString &path, const QString &password, bool createWhenMissing);

// Raises ESQLiteError "Database "path": <SQLite's message>".
[[noreturn]] void RaiseSQLiteError(sqlite3 *db, const QString &path);

// The SQLite core that SQLCipher brings ("3.15.2") and SQLCipher's own
// version ("3.4.1"); the latter is empty when plain SQLite was linked.
QString SQLiteCoreVersion();
QString SQLCipherVersion();

} // namespace services
