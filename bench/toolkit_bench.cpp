// The toolkit: making, aligning and freeing 1,000 controls on a form, and
// reading a form text of 500 components and showing the form (aim: under
// 100 ms in a release build). Best of several runs; offscreen.

#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/form_reader.h"
#include "toolkit/streaming/form_writer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace toolkit;

namespace {

// Each measurement keeps the best of this many runs.
constexpr int kRuns = 5;

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// Fields start at 1e9 ms so the first run's std::min always replaces them.
struct Lap {
    double make = 1e9, align = 1e9, free = 1e9;
};

// 1,000 controls: 250 top bands, each a layout holding a label (left), an
// edit (client) and a button (right); every fourth band also gets a
// rectangle in its centre.
Lap thousandControls()
{
    Lap best;
    for (int run = 0; run < kRuns; ++run) {
        auto form = std::make_unique<TForm>();
        form->SetClientWidth(800);
        form->SetClientHeight(600);
        // The form is shown before the timer starts, so showing it is not part of the make time.
        form->Show();
        QElapsedTimer timer;
        timer.start();
        int made = 0;
        // made counts the layout together with its label, edit and button, and the centre
        // rectangle is added only while the count is below 1000.
        for (int band = 0; made < 1000; ++band) {
            auto *row = new TLayout(form.get());
            // Bands are 30 high and stacked at y = band × 30.
            row->SetBounds(0, float(band) * 30, 800, 30);
            row->SetParent(form.get());
            row->SetAlign(TAlignLayout::Top);
            auto *label = new TLabel(form.get());
            label->SetText(QStringLiteral("Field %1").arg(band));
            label->SetParent(row);
            label->SetAlign(TAlignLayout::Left);
            auto *edit = new TEdit(form.get());
            edit->SetParent(row);
            edit->SetAlign(TAlignLayout::Client);
            auto *button = new TButton(form.get());
            button->SetText(QStringLiteral("..."));
            button->SetParent(row);
            button->SetAlign(TAlignLayout::Right);
            made += 4;
            if (band % 4 == 0 && made < 1000) {
                auto *mark = new TRectangle(form.get());
                mark->SetParent(row);
                mark->SetAlign(TAlignLayout::Center);
                ++made;
            }
        }
        const qint64 make = timer.nsecsElapsed();
        timer.restart();
        // Ten distinct widths, 801 to 810, so every call changes the width; the total is divided
        // by 10 to give the time per resize.
        for (int width = 801; width <= 810; ++width)
            form->SetClientWidth(width);
        const qint64 align = timer.nsecsElapsed() / 10;
        timer.restart();
        // Destroying the form is the timed free; every control above was created with the form as
        // owner.
        form.reset();
        const qint64 free = timer.nsecsElapsed();
        best.make = std::min(best.make, ms(make));
        best.align = std::min(best.align, ms(align));
        best.free = std::min(best.free, ms(free));
    }
    return best;
}

// A form text of 500 components: 100 panels (layouts) of a label, an edit,
// a button and a rectangle.
QString fiveHundredComponentText()
{
    TForm form;
    form.SetName(QStringLiteral("BigForm"));
    form.SetClientWidth(800);
    form.SetClientHeight(600);
    for (int band = 0; band < 100; ++band) {
        auto *row = new TLayout(&form);
        row->SetName(QStringLiteral("Row%1").arg(band));
        row->SetBounds(0, float(band) * 30, 800, 30);
        row->SetParent(&form);
        row->SetAlign(TAlignLayout::Top);
        auto *label = new TLabel(&form);
        label->SetName(QStringLiteral("Label%1").arg(band));
        label->SetText(QStringLiteral("Field %1").arg(band));
        label->SetParent(row);
        label->SetAlign(TAlignLayout::Left);
        auto *edit = new TEdit(&form);
        edit->SetName(QStringLiteral("Edit%1").arg(band));
        edit->SetParent(row);
        edit->SetAlign(TAlignLayout::Client);
        auto *button = new TButton(&form);
        button->SetName(QStringLiteral("Button%1").arg(band));
        button->SetText(QStringLiteral("..."));
        button->SetParent(row);
        button->SetAlign(TAlignLayout::Right);
        auto *mark = new TRectangle(&form);
        mark->SetName(QStringLiteral("Mark%1").arg(band));
        mark->SetParent(row);
        mark->SetAlign(TAlignLayout::Center);
    }
    return WriteComponentText(&form);
}

struct LoadLap {
    double read = 1e9, show = 1e9;
};

// Each run reads into a fresh form and checks that 500 components came back, printing the count
// when it differs.
LoadLap readAndShow(const QString &text)
{
    LoadLap best;
    for (int run = 0; run < kRuns; ++run) {
        TForm form;
        QElapsedTimer timer;
        timer.start();
        ReadComponentText(&form, text);
        const qint64 read = timer.nsecsElapsed();
        timer.restart();
        form.Show();
        // Shown means painted once.
        form.window()->repaint();
        QCoreApplication::processEvents();
        const qint64 show = timer.nsecsElapsed();
        best.read = std::min(best.read, ms(read));
        best.show = std::min(best.show, ms(show));
        if (form.ComponentCount() != 500)
            std::printf("!! read %d components\n", form.ComponentCount());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Lap lap = thousandControls();
    std::printf("1,000 controls on a form (best of %d): make and parent %.1f ms, realign after a resize %.2f ms, "
                "free %.1f ms\n",
                kRuns, lap.make, lap.align, lap.free);
    // The text is built once, outside every timing, and then read in each run.
    const QString text = fiveHundredComponentText();
    const LoadLap load = readAndShow(text);
    // The size is the text's character count divided by 1024 with integer division.
    std::printf("form text of 500 components (%lld KB, best of %d): read %.1f ms, show and paint %.1f ms, "
                "total %.1f ms (aim: under 100 ms)\n",
                static_cast<long long>(text.size() / 1024), kRuns, load.read, load.show, load.read + load.show);
    // Releases the toolkit application after both benchmarks and before QApplication is destroyed.
    ReleaseApplication();
    return 0;
}
