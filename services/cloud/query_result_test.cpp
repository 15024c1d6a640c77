/*
 * Tests the text forms of the query_result functions. A table of replies runs through
 * CheckQueryResult, each against a cleared client log so the logged lines can be compared exactly.
 * Further tests check dataset loading and first-row lookups.
 */
#include "services/cloud/client_log.h"
#include "services/cloud/query_result.h"
#include "services/dataset_serialize/serialize_config.h"

#include <gtest/gtest.h>

using namespace services;

TEST(CheckQueryResult, OnlyAResultIDMemberOfTheFirstRowDecides)
{
    const struct {
        const char *reply;
        bool accepted;
    } rows[] = {
        {R"({"Result_ID":1,"Result_GUID":"G"})", true},
        {R"({"Result_ID":0,"Result_Description":"no"})", false},
        {R"({"Result_ID":-3})", false},
        {R"({"result_id":"5"})", true},
        {R"({"Result_ID":"x"})", false},
        {R"({"Result_ID":null})", false},
        {R"({"Value_Text":"Result_ID = 0"})", true},
        {R"({"Name":"a"},{"Result_ID":0})", true},
        {R"([[{"Result_ID":0}]])", false},
        {R"([[{"Module_Name":"M","Value_Text":"Result_ID"}]])", true},
        {"", true},
        {R"({"Item_Name":"x"})", true},
        // Numbers from the reply are converted only when they fit.
        {R"({"Result_ID":2.9})", true},
        {R"({"Result_ID":1e300})", false},
        {R"({"Result_ID":-1e300})", false},
        {R"({"Result_ID":18446744073709551615})", true},
    };
    for (const auto &row : rows) {
        // Clearing before each row lets the comparison below see only that row's log line.
        ClearClientLog();
        EXPECT_EQ(CheckQueryResult(QString::fromUtf8(row.reply)), row.accepted) << row.reply;
        // A failure is logged with the reply; a success is not.
        EXPECT_EQ(ClientLogLines(),
                  row.accepted ? QStringList() : QStringList{QStringLiteral("ERROR -> ") + QString::fromUtf8(row.reply)})
            << row.reply;
    }
    // Clearing at the end keeps this test's lines away from later tests.
    ClearClientLog();
}

TEST(CheckQueryResult, AResultIDInTextThatIsNotJSONRaises)
{
    // Result_ID in the text forces parsing, and the unclosed object with an unquoted name is not
    // JSON.
    EXPECT_THROW(CheckQueryResult(QStringLiteral("{Result_ID:1")), EDataSetSerializeException);
}

TEST(JSONToQuery, LoadsSingleObjectsArraysAndNothing)
{
    auto single = JSONToQuery(QStringLiteral(R"({"a":"x","b":2})"));
    ASSERT_TRUE(single->active());
    EXPECT_EQ(single->recordCount(), 1);
    EXPECT_EQ(single->fieldByName(QStringLiteral("a")).asString(), QStringLiteral("x"));

    // Two bare objects are wrapped into one array and load as two records.
    auto two = JSONToQuery(QStringLiteral(R"({"a":"x"},{"a":"y"})"));
    EXPECT_EQ(two->recordCount(), 2);

    // The bracketed value stays a string; only the reply's leading "[" decides wrapping.
    auto array = JSONToQuery(QStringLiteral(R"([{"v":"[1,2]"}])"));
    EXPECT_EQ(array->fieldByName(QStringLiteral("v")).asString(), QStringLiteral("[1,2]"));

    auto none = JSONToQuery(QString());
    // An empty reply loads nothing, so the dataset stays closed.
    EXPECT_FALSE(none->active());
}

TEST(FirstRowValue, ReadsTheFirstRowOnly)
{
    // The second row's HTML is never read, and member names match in any letter case.
    const QString reply = QStringLiteral(R"({"HTML":"<p>","N":null,"K":3},{"HTML":"second"})");
    EXPECT_EQ(FirstRowValue(reply, QStringLiteral("html")), QStringLiteral("<p>"));
    // N is present but null: its value reads as empty while FirstRowHas still reports it.
    EXPECT_EQ(FirstRowValue(reply, QStringLiteral("N")), QString());
    EXPECT_EQ(FirstRowValue(reply, QStringLiteral("K")), QStringLiteral("3"));
    EXPECT_TRUE(FirstRowHas(reply, QStringLiteral("N")));
    EXPECT_FALSE(FirstRowHas(reply, QStringLiteral("Missing")));
    EXPECT_FALSE(FirstRowHas(QString(), QStringLiteral("HTML")));
}
