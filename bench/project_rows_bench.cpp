// Running an offline project whose project file holds many parameter rows
// (50,000, 100,000 and 200,000, the main script last): the program started
// on it as a user starts it, offscreen, until its main script has run and
// the run has ended. The time per row must stay flat as the file grows. The
// first run, whose caches are cold, is printed on its own line before the
// measured ones.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char *kFirm = "{5E0A1C2B-7D3F-4A61-9B28-3C4D5E6F7A8B}";
const char *kProject = "{A7B8C9D0-1E2F-4A3B-8C4D-5E6F7A8B9C0D}";

QByteArray projectFile(int rows)
{
    QByteArray text = "[";
    text.reserve(qsizetype(rows) * 140 + 256);
    for (int i = 0; i < rows; ++i)
        text += QByteArrayLiteral("{\"Module_Name\":\"NOTES\",\"Param_Name\":\"N") + QByteArray::number(i)
                + QByteArrayLiteral("\",\"Value_Str\":\"\",\"Value_Text\":\"note ") + QByteArray::number(i)
                + QByteArrayLiteral("\",\"Value_Date\":\"\",\"Value_Float\":\"0\",\"Value_Integer\":\"0\"},");
    text += "{\"Module_Name\":\"PROJECT.SCRIPT\",\"Param_Name\":\"MAIN\",\"Value_Str\":\"\","
            "\"Value_Text\":\"begin\\r\\n  mvSaveToFile(Morvane.AppFilesPath + 'ran.txt', 'ran');\\r\\nend.\","
            "\"Value_Date\":\"\",\"Value_Float\":\"0\",\"Value_Integer\":\"0\"}]";
    return text;
}

// Milliseconds from the start to the end of one run; -1 when it failed.
double runOnce(const QTemporaryDir &folder, int rows)
{
    const QString project = folder.filePath(QStringLiteral("rows%1.json").arg(rows));
    if (!QFile::exists(project)) {
        QFile file(project);
        if (!file.open(QIODevice::WriteOnly) || file.write(projectFile(rows)) < 0)
            return -1;
    }
    const QString config = folder.filePath(QStringLiteral("rows%1.cfg").arg(rows));
    QFile configFile(config);
    if (!configFile.open(QIODevice::WriteOnly))
        return -1;
    configFile.write(QStringLiteral("P=%1\\%2;F=%3;\r\n").arg(QLatin1String(kFirm), QLatin1String(kProject), project).toUtf8());
    configFile.close();

    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("MORVANE_OFFLINE_CONFIG"));
    program.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(MORVANE_PROGRAM), {QStringLiteral("--offline-config"), config});
    if (!program.waitForFinished(600000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QString ran = QDir(folder.path()).filePath(QStringLiteral("Temporary/%1/%2/ran.txt")
                                                         .arg(QLatin1String(kFirm), QLatin1String(kProject)));
    return QFile::exists(ran) ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const double first = runOnce(folder, 50000);
    std::printf("offline project of  50000 rows, first run: %9.1f ms%s\n", first, first < 0 ? "  (FAILED)" : "");
    std::fflush(stdout);
    int status = first < 0 ? 1 : 0;
    for (const int rows : {50000, 100000, 200000}) {
        const double ms = runOnce(folder, rows);
        std::printf("offline project of %6d rows: %9.1f ms, %6.2f us per row%s\n", rows, ms, ms * 1000 / rows,
                    ms < 0 ? "  (FAILED)" : "");
        std::fflush(stdout);
        if (ms < 0)
            status = 1;
    }
    return status;
}
