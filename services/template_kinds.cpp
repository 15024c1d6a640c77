/*
 * Maps the numbered template kinds to their table words and column prefixes, recognises the
 * template form classes by script name, and fills a value-list combo with a kind's user-defined
 * parameters. FillUserDefinedCombo filters the shared parameters dataset by the kind's table word
 * and removes that filter again when it returns.
 */
#include "services/template_kinds.h"

#include "platform/dataset.h"
#include "services/base_text.h"

#include <QMetaClassInfo>
#include <QObject>
#include <QScopeGuard>

#include <array>

namespace services {

namespace {

// The kinds of the template screens: the table word that names their
// parameters and hooks, and the prefix of their column names.
struct TemplateKind {
    const char *tableWord;
    const char *fieldPrefix;
};

// Indexed by kind - 1, so the order is the kind numbering. For example, kind 13 is index 12,
// "BaseCustoms" with prefix "Custom", and kind 12 has an empty prefix.
constexpr std::array<TemplateKind, 15> kTemplateKinds{{
    {"ITEMS", "Item"},         {"PRODUCTS", "Product"},  {"CUSTOMERS", "Customer"},
    {"TASKS", "Task"},         {"EMPLOYEES", "Employee"}, {"THREADS", "Thread"},
    {"TYPES", "TType"},        {"MEMBERS", "Member"},     {"GROUPS", "Group"},
    {"MASTERS", "Master"},     {"ACTIVITIES", "Activity"}, {"THREADDETAILS", ""},
    {"BaseCustoms", "Custom"}, {"THREADSVIEW", "Thread"}, {"POLLEXS", "Pollex"},
}};

const TemplateKind *templateKind(int kind)
{
    // Kinds outside 1..15, including 0 and negative kinds, have no entry, and both lookups give
    // the empty text for them.
    if (kind < 1 || kind > static_cast<int>(kTemplateKinds.size()))
        return nullptr;
    return &kTemplateKinds[static_cast<std::size_t>(kind - 1)];
}

} // namespace

QString FormTypeTableName(int kind)
{
    const TemplateKind *entry = templateKind(kind);
    return entry ? QString::fromLatin1(entry->tableWord) : QString();
}

QString FieldNamePrefixOfKind(int kind)
{
    const TemplateKind *entry = templateKind(kind);
    return entry ? QString::fromLatin1(entry->fieldPrefix) : QString();
}

bool IsBaseTemplateForm(const QObject *object)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    QString name = QString::fromLatin1(meta->className());
    const int info = meta->indexOfClassInfo("ScriptName");
    // A ScriptName class info takes the place of the C++ class name, so a form can match a
    // template name while having another class.
    if (info >= 0)
        name = QString::fromLatin1(meta->classInfo(info).value());
    static const std::array<const char *, 13> forms{
        "TFrmItem", "TFrmProduct", "TFrmCustomer", "TFrmTask", "TFrmEmployee", "TFrmMember", "TFrmType",
        "TFrmGroup", "TFrmActivity", "TFrmBaseCustom", "TFrmPollex", "TFrmThreadsView", "TFrmMaster"};
    for (const char *form : forms)
        if (name.compare(QLatin1String(form), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

IValueListCombo::~IValueListCombo() = default;

void FillUserDefinedCombo(platform::DataSet &parameters, IValueListCombo &combo, int kind)
{
    combo.ClearItemsAndValues();
    // The guard resets the filter on every way out, including the early return below and
    // exceptions from the dataset.
    const auto clearFilter = qScopeGuard([&parameters] {
        parameters.setFiltered(false);
        parameters.setFilter(QString());
    });
    parameters.setFilter(QStringLiteral("Module_Name=")
                         + WideQuotedStr(FormTypeTableName(kind) + QStringLiteral(".SCRIPT") + QStringLiteral(".USERDEFINED")));
    parameters.setFiltered(true);
    // Example: kind 1 filters on Module_Name ITEMS.SCRIPT.USERDEFINED. When no row matches, the
    // combo stays empty after the clear above.
    if (!parameters.active() || parameters.isEmpty())
        return;
    for (parameters.first(); !parameters.eof(); parameters.next())
        combo.AddItemWithValue(parameters.fieldByName(QStringLiteral("Value_Str")).asString(),
                               parameters.fieldByName(QStringLiteral("Param_Name")).asString());
}

void PlatformFormHook(QObject *) {}

} // namespace services
