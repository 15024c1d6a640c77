#include "shell/launch_options.h"

#include <QCommandLineParser>

namespace shell {

namespace {

const QString kUsage = QStringLiteral("Usage: morvane [--offline-config FILE] [--screenshot FILE]");

} // namespace

TLaunchOptionsResult ParseLaunchOptions(const QStringList &arguments, const QString &offlineConfigFromEnvironment)
{
    QCommandLineParser parser;
    const QCommandLineOption offlineConfig(QStringLiteral("offline-config"),
                                           QStringLiteral("The offline configuration file."), QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the first form shown as a PNG and end."),
                                        QStringLiteral("FILE"));
    parser.addOption(offlineConfig);
    parser.addOption(screenshot);

    TLaunchOptionsResult result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText() + u'\n' + kUsage;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Unexpected argument: %1\n%2").arg(parser.positionalArguments().first(), kUsage);
        return result;
    }
    TLaunchOptions options;
    options.offlineConfigPath =
        parser.isSet(offlineConfig) ? parser.value(offlineConfig) : offlineConfigFromEnvironment;
    options.screenshotPath = parser.value(screenshot);
    if (parser.isSet(offlineConfig) && options.offlineConfigPath.isEmpty()) {
        result.error = QStringLiteral("--offline-config needs a file name\n") + kUsage;
        return result;
    }
    result.options = options;
    return result;
}

} // namespace shell
