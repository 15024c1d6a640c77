#pragma once
// Event properties as scripts see them, while the scripter's event support
// is on (the scripter installs these as the registry's translators).
//
// Reading gives the routine name of the scripter's dispatcher in the
// property ("[id]name"), or "@" and an opaque id of the handler that is
// there: the handle of the object it is bound to and a number for what it
// calls, in upper-case hexadecimal, never an address.
//
// Writing a value that is set (not empty, not Null, with a text, and not 0
// when it is an integer) binds the routine of that name in the placement
// the set mode gives. Writing an unset value does what the unset mode says:
// euReplaceNil binds a dispatcher that names no routine (the old handler is
// out of the way but comes back when it goes), euOriginalEvent removes every
// dispatcher of the property, euClearEvent empties the property and leaves
// the dispatchers alone, euPreviousEvent removes the scripter's first
// dispatcher in the chain.

#include "engine/events/event_broker.h"
#include "engine/registry/value.h"

// How a script assignment to an event property binds, and what assigning an
// empty value does.
enum TEventSetMode : std::uint8_t { esReplaceEvent, esAddEventOnTop, esAddEventOnBottom };
enum TEventUnsetMode : std::uint8_t { euReplaceNil, euOriginalEvent, euClearEvent, euPreviousEvent };

engine::Value ReadEventProperty(TseScripterEventBroker &broker, QObject *instance,
                                const engine::THostEventProperty &property);
void WriteEventProperty(TseScripterEventBroker &broker, QObject *instance, const engine::THostEventProperty &property,
                        const engine::Value &value, TEventSetMode setMode, TEventUnsetMode unsetMode);

// The opaque text a handler that is no dispatcher of the scripter shows.
QString HandlerIdText(const engine::TEventHandler &handler);
