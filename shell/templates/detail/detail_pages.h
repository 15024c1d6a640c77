#pragma once
// The pages of the template detail form: for each record kind its tab, its
// input fields in order (each named exactly like its record column), the
// GUID, code and name columns, and its scan button.

#include <QString>
#include <QStringList>

#include <vector>

namespace shell::templates::detail {

enum class TDetailFieldKind {
    Edit,
    Guid,           // read-only GUID of the record itself
    GroupGuide,     // GUID of a group, with a guide button
    EmployeeGuide,  // GUID of an employee, with a guide button
    Memo,
    PlainCombo,     // fixed items
    StyledCombo,    // items from the kind's parameters; designed as "High", "Medium", "Low"
    DateTime,
};

struct TDetailField {
    const char *name;
    TDetailFieldKind kind = TDetailFieldKind::Edit;
    QStringList items = {};
    QString preset = {};
};

struct TDetailPage {
    int kind;
    const char *tabName;       // "TabItem"
    const char *prefix;        // "Item": GUID, code and name columns are prefix + "_GUID", "_Code", "_Name"
    const char *scanButton;    // "BtnBarcode_Item"
    std::vector<TDetailField> fields;

    QString guidColumn() const { return QLatin1String(prefix) + QStringLiteral("_GUID"); }
    QString codeColumn() const { return QLatin1String(prefix) + QStringLiteral("_Code"); }
    QString nameColumn() const { return QLatin1String(prefix) + QStringLiteral("_Name"); }
};

// In page order: activity, customer, employee, group, item, product, task,
// master, type, thread detail, member.
const std::vector<TDetailPage> &DetailPages();
// The page of a kind; nullptr for kinds without one (0, 6, 13, 14, 15).
const TDetailPage *DetailPageOf(int kind);

// The GUID and name columns that a delete names, by kind 1 to 11 (6 gives
// the thread-detail columns); empty texts for other kinds.
struct TDeleteColumns {
    QString guid;
    QString name;
};
TDeleteColumns DeleteColumnsOf(int kind);

} // namespace shell::templates::detail
