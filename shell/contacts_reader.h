#pragma once
// Reads the address book into a device manager's contact list for a script,
// then runs the script's follow-up routine (the device manager's
// CallOnAfterListProcName) in the active scripter when it has one.
//
// The contacts are gathered on a pool thread into a list of their own and
// put into ContactsList on the main thread, so a script never sees the list
// half filled. A refusal is told to the user; the routine still runs, on an
// empty list.

#include "host/services/mv_device_manager.h"
#include "shell/address_book.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace shell {

inline const QString kContactsRationale = QStringLiteral("The app needs permission to list your contacts");
inline const QString kNoAccessToAddressBook = QStringLiteral("You have no access to Address Book. Reason: ");

class TContactsReader final : public host::IContactsReader {
public:
    // Runs a routine of the active scripter by name when it has it.
    using RunRoutine = std::function<void(const QString &name)>;

    // runRoutine: empty runs it in the application object's active scripter.
    explicit TContactsReader(RunRoutine runRoutine = {});

    void GetContact(host::TmvDeviceManager &deviceManager) override;
    void DisplayRationale();
    void PermissionRequested(const QString &message, bool accessGranted);

    // One line per contact: first name, two blanks, last name.
    static QStringList ContactLines(const std::vector<TAddressBookContact> &contacts);

private:
    static void listReady(const QPointer<host::TmvDeviceManager> &deviceManager, const RunRoutine &run,
                          const QStringList &lines, bool accessGranted, const QString &message);

    RunRoutine runRoutine_;
    QPointer<host::TmvDeviceManager> deviceManager_;
};

} // namespace shell
