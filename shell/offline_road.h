#pragma once
// The offline road: one local project runs without the cloud. The script
// host is prepared, the project file's parameters are read, the project's
// library units are registered, and the main script runs in a scripter of
// its own language that the main form owns. The road ends when the main
// script returns (a script that wants its screens to stay shows them
// modally). The scripters of the run find the project's own files (the form
// texts of form directives) beside the project file first.

#include <QString>

#include <memory>

class KSTScripter;
class QObject;

namespace shell {

struct TOfflineRunResult {
    enum class Outcome {
        // The main script ran and returned.
        Finished,
        // The configuration, the project file or the folders made no run.
        BadInput,
        // The main script did not compile or raised; reported.
        ScriptFailed,
    };
    Outcome outcome = Outcome::Finished;
    // For the user (BadInput, ScriptFailed): names the file and the problem.
    QString message;
};

// mainForm: the object a failure report names; mainScripter: where the main
// form keeps the project's main scripter. Never raises.
TOfflineRunResult RunOfflineProject(QObject &mainForm, std::unique_ptr<KSTScripter> &mainScripter);

} // namespace shell
