#pragma once
// What a query needs of its connection: run one statement text and hand back
// the rows of its result set, all of them at once. The connection keeps no
// statement open afterwards, so a query holds no database resource.

#include "platform/field_type.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace host::sql {

struct SqlColumn {
    QString name;
    platform::FieldType type = platform::FieldType::WideString;
};

struct SqlResult {
    // Empty when the statement returns no result set.
    std::vector<SqlColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    // Rows changed by a statement without a result set; -1 when unknown.
    qint64 rowsAffected = -1;
};

class ISqlSession {
public:
    virtual ~ISqlSession() = default;
    virtual bool IsConnected() const = 0;
    // Reconnects with the settings of the last connect.
    virtual void Reconnect() = 0;
    // Raises the connection's own error class.
    virtual SqlResult Run(const QString &statementText) = 0;
};

} // namespace host::sql
