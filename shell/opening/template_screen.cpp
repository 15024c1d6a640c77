/*
 * Holds the table of kinds that have a screen class and finds the template screen behind a form.
 * TemplateFormKindOf searches that table for the opener. TemplateScreenOf accepts a form that is a
 * screen itself or that carries one as a direct child.
 */
#include "shell/opening/template_screen.h"

#include "services/form_template.h"

#include <QObject>

#include <algorithm>
#include <array>

namespace shell {

namespace {

using namespace services;

// Thirteen rows, one per kind with a screen; kinds 0, 6 and 12 have no row.
constexpr std::array<TTemplateFormKind, 13> kKinds{{
    {ftItems, "TFrmItem", "Items|Öğeler"},
    {ftProducts, "TFrmProduct", "Products|Ürünler"},
    {ftCustomers, "TFrmCustomer", "Customers|Müşteriler"},
    {ftTasks, "TFrmTask", "Tasks|Görevler"},
    {ftEmployees, "TFrmEmployee", "Employees|Çalışanlar"},
    {ftTypes, "TFrmType", "Types|Tipler"},
    {ftMembers, "TFrmMember", "Members|Üyeler"},
    {ftGroups, "TFrmGroup", "Groups|Gruplar"},
    {ftMasters, "TFrmMaster", "Masters|Belgeler"},
    {ftActivities, "TFrmActivity", "Activities|Aktiviteler"},
    {ftBaseCustoms, "TFrmBaseCustom", "Base Custom|Özel"},
    {ftThreadsView, "TFrmThreadsView", "Threads|Kayıtlar"},
    {ftPollexs, "TFrmPollex", "Pollex|AnketSoru"},
}};

} // namespace

ITemplateScreen::~ITemplateScreen() = default;
ITemplateScreenFactory::~ITemplateScreenFactory() = default;

ITemplateScreen *TemplateScreenOf(QObject *form)
{
    if (!form)
        return nullptr;
    if (auto *screen = dynamic_cast<ITemplateScreen *>(form))
        return screen;
    // Only direct children are searched, and the first screen child wins.
    for (QObject *child : form->children())
        if (auto *screen = dynamic_cast<ITemplateScreen *>(child))
            return screen;
    return nullptr;
}

std::span<const TTemplateFormKind> TemplateFormKinds() { return kKinds; }

const TTemplateFormKind *TemplateFormKindOf(int kind)
{
    // A linear search over the thirteen rows; an unknown kind gives end and so nullptr.
    const auto found =
        std::find_if(kKinds.begin(), kKinds.end(), [kind](const TTemplateFormKind &row) { return row.kind == kind; });
    return found == kKinds.end() ? nullptr : &*found;
}

} // namespace shell
