#pragma once
// The SQL Server road: a connection through unixODBC (FreeTDS's driver for
// SQL Server; any ODBC driver the settings name), its query classes, and the
// connection-string builder. Scripts see TUniConnection, TUniQuery and
// TMvSQLQuery.

#include "host/app/api/sql/sql_query.h"
#include "host/app/api/sql/sql_session.h"
#include "platform/settings.h"
#include "rtl/exception.h"

#include <QObject>
#include <QString>

#include <memory>

namespace host::sql {

// The driver's diagnostic records: "[state] message" joined by line breaks.
RTL_DECLARE_EXCEPTION(EODBCError, rtl::Exception)

// The ODBC driver that serves the SQL Server provider.
inline constexpr platform::SettingKey kSqlServerOdbcDriver{"database/sqlserver_odbc_driver", "FreeTDS"};
// The connection time-out in milliseconds; ODBC waits whole seconds.
inline constexpr platform::SettingKey kSqlServerLoginTimeoutMs{"database/sqlserver_login_timeout_ms", "60000"};

struct OdbcConnectSettings {
    QString ProviderName;
    QString Server;
    QString UserName;
    QString UserPassword;
    QString Database;
    int Port = 0;
    // Provider-specific option lines ("AutoTranslate=False").
    QStringList SpecificOptions;
    int LoginTimeoutSeconds = 60;
};

// "DRIVER=FreeTDS;SERVER=..;PORT=1433;DATABASE=..;UID=..;PWD=..;..."
// A value that holds a character with a meaning in connection strings (or
// blanks at its ends, or nothing) is braced with "}" doubled, so a password
// holding ";" or "}" cannot add or change keywords.
QString OdbcConnectionString(const QString &driver, const OdbcConnectSettings &settings);
QString OdbcBracedValue(const QString &value);

class TUniConnection : public QObject, public ISqlSession {
    Q_OBJECT
    Q_PROPERTY(bool Connected READ IsConnected WRITE SetConnected)
    Q_PROPERTY(QString ProviderName READ ProviderName)
    Q_PROPERTY(QString Server READ Server)
    Q_PROPERTY(QString Database READ Database)

public:
    explicit TUniConnection(QObject *owner = nullptr);
    ~TUniConnection() override;

    // Disconnects first; raises EODBCError.
    void Connect(const OdbcConnectSettings &settings);
    Q_INVOKABLE void Disconnect();
    Q_INVOKABLE void Open() { Reconnect(); }
    Q_INVOKABLE void Close() { Disconnect(); }
    void SetConnected(bool value) { value ? Reconnect() : Disconnect(); }
    QString ProviderName() const { return settings_.ProviderName; }
    QString Server() const { return settings_.Server; }
    QString Database() const { return settings_.Database; }

    bool IsConnected() const override;
    void Reconnect() override;
    SqlResult Run(const QString &statementText) override;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    OdbcConnectSettings settings_;
};

class TUniQuery : public SqlQuery {
    Q_OBJECT

public:
    explicit TUniQuery(TUniConnection *connection, QObject *owner = nullptr) : SqlQuery(connection, owner) {}
};

class TMvSQLQuery : public TUniQuery {
    Q_OBJECT

public:
    using TUniQuery::TUniQuery;
};

} // namespace host::sql
