// Opening a project from the list: the time from the click to the main
// script's first form shown, against the stand-in cloud on loopback, with
// the 3000 ms wait after the download injected as 0 (aim: under 150 ms in a
// release build). The project has 20 library units and a main script of
// 2,000 lines that uses all of them. Best and median of several runs;
// offscreen.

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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;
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

} // namespace

int main(int argc, char **argv)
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
    std::vector<double> times;
    {
        auto list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        QApplication::processEvents();
        platform::waitForTasks();
        host::TSkinItem *item = nullptr;
        for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
            if (list->ListProjects->Item(i)->Caption() == QStringLiteral("Bench project"))
                item = list->ListProjects->Item(i);
        if (!item) {
            std::printf("!! the project is not in the list\n");
            return 1;
        }
        shell::TProjectOpener &opener = shell::TProjectOpener::Of(*list);
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            list->ListProjectsClickItem(list->ListProjects, item);
            while (!shownBenchForm() && timer.elapsed() < 20000)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            toolkit::TCommonCustomForm *form = shownBenchForm();
            if (!form) {
                std::printf("!! no form after %.0f ms\n", elapsed);
                status = 1;
                break;
            }
            times.push_back(elapsed);
            platform::waitForTasks();
            QApplication::processEvents();
            while (opener.Opening())
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            form->Release();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        list->OnCloseQuery = toolkit::TCloseQueryEvent();
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        std::printf("click to the main script's first form, %d units, %d-line main script: best %.1f ms, "
                    "median %.1f ms (aim: under 150 ms)\n",
                    kUnits, kMainLines, times.front(), times[times.size() / 2]);
    }
    platform::waitForTasks();
    toolkit::ReleaseApplication();
    host::ReleaseScriptHost();
    return status;
}
