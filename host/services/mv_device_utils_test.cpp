// The device manager's platform answers and its request to the main form,
// and the clipboard helper.
#include "host/services/mv_device_manager.h"
#include "host/services/mv_utils.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace host;

namespace {

// Acts as the main form: records which manager asked and adds one contact to its list.
class RecordingContactsReader final : public IContactsReader {
public:
    void GetContact(TmvDeviceManager &deviceManager) override
    {
        asked.push_back(&deviceManager);
        deviceManager.ContactsList().Add(QStringLiteral("Ayşe  Yılmaz"));
    }
    std::vector<TmvDeviceManager *> asked;
};

} // namespace

TEST(DeviceManager, HasNoDeviceFunctionsAndAsksTheMainFormForContacts)
{
    TmvDeviceManager manager;
    manager.Vibrate(500);
    EXPECT_EQ(manager.BatteryStatus(), QString());

    // No main form yet: the routine name is kept, nothing else happens.
    manager.GetAddressBookContacts(QStringLiteral("ShowContacts"));
    EXPECT_EQ(manager.CallOnAfterListProcName, QStringLiteral("ShowContacts"));
    EXPECT_EQ(manager.ContactsList().Count(), 0);

    RecordingContactsReader reader;
    // Installed only until the end of this test.
    ContactsReaderHook::Scoped installed{reader};
    manager.GetAddressBookContacts(QStringLiteral("Other"));
    // The reader is asked once per request, and with this manager.
    ASSERT_EQ(reader.asked.size(), 1u);
    EXPECT_EQ(reader.asked[0], &manager);
    EXPECT_EQ(manager.CallOnAfterListProcName, QStringLiteral("Other"));
    EXPECT_EQ(manager.ContactsList().toStringList(), QStringList{QStringLiteral("Ayşe  Yılmaz")});
    // A list a script freed is created again when next asked for.
    manager.ContactsList().deleteLater();
    // Sending DeferredDelete deletes the list now, and the manager's QPointer to it becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager.GetAddressBookContacts(QStringLiteral("Other"));
    // One name, not two: the reader filled a new, empty list rather than the freed one that
    // already held the name.
    EXPECT_EQ(manager.ContactsList().toStringList(), QStringList{QStringLiteral("Ayşe  Yılmaz")});
}

TEST(MvUtils, SaveToClipBoardPutsTextThatHoldsMoreThanBlanks)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->setText(QStringLiteral("before"));
    TMvUtils utils;
    // An empty string, spaces only, and mixed blanks with line breaks all leave the clipboard as
    // it was.
    for (const QString &blank : {QString(), QStringLiteral("   "), QStringLiteral(" \t\r\n ")}) {
        utils.SaveToClipBoard(blank);
        EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    }
    utils.SaveToClipBoard(QStringLiteral("  Sipariş #12\r\n"));
    // Text that holds more than blanks is stored as given, with leading spaces and CRLF kept.
    EXPECT_EQ(clipboard->text(), QStringLiteral("  Sipariş #12\r\n"));
}
