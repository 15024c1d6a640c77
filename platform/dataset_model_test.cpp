/*
 * Checks the model against a three-row dataset whose Secret field is hidden. The model shows two
 * columns, Code and Amount, with Amount under its display label, and row 3 reads C3 and 30. The
 * test then edits one row and expects exactly one dataChanged. It sets a filter that leaves two
 * rows through a model reset, and after closing it expects no rows or columns.
 */
#include "platform/dataset_model.h"

#include "platform/dataset.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::DataSet;
using platform::FieldType;

TEST(DataSetModelTest, ShowsVisibleFieldsAndFollowsTheDataSet)
{
    DataSet data;
    data.addFieldDef({QStringLiteral("Code"), FieldType::String});
    data.addFieldDef({QStringLiteral("Secret"), FieldType::String});
    data.addFieldDef({QStringLiteral("Amount"), FieldType::Integer});
    data.open();
    data.fieldByName(QStringLiteral("Secret")).setVisible(false);
    data.fieldByName(QStringLiteral("Amount")).setDisplayLabel(QStringLiteral("Miktar"));
    for (int i = 1; i <= 3; ++i) {
        data.append();
        data.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("C%1").arg(i));
        data.fieldByName(QStringLiteral("Amount")).setAsInteger(i * 10);
        data.post();
    }

    platform::DataSetModel model(&data);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Miktar"));
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("C3"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("30"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // setRecNo counts from 1, so record 2 is model row 1, which the dataChanged row check relies
    // on.
    data.setRecNo(2);
    data.edit();
    data.fieldByName(QStringLiteral("Amount")).setAsInteger(99);
    data.post();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("99"));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    data.setFilter(QStringLiteral("Amount > 20"));
    data.setFiltered(true);
    // The filter change may reset the model more than once, so the test only requires at least one
    // reset.
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    data.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}
