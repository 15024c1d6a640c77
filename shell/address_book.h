#pragma once
// The address book the main form reads for scripts (the device manager's
// contact list): ask for permission, hear whether it was granted and why
// not, list the contacts with their first and last names.
//
// A desktop has no address book: DesktopAddressBook refuses with a reason.
// Tests install a fake.

#include "platform/installed_hook.h"

#include <QString>

#include <functional>
#include <vector>

namespace shell {

struct TAddressBookContact {
    QString FirstName;
    QString LastName;
};

class IAddressBook {
public:
    using PermissionAnswer = std::function<void(bool granted, const QString &message)>;
    // Shown when the platform wants the user told why before asking again;
    // the platform's follow-up is not offered (the request ends there).
    using Rationale = std::function<void()>;

    virtual ~IAddressBook();
    // Answers on the main thread, possibly before returning.
    virtual void RequestPermission(const PermissionAnswer &answer, const Rationale &rationale) = 0;
    // Every contact in the book's order. Called on a pool thread.
    virtual std::vector<TAddressBookContact> AllContacts() = 0;
};

class DesktopAddressBook final : public IAddressBook {
public:
    void RequestPermission(const PermissionAnswer &answer, const Rationale &rationale) override;
    std::vector<TAddressBookContact> AllContacts() override { return {}; }
};

inline const QString kNoDesktopAddressBook = QStringLiteral("This desktop has no address book");

// The installed address book; the desktop's when none is.
IAddressBook &AddressBook();
using AddressBookHook = platform::InstalledHook<IAddressBook>;

} // namespace shell
