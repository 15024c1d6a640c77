#pragma once
// The base of the queries scripts run on their own databases: the statement
// text in SQL, Open to run it and hold its rows, ExecSQL to run a statement
// without a result set, Found. The rows are a copy taken when the statement
// ran: editing them changes nothing in the database (scripts write with
// statements). A statement without a result set runs on Open too and leaves
// the query closed.

#include "host/app/api/sql/sql_session.h"
#include "platform/dataset.h"
#include "rtl/exception.h"

#include <QPointer>

namespace toolkit {
class TStrings;
class TStringList;
}

namespace host::sql {

// "Query has no connection": the connection it was made on is gone.
RTL_DECLARE_EXCEPTION(ESqlQueryError, rtl::Exception)

class SqlQuery : public platform::DataSet {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TSQLQuery")
    Q_MOC_INCLUDE("toolkit/data/strings.h")
    Q_PROPERTY(toolkit::TStrings *SQL READ SQL)
    Q_PROPERTY(bool Active READ active WRITE SetActive)
    Q_PROPERTY(bool Found READ Found)
    Q_PROPERTY(int RowsAffected READ RowsAffected)
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    // `connection` is a QObject that implements ISqlSession; the query does
    // not own it.
    SqlQuery(QObject *connection, QObject *owner);
    ~SqlQuery() override;

    toolkit::TStrings *SQL() const;
    void SetSQLText(const QString &text);
    QString SQLText() const;

    // Runs the statement; its rows replace what the query held.
    Q_INVOKABLE void Open();
    // Runs the statement whatever it returns; the query stays closed.
    Q_INVOKABLE void ExecSQL();
    void SetActive(bool value) { value ? Open() : close(); }
    // False when closed; else moves to the first row and tells whether one
    // exists.
    bool Found();
    int RowsAffected() const { return int(rowsAffected_); }

    int MvTagInt = 0;
    QString MvTagStr;

private:
    SqlResult run();
    void load(const SqlResult &result);

    QPointer<QObject> connection_;
    // Scripts reach it as SQL and may free it: a new one is made then.
    toolkit::TStringList &sqlLines() const;
    mutable QPointer<toolkit::TStringList> sql_;
    qint64 rowsAffected_ = -1;
};

} // namespace host::sql
