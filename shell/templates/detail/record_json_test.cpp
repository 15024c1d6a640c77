// The record texts sent for deletes and quick adds: member order, the bytes
// of ordinary input, and text that tries to add members of its own.
#include "shell/templates/detail/record_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace shell::templates::detail;

TEST(RecordJSON, OrdinaryTextGivesTheBytesTheCloudWasAlwaysSent)
{
    EXPECT_EQ(DeleteRecordJSON(QStringLiteral("Item_GUID"), QStringLiteral("{1E00}"), QStringLiteral("Item_Name"),
                               QStringLiteral("Çay bahçesi")),
              QStringLiteral("[{\"Item_GUID\":\"{1E00}\",\"Item_Name\":\"Çay bahçesi\",\"Rec_Deleted\":\"1\"}]"));
    EXPECT_EQ(DeleteThreadJSON(QStringLiteral("T1")), QStringLiteral("[{\"Thread_GUID\":\"T1\",\"Rec_Deleted\":\"1\"}]"));
    EXPECT_EQ(RecordArrayJSON({}), QStringLiteral("[{}]"));
}

// Each value is parsed back rather than compared as text: it must stay one string member, so the
// object keeps exactly three members in order with Rec_Deleted still "1".
TEST(RecordJSON, QuotesInTextAddNoMember)
{
    struct Case {
        const char *name;
        QString value;
    };
    // The first case tries to close the name string and add a second Rec_Deleted; the others hold
    // quotes, backslashes, control characters and closing brackets.
    const Case cases[] = {
        {"member injection", QStringLiteral("x\",\"Rec_Deleted\":\"0")},
        {"quote", QStringLiteral("O'Brien \"the\" 2nd")},
        {"backslash and line break", QStringLiteral("a\\b\nc\td")},
        {"closing brackets", QStringLiteral("\"}]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = DeleteRecordJSON(QStringLiteral("Item_GUID"), QStringLiteral("G"),
                                              QStringLiteral("Item_Name"), c.value);
        // parse throws on malformed text, which fails the test.
        const auto parsed = nlohmann::ordered_json::parse(text.toStdString());
        ASSERT_EQ(parsed.size(), 1u);
        const auto &object = parsed.at(0);
        ASSERT_EQ(object.size(), 3u);
        auto member = object.begin();
        EXPECT_EQ(member.key(), "Item_GUID");
        EXPECT_EQ((++member).key(), "Item_Name");
        EXPECT_EQ(QString::fromStdString(member.value().get<std::string>()), c.value);
        EXPECT_EQ((++member).key(), "Rec_Deleted");
        EXPECT_EQ(member.value(), "1");
    }
}

} // namespace
