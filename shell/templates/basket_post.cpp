/*
 * Turns the text typed into basket edits into numbers and writes each basket row into a thread
 * dataset. BasketNumber reads every number here: the total, the numeric thread columns and the
 * rule for appending. FillBasketThreads either edits or appends in an existing dataset for the
 * record, or refills the empty one. fillThreadRow sets the columns of one row: the selected
 * records' links first, then the row's own column, its numbers and the date.
 */
#include "shell/templates/basket_post.h"

#include "services/base_text.h"
#include "services/json_query.h"
#include "services/selected_info.h"

#include <QLocale>

namespace shell::templates {

QString BasketEditCharacters() { return QStringLiteral("0123456789") + services::GetDecimalSeparator(); }

double BasketNumber(const QString &text)
{
    QString number = text.trimmed();
    // Trimming and a case-insensitive compare mean " null " also counts as 0.
    if (number.isEmpty() || number.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
        return 0;
    // With ',' turned into '.', the C locale reads both marks: "1,5" and "1.5" each give 1.5,
    // while "1,2,3" becomes "1.2.3", fails and gives 0.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0;
}

double BasketTotal(const std::vector<TBasketRowValues> &rows)
{
    double total = 0;
    for (const TBasketRowValues &row : rows)
        total += BasketNumber(row.Amount);
    return total;
}

namespace {

void setText(services::TMvJSONQuery &rows, const QString &column, const QString &value)
{
    rows.fieldByName(column).setAsString(value);
}

void setNumber(services::TMvJSONQuery &rows, const char *column, const QString &text)
{
    // Numeric columns are stored as floats, so an empty edit or "abc" writes 0.
    rows.fieldByName(QLatin1String(column)).setAsFloat(BasketNumber(text));
}

// The row being edited or appended takes the basket row's values.
void fillThreadRow(services::TMvJSONQuery &rows, const TBasketRowValues &row, const TBasketPostContext &context)
{
    // Both record dates are cleared on every fill, for appended and edited rows alike.
    rows.fieldByName(QStringLiteral("Rec_Date")).clear();
    rows.fieldByName(QStringLiteral("Rec_UpDate")).clear();
    // Rec_Location and Thread_Pollex_GUID are written only when the dataset has them; the other
    // columns are written without a check.
    if (rows.IfFieldExists(QStringLiteral("Rec_Location")))
        setText(rows, QStringLiteral("Rec_Location"), context.LocationValue);
    const services::TPSelectedInfo empty;
    // With no selection, a default-built TPSelectedInfo supplies each link's value.
    const services::TPSelectedInfo &selected = context.Selected ? *context.Selected : empty;
    const std::pair<const char *, const QString *> links[] = {
        {"Thread_Customer_GUID", &selected.Rec_Customer_GUID}, {"Thread_Product_GUID", &selected.Rec_Product_GUID},
        {"Thread_Employee_GUID", &selected.Rec_Employee_GUID}, {"Thread_TType_GUID", &selected.Rec_Type_GUID},
        {"Thread_Item_GUID", &selected.Rec_Item_GUID},         {"Thread_Task_GUID", &selected.Rec_Task_GUID},
        {"Thread_Group_GUID", &selected.Rec_Group_GUID},       {"Thread_Master_GUID", &selected.Rec_Master_GUID},
        {"Thread_Activity_GUID", &selected.Rec_Activity_GUID},
    };
    for (const auto &[column, value] : links)
        setText(rows, QLatin1String(column), *value);
    if (rows.IfFieldExists(QStringLiteral("Thread_Pollex_GUID")))
        setText(rows, QStringLiteral("Thread_Pollex_GUID"), selected.Rec_Pollex_GUID);
    // After the selected records, so that the row's own kind wins.
    setText(rows, context.OwnThreadColumn, row.RecordGUID);
    setNumber(rows, "Thread_Quantity", row.Quantity);
    setNumber(rows, "Thread_Piece", row.Piece);
    setNumber(rows, "Thread_Price", row.Price);
    setNumber(rows, "Thread_Discount", row.Discount);
    setNumber(rows, "Thread_Amount", row.Amount);
    // Thread_Date takes context.Now as SQL text.
    setText(rows, QStringLiteral("Thread_Date"), services::DateTimeToSQLText(context.Now));
}

void appendThreadRow(services::TMvJSONQuery &rows, const TBasketRowValues &row, const TBasketPostContext &context)
{
    // append opens a new row, which is then filled and posted, the same way an edited row is
    // posted.
    rows.append();
    fillThreadRow(rows, row, context);
    rows.Post(false);
}

} // namespace

services::TMvJSONQuery &FillBasketThreads(services::TMvJSONQuery *existing, services::TMvJSONQuery &empty,
                                          const std::vector<TBasketRowValues> &rows,
                                          const TBasketPostContext &context)
{
    // An existing dataset whose GetFound is false is treated as absent, and the empty one is
    // filled instead.
    const bool hasExisting = existing && existing->GetFound();
    // The empty dataset is cleared whenever it is active, even when the existing one will be the
    // answer.
    if (empty.active())
        empty.emptyDataSet();
    for (const TBasketRowValues &row : rows) {
        // BasketNumber reads "0", "" and "abc" all as 0, so none of them is positive.
        const bool positive = BasketNumber(row.Amount) > 0;
        if (!hasExisting) {
            if (positive)
                appendThreadRow(empty, row, context);
            continue;
        }
        // A row found here is edited even at amount 0, so setting a row to 0 updates its thread
        // rather than dropping it.
        if (existing->locate(context.OwnThreadColumn, row.RecordGUID, {true, true})) {
            existing->edit();
            fillThreadRow(*existing, row, context);
            existing->Post(false);
        } else if (positive) {
            appendThreadRow(*existing, row, context);
        }
    }
    // The answer is whichever dataset was filled.
    return hasExisting ? *existing : empty;
}

} // namespace shell::templates
