/*
 * Checks the session globals and the selected-record info that scripts read: the fixed device
 * text, the client info text with and without its parts, the declared properties of TPSelectedInfo
 * and their order, which kinds SetSelectedInfo fills, and the thread JSON built from the linked
 * GUIDs. The tests share no fixture; each builds its own TPSelectedInfo.
 */
#include "services/selected_info.h"
#include "services/session_globals.h"

#include <QMetaProperty>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace services;

TEST(SessionGlobalsTest, DeviceTextIsTheThreeFixedTextsJoinedByBars)
{
    // The device model put into UserInfo is also the first of the three bar-separated parts of
    // DeviceInfoText.
    SetWindowsDeviceInfo();
    EXPECT_EQ(UserInfo.uDeviceModel, QStringLiteral("Windows Machine"));
    EXPECT_EQ(DeviceInfoText, QStringLiteral("Windows Machine|WinVersion|WinID"));
}

TEST(SessionGlobalsTest, ClientInfoTextWithAndWithoutAddressAndSize)
{
    // The address sits between the brackets even when it is empty, as the second case shows; the
    // size follows XX and is closed by " SS" only when one is given.
    EXPECT_EQ(FormatClientInfoText(QStringLiteral("81.2.3.4"), 4096), QStringLiteral("WNRE:[81.2.3.4] XX4096 SS"));
    EXPECT_EQ(FormatClientInfoText(QString(), 4096), QStringLiteral("WNRE:[] XX4096 SS"));
    EXPECT_EQ(FormatClientInfoText(QStringLiteral("81.2.3.4"), std::nullopt), QStringLiteral("WNRE:[81.2.3.4] XX"));
}

TEST(SelectedInfoTest, ScriptsSeeThirtyNineFieldsInKindOrder)
{
    TPSelectedInfo info;
    const QMetaObject *meta = info.metaObject();
    // propertyOffset skips the properties inherited from QObject, so the count and the indices
    // below are the ones the class declares itself, in declaration order.
    const int first = meta->propertyOffset();
    ASSERT_EQ(meta->propertyCount() - first, 39);
    EXPECT_STREQ(meta->property(first).name(), "Rec_Customer_GUID");
    EXPECT_STREQ(meta->property(first + 3).name(), "Rec_Employee_GUID");
    EXPECT_STREQ(meta->property(first + 38).name(), "Rec_Pollex_Name");
    // setProperty returns true only for a declared property, so this shows the field can be
    // written by name and that the write lands in the member.
    EXPECT_TRUE(info.setProperty("Rec_Item_Code", QStringLiteral("IT-1")));
    EXPECT_EQ(info.Rec_Item_Code, QStringLiteral("IT-1"));
}

TEST(SelectedInfoTest, SetSelectedInfoFillsTheKindsFieldsOnly)
{
    TPSelectedInfo info;
    // Member pointers let one loop set each kind and check its GUID field; kinds 6 and 12 have no
    // entry here.
    const struct {
        int kind;
        const QString TPSelectedInfo::*guid;
    } kinds[] = {
        {1, &TPSelectedInfo::Rec_Item_GUID},     {2, &TPSelectedInfo::Rec_Product_GUID},
        {3, &TPSelectedInfo::Rec_Customer_GUID}, {4, &TPSelectedInfo::Rec_Task_GUID},
        {5, &TPSelectedInfo::Rec_Employee_GUID}, {7, &TPSelectedInfo::Rec_Type_GUID},
        {8, &TPSelectedInfo::Rec_Member_GUID},   {9, &TPSelectedInfo::Rec_Group_GUID},
        {10, &TPSelectedInfo::Rec_Master_GUID},  {11, &TPSelectedInfo::Rec_Activity_GUID},
        {13, &TPSelectedInfo::Rec_BaseCustom_GUID}, {14, &TPSelectedInfo::Rec_Thread_GUID},
        {15, &TPSelectedInfo::Rec_Pollex_GUID},
    };
    for (const auto &k : kinds) {
        SetSelectedInfo(info, k.kind, QStringLiteral("G%1").arg(k.kind), QStringLiteral("C"), QStringLiteral("N"));
        EXPECT_EQ(info.*(k.guid), QStringLiteral("G%1").arg(k.kind)) << k.kind;
    }
    EXPECT_EQ(info.Rec_Thread_Code, QStringLiteral("C"));
    EXPECT_EQ(info.Rec_Thread_Name, QStringLiteral("N"));

    // The JSON holds only the eleven linked GUIDs, so this snapshot shows whether the out-of-range
    // kinds below write any of them, but not whether they touch codes or names.
    const QString before = SelectedInfoThreadJSON(info);
    for (int kind : {0, 6, 12, 16, -1})
        SetSelectedInfo(info, kind, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"));
    EXPECT_EQ(SelectedInfoThreadJSON(info), before);

    ClearSelectedInfo(info);
    EXPECT_TRUE(info.Rec_Pollex_Name.isEmpty());
    EXPECT_TRUE(info.Rec_Customer_GUID.isEmpty());
}

TEST(SelectedInfoTest, ThreadJSONListsElevenLinksWithoutBraces)
{
    TPSelectedInfo info;
    EXPECT_EQ(SelectedInfoThreadJSON(info),
              QStringLiteral("\"Thread_Customer_GUID\":\"\",\"Thread_Employee_GUID\":\"\",\"Thread_Item_GUID\":\"\","
                             "\"Thread_Product_GUID\":\"\",\"Thread_Task_GUID\":\"\",\"Thread_Group_GUID\":\"\","
                             "\"Thread_Member_GUID\":\"\",\"Thread_Type_GUID\":\"\",\"Thread_Master_GUID\":\"\","
                             "\"Thread_Activity_GUID\":\"\",\"Thread_Pollex_GUID\":\"\""));

    const QString guid = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    SetSelectedInfo(info, ftCustomers, guid, QString(), QString());
    EXPECT_TRUE(SelectedInfoThreadJSON(info).startsWith(
        QStringLiteral("\"Thread_Customer_GUID\":\"") + guid + QStringLiteral("\",")));

    // A text that is not a GUID cannot break out of its member.
    SetSelectedInfo(info, ftItems, QStringLiteral("x\",\"Thread_Pollex_GUID\":\"evil"), QString(), QString());
    // The text has no braces of its own, so it must be wrapped before it can be parsed as one
    // object.
    const QString object = QLatin1Char('{') + SelectedInfoThreadJSON(info) + QLatin1Char('}');
    const auto parsed = nlohmann::json::parse(object.toStdString());
    EXPECT_EQ(parsed.size(), 11u);
    EXPECT_EQ(parsed["Thread_Pollex_GUID"], "");
}
