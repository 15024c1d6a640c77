#include "services/template_kinds.h"

#include "platform/dataset.h"
#include "services/base_text.h"

#include <QMetaClassInfo>
#include <QObject>
#include <QScopeGuard>

#include <array>

namespace services {

QString FormTypeTableName(int kind)
{
    static const std::array<const char *, 15> words{
        "ITEMS", "PRODUCTS", "CUSTOMERS", "TASKS", "EMPLOYEES", "THREADS", "TYPES", "MEMBERS",
        "GROUPS", "MASTERS", "ACTIVITIES", "THREADDETAILS", "BaseCustoms", "THREADSVIEW", "POLLEXS"};
    if (kind < 1 || kind > static_cast<int>(words.size()))
        return QString();
    return QString::fromLatin1(words[static_cast<std::size_t>(kind - 1)]);
}

bool IsBaseTemplateForm(const QObject *object)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    QString name = QString::fromLatin1(meta->className());
    const int info = meta->indexOfClassInfo("ScriptName");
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
    const auto clearFilter = qScopeGuard([&parameters] {
        parameters.setFiltered(false);
        parameters.setFilter(QString());
    });
    parameters.setFilter(QStringLiteral("Module_Name=")
                         + WideQuotedStr(FormTypeTableName(kind) + QStringLiteral(".SCRIPT") + QStringLiteral(".USERDEFINED")));
    parameters.setFiltered(true);
    if (!parameters.active() || parameters.isEmpty())
        return;
    for (parameters.first(); !parameters.eof(); parameters.next())
        combo.AddItemWithValue(parameters.fieldByName(QStringLiteral("Value_Str")).asString(),
                               parameters.fieldByName(QStringLiteral("Param_Name")).asString());
}

void PlatformFormHook(QObject *) {}

} // namespace services
