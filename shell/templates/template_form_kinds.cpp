#include "shell/templates/template_form_kinds.h"

#include <array>

namespace shell::templates {

namespace {

using Maker = T_FrmBaseTemplateForm *(*)(toolkit::TComponent *);

template <class Form>
T_FrmBaseTemplateForm *make(toolkit::TComponent *owner)
{
    return new Form(owner);  // owned by `owner`
}

struct KindForm {
    int kind;
    const char *className;
    const char *caption;
    Maker maker;
};

const std::array<KindForm, 13> kKindForms{{
    {services::ftItems, "TFrmItem", "Items|Öğeler", &make<TFrmItem>},
    {services::ftProducts, "TFrmProduct", "Products|Ürünler", &make<TFrmProduct>},
    {services::ftCustomers, "TFrmCustomer", "Customers|Müşteriler", &make<TFrmCustomer>},
    {services::ftTasks, "TFrmTask", "Tasks|Görevler", &make<TFrmTask>},
    {services::ftEmployees, "TFrmEmployee", "Employees|Çalışanlar", &make<TFrmEmployee>},
    {services::ftTypes, "TFrmType", "Types|Tipler", &make<TFrmType>},
    {services::ftMembers, "TFrmMember", "Members|Üyeler", &make<TFrmMember>},
    {services::ftGroups, "TFrmGroup", "Groups|Gruplar", &make<TFrmGroup>},
    {services::ftMasters, "TFrmMaster", "Masters|Belgeler", &make<TFrmMaster>},
    {services::ftActivities, "TFrmActivity", "Activities|Aktiviteler", &make<TFrmActivity>},
    {services::ftBaseCustoms, "TFrmBaseCustom", "Base Custom|Özel", &make<TFrmBaseCustom>},
    {services::ftThreadsView, "TFrmThreadsView", "Threads|Kayıtlar", &make<TFrmThreadsView>},
    {services::ftPollexs, "TFrmPollex", "Pollex|AnketSoru", &make<TFrmPollex>},
}};

const KindForm *kindForm(int kind)
{
    for (const KindForm &entry : kKindForms)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

} // namespace

QString TemplateFormClassName(int kind)
{
    const KindForm *entry = kindForm(kind);
    return entry ? QString::fromLatin1(entry->className) : QString();
}

QString TemplateFormCaption(int kind)
{
    const KindForm *entry = kindForm(kind);
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

T_FrmBaseTemplateForm *CreateTemplateForm(int kind, toolkit::TComponent *owner)
{
    const KindForm *entry = kindForm(kind);
    return entry ? entry->maker(owner) : nullptr;
}

T_FrmBaseTemplateForm *CreateTemplateFormOfClass(const QString &className, toolkit::TComponent *owner)
{
    for (const KindForm &entry : kKindForms)
        if (className.compare(QLatin1String(entry.className), Qt::CaseInsensitive) == 0)
            return entry.maker(owner);
    return nullptr;
}

} // namespace shell::templates
