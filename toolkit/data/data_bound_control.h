#pragma once
// What a link needs of a control that shows a dataset's rows (a grid, a
// list view): it shows them, follows the dataset's cursor and refreshes
// when rows change, until it is bound to no dataset again and shows its own
// content.

#include "platform/dataset.h"

#include <QObject>
#include <QString>

#include <vector>

namespace toolkit {

// One field of the rows and the member of an item it fills ("Text",
// "Detail", or the name of one of the item's drawn objects).
struct TFieldFill {
    QString sourceField;
    QString controlMember;
};

class TDataBoundControl {
public:
    virtual ~TDataBoundControl() = default;
    // nullptr unbinds. Fills name what lists show; grids show every visible
    // field.
    virtual void bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &fills) = 0;
};

} // namespace toolkit

Q_DECLARE_INTERFACE(toolkit::TDataBoundControl, "morvane.toolkit.DataBoundControl")
