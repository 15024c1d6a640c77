#pragma once
// A small open dataset of text columns for the list and chart tests: the
// first row of `rows` names the columns, the others are the records.

#include "platform/dataset.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace host::testing {

std::unique_ptr<platform::DataSet> TableDataSet(const std::vector<QStringList> &rows);

// Renders a widget offscreen at that size, saves it as a PNG under the test
// output folder (for looking at) and returns the image.
QImage GrabAndSave(QWidget &widget, QSize size, const QString &fileName);

} // namespace host::testing
