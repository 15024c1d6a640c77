#pragma once
// The item basket's data: reading the numbers typed into a basket row and
// writing thread rows from the basket rows. Threads tie a record of the
// list's kind (the row) to the records selected in the other lists.

#include "rtl/date_time.h"

#include <QString>

#include <vector>

namespace services {
class TMvJSONQuery;
class TPSelectedInfo;
} // namespace services

namespace shell::templates {

// What the five edits of a basket row hold, and the row's record.
struct TBasketRowValues {
    QString RecordGUID;
    QString Quantity;
    QString Piece;
    QString Price;
    QString Discount;
    QString Amount;
};

// The characters the basket edits accept: digits and the decimal separator
// of the current format settings.
QString BasketEditCharacters();
// The number in a basket edit. Both "," and "." are read as the decimal
// mark (a value shown from the cloud may carry either); empty, "NULL" or
// anything else that is not a number counts 0.
double BasketNumber(const QString &text);
// The total of the amounts.
double BasketTotal(const std::vector<TBasketRowValues> &rows);

struct TBasketPostContext {
    // "Thread_" + the list's GUID column, e.g. "Thread_Item_GUID".
    QString OwnThreadColumn;
    const services::TPSelectedInfo *Selected = nullptr;
    QString LocationValue;
    rtl::DateTime Now = 0;
};

// Fills the datasets from the basket rows in order and answers the one to
// send. `existing` (the thread rows already posted for the calling record;
// may be null) is searched for each row's record: a row found there is
// updated whatever its amount; a row not found is appended there when its
// amount is above 0. Without existing rows, rows with an amount above 0 are
// appended to `empty` (emptied first).
services::TMvJSONQuery &FillBasketThreads(services::TMvJSONQuery *existing, services::TMvJSONQuery &empty,
                                          const std::vector<TBasketRowValues> &rows,
                                          const TBasketPostContext &context);

} // namespace shell::templates
