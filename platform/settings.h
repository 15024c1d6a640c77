#pragma once
// The runtime's settings: one INI file holding hosts, time-outs and every key
// the runtime would otherwise build in. The file is $MORVANE_SETTINGS when
// that is set, else "morvane.ini" beside the executable. A missing key reads
// as the default its user passes, which is the value the runtime always used,
// so an absent file changes nothing.

#include "platform/installed_hook.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

namespace platform {

// A setting and its built-in default, declared once by the code that reads it.
struct SettingKey {
    const char *name;  // "group/key"
    const char *defaultValue;
};

class Settings {
public:
    explicit Settings(const QString &iniPath);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    QString path() const;
    QString text(const SettingKey &key) const;
    // The default when the stored text is not a whole number.
    int integer(const SettingKey &key) const;
    bool contains(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);

private:
    mutable QMutex mutex_;
    std::unique_ptr<QSettings> store_;
};

// $MORVANE_SETTINGS, else morvane.ini beside the executable (or in the
// current directory when there is no application object).
QString defaultSettingsPath();

// The process-wide settings, opened at defaultSettingsPath() on first use.
Settings &settings();

using SettingsHook = InstalledHook<Settings>;
// Puts other settings in place for its own lifetime (tests, tools).
using ScopedSettings = SettingsHook::Scoped;

} // namespace platform
