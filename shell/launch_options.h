#pragma once
// What the command line and the environment add to a start:
//   --offline-config FILE   the offline configuration file to read instead
//                           of the one beside the program (for a user who
//                           cannot write there); $MORVANE_OFFLINE_CONFIG
//                           does the same, the option wins;
//   --screenshot FILE       saves the first form a project shows as a PNG,
//                           then ends the run (how `make run` works without
//                           a display);
//   --help, --version       print the usage or the version and end the run
//                           (no window system needed).

#include <QString>
#include <QStringList>

#include <optional>

namespace shell {

inline constexpr const char *kOfflineConfigVariable = "MORVANE_OFFLINE_CONFIG";
// The version the program reports (the profile shows it too).
inline constexpr const char *kProgramVersion = "1.1.0.372";

struct TLaunchOptions {
    // Empty: the configuration file beside the program.
    QString offlineConfigPath;
    QString screenshotPath;
};

struct TLaunchOptionsResult {
    std::optional<TLaunchOptions> options;
    // Why the arguments were refused (with the usage), when they were.
    QString error;
    // Set for --help and --version: what to print before ending the run
    // successfully (options is then empty).
    QString printAndEnd;
};

// arguments: the program's arguments, the program name first.
TLaunchOptionsResult ParseLaunchOptions(const QStringList &arguments, const QString &offlineConfigFromEnvironment);

} // namespace shell
