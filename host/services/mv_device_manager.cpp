#include "host/services/mv_device_manager.h"

namespace host {

IContactsReader::~IContactsReader() = default;

TmvDeviceManager::TmvDeviceManager(QObject *owner) : QObject(owner) {}

void TmvDeviceManager::Vibrate(int VibrationTimeInMs) { Q_UNUSED(VibrationTimeInMs); }

QString TmvDeviceManager::BatteryStatus() { return QString(); }

void TmvDeviceManager::GetAddressBookContacts(const QString &OnAfterListProc)
{
    CallOnAfterListProcName = OnAfterListProc;
    if (IContactsReader *reader = ContactsReaderHook::get())
        reader->GetContact(*this);
}

} // namespace host
