/*
 * Builds the texts of stored-procedure commands and the argument blocks that come before their own
 * arguments. The member block is an empty text and the session GUID. The common block adds the
 * open project's firm and project GUIDs, and the pair block adds two quoted texts after that. A
 * fixed table maps record kinds to insert and list procedure names, and ".0" can be dropped from
 * whole numbers in a JSON record. ActiveProjectScope reads the session globals, so it must run on
 * the main thread; pool tasks use a scope they were given instead.
 */
#include "services/cloud/command_text.h"

#include "platform/tasks.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QRegularExpression>

namespace services {

QString CloudCommand(const QString &database, const QString &procedure, const QStringList &arguments)
{
    // Example: database "dvkcloud", procedure "ListOfFirmProjectItems" and arguments {"''", "'S'"}
    // give "EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] '','S'".
    return QStringLiteral("EXEC ") + database + QStringLiteral("..[") + kCloudProcedurePrefix + procedure
           + QStringLiteral("] ") + arguments.join(u',');
}

QString PlainCommand(const QString &procedure, const QStringList &arguments)
{
    return QStringLiteral("EXEC ") + procedure + u' ' + arguments.join(u',');
}

// The session GUID goes in as returned, without WideQuotedStr, so GetSessionGUID must already
// yield it quoted.
QStringList MemberBlock() { return {QStringLiteral("''"), GetAuthService().GetSessionGUID()}; }

TProjectScope ActiveProjectScope()
{
    // This check runs before the globals are read, so a call from a pool task raises instead of
    // reading main-thread state.
    platform::requireMainThread(QStringLiteral("Reading the open project"));
    return TProjectScope{ActiveFirmGUID, ActiveProjectGUID};
}

QStringList CommonBlock(const TProjectScope &scope)
{
    return MemberBlock() + QStringList{WideQuotedStr(scope.FirmGUID), WideQuotedStr(scope.ProjectGUID)};
}

// Takes the scope on the calling thread, so this overload and PairBlock inherit the main-thread
// precondition.
QStringList CommonBlock() { return CommonBlock(ActiveProjectScope()); }

QStringList PairBlock(const QString &first, const QString &second)
{
    return CommonBlock() + QStringList{WideQuotedStr(first), WideQuotedStr(second)};
}

QString NationalJSONArgument(const QString &json) { return QStringLiteral(",N") + WideQuotedStr(json); }

namespace {

struct KindProcedures {
    int kind;
    const char *insert;
    const char *list;
};

// Kinds 6 and 14 share the thread procedures; 0 and 13 have no entry.
constexpr KindProcedures kKindProcedures[] = {
    {1, "InsertUpdatePItem", "ListOfFirmProjectItems"},
    {2, "InsertUpdatePProduct", "ListOfFirmProjectProducts"},
    {3, "InsertUpdatePCustomer", "ListOfFirmProjectCustomers"},
    {4, "InsertUpdatePTask", "ListOfFirmProjectTasks"},
    {5, "InsertUpdatePEmployee", "ListOfFirmProjectEmployees"},
    {6, "InsertUpdatePThread", "ListOfFirmProjectThreads"},
    {7, "InsertUpdatePTType", "ListOfFirmProjectTTypes"},
    {8, "InsertUpdatePMember", "ListOfFirmProjectMembers"},
    {9, "InsertUpdatePGroup", "ListOfFirmProjectGroups"},
    {10, "InsertUpdatePMaster", "ListOfFirmProjectMasters"},
    {11, "InsertUpdatePActivity", "ListOfFirmProjectActivities"},
    {12, "InsertUpdatePThreadDetail", "ListOfFirmProjectThreadDetails"},
    {14, "InsertUpdatePThread", "ListOfFirmProjectThreads"},
    {15, "InsertUpdatePPollex", "ListOfFirmProjectPollexs"},
};

// Linear search where the first matching kind wins; it returns nullptr when none matches.
const KindProcedures *proceduresOf(int kind)
{
    for (const KindProcedures &entry : kKindProcedures)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString InsertProcedureOfKind(int kind)
{
    const KindProcedures *entry = proceduresOf(kind);
    return entry ? QString::fromLatin1(entry->insert) : QString();
}

QString ListProcedureOfKind(int kind)
{
    const KindProcedures *entry = proceduresOf(kind);
    return entry ? QString::fromLatin1(entry->list) : QString();
}

QString DropWholeNumberFractions(const QString &json)
{
    QString result;
    result.reserve(json.size());
    JsonScanner scanner;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QChar c = json[i];
        // Characters for which feed returns true are copied unchanged; the tests show this keeps
        // string contents such as "v1.0, beta" intact.
        if (scanner.feed(c.unicode())) {
            result += c;
            continue;
        }
        // A number token starts after a structural character or blank.
        const bool tokenStart = result.isEmpty() || QStringLiteral(":,[ \t\r\n").contains(result.back());
        if (tokenStart && (isDigit(c) || c == u'-')) {
            qsizetype end = i + 1;
            // The token spans digits and ".eE+-", so "1.0e1" is taken whole and then fails the
            // pattern.
            while (end < json.size() && (isDigit(json[end]) || QStringLiteral(".eE+-").contains(json[end])))
                ++end;
            QString token = json.mid(i, end - i);
            static const QRegularExpression wholeWithZero(QStringLiteral("^-?[0-9]+\\.0$"));
            // Only a token directly followed by "," loses its fraction: "10.0," becomes "10,", but
            // "3.0}", "2.0]", "4.0 ," and "10.00," stay as they are.
            if (end < json.size() && json[end] == u',' && wholeWithZero.match(token).hasMatch())
                token.chop(2);
            result += token;
            // The token's characters are not passed to the scanner; the loop resumes at the
            // character after the token.
            i = end - 1;
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace services
