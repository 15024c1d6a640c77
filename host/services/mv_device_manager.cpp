/*
 * Vibration and battery give nothing on this platform. An address-book request keeps the routine
 * name and passes the manager to the installed contacts reader, when there is one.
 */
#include "host/services/mv_device_manager.h"

#include "host/services/owned_string_list.h"

namespace host {

IContactsReader::~IContactsReader() = default;

TmvDeviceManager::TmvDeviceManager(QObject *owner) : QObject(owner) {}

toolkit::TStringList &TmvDeviceManager::ContactsList() { return OwnedStringList(contactsList_, *this); }

void TmvDeviceManager::Vibrate(int VibrationTimeInMs) { Q_UNUSED(VibrationTimeInMs); }

QString TmvDeviceManager::BatteryStatus() { return QString(); }

void TmvDeviceManager::GetAddressBookContacts(const QString &OnAfterListProc)
{
    // Creates the list first, so the reader fills a list that already exists.
    ContactsList();
    CallOnAfterListProcName = OnAfterListProc;
    if (IContactsReader *reader = ContactsReaderHook::get())
        reader->GetContact(*this);
}

} // namespace host
