/*
 * Finds a free form name by trying the base, then base_1, base_2 and so on, until no owner's
 * component and no open form (compared ignoring case) uses it.
 */
#include "host/forms/unique_form_name.h"

#include "toolkit/forms/form.h"

#include <algorithm>

namespace host {

QString UniqueFormName(toolkit::TComponent *owner, const QString &base)
{
    const auto taken = [owner](const QString &name) {
        if (owner && owner->FindComponent(name))
            return true;
        const auto &forms = toolkit::TCommonCustomForm::allForms();
        return std::any_of(forms.begin(), forms.end(), [&](const toolkit::TCommonCustomForm *form) {
            return form->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    QString name = base;
    for (int i = 1; taken(name); ++i)
        name = base + QLatin1Char('_') + QString::number(i);
    return name;
}

} // namespace host
