#pragma once
// The local login database "voz.s3db": a table TBLUSER that the runtime
// creates at start-up and reads as a fallback for the saved login. It never
// writes rows.

#include <QString>

#include <optional>

struct sqlite3;

namespace services {

struct LocalLoginRow {
    QString userName;
    QString userGUID;
    QString password;
    qint32 autoLogin = 0;
};

class LocalLoginDatabase {
public:
    LocalLoginDatabase() = default;
    ~LocalLoginDatabase();
    LocalLoginDatabase(const LocalLoginDatabase &) = delete;
    LocalLoginDatabase &operator=(const LocalLoginDatabase &) = delete;

    // Opens (creating when missing) the file and its table. Raises
    // ELocalLoginDatabaseError.
    void open(const QString &path);
    bool isOpen() const { return db_ != nullptr; }
    const QString &path() const { return path_; }
    void close();
    // The first row of TBLUSER, if any; opens the file (again) when it is
    // not open. Raises ELocalLoginDatabaseError.
    std::optional<LocalLoginRow> firstRow();

private:
    [[noreturn]] void fail(const QString &what) const;

    sqlite3 *db_ = nullptr;
    QString path_;
};

// AppPath + "voz.s3db".
QString LocalLoginDatabasePath();
// The run's database (opened by the start-up initialisation).
LocalLoginDatabase &LocalLoginDB();

} // namespace services
