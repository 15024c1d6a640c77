/*
 * Reads or creates this installation's random 32-character key in a key file. SavedLoginKey reuses
 * the file when its trimmed content is a valid key, narrowing loose permissions on the way.
 * Otherwise it writes a fresh key through QSaveFile with owner-only permissions and raises
 * EFCreateError when that fails.
 */
#include "services/cloud/installation_key.h"

#include "services/cloud/cloud_settings.h"
#include "services/errors.h"
#include "services/session_globals.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace services {

namespace {

constexpr int kKeyLength = 32;
const QString kKeyAlphabet =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

// Only the exact length and the 62 letters and digits are accepted; anything else causes the key
// to be replaced.
bool isKey(const QString &text)
{
    if (text.size() != kKeyLength)
        return false;
    for (const QChar c : text)
        if (!kKeyAlphabet.contains(c))
            return false;
    return true;
}

QString newKey()
{
    QString key;
    // The system generator draws from the operating system's secure source, and bounded(62) picks
    // each character uniformly.
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < kKeyLength; ++i)
        key += kKeyAlphabet[random->bounded(static_cast<int>(kKeyAlphabet.size()))];
    return key;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString SavedLoginKeyFilePath()
{
    const QString configured = platform::settings().text(kSavedLoginKeyFile).trimmed();
    if (!configured.isEmpty())
        return configured;
    // With no setting, the key sits beside the application, or in the current directory when
    // AppPath is empty.
    return QDir(AppPath.isEmpty() ? QDir::currentPath() : AppPath).filePath(QStringLiteral("voz.key"));
}

QString SavedLoginKey()
{
    const QString path = SavedLoginKeyFilePath();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QString key = QString::fromLatin1(existing.readAll()).trimmed();
        if (isKey(key)) {
            // With the owner's and the user's read and write bits masked out, any group or other
            // bit that is left causes the file to be reset to owner read/write.
            if ((existing.permissions() & ~kOwnerOnly & ~(QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
                existing.setPermissions(kOwnerOnly);
            return key;
        }
    }
    // A missing, unreadable or malformed file is replaced with a new key.
    const QString key = newKey();
    QSaveFile file(path);
    // The temporary file is owner-only before the key is written into it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) || file.write(key.toLatin1()) != kKeyLength
        || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    return key;
}

} // namespace services
