// The toolkit's data side: a list view and a string grid filled with 10,000
// rows of a dataset through links and shown (aim: under 200 ms each in a
// release build), and a string list of 1,000,000 Add calls and a Sort
// against the same loop over QStringList (aim: within 3x). Best of several
// runs; offscreen.

#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/data/collation.h"
#include "toolkit/data/data_links.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

using namespace toolkit;

namespace {

constexpr int kRuns = 5;
constexpr int kRows = 10000;
constexpr int kLines = 1000000;

// prepare runs before the timer starts, so only work is measured. The best time in milliseconds is
// kept, and best starts at 1e18 so the first run replaces it.
double bestMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    double best = 1e18;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Built once and shared by the list and grid runs. Code is i, Name is "Customer i", and City is
// Ankara for odd i and Izmir for even i. Controls are disabled during the 10,000 appends, and
// first() leaves the cursor on row 0.
std::unique_ptr<platform::DataSet> customers()
{
    auto data = std::make_unique<platform::DataSet>();
    data->addFieldDef({QStringLiteral("Code"), platform::FieldType::Integer});
    data->addFieldDef({QStringLiteral("Name"), platform::FieldType::String, 60});
    data->addFieldDef({QStringLiteral("City"), platform::FieldType::String, 40});
    data->open();
    data->disableControls();
    for (int i = 0; i < kRows; ++i) {
        data->append();
        data->fieldByName(QStringLiteral("Code")).setAsInteger(i);
        data->fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Customer %1").arg(i));
        data->fieldByName(QStringLiteral("City")).setAsString(i % 2 ? QStringLiteral("Ankara") : QStringLiteral("Izmir"));
        data->post();
    }
    data->enableControls();
    data->first();
    return data;
}

// Binding, laying out and painting what is in sight, as a user opening the
// screen sees it.
void paintNow(TForm &form)
{
    // Events are processed before the repaint, so binding and layout work is done by the time the
    // paint happens.
    QApplication::processEvents();
    form.window()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto data = customers();

    // freshForm assigns a new form on every run, which destroys the previous one along with its
    // view and links.
    std::unique_ptr<TForm> form;
    // Owned by the form.
    TBindSourceDB *source = nullptr;
    // A shown form with a source of the rows and nothing bound yet.
    const auto freshForm = [&] {
        form = std::make_unique<TForm>();
        form->SetClientWidth(400);
        form->SetClientHeight(600);
        form->Show();
        source = new TBindSourceDB(form.get());
        source->SetDataSet(data.get());
    };
    const double list = bestMs(
        kRuns,
        freshForm,
        [&] {
            // The list shows Name as item text and, through a fill expression, City in the item's
            // Detail member. A count other than 10,000 is printed to stderr after the paint.
            auto *view = new TListView(form.get());
            view->SetParent(form.get());
            view->SetAlign(TAlignLayout::Client);
            view->ItemAppearance()->SetItemAppearance(QStringLiteral("ListItemRightDetail"));
            auto *link = new TLinkListControlToField(form.get());
            link->SetDataSource(source);
            link->SetFieldName(QStringLiteral("Name"));
            auto *detail = static_cast<TFormatExpressionItem *>(link->FillExpressions()->Add());
            detail->SetSourceMemberName(QStringLiteral("City"));
            detail->SetControlMemberName(QStringLiteral("Detail"));
            link->SetControl(view);
            paintNow(*form);
            if (view->Items()->Count() != kRows)
                std::fprintf(stderr, "list view shows %d items\n", view->Items()->Count());
        });
    // Dropping the list form here means the grid runs start with no list view or link alive.
    form.reset();

    const double grid = bestMs(
        kRuns,
        freshForm,
        [&] {
            auto *view = new TStringGrid(form.get());
            view->SetParent(form.get());
            view->SetAlign(TAlignLayout::Client);
            // Binds the whole dataset to the grid through the source; the row count is checked
            // after the paint.
            auto *link = new TLinkGridToDataSource(form.get());
            link->SetDataSource(source);
            link->SetGridControl(view);
            paintNow(*form);
            if (view->RowCount() != kRows)
                std::fprintf(stderr, "grid shows %d rows\n", view->RowCount());
        });
    form.reset();

    // Lines in a shuffled order, made once.
    std::vector<QString> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(QStringLiteral("line %1").arg(qint64(i) * 7919 % kLines, 7, 10, QLatin1Char('0')));
    // The fixed seed gives the same shuffled order every time, so all three sorts start from the
    // same input.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(42));

    std::unique_ptr<TStringList> ours;
    // Uses three runs rather than kRuns; prepare gives each run a fresh, empty list.
    const double stringList = bestMs(
        3, [&] { ours = std::make_unique<TStringList>(); },
        [&] {
            for (const QString &line : lines)
                ours->Add(line);
            ours->Sort();
        });
    std::unique_ptr<QStringList> theirs;
    // The same loop with the same order (the collation of the settings'
    // locale, case ignored): keys made once, then sorted.
    const double collated = bestMs(
        3, [&] { theirs = std::make_unique<QStringList>(); },
        [&] {
            for (const QString &line : lines)
                theirs->append(line);
            // Sort keys are computed once per line, and an index array is sorted by comparing the
            // keys. stable_sort keeps lines with equal keys in their input order, and the lines
            // are then copied out in that order.
            const QCollator &collator = SharedCollator(Qt::CaseInsensitive);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(std::size_t(theirs->size()));
            for (const QString &line : *theirs)
                keys.push_back(collator.sortKey(line));
            std::vector<int> order(std::size_t(theirs->size()));
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
            QStringList sorted;
            sorted.reserve(theirs->size());
            for (int i : order)
                sorted.append((*theirs)[i]);
            *theirs = std::move(sorted);
        });
    // QStringList::sort with Qt::CaseInsensitive compares code units with case folded, not by
    // collation, so it is a second baseline.
    const double plain = bestMs(
        3, [&] { theirs = std::make_unique<QStringList>(); },
        [&] {
            for (const QString &line : lines)
                theirs->append(line);
            theirs->sort(Qt::CaseInsensitive);
        });
    // At this point theirs holds the result of the last run of the plain sort. Only the first
    // entry of each list is compared, and a mismatch is printed to stderr.
    if (ours->Strings(0) != theirs->first())
        std::fprintf(stderr, "orders differ: %s / %s\n", qPrintable(ours->Strings(0)), qPrintable(theirs->first()));

    std::printf("toolkit data (best of %d, offscreen)\n", kRuns);
    std::printf("  TListView, %d rows of a dataset through a list link, shown:  %8.1f ms (aim 200)\n", kRows, list);
    std::printf("  TStringGrid, %d rows of a dataset through a grid link, shown: %8.1f ms (aim 200)\n", kRows, grid);
    std::printf("  TStringList, %d Add + Sort:                           %8.1f ms\n", kLines, stringList);
    // The ratio divides the string-list time by the collated time; for example, 900 ms against 300
    // ms gives 3.00, the limit the aim allows.
    std::printf("  QStringList, the same loop, same collation order:         %8.1f ms  (ratio %.2f, aim 3)\n",
                collated, stringList / collated);
    std::printf("  QStringList, append + sort by code units ignoring case:   %8.1f ms  (ratio %.2f)\n", plain,
                stringList / plain);
    return 0;
}
