// The contact list for scripts: the address book's contacts reach the
// device manager's list whole, on the main thread, before the script's
// follow-up routine runs; a refusal is told and the routine still runs.

#include "shell/contacts_reader.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/services/mv_device_manager.h"
#include "languages/app_scripter.h"
#include "platform/scripted_dialogs.h"
#include "platform/tasks.h"
#include "shell/address_book.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using shell::TAddressBookContact;

// Answers permission at once with the grant and reason the test set, and hands out the contacts it
// set, so tests can steer both branches.
class FakeAddressBook final : public shell::IAddressBook {
public:
    bool grant = true;
    QString reason;
    std::vector<TAddressBookContact> contacts;

    void RequestPermission(const PermissionAnswer &answer, const Rationale &) override { answer(grant, reason); }
    std::vector<TAddressBookContact> AllContacts() override { return contacts; }
};

class ContactsReader : public ::testing::Test {
protected:
    // The runner records each routine name and the list's text at the moment it runs, which shows
    // whether the list was filled before the call.
    ContactsReader()
        : reader([this](const QString &name) {
              calls << name;
              listWhenCalled = deviceManager->ContactsList().Text();
          })
    {
    }

    // Lets the task and its hand-over to the main thread finish.
    void settle()
    {
        // Order matters: the pool task must finish and post its hand-over before the event loop
        // runs it.
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }

    FakeAddressBook book;
    // Scoped keeps the fake installed while the fixture lives, so AddressBook() in the reader
    // returns it.
    shell::AddressBookHook::Scoped bookInPlace{book};
    platform::ScriptedDialogs dialogs;
    // Dialog messages go to the scripted dialogs, where the tests read them through messages().
    platform::ScopedDialogs dialogsInPlace{dialogs};
    std::unique_ptr<host::TmvDeviceManager> deviceManager = std::make_unique<host::TmvDeviceManager>();
    QStringList calls;
    QString listWhenCalled;
    shell::TContactsReader reader;
};

TEST_F(ContactsReader, GrantedFillsOneLinePerContactBeforeTheRoutineRuns)
{
    // The second contact has an empty first name, which gives the line with leading blanks checked
    // below.
    book.contacts = {{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QString(), QStringLiteral("Hopper")}};
    // A stale line shows that the list is cleared and not appended to.
    deviceManager->ContactsList().Add(QStringLiteral("from before"));
    deviceManager->CallOnAfterListProcName = QStringLiteral("ContactsReady");
    reader.GetContact(*deviceManager);
    settle();
    EXPECT_EQ(calls, QStringList{QStringLiteral("ContactsReady")});
    // An empty first name leaves the two blanks at the start.
    EXPECT_EQ(listWhenCalled, QStringLiteral("Ada  Lovelace\r\n  Hopper\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactsReader, RefusedTellsTheReasonAndTheRoutineRunsOnAnEmptyList)
{
    book.grant = false;
    book.reason = QStringLiteral("Blocked by policy");
    // The stale line must be gone even on a refusal, because the list is cleared before the
    // message is told.
    deviceManager->ContactsList().Add(QStringLiteral("from before"));
    deviceManager->CallOnAfterListProcName = QStringLiteral("ContactsReady");
    reader.GetContact(*deviceManager);
    settle();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("You have no access to Address Book. Reason: Blocked by policy")});
    EXPECT_EQ(calls, QStringList{QStringLiteral("ContactsReady")});
    EXPECT_EQ(listWhenCalled, QString());
}

TEST_F(ContactsReader, WithoutARoutineNameTheListIsFilledAndNothingRuns)
{
    book.contacts = {{QStringLiteral("Grace"), QStringLiteral("Hopper")}};
    // No CallOnAfterListProcName is set, so the empty routine name skips the runner.
    reader.GetContact(*deviceManager);
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(deviceManager->ContactsList().Count(), 1);
}

TEST_F(ContactsReader, ADeviceManagerFreedMeanwhileGetsNothing)
{
    book.contacts = {{QStringLiteral("Grace"), QStringLiteral("Hopper")}};
    deviceManager->CallOnAfterListProcName = QStringLiteral("ContactsReady");
    reader.GetContact(*deviceManager);
    // The manager is freed after the task started but before the event loop runs the hand-over, so
    // the QPointer is null when listReady runs.
    deviceManager.reset();
    settle();
    EXPECT_TRUE(calls.isEmpty());
}

TEST(DesktopAddressBook, RefusesWithItsReason)
{
    // No fake is installed here, so AddressBook() falls back to the desktop book, which refuses
    // with kNoDesktopAddressBook.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs dialogsInPlace{dialogs};
    host::TmvDeviceManager deviceManager;
    int calls = 0;
    shell::TContactsReader reader([&calls](const QString &) { ++calls; });
    deviceManager.CallOnAfterListProcName = QStringLiteral("ContactsReady");
    reader.GetContact(deviceManager);
    platform::waitForTasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{shell::kNoAccessToAddressBook + shell::kNoDesktopAddressBook});
    // The routine still runs once after the refusal.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deviceManager.ContactsList().Count(), 0);
}

// A script asks its device manager for the contacts and names a routine of
// its own, which the active scripter runs once the list is there; a name
// the script does not define is ignored.
class ContactsForAScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::InitScriptHost();
        // Registers the reader with the host so that the script's D.GetAddressBookContacts reaches
        // it.
        host::ContactsReaderHook::install(&reader);
    }
    void TearDown() override
    {
        // Unhooks the reader before freeing the scripter and the device manager, and releases the
        // host last.
        host::ContactsReaderHook::install(nullptr);
        scripter.reset();
        deviceManager.reset();
        host::ReleaseScriptHost();
    }

    QString run(const QString &routineName)
    {
        // Each run makes a fresh scripter and device manager, so two runs in one test share no
        // state.
        scripter = std::make_unique<KSTScripter>(slPascal);
        host::MrvApp()->PrepareScripter(*scripter, nullptr, QString());
        deviceManager = std::make_unique<host::TmvDeviceManager>();
        scripter->AddObject(QStringLiteral("D"), deviceManager.get());
        // The main block sets Seen and asks for the contacts, naming the routine; Ready overwrites
        // Seen with the list text, and Got reports Seen after the hand-over.
        scripter->CurrentScript->SetSourceText(QStringLiteral(R"(var Seen;
procedure Ready;
begin
  Seen := 'ready: ' + D.ContactsList.Text;
end;
function Got: string;
begin
  Result := Seen;
end;
begin
  Seen := 'not called';
  D.GetAddressBookContacts('%1');
end.)")
                                                   .arg(routineName));
        // Made active before running, because the default runner calls the routine in the
        // application object's active scripter.
        host::MrvApp()->SetActiveScripter(scripter.get());
        scripter->CurrentScript->Compile();
        scripter->Execute();
        // The main block's request completes only after the task and the main-thread hand-over
        // have run.
        platform::waitForTasks();
        QCoreApplication::processEvents();
        return engine::VariantToStr(scripter->ExecuteSubroutine(QStringLiteral("Got")));
    }

    FakeAddressBook book;
    shell::AddressBookHook::Scoped bookInPlace{book};
    shell::TContactsReader reader;
    std::unique_ptr<host::TmvDeviceManager> deviceManager;
    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(ContactsForAScript, TheNamedRoutineOfTheActiveScriptRunsOnTheFilledList)
{
    book.contacts = {{QStringLiteral("Ada"), QStringLiteral("Lovelace")}};
    EXPECT_EQ(run(QStringLiteral("Ready")), QStringLiteral("ready: Ada  Lovelace\r\n"));
    // Missing is not defined in the script, so Seen keeps the value the main block gave it.
    EXPECT_EQ(run(QStringLiteral("Missing")), QStringLiteral("not called"));
}

} // namespace
