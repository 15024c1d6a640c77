// The script host: preparing a new scripter (as every whole-script run does)
// without a form and with a form of 50 components, and one
// ExecScriptInNewScripter of a one-line script (aim: under 2 ms a
// preparation in a release build). Best of several runs; offscreen, in a
// temporary working folder, offline.

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "services/session_globals.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kRuns = 5;
constexpr int kRepeats = 50;

// Best of kRuns of the mean of kRepeats, in milliseconds.
double bestMean(const std::function<void()> &work)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRepeats; ++i)
            work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6 / kRepeats);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    services::AppInfo.AutoRunOffline = true;
    host::InitScriptHost();
    host::TMrvApp &app = *host::MrvApp();

    toolkit::TForm form;
    form.SetName(QStringLiteral("BenchForm"));
    for (int i = 0; i < 50; ++i) {
        toolkit::TControl *control = nullptr;
        switch (i % 3) {
        case 0: control = new toolkit::TButton(&form); break;
        case 1: control = new toolkit::TEdit(&form); break;
        default: control = new toolkit::TLabel(&form); break;
        }
        control->SetName(QStringLiteral("Control%1").arg(i));
        control->SetParent(&form);
    }

    const double bare = bestMean([&] {
        KSTScripter scripter(slPascal);
        app.PrepareScripter(scripter, nullptr, QString());
    });
    const double withForm = bestMean([&] {
        KSTScripter scripter(slPascal);
        app.PrepareScripter(scripter, &form, QStringLiteral("BenchForm"));
    });
    const double makeOnly = bestMean([] { KSTScripter scripter(slPascal); });
    const double exec = bestMean([&] {
        app.ExecScriptInNewScripter(QStringLiteral("begin Morvane.GlobalResultInteger := 1; end;"));
    });

    std::printf("script host (best of %d runs, mean of %d)\n", kRuns, kRepeats);
    std::printf("  new scripter, not prepared            %8.3f ms\n", makeOnly);
    std::printf("  new scripter prepared, no form        %8.3f ms\n", bare);
    std::printf("  new scripter prepared, 50-component form %5.3f ms\n", withForm);
    std::printf("  ExecScriptInNewScripter, one line     %8.3f ms\n", exec);
    std::printf("  goal: under 2 ms a preparation: %s\n", std::max(bare, withForm) < 2.0 ? "met" : "missed");
    host::ReleaseScriptHost();
    return 0;
}
