#pragma once
// TmvDeviceManager: the device functions scripts may ask for. This platform
// has no vibration motor and no battery to report; the address book is read
// by the main form, which the device manager asks through an installed hook.

#include "services/cloud/installed_hook.h"
#include "toolkit/data/string_list.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace host {

class TmvDeviceManager;

// The main form's part: reads the address book into the manager's
// ContactsList, then runs its CallOnAfterListProcName routine when the
// active scripter has it. Installed by the main form.
class IContactsReader {
public:
    virtual ~IContactsReader();
    virtual void GetContact(TmvDeviceManager &deviceManager) = 0;
};
using ContactsReaderHook = services::InstalledHook<IContactsReader>;

class TmvDeviceManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStringList *ContactsList READ contactsListObject)
    Q_PROPERTY(QString CallOnAfterListProcName MEMBER CallOnAfterListProcName)

public:
    Q_INVOKABLE explicit TmvDeviceManager(QObject *owner = nullptr);

    // No effect on this platform.
    Q_INVOKABLE void Vibrate(int VibrationTimeInMs);
    // Empty on this platform.
    Q_INVOKABLE QString BatteryStatus();
    // Keeps the routine name and asks the main form (when one is there) to
    // fill ContactsList.
    Q_INVOKABLE void GetAddressBookContacts(const QString &OnAfterListProc);

    // Created on first use, owned by the manager.
    toolkit::TStringList &ContactsList();
    QString CallOnAfterListProcName;

private:
    toolkit::TStringList *contactsListObject() { return &ContactsList(); }
    QPointer<toolkit::TStringList> contactsList_;
};

} // namespace host
