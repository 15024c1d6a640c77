#pragma once
// What happens once a project's parameters are at hand, the same for a
// project opened from the list and for the offline run of a project file:
// the project's identity and folders, the location switch, the timers, the
// library units, and the main script in a scripter of its own language that
// the opening screen owns.

#include "host/app/mrv_app.h"

#include <QString>

#include <memory>

class KSTScripter;
class QObject;

namespace shell {

class TProjectTimers;

// Steps before the main script: the selection cleared, the project's GUIDs
// and folders (LoadByProject), LocationIsActive, the timers armed from the
// "OnTimer" parameter, and the Kestrel library units registered. Answers
// the main script's text (empty when the project has none). Raises when the
// project cannot be loaded (a firm or project that is no GUID, parameters
// that are no JSON...).
QString PrepareProjectRun(host::TMrvApp &app, const QString &firmGUID, const QString &projectGUID,
                          TProjectTimers &timers);

struct TMainScriptRun {
    host::TMrvApp &app;
    // The object a failure report names (the opening screen).
    QObject &reportObject;
    // Where the opening screen keeps the main scripter; a previous one is
    // replaced.
    std::unique_ptr<KSTScripter> &mainScripter;
    // Set while the main script runs (the list's InOpenMyFormEvent).
    bool *running = nullptr;
    host::TMrvApp::TOpenFormEvent openFormEvent;
    host::TMrvApp::TRunFormEvent runFormEvent;
};

struct TMainScriptResult {
    bool failed = false;
    // For the user when it failed.
    QString message;
};

// Makes, prepares and runs the main scripter with the library units; a
// compile or run-time error is reported with the language and " Main
// Script:" followed by the failing scripter's source. Never raises.
TMainScriptResult RunMainScript(TMainScriptRun &run, const QString &mainText);

} // namespace shell
