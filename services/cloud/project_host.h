#pragma once
// The project state of the application object as the cloud client sees it.
// The script host implements it (TMrvApp) and installs it when it creates the
// application object; before that none is installed, and the parameter
// lookups answer with empty values. Called on the main thread, except
// SetGlobalProjectParamJSON, which the shell's download task hands over.

#include "platform/installed_hook.h"

#include <QString>

#include <functional>

namespace services {

class IProjectHost {
public:
    virtual ~IProjectHost();
    // Global_ProjectParamJSON: the project's parameters as downloaded (or the
    // project file's text in an offline run); scripts may write it.
    virtual QString GlobalProjectParamJSON() const = 0;
    // Keeps the parameters the project gave (the download, the project file)
    // in Global_ProjectParamJSON and as ProjectParamsAsLoaded.
    virtual void SetGlobalProjectParamJSON(const QString &text) = 0;
    // What SetGlobalProjectParamJSON last kept, whatever scripts wrote into
    // Global_ProjectParamJSON since.
    virtual QString ProjectParamsAsLoaded() const = 0;
    // Adds a base-language script with this source and unit name to the
    // library scripter; with nativeCalls the unit may call the routines of
    // native libraries that it declares.
    virtual void AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls) = 0;
    // fLastResultGUID: the record key the last insert or update answered.
    virtual void SetLastResultGUID(const QString &guid) = 0;
    // fAppFilesPath: the open project's files folder.
    virtual QString AppFilesPath() const = 0;
};

using ProjectHostHook = platform::InstalledHook<IProjectHost>;

// Runs `action` with the installed host on the main thread, waiting for it
// (directly when called there, or when there is no application object);
// nothing happens when no host is installed.
void WithProjectHost(const std::function<void(IProjectHost &)> &action);

} // namespace services
