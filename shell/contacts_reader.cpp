/*
 * Asks the installed address book for permission. On a pool task it then turns the contacts into
 * lines and hands them back to the main thread. There the device manager's list is replaced in one
 * update and the script's follow-up routine runs. The device manager is held through a QPointer,
 * so a manager freed before the hand-over gets nothing. The routine runner defaults to the
 * application object's active scripter.
 */
#include "shell/contacts_reader.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "platform/tasks.h"
#include "services/base_dialogs.h"
#include "shell/address_book.h"

namespace shell {

TContactsReader::TContactsReader(RunRoutine runRoutine) : runRoutine_(std::move(runRoutine))
{
    // With no runner given, the default looks up the application object at each call and does
    // nothing when there is none.
    if (!runRoutine_)
        runRoutine_ = [](const QString &name) {
            if (host::TMrvApp *app = host::MrvApp())
                app->RunActiveRoutine(name, {});
        };
}

QStringList TContactsReader::ContactLines(const std::vector<TAddressBookContact> &contacts)
{
    QStringList lines;
    lines.reserve(qsizetype(contacts.size()));
    for (const TAddressBookContact &contact : contacts)
        lines << contact.FirstName + QStringLiteral("  ") + contact.LastName;
    return lines;
}

void TContactsReader::GetContact(host::TmvDeviceManager &deviceManager)
{
    deviceManager_ = &deviceManager;
    // The device manager is stored first, because the answer may come before RequestPermission
    // returns and PermissionRequested reads it.
    AddressBook().RequestPermission(
        [this](bool granted, const QString &message) { PermissionRequested(message, granted); },
        [this] { DisplayRationale(); });
}

void TContactsReader::DisplayRationale() { services::BtMes(kContactsRationale); }

void TContactsReader::PermissionRequested(const QString &message, bool accessGranted)
{
    // The task and its hand-over take copies: the reader is not needed later.
    platform::startTask([deviceManager = deviceManager_, run = runRoutine_, message, accessGranted] {
        // A refusal never reads the book, so the lines come up empty.
        const QStringList lines = accessGranted ? ContactLines(AddressBook().AllContacts()) : QStringList();
        platform::runOnMain([deviceManager, run, lines, accessGranted, message] {
            listReady(deviceManager, run, lines, accessGranted, message);
        });
    });
}

void TContactsReader::listReady(const QPointer<host::TmvDeviceManager> &deviceManager, const RunRoutine &run,
                                const QStringList &lines, bool accessGranted, const QString &message)
{
    // The script may have freed its device manager meanwhile.
    if (!deviceManager)
        return;
    toolkit::TStringList &list = deviceManager->ContactsList();
    list.BeginUpdate();
    list.Clear();
    for (const QString &line : lines)
        list.Add(line);
    list.EndUpdate();
    if (!accessGranted)
        services::BtMes(kNoAccessToAddressBook + message);
    const QString routine = deviceManager ? deviceManager->CallOnAfterListProcName : QString();
    if (!routine.isEmpty())
        run(routine);
}

} // namespace shell
