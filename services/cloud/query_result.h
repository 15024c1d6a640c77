#pragma once
// What every caller does with a cloud reply: load it into a dataset, and
// check the result row that procedures answer with. The wrappers work on the
// parsed reply (QueryReply); the text forms serve callers that hold a reply
// text (the stored project parameters, scripts).

#include "services/cloud/query_reply.h"
#include "services/json_query.h"

#include <QString>

#include <memory>

namespace services {

// A new dataset holding the reply's rows; a reply that is not an array is
// wrapped in "[" "]" first. An empty reply gives an empty, closed dataset.
// Raises "JSON not defined" for rows that are not JSON.
std::unique_ptr<TMvJSONQuery> JSONToQuery(const QString &reply);
std::unique_ptr<TMvJSONQuery> JSONToQuery(const QueryReply &reply);

// True unless the reply's first row has a member "Result_ID" (any letter
// case) whose value, read as a whole number, is 0 or less (or unreadable);
// a failure is offered to the client log as "ERROR -> " + reply. A
// "Result_ID" that only occurs inside a value does not count.
bool CheckQueryResult(const QString &reply);
bool CheckQueryResult(const QueryReply &reply);
// A write (a posted record, a thread, an answer, leaving a project, a mail)
// must be answered with a result row: a reply without rows (empty, "OK", a
// page) is a failure, logged as "ERROR -> " + the reply as received; a reply
// with rows is checked by CheckQueryResult.
bool CheckWriteResult(const QueryReply &reply);

// The first row's member as text (empty when absent or null); names compared
// ignoring letter case.
QString FirstRowValue(const QString &reply, const QString &member);
QString FirstRowValue(const QueryReply &reply, const QString &member);
// Whether the first row has that member (any letter case).
bool FirstRowHas(const QString &reply, const QString &member);
bool FirstRowHas(const QueryReply &reply, const QString &member);

} // namespace services
