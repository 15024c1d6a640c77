/*
 * Runs an offline project inside the test process. SetUp makes the working folder current.
 * runProject writes project.json and run.cfg into the project folder, points the start-up
 * environment at that configuration, lets InitCloudMobileLib prepare the session, then hands over
 * to RunOfflineProject with the fixture's report object and main scripter. TearDown undoes what a
 * run leaves: it deletes each named script form, drops the main scripter, releases the script
 * host, resets AppInfo and restores the previous current folder.
 */
#include "shell/testsupport/in_process_offline_run.h"

#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "services/cloud/startup_init.h"
#include "services/session_globals.h"
#include "toolkit/forms/application.h"

#include <QDir>
#include <QFile>

namespace shell_test {

InProcessOfflineRun::InProcessOfflineRun(QStringList scriptFormNames) : scriptFormNames_(std::move(scriptFormNames)) {}

InProcessOfflineRun::~InProcessOfflineRun() = default;

void InProcessOfflineRun::SetUp()
{
    // A failed ASSERT ends SetUp before the folder is recorded or changed, so previousDirectory_
    // stays empty and TearDown leaves the current folder alone.
    ASSERT_TRUE(projectDir.isValid() && workDir.isValid());
    previousDirectory_ = QDir::currentPath();
    QDir::setCurrent(workDir.path());
}

void InProcessOfflineRun::TearDown()
{
    // Each named form still in the application is deleted, covering a test that stopped half-way
    // before its script closed the form.
    for (const QString &name : scriptFormNames_)
        delete toolkit::Application()->FindComponent(name);
    mainScripter.reset();
    host::ReleaseScriptHost();
    services::AppInfo = services::TAppInfo();
    // Empty only when SetUp stopped early; then the current folder was never changed and there is
    // nothing to restore.
    if (!previousDirectory_.isEmpty())
        QDir::setCurrent(previousDirectory_);
}

void InProcessOfflineRun::writeProjectFile(const QString &name, const QString &text)
{
    QFile file(QDir(projectDir.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(text.toUtf8());
}

shell::TOfflineRunResult InProcessOfflineRun::runProject(const std::vector<TParameter> &parameters)
{
    writeProjectFile(QStringLiteral("project.json"), ProjectFileText(parameters));
    // run.cfg names the firm and project GUIDs and, by bare name, the project file written just
    // before.
    writeProjectFile(QStringLiteral("run.cfg"), ConfigLine(kFirmGuid, kProjectGuid, QStringLiteral("project.json")));
    services::TStartupEnvironment environment;
    environment.workingDirectory = workDir.path();
    environment.offlineConfigPath = QDir(projectDir.path()).filePath(QStringLiteral("run.cfg"));
    services::InitCloudMobileLib(environment);
    // EXPECT rather than ASSERT, so the run below still happens and its result shows what the
    // start-up did.
    EXPECT_TRUE(services::AppInfo.AutoRunOffline);
    return shell::RunOfflineProject(reportObject_, mainScripter);
}

shell::TOfflineRunResult InProcessOfflineRun::runMain(const QString &mainScript)
{
    return runProject({MainScriptParameter(mainScript)});
}

QString InProcessOfflineRun::projectFilesText(const QString &name) const
{
    // Looks under Temporary/<firm GUID>/<project GUID>/ in the working folder, built from the same
    // two values the configuration line used; a file that is missing or cannot be opened yields an
    // empty string.
    QFile file(QDir(workDir.path())
                   .filePath(QStringLiteral("Temporary/") + kFirmGuid + u'/' + kProjectGuid + u'/' + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TParameter MainScriptParameter(const QString &text)
{
    // Module PROJECT.SCRIPT, name MAIN, the script as the text value, and an empty str value
    // (members in TParameter's order: module, name, text, str).
    return {QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN"), text, {}};
}

QString OneButtonFormText(const QString &formName, const QString &caption, const QString &onClick)
{
    // With no handler named, the OnClick line is left out entirely; when present it sits inside
    // Button1's block, before its closing "end".
    const QString click = onClick.isEmpty() ? QString() : QStringLiteral("    OnClick = %1\n").arg(onClick);
    return QStringLiteral("object %1: TScriptForm\n"
                          "  Caption = '%2'\n"
                          "  ClientWidth = 240\n"
                          "  ClientHeight = 120\n"
                          "  object Button1: TButton\n"
                          "    Position.X = 10\n"
                          "    Position.Y = 10\n"
                          "    Width = 100\n"
                          "    Height = 30\n"
                          "    Text = 'Go'\n")
               .arg(formName, caption) +
           click + QStringLiteral("  end\nend\n");
}

} // namespace shell_test
