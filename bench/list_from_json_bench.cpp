// A form's list view filled from a JSON file of records, as a project's
// script does it (mvLoadFromFile, Morvane.MvDataSetFromJSON,
// mvLoadListViewDataFromDataset), through the program itself: the program
// runs the project offline and ends once the form is drawn (--screenshot).
// The same project with a file of one record runs alternately with it, and
// the difference is what the records cost the user: 10,000 records (aim:
// under 200 ms) and 100,000 (aim: under 2 s, under 150 MB at the peak).
// Offscreen; each run in a temporary working folder. $MORVANE_PROGRAM names
// another build of the program to measure.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPairs = 9;
constexpr int kLargeRuns = 3;

// The project's main script, written as a script author writes it.
const char *kMainScript = R"(// Records: the records of a JSON file in a form's list view.
var
  Form, List, Row, Data;
begin
  Form := TFrmMorvaneBasisForm.Create(Application);
  Form.Name := 'FrmRecords';
  Form.Caption := 'Records';
  Form.ClientWidth := 400;
  Form.ClientHeight := 480;
  List := Form.AddNewListView(Form, 'LstRecords');
  List.Align := alClient;
  List.ItemAppearance.ItemHeight := 52;
  Row := List.ItemAppearanceObjects.ItemObjects.FindObject('SUB_TEXT');
  Row.PlaceOffset.Y := 12;
  Data := Morvane.MvDataSetFromJSON(mvLoadFromFile('records.json'));
  List.mvLoadListViewDataFromDataset(Data);
  Data.Free;
  Form.Show;
end.
)";

// A project folder: the project file, its offline configuration and a file
// of `records` records (about 130 bytes each, as a cloud list gives them).
bool writeProject(const QString &folder, int records)
{
    QString script = QString::fromUtf8(kMainScript);
    script.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QFile project(folder + QStringLiteral("/project.json"));
    QFile config(folder + QStringLiteral("/records.cfg"));
    QFile data(folder + QStringLiteral("/records.json"));
    if (!project.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
        return false;
    const QJsonObject main{{QStringLiteral("Module_Name"), QStringLiteral("PROJECT.SCRIPT")},
                           {QStringLiteral("Param_Name"), QStringLiteral("MAIN")},
                           {QStringLiteral("Value_Str"), QString()},
                           {QStringLiteral("Value_Text"), script},
                           {QStringLiteral("Value_Date"), QString()},
                           {QStringLiteral("Value_Float"), QStringLiteral("0")},
                           {QStringLiteral("Value_Integer"), QStringLiteral("0")}};
    project.write(QJsonDocument(QJsonArray{main}).toJson(QJsonDocument::Compact));
    config.write("RECORDS={6F1C2B3A-4D5E-4F60-8A7B-9C0D1E2F3A4B}\\{C0A7AC75-1B2C-4D3E-9F40-5A6B7C8D9E0F};"
                 "FILE=project.json;");
    QByteArray rows = "[";
    for (int r = 0; r < records; ++r) {
        if (r > 0)
            rows += ',';
        rows += QStringLiteral("{\"RECORD_GUID\":\"{%1-1B2C-4D3E-9F40-5A6B7C8D9E0F}\",\"MAIN_TEXT\":\"Customer %2\","
                               "\"SUB_TEXT\":\"%3 Street %4, City %5\",\"AMOUNT\":%6}")
                    .arg(r, 8, 16, QLatin1Char('0'))
                    .arg(r)
                    .arg(r % 300)
                    .arg(r % 97)
                    .arg(r % 41)
                    .arg(r * 1.25)
                    .toUtf8();
    }
    data.write(rows + ']');
    return true;
}

struct Run {
    double ms = 0;
    // Processor time, user and system: what a busy machine changes least.
    double cpuMs = 0;
    double peakMB = 0;
    bool ok = false;
};

// The program from its start to its end (the form drawn and saved).
Run runProgram(const QString &folder)
{
    // Another build of the program may be named (to compare two).
    const QByteArray program = qEnvironmentVariableIsSet("MORVANE_PROGRAM") ? qgetenv("MORVANE_PROGRAM")
                                                                            : QByteArray(MORVANE_PROGRAM);
    const QByteArray picture = (folder + QStringLiteral("/form.png")).toLocal8Bit();
    const QByteArray dir = folder.toLocal8Bit();
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.constData()) != 0)
            _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The output is the picture's path; what goes wrong is kept for the
        // bench to show.
        if (!freopen("/dev/null", "w", stdout) || !freopen("errors.txt", "w", stderr))
            _exit(127);
        execl(program.constData(), program.constData(), "--offline-config", "records.cfg", "--screenshot",
              picture.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = double(usage.ru_maxrss) / 1024;
    const auto msOf = [](const timeval &t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    run.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFile::exists(QString::fromLocal8Bit(picture));
    QFile::remove(QString::fromLocal8Bit(picture));
    if (!run.ok) {
        QFile errors(folder + QStringLiteral("/errors.txt"));
        if (errors.open(QIODevice::ReadOnly))
            std::printf("!! %s", errors.readAll().constData());
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

} // namespace

int main()
{
    QTemporaryDir one;
    QTemporaryDir tenThousand;
    QTemporaryDir hundredThousand;
    if (!writeProject(one.path(), 1) || !writeProject(tenThousand.path(), 10000)
        || !writeProject(hundredThousand.path(), 100000)) {
        std::printf("!! the projects could not be written\n");
        return 1;
    }
    // Alternated pairs: a busy spell of the machine falls on both.
    std::vector<double> differences;
    std::vector<double> cpuDifferences;
    std::vector<double> baseRuns;
    std::vector<double> baseMemory;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Run base = runProgram(one.path());
        const Run records = runProgram(tenThousand.path());
        if (!base.ok || !records.ok) {
            std::printf("!! the program failed on a project\n");
            return 1;
        }
        differences.push_back(records.ms - base.ms);
        cpuDifferences.push_back(records.cpuMs - base.cpuMs);
        baseRuns.push_back(base.ms);
        baseMemory.push_back(base.peakMB);
    }
    std::printf("a form's list view from a 10,000-record JSON file, over the same project with one record, %d "
                "pairs: +%.0f ms median, +%.0f ms min (aim: under 200 ms); processor time +%.0f ms median, "
                "+%.0f ms min (the project with one record: %.0f ms)\n",
                kPairs, median(differences), minimum(differences), median(cpuDifferences), minimum(cpuDifferences),
                median(baseRuns));
    std::vector<double> large;
    std::vector<double> largeCpu;
    std::vector<double> largeTotal;
    std::vector<double> largeMemory;
    for (int run = 0; run < kLargeRuns; ++run) {
        const Run base = runProgram(one.path());
        const Run records = runProgram(hundredThousand.path());
        if (!base.ok || !records.ok) {
            std::printf("!! the program failed on a project\n");
            return 1;
        }
        large.push_back(records.ms - base.ms);
        largeCpu.push_back(records.cpuMs - base.cpuMs);
        largeTotal.push_back(records.ms);
        largeMemory.push_back(records.peakMB);
        baseMemory.push_back(base.peakMB);
    }
    std::printf("the same with 100,000 records: +%.0f ms median, +%.0f ms min (aim: under 2 s; the whole run "
                "%.0f ms); processor time +%.0f ms median; peak memory %.0f MB median (aim: under 150 MB; the "
                "project with one record: %.0f MB)\n",
                median(large), minimum(large), median(largeTotal), median(largeCpu), median(largeMemory),
                median(baseMemory));
    return 0;
}
