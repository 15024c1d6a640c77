// A script frees a form of many labels: a base-language script prepared by
// the application object (as a project's scripts are) makes a form of
// 1,000, 10,000 and 100,000 labels, and the time its "Form.Free" takes,
// with whatever the event loop then still has to delete, is measured; the
// cost a label should not grow with the form (aim: under 0.5 s for 100,000).
// Once right after the labels are made (the event loop has not run between,
// as when one script run builds and drops a form), once after the event loop
// has run. Best of several runs at the smaller sizes, one at 100,000;
// offscreen, in a temporary working folder, offline.

#include "engine/compiler/script.h"
#include "engine/registry/value.h"
#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "services/session_globals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const char *kScript = R"(var
  Form;

procedure Build(Count: Integer);
var
  I, Lbl;
begin
  Form := TForm.Create(Application);
  Form.Name := 'FrmLabels';
  for I := 1 to Count do
  begin
    Lbl := TLabel.Create(Form);
    Lbl.Parent := Form;
    Lbl.Text := 'Label ' + IntToStr(I);
  end;
end;

procedure Drop;
begin
  Form.Free;
end;

begin
end.
)";

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// The time of Drop and of the deletions it leaves to the event loop.
double freeOnce(KSTScripter &scripter, int labels, bool eventLoopBetween)
{
    scripter.ExecuteSubroutine(QStringLiteral("Build"), engine::Value::makeInteger(labels));
    if (eventLoopBetween)
        QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    scripter.ExecuteSubroutine(QStringLiteral("Drop"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms(timer.nsecsElapsed());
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
    {
        KSTScripter scripter(slPascal);
        host::MrvApp()->PrepareScripter(scripter, nullptr, QString());
        scripter.CurrentScript->SetSourceText(QString::fromUtf8(kScript));
        scripter.CurrentScript->Compile();
        scripter.Execute();

        for (const bool eventLoopBetween : {false, true}) {
            const char *when = eventLoopBetween ? "after the event loop ran" : "right after they were made";
            double perLabelAtFirst = 0;
            for (const int labels : {1000, 10000, 100000}) {
                const int runs = labels >= 100000 ? 1 : 3;
                double best = 1e12;
                for (int run = 0; run < runs; ++run)
                    best = std::min(best, freeOnce(scripter, labels, eventLoopBetween));
                const double perLabel = best * 1000 / labels;
                if (perLabelAtFirst == 0)
                    perLabelAtFirst = perLabel;
                std::printf("a script frees a form of %d labels %s: %.1f ms, %.2f us a label (%.1fx the cost a "
                            "label at 1,000)%s\n",
                            labels, when, best, perLabel, perLabel / perLabelAtFirst,
                            labels >= 100000 ? " (aim: under 500 ms)" : "");
            }
        }
    }
    host::ReleaseScriptHost();
    return 0;
}
