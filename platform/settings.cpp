/*
 * Reads and writes the runtime's INI settings through one QSettings object guarded by a mutex, so
 * any thread may use one Settings. Reads fall back to each key's built-in default, and writes are
 * synced to disk at once. settings() hands out an installed replacement when there is one, else
 * one process-wide object opened at the default path.
 */
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace platform {

Settings::Settings(const QString &iniPath)
    : store_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::path() const
{
    QMutexLocker lock(&mutex_);
    return store_->fileName();
}

QString Settings::text(const SettingKey &key) const
{
    QMutexLocker lock(&mutex_);
    // The key's default is handed to QSettings::value, which returns it only when the key is
    // absent from the file.
    return store_->value(QString::fromLatin1(key.name), QString::fromUtf8(key.defaultValue)).toString();
}

int Settings::integer(const SettingKey &key) const
{
    bool ok = false;
    // Whitespace is trimmed, so " 30 " reads as 30, while "soon" fails to parse and the default is
    // parsed instead.
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : QString::fromUtf8(key.defaultValue).toInt();
}

bool Settings::contains(const QString &name) const
{
    QMutexLocker lock(&mutex_);
    return store_->contains(name);
}

void Settings::setValue(const QString &name, const QVariant &value)
{
    QMutexLocker lock(&mutex_);
    store_->setValue(name, value);
    // Synced at once, so a Settings opened later on the same file reads the value.
    store_->sync();
}

QString defaultSettingsPath()
{
    const QString fromEnvironment = qEnvironmentVariable("MORVANE_SETTINGS");
    // An empty variable counts as unset.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("morvane.ini"));
}

Settings &settings()
{
    // The hook is checked on every call, so a scoped replacement takes effect while it lives, even
    // after the process settings were opened.
    if (Settings *installed = SettingsHook::get())
        return *installed;
    static Settings processSettings(defaultSettingsPath());
    return processSettings;
}

} // namespace platform
