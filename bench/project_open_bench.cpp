// Opening a project from the list: the time from the click to the main
// script's first form shown, against the stand-in cloud on loopback, with
// the 3000 ms wait after the download injected as 0. The project has 20
// library units and a main script of 2,000 lines that uses all of them.
//
// What every user gets is the first opening of a process, so each process
// opens the project once as the first thing and prints that figure on its
// own line; several processes give its median and minimum (aim: under
// 50 ms). Half of the processes click a moment after the list's first frame
// (a user needs that long to find a project), half at the frame itself.
// Each process then opens the project six times more (the later openings),
// and tells how long the list took from Show to its first frame. Besides
// the time the user waits, the processor time of the main thread is told:
// the machines are shared and busy, and it is what the waits for the cloud
// and for a processor do not blur. So are the main thread's page faults:
// what a process touches for the first time costs a fault a page, the part
// of a first opening that later ones find ready. Offscreen.

#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "platform/tasks.h"
#include "services/cloud/auth_service.h"
#include "services/session_globals.h"
#include "shell/opening/project_opener.h"
#include "shell/projects/frm_project_list.h"
#include "tests/cloud_client/standin_launcher.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kProcesses = 5;
constexpr int kRunsInProcess = 7;
// How long after the list's first frame a user's click comes at the
// earliest: finding the project and moving there.
constexpr int kReadingMs = 300;
constexpr int kUnits = 20;
constexpr int kMainLines = 2000;
const char *kMember = "B0B00000-0000-4000-8000-0000000000B1";
const char *kFirm = "F9000000-0000-4000-8000-0000000000F9";
const char *kProject = "D9000000-0000-4000-8000-0000000000D9";

QString unitText(int unit)
{
    return QStringLiteral("function Unit%1Value(X: Integer): Integer;\r\nbegin\r\n  Result := X + %1;\r\nend;\r\n")
        .arg(unit);
}

// Routines of ten lines each, then the body that builds and shows a form.
QString mainText()
{
    QStringList lines;
    QStringList units;
    for (int unit = 1; unit <= kUnits; ++unit)
        units << QStringLiteral("BenchUnit%1").arg(unit);
    lines << QStringLiteral("uses ") + units.join(QStringLiteral(", ")) + u';' << QString();
    lines << QStringLiteral("var") << QStringLiteral("  Form, Total;") << QString();
    int routine = 0;
    while (lines.size() < kMainLines - 12) {
        ++routine;
        lines << QStringLiteral("function Step%1(A: Integer): Integer;").arg(routine)
              << QStringLiteral("var") << QStringLiteral("  B: Integer;") << QStringLiteral("begin")
              << QStringLiteral("  B := A * 2;") << QStringLiteral("  if B > 1000 then")
              << QStringLiteral("    B := B - 1000;")
              << QStringLiteral("  Result := Unit%1Value(B);").arg(routine % kUnits + 1) << QStringLiteral("end;")
              << QString();
    }
    lines << QStringLiteral("begin") << QStringLiteral("  Total := Step1(1) + Step%1(2);").arg(routine)
          << QStringLiteral("  Form := TForm.Create(Application);") << QStringLiteral("  Form.Name := 'FrmBench';")
          << QStringLiteral("  Form.Caption := 'Bench ' + IntToStr(Total);")
          << QStringLiteral("  Form.ClientWidth := 320;") << QStringLiteral("  Form.ClientHeight := 200;")
          << QStringLiteral("  Form.Show;") << QStringLiteral("end.");
    return lines.join(QStringLiteral("\r\n"));
}

cloudtest::ControlJson seed()
{
    cloudtest::ControlJson units = cloudtest::ControlJson::array();
    for (int unit = 1; unit <= kUnits; ++unit)
        units.push_back({{"name", QStringLiteral("BenchUnit%1").arg(unit).toStdString()},
                         {"text", unitText(unit).toStdString()}});
    cloudtest::ControlJson params = cloudtest::ControlJson::array(
        {{{"Module_Name", "PROJECT.SCRIPT"}, {"Param_Name", "MAIN"}, {"Value_Text", mainText().toStdString()}}});
    return {{"members", {{{"guid", kMember}, {"email", "bench@example.com"}, {"password", "Bench1"},
                          {"display_name", "Bench"}}}},
            {"firms", {{{"guid", kFirm}, {"name", "Bench"}, {"code", "BENCH"}}}},
            {"projects", {{{"guid", kProject}, {"firm", kFirm}, {"name", "Bench project"}, {"code", "BENCHP"},
                           {"members", {{{"member", kMember}}}}, {"params", params}, {"units", units}}}}};
}

toolkit::TCommonCustomForm *shownBenchForm()
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (form->Name() == QStringLiteral("FrmBench") && form->Visible())
            return form;
    return nullptr;
}

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// Processor time of the calling thread.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// Page faults of the calling thread so far.
long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Notes when the list's window is first painted.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer &since) : since_(since) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = ms(since_.nsecsElapsed());
        return false;
    }
    double at = -1;

private:
    const QElapsedTimer &since_;
};

// One process: the list, a pause of `readingMs` after its first frame, then
// the openings. Prints "first-frame MS" and "opening RUN MS CPU-MS FAULTS"
// lines.
int openInThisProcess(int argc, char **argv, int readingMs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Media"));

    cloudtest::StandInCloud cloud;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    cloud.configure(settings);
    cloud.control("POST", QStringLiteral("seed"), seed());
    // A second project of the member, so that the list shows its grid.
    cloud.control("POST", QStringLiteral("seed"),
                  {{"projects", {{{"guid", "D9000000-0000-4000-8000-0000000000DA"}, {"firm", kFirm},
                                  {"name", "Other"}, {"code", "OTHER"}, {"members", {{{"member", kMember}}}}}}}});

    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    platform::ManualClock clock;
    platform::ScopedClock installedClock{clock};
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
    services::AppPath = dir.path() + u'/';
    services::MediaPath = dir.filePath(QStringLiteral("Media")) + u'/';
    services::SetWindowsDeviceInfo();
    if (!auth.UserLogin(QStringLiteral("bench@example.com"), QStringLiteral("Bench1"), services::cltNormal)) {
        std::printf("!! sign-in failed\n");
        return 1;
    }
    services::UserInfo.isLoggedIn = true;
    services::UserInfo.userGUID = auth.TokenValue(QStringLiteral("User"));
    shell::InstallProjectOpening();

    int status = 0;
    {
        QElapsedTimer sinceShow;
        sinceShow.start();
        auto list = std::make_unique<shell::TFrmProjectList>(nullptr);
        FirstPaint firstPaint(sinceShow);
        list->window()->installEventFilter(&firstPaint);
        list->Show();
        while (firstPaint.at < 0 && sinceShow.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        list->window()->removeEventFilter(&firstPaint);
        std::printf("first-frame %.2f\n", firstPaint.at);
        QElapsedTimer reading;
        reading.start();
        while (reading.elapsed() < readingMs)
            QApplication::processEvents(QEventLoop::AllEvents, 1);

        host::TSkinItem *item = nullptr;
        for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
            if (list->ListProjects->Item(i)->Caption() == QStringLiteral("Bench project"))
                item = list->ListProjects->Item(i);
        if (!item) {
            std::printf("!! the project is not in the list\n");
            return 1;
        }
        shell::TProjectOpener &opener = shell::TProjectOpener::Of(*list);
        for (int run = 0; run < kRunsInProcess; ++run) {
            QElapsedTimer timer;
            timer.start();
            const double cpuAtClick = threadCpuMs();
            const long faultsAtClick = threadPageFaults();
            list->ListProjectsClickItem(list->ListProjects, item);
            while (!shownBenchForm() && timer.elapsed() < 20000)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            const double elapsed = ms(timer.nsecsElapsed());
            const double cpu = threadCpuMs() - cpuAtClick;
            const long faults = threadPageFaults() - faultsAtClick;
            toolkit::TCommonCustomForm *form = shownBenchForm();
            if (!form) {
                std::printf("!! no form after %.0f ms\n", elapsed);
                status = 1;
                break;
            }
            std::printf("opening %d %.2f %.2f %ld\n", run + 1, elapsed, cpu, faults);
            platform::waitForTasks();
            QApplication::processEvents();
            while (opener.Opening())
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            form->Release();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The user looks at the list again before the next click.
            QElapsedTimer again;
            again.start();
            while (again.elapsed() < readingMs)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        list->OnCloseQuery = toolkit::TCloseQueryEvent();
    }
    platform::waitForTasks();
    toolkit::ReleaseApplication();
    host::ReleaseScriptHost();
    return status;
}

struct ProcessFigures {
    double firstFrame = -1;
    std::vector<double> openings;
    std::vector<double> cpu;
    std::vector<double> faults;
};

bool runProcess(const QString &program, int readingMs, ProcessFigures &figures)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {QStringLiteral("--one-process"), QString::number(readingMs)});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::printf("!! a process failed: %s\n", process.readAllStandardOutput().constData());
        return false;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "first-frame")
            figures.firstFrame = words[1].toDouble();
        else if (words.size() == 5 && words[0] == "opening") {
            figures.openings.push_back(words[2].toDouble());
            figures.cpu.push_back(words[3].toDouble());
            figures.faults.push_back(words[4].toDouble());
        }
        else if (line.startsWith("!!"))
            std::printf("%s\n", line.constData());
    }
    return figures.openings.size() == std::size_t(kRunsInProcess);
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

int runProcesses(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    struct Mode {
        int readingMs;
        const char *what;
        std::vector<double> first;
        std::vector<double> firstCpu;
        std::vector<double> firstFaults;
    };
    std::vector<Mode> modes{{kReadingMs, "click 300 ms after the list's first frame", {}, {}, {}},
                            {0, "click at the list's first frame", {}, {}, {}}};
    std::vector<double> later;
    std::vector<double> laterCpu;
    std::vector<double> laterFaults;
    std::vector<double> frames;
    std::printf("first opening of a process, %d units, %d-line main script:\n", kUnits, kMainLines);
    // The modes alternate, so a busy spell of the machine falls on both.
    for (int p = 0; p < kProcesses; ++p) {
        for (Mode &mode : modes) {
            ProcessFigures figures;
            if (!runProcess(program, mode.readingMs, figures))
                return 1;
            mode.first.push_back(figures.openings.front());
            mode.firstCpu.push_back(figures.cpu.front());
            mode.firstFaults.push_back(figures.faults.front());
            later.insert(later.end(), figures.openings.begin() + 1, figures.openings.end());
            laterCpu.insert(laterCpu.end(), figures.cpu.begin() + 1, figures.cpu.end());
            laterFaults.insert(laterFaults.end(), figures.faults.begin() + 1, figures.faults.end());
            frames.push_back(figures.firstFrame);
            std::printf("  process %d, %s: first opening %.1f ms (main thread busy %.1f ms, %.0f page faults)\n",
                        p + 1, mode.what, figures.openings.front(), figures.cpu.front(), figures.faults.front());
        }
    }
    for (const Mode &mode : modes)
        std::printf("first opening of a process, %s: median %.1f ms, min %.1f ms over %d processes "
                    "(aim: under 50 ms); main thread busy: median %.1f ms, min %.1f ms; page faults: median %.0f\n",
                    mode.what, median(mode.first), minimum(mode.first), kProcesses, median(mode.firstCpu),
                    minimum(mode.firstCpu), median(mode.firstFaults));
    std::printf("openings 2-%d of a process: median %.1f ms, best %.1f ms; main thread busy: median %.1f ms, "
                "min %.1f ms; page faults: median %.0f\n",
                kRunsInProcess, median(later), minimum(later), median(laterCpu), minimum(laterCpu),
                median(laterFaults));
    std::printf("the project list from Show to its first frame: median %.1f ms, min %.1f ms\n", median(frames),
                minimum(frames));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--one-process") == 0)
        return openInThisProcess(argc, argv, std::atoi(argv[2]));
    return runProcesses(argc, argv);
}
