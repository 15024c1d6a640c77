#include "engine/scripter/scripter_forms.h"

#include <vector>

namespace {

std::vector<const QMetaObject *> &formClasses()
{
    static std::vector<const QMetaObject *> classes;
    return classes;
}

} // namespace

void RegisterScriptBasedFormClass(const QMetaObject *formClass)
{
    if (formClass && !ImplementsScriptBasedForm(formClass))
        formClasses().push_back(formClass);
}

bool ImplementsScriptBasedForm(const QMetaObject *formClass)
{
    if (!formClass)
        return false;
    for (const QMetaObject *registered : formClasses())
        if (formClass->inherits(registered))
            return true;
    return false;
}

const QMetaObject *&DefaultScriptFormClass()
{
    static const QMetaObject *formClass = nullptr;
    return formClass;
}

TScriptFormFactory &ScriptFormFactory()
{
    static TScriptFormFactory factory;
    return factory;
}

TComponentBaseClass &ComponentBaseClass()
{
    static TComponentBaseClass componentClass;
    return componentClass;
}
