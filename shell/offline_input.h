#pragma once
// The checks of an offline start that come before any script runs, each
// ending in a message that names the file and the problem: the
// configuration file (present, naming a project file that holds something,
// GUID-shaped firm and project), and the project file (a JSON array of
// parameters that holds the main script).

#include "rtl/exception.h"

#include <QString>

#include <optional>

namespace services {
struct TAppInfo;
}

namespace shell {

// Bad input of an offline start: the run ends with the message.
RTL_DECLARE_EXCEPTION(EOfflineInputError, rtl::Exception)

// configPath: the configuration file this start reads (empty when there is
// none to read); named: the user named it (a missing file is then an
// error; beside the program it only means "not offline").
// Raises EOfflineInputError for a configuration file that is there (or
// named) but cannot start an offline run, and for GUIDs that could not name
// a folder.
void CheckOfflineConfiguration(const QString &configPath, bool named, const services::TAppInfo &appInfo);

// Raises EOfflineInputError when the project file is not a JSON array.
void CheckProjectFile(const QString &projectFile);
// Raises EOfflineInputError when the main script (module PROJECT.SCRIPT,
// parameter MAIN) is empty or missing.
void CheckMainScript(const QString &projectFile, const QString &mainScriptText);

} // namespace shell
