/*
 * SqlQuery runs its statement text through the ISqlSession behind its connection pointer and
 * copies the returned columns and rows into its own dataset. Open and ExecSQL both close first and
 * then run; run reconnects a closed session, and only Open loads a result, and only one that has
 * columns.
 */
#include "host/app/api/sql/sql_query.h"

#include "host/services/owned_string_list.h"
#include "platform/field.h"
#include "toolkit/data/string_list.h"

namespace host::sql {

SqlQuery::SqlQuery(QObject *connection, QObject *owner)
    : platform::DataSet(owner), connection_(connection)
{
}

SqlQuery::~SqlQuery() = default;

toolkit::TStringList &SqlQuery::sqlLines() const
{
    return OwnedStringList(sql_, const_cast<SqlQuery &>(*this));
}

toolkit::TStrings *SqlQuery::SQL() const { return &sqlLines(); }

void SqlQuery::SetSQLText(const QString &text) { sqlLines().SetText(text); }

QString SqlQuery::SQLText() const { return sqlLines().Text(); }

SqlResult SqlQuery::run()
{
    // The guarded pointer is null once the connection is deleted, and the cast fails for an object
    // that is no session; both raise.
    auto *session = dynamic_cast<ISqlSession *>(connection_.data());
    if (!session)
        throw ESqlQueryError(QStringLiteral("Query has no connection"));
    if (!session->IsConnected())
        session->Reconnect();
    SqlResult result = session->Run(SQLText());
    rowsAffected_ = result.rowsAffected;
    return result;
}

void SqlQuery::Open()
{
    close();
    const SqlResult result = run();
    if (!result.columns.empty())
        load(result);
}

void SqlQuery::ExecSQL()
{
    close();
    run();
}

void SqlQuery::load(const SqlResult &result)
{
    clearFieldDefs();
    for (const SqlColumn &column : result.columns)
        addFieldDef({column.name, column.type, 0, false});
    open();
    disableControls();
    for (const auto &row : result.rows) {
        append();
        // Values beyond the field count are dropped, and null values are never set, so their
        // fields stay null.
        for (std::size_t i = 0; i < row.size() && i < std::size_t(fieldCount()); ++i)
            if (!row[i].isNull())
                field(int(i)).setValue(row[i]);
        post();
    }
    acceptChanges();
    first();
    enableControls();
}

bool SqlQuery::Found()
{
    if (!active())
        return false;
    first();
    return !isEmpty();
}

} // namespace host::sql
