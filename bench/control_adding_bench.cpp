// Adding labels to a shown form one after another, as a script calling
// AddNewLabel in a loop does: each made with the form as owner, placed on
// the form, given a caption and centred. The time must grow with the count,
// not with its square; the counts come from the command line (default
// 2,000, 4,000, 8,000 and 100,000). Offscreen. Beside the wall-clock times
// it prints the process's processor time, which a busy machine disturbs less.
//
// The labels overlap, and Qt paints overlapping sibling widgets recursing
// once per sibling: tens of thousands of them need more than the usual 8 MB
// of stack, so the benchmark asks for more before it starts.

#include "toolkit/controls/label.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace toolkit;

namespace {

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void allowDeepStack()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(100) << 20;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_STACK, &limit);
    }
}

} // namespace

int main(int argc, char **argv)
{
    allowDeepStack();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(QByteArray(argv[i]).toInt());
    if (counts.empty())
        counts = {2000, 4000, 8000, 100000};
    for (const int count : counts) {
        auto form = std::make_unique<TForm>();
        form->SetClientWidth(800);
        form->SetClientHeight(600);
        form->Show();
        QElapsedTimer timer;
        timer.start();
        double processorStart = processorMs();
        for (int i = 0; i < count; ++i) {
            auto *label = new TLabel(form.get());
            label->SetParent(form.get());
            label->SetText(QStringLiteral("Label %1").arg(i));
            label->SetAlign(TAlignLayout::Center);
        }
        const double added = double(timer.nsecsElapsed()) / 1e6;
        const double addedProcessor = processorMs() - processorStart;
        // Back in the event loop: what was put off is done now.
        QApplication::processEvents();
        const double settled = double(timer.nsecsElapsed()) / 1e6;
        const double settledProcessor = processorMs() - processorStart;
        const auto *last = static_cast<TControl *>(form->Children(form->ChildrenCount() - 1));
        std::printf("%7d labels: added in %10.1f ms (%10.1f ms processor), aligned and shown after %10.1f ms "
                    "(%10.1f ms processor; last at %.0f,%.0f)\n",
                    count, added, addedProcessor, settled, settledProcessor, last->Position()->X(),
                    last->Position()->Y());
        std::fflush(stdout);
        timer.restart();
        processorStart = processorMs();
        form.reset();
        std::printf("%7d labels: freed in %10.1f ms (%10.1f ms processor)\n", count, double(timer.nsecsElapsed()) / 1e6,
                    processorMs() - processorStart);
        std::fflush(stdout);
    }
    return 0;
}
