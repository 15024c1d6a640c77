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
class TMvMath;

// The skin layer, the styled controls, the wrappers and the helper objects.
const std::vector<const QMetaObject *> &StyledControlClasses();
// The helper objects every scripter publishes; made once, live for the run.
TmvComponentSetup &ComponentSetupObject();
TMvMath &MathObject();
// Imports StyledControlClasses into the scripter (their enumerations become
// constants) and publishes ComponentSetupObject as "mvComponent" and
// MathObject as "mvMath".
void RegisterStyledControlClasses(TseCustomScripter &scripter);
// Only the enumeration constants and the two helper objects, for a scripter
// that defines the classes themselves when a script first names them.
void PublishStyledControlObjects(TseCustomScripter &scripter);
// The wrappers form texts may name (TMvEdit, TMvButton), into the
// toolkit's class table of streamable classes; once at start-up.
void RegisterStreamedControlClasses();

} // namespace host::controls
