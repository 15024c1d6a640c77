#pragma once
// Enabling, disabling, hiding and clearing the input controls of a record
// form by name. Names are matched by containment: a control counts as
// listed when its upper-cased name occurs in the upper-cased names text,
// so any separator works (and a name inside a longer one counts too).
// Main thread only.

#include <QString>

namespace toolkit {
class TComponent;
}

namespace host {

// Mode 1: the listed controls (with their layouts and guide buttons) are
// enabled or disabled by `flag`. Mode 0: every control not listed is hidden
// with its layout, and the linked labels follow their controls.
void SetInputControlsState(toolkit::TComponent &form, const QString &names, int mode, bool flag);
void EnableInputControls(toolkit::TComponent &form, const QString &names);
void DisableInputControls(toolkit::TComponent &form, const QString &names);
// Makes the input controls and their layouts visible again.
void ShowAllInputControls(toolkit::TComponent &form);
// Empties the input controls for a new record; date edits and pickers show
// the current date and time.
void ClearInputControls(toolkit::TComponent &form);

} // namespace host
