#pragma once
// The record texts that the entry forms send to the cloud: one JSON array
// holding one object whose members keep the order they were added in. Every
// value is a JSON string written with full escaping, so a typed or cloud
// text holding quotes can never add a member of its own; ordinary text
// gives the very bytes that the cloud has always been sent.

#include <QString>

#include <utility>
#include <vector>

namespace shell::templates::detail {

using TRecordMembers = std::vector<std::pair<QString, QString>>;

// "[{"name":"value",...}]", compact, UTF-8 text as it stands.
QString RecordArrayJSON(const TRecordMembers &members);

// The delete record of a template kind: its GUID column, its name column,
// then "Rec_Deleted" with "1".
QString DeleteRecordJSON(const QString &guidColumn, const QString &guid, const QString &nameColumn,
                         const QString &name);
// The delete record of a thread: "Thread_GUID", then "Rec_Deleted" with "1".
QString DeleteThreadJSON(const QString &threadGUID);

} // namespace shell::templates::detail
