#pragma once
// The toolkit's event slots as script properties (OnClick of a button,
// OnShow of a form...).
//
// Reading one gives the routine name of a dispatcher of the reading
// scripter, or "@" and an opaque id of the handler there. Assigning one asks
// the scripter's event broker for a dispatcher; a script's assignment has no
// event adapter, so every assignment (of a routine name, or of an empty
// value or 0 while the unset mode binds an empty dispatcher) is the broker's
// error "Event adapter not defined for '%s' property (%s)". Control events
// reach scripts through the event table of the script forms' base form. The
// form loader's bindings (forms/machine/toolkit_event_binding.h) use method
// types of their own, which have adapters.

namespace host {

// Declares the event properties to the class registry (once per process;
// again is harmless).
void BindScriptEventProperties();

} // namespace host
