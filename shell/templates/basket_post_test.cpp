/*
 * Tests how basket numbers are read and how thread rows are posted, once under English and once
 * under Turkish format settings, whose decimal marks differ. Thread datasets come from one JSON
 * row listing the thread columns: emptyThreads drops that row, and existingThreads fills it in for
 * one item. Amounts are written with the locale's own mark, so both '.' and ',' pass through
 * BasketNumber.
 */
#include "shell/templates/basket_post.h"

#include "rtl/format_settings.h"
#include "services/cloud/query_result.h"
#include "services/json_query.h"
#include "services/selected_info.h"

#include <gtest/gtest.h>

namespace shell::templates {
namespace {

// A thread row's columns as the cloud lists them (numbers typed as numbers).
const char *const kThreadShape =
    R"([{"Thread_GUID":"","Rec_Date":"","Rec_UpDate":"","Rec_Location":"","Thread_Customer_GUID":"",)"
    R"("Thread_Product_GUID":"","Thread_Employee_GUID":"","Thread_TType_GUID":"","Thread_Item_GUID":"",)"
    R"("Thread_Task_GUID":"","Thread_Group_GUID":"","Thread_Master_GUID":"","Thread_Activity_GUID":"",)"
    R"("Thread_Pollex_GUID":"","Thread_Date":"","Thread_Quantity":0.5,"Thread_Piece":0.5,"Thread_Price":0.5,)"
    R"("Thread_Discount":0.5,"Thread_Amount":0.5}])";

std::unique_ptr<services::TMvJSONQuery> emptyThreads()
{
    // The one shape row gives the dataset its columns and is then dropped, leaving no rows.
    auto rows = services::JSONToQuery(QString::fromLatin1(kThreadShape));
    rows->emptyDataSet();
    return rows;
}

std::unique_ptr<services::TMvJSONQuery> existingThreads(const QString &itemGUID, const QString &amount)
{
    QString json = QString::fromLatin1(kThreadShape);
    // Edits the shape row as text, setting the item GUID, Thread_GUID T1 and the amount, so the
    // row stands for a thread already posted for that item.
    json.replace(QStringLiteral(R"("Thread_Item_GUID":"")"), QStringLiteral(R"("Thread_Item_GUID":"%1")").arg(itemGUID));
    json.replace(QStringLiteral(R"("Thread_GUID":"")"), QStringLiteral(R"("Thread_GUID":"T1")"));
    json.replace(QStringLiteral(R"("Thread_Amount":0.5)"), QStringLiteral(R"("Thread_Amount":%1)").arg(amount));
    return services::JSONToQuery(json);
}

class BasketUnderLocale : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The parameter picks Turkish (true) or English (false) settings.
        rtl::setDefaultFormatSettings(GetParam() ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
    }
    void TearDown() override { rtl::setDefaultFormatSettings(saved); }
    // Taken when the fixture is built, before SetUp changes the settings, so TearDown can put the
    // earlier ones back.
    rtl::FormatSettings saved = rtl::defaultFormatSettings();
    // The decimal mark each locale is expected to use: ',' for Turkish and '.' for English.
    QString mark() const { return GetParam() ? QStringLiteral(",") : QStringLiteral("."); }
};

TEST_P(BasketUnderLocale, EditsTakeTheLocalMarkAndNumbersReadBoth)
{
    EXPECT_EQ(BasketEditCharacters(), QStringLiteral("0123456789") + mark());
    struct Case {
        const char *text;
        double value;
    };
    // "1,2,3" becomes "1.2.3" and fails, giving 0; ",5" becomes ".5" and reads 0.5; "007" reads 7.
    const Case cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {"12", 12},  {"", 0},     {" NULL ", 0},
                          {"abc", 0},   {"1,2,3", 0}, {"0", 0},    {"007", 7},   {",5", 0.5}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(BasketNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Amounts 1.5, "x" and 2 give 1.5 + 0 + 2 = 3.5; the other four columns are not read.
    EXPECT_DOUBLE_EQ(BasketTotal({{"A", "", "", "", "", QStringLiteral("1") + mark() + QStringLiteral("5")}, {"B", "", "", "", "", "x"},
                                  {"C", "", "", "", "", "2"}}),
                     3.5);
}

TEST_P(BasketUnderLocale, PostTable)
{
    services::TPSelectedInfo selected;
    selected.Rec_Customer_GUID = QStringLiteral("CUST");
    selected.Rec_Item_GUID = QStringLiteral("OTHER-ITEM");
    // The own column is Thread_Item_GUID while the selection also names an item, so the results
    // show the row's own GUID winning.
    const TBasketPostContext context{QStringLiteral("Thread_Item_GUID"), &selected, QStringLiteral("41|29"),
                                     rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(9, 30, 0, 0)};
    const QString oneAndHalf = QStringLiteral("1") + mark() + QStringLiteral("5");

    // Without existing rows only positive amounts are appended.
    auto empty = emptyThreads();
    // I1 at 1.5 is appended; I2 at "0" and I3 at "abc" both read 0 and are left out, so one row is
    // sent.
    services::TMvJSONQuery &sent = FillBasketThreads(nullptr, *empty,
                                                     {{"I1", "2", "1", QStringLiteral("9") + mark() + QStringLiteral("9"), "0", oneAndHalf},
                                                      {"I2", "5", "", "", "", "0"},
                                                      {"I3", "", "", "", "", "abc"}},
                                                     context);
    // With no existing dataset, the answer is the empty dataset itself.
    EXPECT_EQ(&sent, empty.get());
    ASSERT_EQ(sent.recordCount(), 1);
    sent.first();
    EXPECT_EQ(sent.fieldByName(QStringLiteral("Thread_Item_GUID")).asString(), QStringLiteral("I1"));
    EXPECT_EQ(sent.fieldByName(QStringLiteral("Thread_Customer_GUID")).asString(), QStringLiteral("CUST"));
    EXPECT_EQ(sent.fieldByName(QStringLiteral("Rec_Location")).asString(), QStringLiteral("41|29"));
    EXPECT_EQ(sent.fieldByName(QStringLiteral("Thread_Date")).asString(), QStringLiteral("2026-12-15 09:30:00"));
    EXPECT_DOUBLE_EQ(sent.fieldByName(QStringLiteral("Thread_Amount")).asFloat(), 1.5);
    // Price 9.9 is typed with the locale's mark and reads 9.9 under both settings.
    EXPECT_DOUBLE_EQ(sent.fieldByName(QStringLiteral("Thread_Price")).asFloat(), 9.9);
    EXPECT_DOUBLE_EQ(sent.fieldByName(QStringLiteral("Thread_Quantity")).asFloat(), 2);

    // With existing rows: a row found is updated even at 0, a new positive
    // one is appended there, a new zero one is left out.
    auto existing = existingThreads(QStringLiteral("I2"), QStringLiteral("4"));
    auto unused = emptyThreads();
    // I1 at 1.5 is appended to the existing dataset, I2 is edited to 0, and I3, with an empty
    // amount, is skipped. That leaves two rows, and the unused dataset stays empty.
    services::TMvJSONQuery &updated =
        FillBasketThreads(existing.get(), *unused,
                          {{"I1", "", "", "", "", oneAndHalf}, {"I2", "", "", "", "", "0"}, {"I3", "", "", "", "", ""}},
                          context);
    EXPECT_EQ(&updated, existing.get());
    EXPECT_EQ(unused->recordCount(), 0);
    ASSERT_EQ(updated.recordCount(), 2);
    ASSERT_TRUE(updated.locate(QStringLiteral("Thread_Item_GUID"), QStringLiteral("I2")));
    EXPECT_DOUBLE_EQ(updated.fieldByName(QStringLiteral("Thread_Amount")).asFloat(), 0);
    // Editing keeps the row's Thread_GUID T1, since fillThreadRow never writes that column.
    EXPECT_EQ(updated.fieldByName(QStringLiteral("Thread_GUID")).asString(), QStringLiteral("T1"));
    ASSERT_TRUE(updated.locate(QStringLiteral("Thread_Item_GUID"), QStringLiteral("I1")));
    EXPECT_DOUBLE_EQ(updated.fieldByName(QStringLiteral("Thread_Amount")).asFloat(), 1.5);
}

// Names the two runs English and Turkish after the parameter.
INSTANTIATE_TEST_SUITE_P(Locales, BasketUnderLocale, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Turkish" : "English"; });

} // namespace
} // namespace shell::templates
