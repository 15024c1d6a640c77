/*
 * Builds the files of an offline project and runs the program on them as a child process.
 * ProjectFileText and ConfigLine produce the two texts. TProjectFolder makes a temporary folder
 * under the test work tree with project and work subfolders and writes files into it. It starts a
 * program from the work folder with the offscreen platform and any extra environment, and lists
 * what ends up below the project folder.
 */
#include "shell/testsupport/offline_project.h"

#include "services/json_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace shell_test {

QString ProjectFileText(const std::vector<TParameter> &parameters)
{
    // Every parameter gets all seven members: the date stays empty and the float and integer
    // values are the string "0", whatever the parameter is.
    services::Json list = services::Json::array();
    for (const TParameter &parameter : parameters)
        list.push_back({{"Module_Name", parameter.module.toStdString()},
                        {"Param_Name", parameter.name.toStdString()},
                        {"Value_Str", parameter.str.toStdString()},
                        {"Value_Text", parameter.text.toStdString()},
                        {"Value_Date", ""},
                        {"Value_Float", "0"},
                        {"Value_Integer", "0"}});
    return QString::fromStdString(list.dump(1));
}

QString ConfigLine(const QString &firm, const QString &project, const QString &projectFile)
{
    // For firm F, project P and file project.json this gives PROJECT=F\P;FILE=project.json;
    // followed by CR LF.
    return QStringLiteral("PROJECT=%1\\%2;FILE=%3;\r\n").arg(firm, project, projectFile);
}

// QTemporaryDir replaces the XXXXXX with random characters and by default removes the folder with
// everything in it when the object is destroyed.
TProjectFolder::TProjectFolder() : dir_(QStringLiteral(MORVANE_TEST_WORK "/offline-XXXXXX"))
{
    EXPECT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("project"));
    QDir(dir_.path()).mkpath(QStringLiteral("work"));
}

QString TProjectFolder::projectPath(const QString &name) const { return dir_.filePath(QStringLiteral("project/") + name); }

QString TProjectFolder::workPath(const QString &name) const
{
    // An empty name gives the work folder itself, which run uses as the child's working directory.
    return name.isEmpty() ? dir_.filePath(QStringLiteral("work")) : dir_.filePath(QStringLiteral("work/") + name);
}

void TProjectFolder::write(const QString &path, const QString &text) const
{
    QFile file(path);
    // Truncate, so rewriting a file with shorter text leaves no tail of the old contents.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

TProgramRun TProjectFolder::run(const QString &program, const QStringList &arguments,
                                const QStringList &environment) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Removed so a value in the test's own environment cannot point the child at another
    // configuration; the extra settings below may still set it deliberately.
    env.remove(QStringLiteral("MORVANE_OFFLINE_CONFIG"));
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workPath());
    process.start(program, arguments);
    TProgramRun run;
    // Waits up to 120 seconds; on timeout the child is killed and reaped, and the result keeps
    // exit code -1 with no output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return run;
    }
    // A crash or kill reports -1 instead of the meaningless exitCode of an abnormal end.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList TProjectFolder::projectFiles() const
{
    QStringList files;
    const QDir base(dir_.filePath(QStringLiteral("project")));
    // Directories are listed along with files, so an empty subfolder shows up too.
    QDirIterator it(base.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // Sorted so tests can compare against a fixed list regardless of iteration order.
    files.sort();
    return files;
}

QString MorvaneProgram() { return QStringLiteral(MORVANE_PROGRAM); }

} // namespace shell_test
