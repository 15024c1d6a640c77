// The script API's own databases: SQL Server through ODBC and local SQLite
// files. A failed connect is reported, logged and answered with False, and
// leaves the connection ready for the next attempt; a failing query raises
// into the script.

#include "host/app/api/sql/odbc_connection.h"
#include "host/app/api/sqlite_connection.h"
#include "host/app/mrv_app.h"
#include "host/app/script_held_objects.h"
#include "platform/settings.h"
#include "services/base_dialogs.h"
#include "services/cloud/exception_report.h"
#include "toolkit/data/file_access.h"

namespace host {

namespace {

const QString kRemoteNotReady = QStringLiteral("Remote Connection Not Ready");
const QString kLocalNotReady = QStringLiteral("Local Connection Not Ready");

// A new query on the connection, opened with the text; a failing statement
// raises and leaves nothing behind.
template <class Query, class Connection>
std::unique_ptr<Query> openQuery(Connection &connection, const QString &text)
{
    auto query = std::make_unique<Query>(&connection);
    query->SetSQLText(text);
    query->Open();
    return query;
}

} // namespace

bool TMrvApp::DBSQLServerConnect(const QString &ProviderName, const QString &Server, const QString &UserName,
                                 const QString &UserPassword, const QString &Database, int Port)
{
    try {
        if (!sqlServerConnection_) {
            sqlServerConnection_ = std::make_unique<sql::TUniConnection>();
            sqlServerQuery_ = std::make_unique<sql::TUniQuery>(sqlServerConnection_.get());
            MarkHostPart(sqlServerConnection_.get(), this);
            MarkHostPart(sqlServerQuery_.get(), this);
        }
        // The time-out is given in milliseconds; ODBC counts whole seconds.
        const int timeoutMs = platform::settings().integer(sql::kSqlServerLoginTimeoutMs);
        const sql::OdbcConnectSettings settings{ProviderName, Server, UserName, UserPassword, Database, Port,
                                                {QStringLiteral("AutoTranslate=False")},
                                                qMax(1, (timeoutMs + 999) / 1000)};
        sqlServerConnection_->Connect(settings);
        return sqlServerConnection_->IsConnected();
    } catch (const std::exception &error) {
        services::ReportScriptException(error, nullptr, QStringLiteral("DBSQLServerConnect"));
        AppendLocalScripterLog(services::ExceptionMessage(error) + u'\r');
        return false;
    }
}

sql::TUniQuery *TMrvApp::DBSQLServerQueryWith(const QString &SQLStr)
{
    if (!sqlServerConnection_) {
        services::BtMes(kRemoteNotReady);
        return nullptr;
    }
    auto *query = openQuery<sql::TUniQuery>(*sqlServerConnection_, SQLStr).release();
    keepOwnedResult(query);
    return query;
}

bool TMrvApp::DBSQLiteConnect(const QString &ASQLiteDatabase, const QString &ASQLiteUPassword)
{
    try {
        if (!sqliteConnection_) {
            sqliteConnection_ = std::make_unique<TFDConnection>();
            sqliteQuery_ = std::make_unique<TMvSQLiteQuery>(sqliteConnection_.get());
            MarkHostPart(sqliteConnection_.get(), this);
            MarkHostPart(sqliteQuery_.get(), this);
        }
        sqliteConnection_->Connect(toolkit::LocalFilePath(ASQLiteDatabase), ASQLiteUPassword);
        return sqliteConnection_->IsConnected();
    } catch (const std::exception &error) {
        services::ReportScriptException(error, nullptr, QStringLiteral("DBSQLiteConnect"));
        AppendLocalScripterLog(services::ExceptionMessage(error) + u'\r');
        return false;
    }
}

TMvSQLiteQuery *TMrvApp::DBSQLiteQueryWith(const QString &SQLStr)
{
    if (!sqliteConnection_) {
        services::BtMes(kLocalNotReady);
        return nullptr;
    }
    auto *query = openQuery<TMvSQLiteQuery>(*sqliteConnection_, SQLStr).release();
    keepOwnedResult(query);
    return query;
}

} // namespace host
