/*
 * Turns a record kind number, or a form class name, into a new form of the matching class. The
 * opener's kind table, reached through TemplateFormKindOf and TemplateFormKinds, decides which
 * kinds exist and supplies their class names and captions. kKindMakers only pairs a kind with the
 * constructor to call. A form is created only when both tables know the kind; otherwise the result
 * is nullptr.
 */
#include "shell/templates/template_form_kinds.h"

#include "shell/opening/template_screen.h"

#include <array>

namespace shell::templates {

namespace {

using Maker = T_FrmBaseTemplateForm *(*)(toolkit::TComponent *);

template <class Form>
T_FrmBaseTemplateForm *make(toolkit::TComponent *owner)
{
    return new Form(owner);  // owned by `owner`
}

// The class and caption of each kind come from the opener's kind table;
// this only says which of our classes makes it.
struct KindMaker {
    int kind;
    Maker maker;
};

// A kind that appears in the opener's table but not here makes makeKind return nullptr.
const std::array<KindMaker, 13> kKindMakers{{
    {services::ftItems, &make<TFrmItem>},
    {services::ftProducts, &make<TFrmProduct>},
    {services::ftCustomers, &make<TFrmCustomer>},
    {services::ftTasks, &make<TFrmTask>},
    {services::ftEmployees, &make<TFrmEmployee>},
    {services::ftTypes, &make<TFrmType>},
    {services::ftMembers, &make<TFrmMember>},
    {services::ftGroups, &make<TFrmGroup>},
    {services::ftMasters, &make<TFrmMaster>},
    {services::ftActivities, &make<TFrmActivity>},
    {services::ftBaseCustoms, &make<TFrmBaseCustom>},
    {services::ftThreadsView, &make<TFrmThreadsView>},
    {services::ftPollexs, &make<TFrmPollex>},
}};

T_FrmBaseTemplateForm *makeKind(int kind, toolkit::TComponent *owner)
{
    // The first entry whose kind matches makes the form, found by a linear scan over the thirteen
    // entries.
    for (const KindMaker &entry : kKindMakers)
        if (entry.kind == kind)
            return entry.maker(owner);
    return nullptr;
}

} // namespace

QString TemplateFormClassName(int kind)
{
    const TTemplateFormKind *entry = TemplateFormKindOf(kind);
    return entry ? QString::fromLatin1(entry->className) : QString();
}

QString TemplateFormCaption(int kind)
{
    const TTemplateFormKind *entry = TemplateFormKindOf(kind);
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

T_FrmBaseTemplateForm *CreateTemplateForm(int kind, toolkit::TComponent *owner)
{
    return TemplateFormKindOf(kind) ? makeKind(kind, owner) : nullptr;
}

T_FrmBaseTemplateForm *CreateTemplateFormOfClass(const QString &className, toolkit::TComponent *owner)
{
    // Class names compare case-insensitively, so "tfrmitem" finds the same entry as "TFrmItem",
    // and the first match in the opener's table wins.
    for (const TTemplateFormKind &entry : TemplateFormKinds())
        if (className.compare(QLatin1String(entry.className), Qt::CaseInsensitive) == 0)
            return makeKind(entry.kind, owner);
    return nullptr;
}

} // namespace shell::templates
