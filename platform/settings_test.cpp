/*
 * Tests the settings against INI files in temporary folders. It covers defaults for absent files
 * and keys, stored values winning over defaults, the fallback for stored text that is not a
 * number, the environment variable that names the file, and a scoped replacement of the process
 * settings.
 */
#include "platform/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::SettingKey;
using platform::Settings;

namespace {
constexpr SettingKey kHost{"network/probe_host", "cloud.example"};
// The default is text, as in the INI file; integer() parses it, so this key reads as 2000 when
// unset.
constexpr SettingKey kTimeout{"network/timeout_ms", "2000"};
} // namespace

TEST(SettingsTest, MissingFileAndKeysGiveTheBuiltInDefaults)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("absent.ini")));
    EXPECT_EQ(settings.text(kHost), QStringLiteral("cloud.example"));
    EXPECT_EQ(settings.integer(kTimeout), 2000);
}

TEST(SettingsTest, StoredValuesWinAndBadNumbersFallBackToTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morvane.ini"));
    {
        // The writer lives in its own block and is gone before the reader opens the same file, so
        // the reader sees only what reached the disk.
        Settings writer(path);
        writer.setValue(QStringLiteral("network/probe_host"), QStringLiteral("127.0.0.1"));
        // A stored text that is not a number, so integer() must fall back to the default.
        writer.setValue(QStringLiteral("network/timeout_ms"), QStringLiteral("soon"));
    }
    Settings reader(path);
    EXPECT_EQ(reader.text(kHost), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reader.integer(kTimeout), 2000);
}

TEST(SettingsTest, EnvironmentVariableNamesTheFile)
{
    qputenv("MORVANE_SETTINGS", "/tmp/elsewhere/runtime.ini");
    EXPECT_EQ(platform::defaultSettingsPath(), QStringLiteral("/tmp/elsewhere/runtime.ini"));
    // Unset again so that the second check and later tests see the default path.
    qunsetenv("MORVANE_SETTINGS");
    EXPECT_TRUE(platform::defaultSettingsPath().endsWith(QStringLiteral("/morvane.ini")));
}

TEST(SettingsTest, ScopedSettingsReplaceTheProcessSettingsForTheirLifetime)
{
    QTemporaryDir dir;
    Settings local(dir.filePath(QStringLiteral("local.ini")));
    local.setValue(QStringLiteral("network/probe_host"), QStringLiteral("10.1.1.1"));
    {
        platform::ScopedSettings installed(local);
        EXPECT_EQ(platform::settings().text(kHost), QStringLiteral("10.1.1.1"));
    }
    // Once installed is gone, settings() no longer hands out local.
    EXPECT_NE(&platform::settings(), &local);
}
