#pragma once
// This installation's own key for the saved login: made at random the first
// time it is needed and kept in a file only its owner may read (mode 0600),
// so that a copied "voz.dat" opens nowhere else.

#include <QString>

namespace services {

// The key file of the settings (login/key_file), else "voz.key" in AppPath.
QString SavedLoginKeyFilePath();
// The key text (32 characters), creating the file when it does not exist or
// does not hold a key. Raises EFCreateError when the file cannot be written.
QString SavedLoginKey();

} // namespace services
