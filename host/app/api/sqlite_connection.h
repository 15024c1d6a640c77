#pragma once
// The local database road of scripts: a connection to one SQLite file
// (SQLCipher-encrypted when a password is given) and its query class.
// Scripts see TFDConnection and TMvSQLiteQuery.

#include "host/app/api/sql/sql_query.h"
#include "host/app/api/sql/sql_session.h"
#include "services/sqlite_file.h"

#include <QObject>

namespace host {

class TFDConnection : public QObject, public sql::ISqlSession {
    Q_OBJECT
    Q_PROPERTY(bool Connected READ IsConnected WRITE SetConnected)
    Q_PROPERTY(QString Database READ Database)

public:
    explicit TFDConnection(QObject *owner = nullptr);
    ~TFDConnection() override;

    // Closes first; creates the file when it is missing. Raises
    // services::ESQLiteError; the connection is closed then.
    void Connect(const QString &databasePath, const QString &password);
    Q_INVOKABLE void Open() { Reconnect(); }
    Q_INVOKABLE void Close() { db_.reset(); }
    void SetConnected(bool value) { value ? Reconnect() : Close(); }
    QString Database() const { return path_; }

    bool IsConnected() const override { return db_ != nullptr; }
    void Reconnect() override;
    // Runs every statement of the text in order; the result is that of the
    // last statement that returns rows (the changes of the last one else).
    sql::SqlResult Run(const QString &statementText) override;

private:
    services::SQLiteHandle db_;
    QString path_;
    QString password_;
};

class TMvSQLiteQuery : public sql::SqlQuery {
    Q_OBJECT

public:
    explicit TMvSQLiteQuery(TFDConnection *connection, QObject *owner = nullptr) : SqlQuery(connection, owner) {}

    // Runs the statement without a result set.
    Q_INVOKABLE void Exec() { ExecSQL(); }
};

} // namespace host
