#include "host/controls/testsupport/table_dataset.h"

#include "platform/field.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace host::testing {

std::unique_ptr<platform::DataSet> TableDataSet(const std::vector<QStringList> &rows)
{
    auto data = std::make_unique<platform::DataSet>();
    for (const QString &name : rows.front())
        data->addFieldDef({name, platform::FieldType::String, 200});
    data->open();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        data->append();
        for (int c = 0; c < rows[r].size(); ++c)
            data->field(c).setAsString(rows[r][c]);
        data->post();
    }
    data->first();
    return data;
}

QImage GrabAndSave(QWidget &widget, QSize size, const QString &fileName)
{
    widget.resize(size);
    widget.show();
    // Layouts and scenes settle through posted events, and the items of
    // removed parts go through deferred deletes, which no event loop runs
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + fileName);
    return image;
}

} // namespace host::testing
