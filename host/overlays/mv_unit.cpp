/*
 * Runs the stored text of unit UnitName in a new scripter that sees CallerForm as
 * CallerFormNameAs. It defaults that name, and does nothing when there is no app or the text is
 * empty.
 */
#include "host/overlays/mv_unit.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"

namespace host {

void TmvUnit::Run()
{
    if (CallerFormNameAs.isEmpty())
        CallerFormNameAs = QStringLiteral("CallerForm");
    TMrvApp *app = MrvApp();
    if (!app)
        return;
    const QString text = app->GetUnitText(UnitName);
    if (!text.isEmpty())
        app->ExecScriptInNewScripter(text, CallerForm.data(), CallerFormNameAs);
}

} // namespace host
