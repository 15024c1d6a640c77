/*
 * Turns the program's arguments and a path taken from the environment into a TLaunchOptionsResult
 * that carries one outcome: the options to run with, a refusal that ends with the usage line, or a
 * text to print before ending. ParseLaunchOptions registers four options on a QCommandLineParser
 * and then checks, in a fixed order, parse errors, --help, --version, stray positional arguments
 * and an empty --offline-config value. The first check that applies returns at once. helpText
 * builds the long help from kUsage and the name of the environment variable.
 */
#include "shell/launch_options.h"

#include <QCommandLineParser>

namespace shell {

namespace {

// Every refusal has this line appended, so each error text contains "Usage: morvane" as well as
// its reason.
const QString kUsage = QStringLiteral("Usage: morvane [--offline-config FILE] [--screenshot FILE]");

QString helpText()
{
    // %1 is filled with kOfflineConfigVariable, so the help names the same variable that the
    // caller reads.
    return kUsage + QStringLiteral("\n\n"
                                   "Without options the program signs a user in to the cloud named in its\n"
                                   "settings file (morvane.ini beside it, or $MORVANE_SETTINGS), unless an\n"
                                   "offline configuration file names a local project to run.\n\n"
                                   "  --offline-config FILE  the offline configuration file to read instead of\n"
                                   "                         the one beside the program ($%1 does the same)\n"
                                   "  --screenshot FILE      save the first form a project shows as a PNG, then end\n"
                                   "  --help                 print this text and end\n"
                                   "  --version              print the version and end\n")
                        .arg(QString::fromLatin1(kOfflineConfigVariable));
}
} // namespace

TLaunchOptionsResult ParseLaunchOptions(const QStringList &arguments, const QString &offlineConfigFromEnvironment)
{
    QCommandLineParser parser;
    const QCommandLineOption offlineConfig(QStringLiteral("offline-config"),
                                           QStringLiteral("The offline configuration file."), QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the first form shown as a PNG and end."),
                                        QStringLiteral("FILE"));
    // Help and version are plain options, so the parser only records them and the caller does the
    // printing and ending.
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Print the usage and end."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and end."));
    parser.addOption(offlineConfig);
    parser.addOption(screenshot);
    parser.addOption(help);
    parser.addOption(version);

    TLaunchOptionsResult result;
    // parse() reports an unknown option or a missing value through errorText instead of ending the
    // process, e.g. "--colour" gives "Unknown option 'colour'." followed by the usage.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText() + u'\n' + kUsage;
        return result;
    }
    // Help is checked before version, and both before the stray-argument and empty-value checks.
    // So "--screenshot x.png --version" still prints the version.
    if (parser.isSet(help)) {
        result.printAndEnd = helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.printAndEnd = QStringLiteral("morvane %1\n").arg(QString::fromLatin1(kProgramVersion));
        return result;
    }
    // Only the first stray argument is named, e.g. "project.json" gives "Unexpected argument:
    // project.json" plus the usage.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Unexpected argument: %1\n%2").arg(parser.positionalArguments().first(), kUsage);
        return result;
    }
    TLaunchOptions options;
    // The option wins over the environment. With "/opt/p.cfg" on the command line and
    // "/home/u/run.cfg" from the environment, the option's path is kept; with neither, the path
    // stays empty.
    options.offlineConfigPath =
        parser.isSet(offlineConfig) ? parser.value(offlineConfig) : offlineConfigFromEnvironment;
    options.screenshotPath = parser.value(screenshot);
    // "--offline-config=" parses with an empty value. Without this check, the empty path would
    // mean the file beside the program, as if no option had been given.
    if (parser.isSet(offlineConfig) && options.offlineConfigPath.isEmpty()) {
        result.error = QStringLiteral("--offline-config needs a file name\n") + kUsage;
        return result;
    }
    result.options = options;
    return result;
}

} // namespace shell
