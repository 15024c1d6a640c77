#pragma once
// Script routines bound to the toolkit's event slots through a scripter's
// event broker (engine/events/): the event adapters of the toolkit's handler
// types, and the event properties the broker binds, found by slot name on
// the object itself.
//
// A dispatcher hands the event's arguments to the routine in the order of
// the handler type (the sender first); by-reference ones (a key, its
// character, a close action, a "can close" or "handled" flag) receive what
// the routine leaves in them. Gesture, tap and paint events carry records
// and have no adapter: binding one is the broker's "Event adapter not
// defined" error.
//
// These properties are the form loader's own: the script properties of the
// same events (app/script_event_properties.h) have method types without
// adapters, so scripts reach control events only through the form's event
// table.

#include <QString>

class QObject;
class TseScript;

namespace engine {
struct THostEventProperty;
}

namespace host::forms {

// Puts the adapters into the engine's table (again is harmless).
void DefineToolkitEventAdapters();
// The event property of the object's slot of that name (any case); nullptr
// when the object has no such slot.
const engine::THostEventProperty *ToolkitEventProperty(const QObject *object, const QString &event);
// Binds the routine of the script to the slot, replacing its handler.
// EReadError "Event %s.%s does not exist" when the object has no such slot.
void BindScriptEvent(TseScript &script, QObject *object, const QString &event, const QString &routine);

} // namespace host::forms
