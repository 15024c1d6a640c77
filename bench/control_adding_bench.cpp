// Adding labels to a shown form one after another, as a script calling
// AddNewLabel in a loop does: each made with the form as owner, placed on
// the form, given a caption and centred. The time must grow with the count,
// not with its square; the counts come from the command line (default
// 2,000, 4,000, 8,000 and 100,000). Offscreen.

#include "toolkit/controls/label.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace toolkit;

int main(int argc, char **argv)
{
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
        for (int i = 0; i < count; ++i) {
            auto *label = new TLabel(form.get());
            label->SetParent(form.get());
            label->SetText(QStringLiteral("Label %1").arg(i));
            label->SetAlign(TAlignLayout::Center);
        }
        const double added = double(timer.nsecsElapsed()) / 1e6;
        // Back in the event loop: what was put off is done now.
        QApplication::processEvents();
        const double settled = double(timer.nsecsElapsed()) / 1e6;
        const auto *last = static_cast<TControl *>(form->Children(form->ChildrenCount() - 1));
        std::printf("%7d labels: added in %10.1f ms, aligned and shown after %10.1f ms (last at %.0f,%.0f)\n", count,
                    added, settled, last->Position()->X(), last->Position()->Y());
        std::fflush(stdout);
        timer.restart();
        form.reset();
        std::printf("%7d labels: freed in %10.1f ms\n", count, double(timer.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
