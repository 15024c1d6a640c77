#pragma once
// The command texts of the cloud's stored procedures.
//
//   EXEC <db>..[<procedure>] <arguments>     or   EXEC <procedure> <arguments>
//
// Arguments are joined by "," without blanks; each text is in single quotes
// with inner quotes doubled; a JSON record follows as ",N'<json>'". The
// session argument is the token's member GUID, already quoted.

#include <QString>
#include <QStringList>

namespace services {

// Database parts, letter case as each procedure is called.
inline const QString kMemberDatabase = QStringLiteral("ZEVODUVA");
inline const QString kRecordDatabase = QStringLiteral("dvkcloud");
inline const QString kCloudProcedurePrefix = QStringLiteral("PrgProc_QD_Cloud_");

// "EXEC <db>..[PrgProc_QD_Cloud_<name>] " + the arguments joined by ",".
QString CloudCommand(const QString &database, const QString &procedure, const QStringList &arguments);
// "EXEC <procedure> " + the arguments joined by ",".
QString PlainCommand(const QString &procedure, const QStringList &arguments);

// The open project as a command names it. The session globals belong to
// the main thread: a pool task that sends project commands (the parameter
// download, the posts of records, threads and answers) is given the scope
// taken on the main thread when it was started.
struct TProjectScope {
    QString FirmGUID;
    QString ProjectGUID;
};
// ActiveFirmGUID and ActiveProjectGUID; raises EPlatformError off the main
// thread.
TProjectScope ActiveProjectScope();

// Argument blocks, from the session and the open project.
QStringList MemberBlock();                                    // '' , session
QStringList CommonBlock(const TProjectScope &scope);          // '' , session , firm , project
QStringList CommonBlock();                                    // of ActiveProjectScope()
QStringList PairBlock(const QString &first, const QString &second);  // common , first , second
// ",N'<json>'" as it follows the previous argument (no blank).
QString NationalJSONArgument(const QString &json);

// Procedure names (without prefix) of the record kinds; empty for kinds that
// have none (0, 13 and unknown ones).
QString InsertProcedureOfKind(int kind);
QString ListProcedureOfKind(int kind);

// ".0" dropped from JSON number tokens that are directly followed by ",";
// text inside strings is left as it is.
QString DropWholeNumberFractions(const QString &json);

} // namespace services
