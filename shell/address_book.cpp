/*
 * Gives the desktop's refusal with its reason, and returns the installed address book or else the
 * desktop's.
 */
#include "shell/address_book.h"

namespace shell {

IAddressBook::~IAddressBook() = default;

void DesktopAddressBook::RequestPermission(const PermissionAnswer &answer, const Rationale &)
{
    answer(false, kNoDesktopAddressBook);
}

IAddressBook &AddressBook() { return AddressBookHook::getOr<DesktopAddressBook>(); }

} // namespace shell
