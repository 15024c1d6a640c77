#pragma once
// Which mail addresses the registration form accepts: the endings an address
// must contain (the list check), the endings its domain must end with (the
// format check) and the hint under the mail edit naming the providers. The
// program's own table is built in; the setting account/accepted_mails_file
// names a JSON data file that replaces it (tests use reserved test domains):
//
//   {"contains": ["@example.com", ...], "domainEndings": ["example.com", ...],
//    "hint": "English|Türkçe"}

#include "platform/settings.h"

#include <QString>
#include <QStringList>

namespace shell {

inline constexpr platform::SettingKey kAcceptedMailsFile{"account/accepted_mails_file", ""};

struct TAcceptedMails {
    // An address passes the list check when it contains one of these
    // (exact case).
    QStringList contains;
    // The text after the "@" must end with one of these (case ignored).
    QStringList domainEndings;
    // Bilingual hint shown under the mail edit.
    QString hint;
};

const TAcceptedMails &DefaultAcceptedMails();
// Reads a data file; raises EAccountSetupError naming the file and the
// reason when it cannot be read or lacks a list.
TAcceptedMails LoadAcceptedMails(const QString &path);
// The data file of the setting when one is named, else the built-in table.
TAcceptedMails AcceptedMails();

} // namespace shell
