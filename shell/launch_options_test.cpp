/*
 * Checks launch option parsing in two ways. A parameterised table calls ParseLaunchOptions
 * directly with arguments and an environment path, then compares either the chosen paths or the
 * refusal text. A second test starts the built program as a child process without a window system
 * and checks that --help and --version print and exit with 0, while an unknown option exits with
 * 2.
 */
#include "shell/launch_options.h"

#include "shell/testsupport/offline_project.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct LaunchCase {
    const char *name;
    QStringList arguments;
    // Passed as offlineConfigFromEnvironment; the process environment itself is not changed.
    const char *environment;
    // Empty when the arguments are refused.
    const char *config;
    const char *screenshot;
    // Part of the refusal.
    const char *error;
};

class LaunchOptionsTable : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchOptionsTable, ReadsTheOptionsAndTheEnvironment)
{
    const LaunchCase &row = GetParam();
    // The parser takes its first argument as the program name, so the rows start from the second
    // argument. Without this, a row's first option would be skipped.
    QStringList arguments{QStringLiteral("morvane")};
    arguments << row.arguments;
    const shell::TLaunchOptionsResult result = shell::ParseLaunchOptions(arguments, QString::fromUtf8(row.environment));
    // A non-empty error selects the refusal branch, and the row's config and screenshot are then
    // not compared.
    if (row.error[0]) {
        EXPECT_FALSE(result.options.has_value());
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(row.error))) << result.error.toStdString();
        // Every refusal must carry the usage line as well as its own reason.
        EXPECT_TRUE(result.error.contains(QStringLiteral("Usage: morvane"))) << result.error.toStdString();
        return;
    }
    ASSERT_TRUE(result.options.has_value()) << result.error.toStdString();
    EXPECT_EQ(result.options->offlineConfigPath, QString::fromUtf8(row.config));
    EXPECT_EQ(result.options->screenshotPath, QString::fromUtf8(row.screenshot));
}

// The last lambda turns each row's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, LaunchOptionsTable,
    ::testing::Values(
        LaunchCase{"nothing", {}, "", "", "", ""},
        LaunchCase{"environment", {}, "/home/u/run.cfg", "/home/u/run.cfg", "", ""},
        LaunchCase{"option_wins", {"--offline-config", "/opt/p.cfg"}, "/home/u/run.cfg", "/opt/p.cfg", "", ""},
        LaunchCase{"option_with_equals", {"--offline-config=/opt/p.cfg", "--screenshot", "s.png"}, "", "/opt/p.cfg",
                   "s.png", ""},
        LaunchCase{"unknown", {"--colour"}, "", "", "", "Unknown option 'colour'"},
        LaunchCase{"stray_argument", {"project.json"}, "", "", "", "Unexpected argument: project.json"},
        LaunchCase{"missing_value", {"--offline-config"}, "", "", "", "Missing value after '--offline-config'"},
        LaunchCase{"empty_value", {"--offline-config="}, "", "", "", "--offline-config needs a file name"}),
    [](const auto &info) { return std::string(info.param.name); });

// --help and --version end the run at once and successfully, also where
// no window system is there; an unknown option is still refused.
TEST(LaunchOptions, HelpAndVersionPrintAndEndSuccessfully)
{
    // Each row gives the arguments, the expected exit code, the start of standard output and a
    // text that standard error must contain. An empty text skips its check.
    const struct {
        QStringList arguments;
        int exitCode;
        const char *printed;
        const char *refused;
    } rows[] = {
        {{QStringLiteral("--help")}, 0, "Usage: morvane", ""},
        {{QStringLiteral("--version")}, 0, "morvane 1.1.0.372", ""},
        {{QStringLiteral("--screenshot"), QStringLiteral("x.png"), QStringLiteral("--version")}, 0, "morvane 1.", ""},
        {{QStringLiteral("--colour")}, 2, "", "Unknown option 'colour'"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, a child that tried to open a
        // window system would fail. So these rows show that printing and refusing end before one
        // is needed.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(shell_test::MorvaneProgram(), row.arguments);
        // A child that does not end within 60 seconds stops the test at this row, and the later
        // rows do not run.
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.exitCode);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        if (row.printed[0]) {
            // Output must begin with the expected text. The third row shows that --version after
            // --screenshot still prints the version line.
            EXPECT_TRUE(out.startsWith(QString::fromLatin1(row.printed))) << out.toStdString() << err.toStdString();
        }
        if (row.refused[0]) {
            // Refusals are written to standard error, not standard output.
            EXPECT_TRUE(err.contains(QString::fromLatin1(row.refused))) << err.toStdString();
        }
    }
}

} // namespace
