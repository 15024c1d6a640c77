/*
 * Turns a script's reads and writes of an event property into broker calls. A read gives the bound
 * routine's label when the property's handler is a dispatcher of this scripter, and an opaque
 * "@data-code" id otherwise. A write of a routine name installs a dispatcher in the placement the
 * set mode picks; a write of nothing does what the unset mode says.
 */
#include "engine/events/event_translators.h"

#include "engine/compiler/scripter_interface.h"
#include "engine/events/event_dispatcher.h"
#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"

#include <unordered_map>

namespace {

bool isIntegerValueKind(const engine::Value &value)
{
    return value.isSmallint() || value.isInteger() || value.isShortInt() || value.isByte() || value.isWord()
        || value.isLongWord() || value.isInt64() || value.isUInt64();
}

// A value that names a routine: not empty, not Null, with a text, and no
// integer 0.
bool isSet(const engine::Value &value)
{
    const engine::Value final = engine::VariantFinal(value);
    if (final.isEmpty() || final.isNull())
        return false;
    // An integer 0 counts as nothing, so writing 0 unbinds; any other integer has a non-empty text
    // and counts as a name.
    if (isIntegerValueKind(final) && engine::VariantToInt64(final) == 0)
        return false;
    return !engine::VariantToStr(final).isEmpty();
}

// A number for what a handler calls, the same for as long as the process
// runs; the numbers say nothing about where anything lives.
std::uint32_t codeId(const void *code)
{
    if (!code)
        return 0;
    // Ids start at 1 in the order codes are first seen, so 0 stays for a handler with no code; the
    // static table keeps one id for each code pointer for as long as the process runs.
    static std::unordered_map<const void *, std::uint32_t> ids;
    const auto found = ids.find(code);
    if (found != ids.end())
        return found->second;
    const auto id = std::uint32_t(ids.size() + 1);
    ids.emplace(code, id);
    return id;
}

QString hex4(std::uint32_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

} // namespace

QString HandlerIdText(const engine::TEventHandler &handler)
{
    // The data half is the handle table's number for the target object, 0 when there is none, so
    // an empty handler reads "@0000-0000".
    const std::uint32_t data = handler.Data() ? engine::HandleTable::instance().handleOf(handler.Data()) : 0;
    return QLatin1Char('@') + hex4(data) + QLatin1Char('-') + hex4(codeId(handler.Code()));
}

engine::Value ReadEventProperty(TseScripterEventBroker &broker, QObject *instance,
                                const engine::THostEventProperty &property)
{
    const engine::TEventHandler handler = property.Read(instance);
    auto *dispatcher = handler.Assigned() ? qobject_cast<TseEventDispatcher *>(handler.Data()) : nullptr;
    // A dispatcher of another scripter shows as an id, not as its routine.
    if (dispatcher && dispatcher->Scripter == &broker.Scripter())
        return engine::Value::makeUString(dispatcher->RoutineName);
    return engine::Value::makeUString(HandlerIdText(handler));
}

void WriteEventProperty(TseScripterEventBroker &broker, QObject *instance, const engine::THostEventProperty &property,
                        const engine::Value &value, TEventSetMode setMode, TEventUnsetMode unsetMode)
{
    IScripter &scripter = broker.Scripter();
    if (isSet(value)) {
        const TseEventPlacement placement = setMode == esAddEventOnTop      ? epTopCall
                                            : setMode == esAddEventOnBottom ? epBottomCall
                                                                            : epReplaceCall;
        broker.InstallDispatcher(instance, property, nullptr, placement, &scripter, engine::VariantToStr(value));
        return;
    }
    switch (unsetMode) {
    case euReplaceNil:
        // A nameless dispatcher in replace placement runs nothing, yet it keeps the old handlers
        // in the chain, so a later unbinding brings them back.
        broker.InstallDispatcher(instance, property, nullptr, epReplaceCall, &scripter, QString());
        break;
    case euOriginalEvent:
        broker.UnsetEvents(instance, property.Name);
        break;
    case euClearEvent:
        // Writes an empty handler over the whole chain without unbinding anything; its dispatchers
        // stay counted until the broker drops them.
        property.Write(instance, engine::TEventHandler());
        break;
    case euPreviousEvent:
        broker.RemoveDispatcher(instance, &property, &scripter, QString());
        break;
    }
}
