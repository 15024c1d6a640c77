/*
 * Table tests of CleanQueryReply: each row pairs a reply with the cleaned text expected, and the
 * procedure named in the command decides whether the array brackets are kept. A last test lists
 * malformed arrays that must raise ECloudReplyError.
 */
#include "services/cloud/cloud_errors.h"
#include "services/cloud/query_reply.h"

#include <gtest/gtest.h>

using namespace services;

namespace {
const QString kListCommand = QStringLiteral("EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] ''");
// Only this command contains kProjectParamsProcedure, so only its replies keep the enclosing
// brackets.
const QString kParamsCommand = QStringLiteral("EXEC ZEVODUVA..[PrgProc_QD_Cloud_ListOfFirmProjectParams] ''");
} // namespace

TEST(CleanQueryReply, RowsArePassedOnAsWrittenWithoutTheEnclosingArray)
{
    const struct {
        const char *name;
        const char *reply;
        const char *expected;
    } rows[] = {
        {"leading text and two rows", R"(abc[{"a":1},{"b":"x"}])", R"({"a":1},{"b":"x"})"},
        {"array without leading text", R"([{"a":1}])", R"({"a":1})"},
        {"brackets inside values stay", R"([{"v":[1,2],"s":"[x]"}])", R"({"v":[1,2],"s":"[x]"})"},
        {"leading text repeated in a value stays", R"(ab[{"v":"ab"}])", R"({"v":"ab"})"},
        {"number spellings stay", R"([{"n":1.50,"m":2E3}])", R"({"n":1.50,"m":2E3})"},
        {"blanks between rows", "ok [{\"a\":1} ,\r\n {\"b\":2} ]", R"({"a":1},{"b":2})"},
        {"rows must start with \"[{\"", "ok [ {\"a\":1}]", ""},
        {"text after the array is dropped", R"([{"a":1}]trailer)", R"({"a":1})"},
        {"no rows", "-1", ""},
        {"empty array", "[]", ""},
        {"empty reply", "", ""},
        {"quotes and escapes in values", R"([{"q":"a\"]},{\\"}])", R"({"q":"a\"]},{\\"})"},
        {"elements of nested arrays stay whole", R"(..[{"a":[3]},[1,2],"x,y"]..)", R"({"a":[3]},[1,2],"x,y")"},
    };
    // Every row uses kListCommand, so any rows come back joined by commas without the brackets.
    for (const auto &row : rows)
        EXPECT_EQ(CleanQueryReply(QString::fromUtf8(row.reply), kListCommand), QString::fromUtf8(row.expected))
            << row.name;
}

TEST(CleanQueryReply, ProjectParametersKeepTheirArray)
{
    // The bracketed value is untouched, and only the text before "[{" is removed.
    EXPECT_EQ(CleanQueryReply(QStringLiteral(R"(xy[{"Value_Text":"a[1]"},{"b":2}])"), kParamsCommand),
              QStringLiteral(R"([{"Value_Text":"a[1]"},{"b":2}])"));
}

TEST(CleanQueryReply, RowsThatAreNotJSONRaise)
{
    // The cases are an unclosed array, a trailing comma, a mismatched closer and unquoted member
    // names.
    for (const char *reply : {R"([{"a":1)", R"([{"a":1},])", R"([{"a":1}})", R"(x[{a:1}])"})
        EXPECT_THROW(CleanQueryReply(QString::fromUtf8(reply), kListCommand), ECloudReplyError) << reply;
}
