/*
 * Routes script event texts to a script form's TBasisCommonExecScript and only warns for any other
 * form. The dispatch is a static that is installed only when the hook is still empty.
 */
#include "host/forms/basis/basis_dispatch.h"

#include "host/ai/script_event_dispatch.h"
#include "host/forms/basis/basis_form.h"

#include <QDebug>

namespace host {

namespace {

class BasisFormDispatch final : public ScriptEventDispatch {
public:
    void runFormScript(QObject &parentForm, const QString &scriptText) override
    {
        if (auto *form = qobject_cast<TFrmMorvaneBasisForm *>(&parentForm))
            form->TBasisCommonExecScript(scriptText);
        else
            qWarning("A script event was dropped: its form is not a script form");
    }
};

} // namespace

void InstallBasisFormDispatch()
{
    static BasisFormDispatch dispatch;
    if (!ScriptEventDispatchHook::get())
        ScriptEventDispatchHook::install(&dispatch);
}

} // namespace host
