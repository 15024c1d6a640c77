#pragma once
// What scripts see of the component library: the classes to import
// (ancestors before descendants) and the one style object "mvComponent".
// The application object's scripter preparation calls
// RegisterStyledControlClasses for every scripter it prepares, after the
// toolkit's classes.

#include <QMetaObject>

#include <vector>

class TseCustomScripter;

namespace host::controls {

class TmvComponentSetup;

// The skin layer, the styled controls, the wrappers and the helper objects.
const std::vector<const QMetaObject *> &StyledControlClasses();
// The style object every scripter publishes; made once, lives for the run.
TmvComponentSetup &ComponentSetupObject();
// Imports StyledControlClasses into the scripter and publishes
// ComponentSetupObject as "mvComponent".
void RegisterStyledControlClasses(TseCustomScripter &scripter);

} // namespace host::controls
