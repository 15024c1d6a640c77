#pragma once
// What the command line and the environment add to a start:
//   --offline-config FILE   the offline configuration file to read instead
//                           of the one beside the program (for a user who
//                           cannot write there); $MORVANE_OFFLINE_CONFIG
//                           does the same, the option wins;
//   --screenshot FILE       saves the first form a project shows as a PNG,
//                           then ends the run (how `make run` works without
//                           a display).

#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

inline constexpr const char *kOfflineConfigVariable = "MORVANE_OFFLINE_CONFIG";

struct TLaunchOptions {
    // Empty: the configuration file beside the program.
    QString offlineConfigPath;
    QString screenshotPath;
};

struct TLaunchOptionsResult {
    std::optional<TLaunchOptions> options;
    // Why the arguments were refused (with the usage), when they were.
    QString error;
};

// arguments: the program's arguments, the program name first.
TLaunchOptionsResult ParseLaunchOptions(const QStringList &arguments, const QString &offlineConfigFromEnvironment);

} // namespace shell
