// Membership in the cloud's member lists: whole GUIDs only.

#include "host/app/api/member_list.h"

#include <gtest/gtest.h>

namespace {

TEST(MemberList, OnlyAWholeGUIDIsAMember)
{
    const QString list = QStringLiteral("A11CE000-0000-4000-8000-000000000001; B0B00000-0000-4000-8000-000000000002;");
    struct Case {
        const char *guid;
        bool member;
    };
    const Case cases[] = {
        {"A11CE000-0000-4000-8000-000000000001", true},
        {"b0b00000-0000-4000-8000-000000000002", true},
        {" B0B00000-0000-4000-8000-000000000002 ", true},
        // A part of a GUID, an empty or blank text, and the separators are
        // no members.
        {"A11CE000", false},
        {"0000-4000-8000-000000000001", false},
        {"", false},
        {"  ", false},
        {";", false},
        {"A11CE000-0000-4000-8000-000000000001; B0B00000-0000-4000-8000-000000000002", false},
        {"C0000000-0000-4000-8000-000000000003", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host::ListHasMember(list, QString::fromLatin1(c.guid)), c.member) << c.guid;
}

TEST(MemberList, EmptyPiecesAreDropped)
{
    EXPECT_EQ(host::MemberGUIDs(QStringLiteral("a;b;")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(host::MemberGUIDs(QStringLiteral(" ; a ;;, b")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(host::MemberGUIDs(QString()).isEmpty());
}

} // namespace
