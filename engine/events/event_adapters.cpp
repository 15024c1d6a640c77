/*
 * Holds the global table of event adapters and finds the adapter for an event property.
 * DefineEventAdapter checks its three inputs and then either updates an existing entry or adds
 * one. AdapterByPropInfo and AdapterByName turn a property into its adapter. When the property is
 * not a published event or has no adapter, they end in a fatal error instead of returning. The
 * table owns each adapter, so a returned reference stays valid until Remove or Clear.
 */
#include "engine/events/event_adapters.h"

#include "engine/registry/errors.h"

#include <QMetaProperty>

#include <algorithm>

namespace {

// Both helpers are noreturn, which lets the lookups below end on them without returning a value.
[[noreturn]] void notPublished()
{
    seFatalError(QStringLiteral("Invalid property (event) information or property is not published"));
}

[[noreturn]] void noAdapter(const QString &propName, const QString &typeName)
{
    seFatalError(QStringLiteral("Event adapter not defined for '%1' property (%2)").arg(propName, typeName));
}

} // namespace

void TseEventAdapter::Assign(const TseEventAdapter &source)
{
    rttiInfo_ = source.rttiInfo_;
    dispatcherClass_ = source.dispatcherClass_;
    methodCode_ = source.methodCode_;
}

TseEventAdapter &TseEventAdapters::DefineEventAdapter(const engine::TEventMethodType *rttiInfo,
                                                      TseDispatcherClass dispatcherClass,
                                                      TseEventEntryPoint methodCode, bool check)
{
    if (!rttiInfo)
        seFatalError(QStringLiteral("Invalid procedure type information on DefineEventAdapter"));
    if (!dispatcherClass)
        seFatalError(QStringLiteral("Invalid class reference on DefineEventAdapter"));
    if (!methodCode)
        seFatalError(QStringLiteral("Invalid method pointer on DefineEventAdapter"));
    // Without check, a second adapter of the same type can exist: FindAdapter keeps returning the
    // first one, while AdapterByPropInfo, searching from the end, returns the newest.
    TseEventAdapter *adapter = check ? FindAdapter(rttiInfo) : nullptr;
    if (!adapter) {
        adapter = items_.emplace_back(std::make_unique<TseEventAdapter>()).get();
        adapter->rttiInfo_ = rttiInfo;
    }
    adapter->dispatcherClass_ = std::move(dispatcherClass);
    adapter->methodCode_ = std::move(methodCode);
    return *adapter;
}

TseEventAdapter *TseEventAdapters::FindAdapter(const engine::TEventMethodType *rttiInfo) const
{
    for (const auto &item : items_)
        if (item->RttiInfo() == rttiInfo)
            return item.get();
    return nullptr;
}

TseEventAdapter &TseEventAdapters::AdapterByPropInfo(const engine::THostEventProperty *propInfo) const
{
    if (!propInfo)
        notPublished();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->RttiInfo() == propInfo->Type)
            return **it;
    // Type may be null; the message then names an empty type.
    noAdapter(propInfo->Name, propInfo->Type ? propInfo->Type->Name() : QString());
}

TseEventAdapter &TseEventAdapters::AdapterByName(const QObject *instance, const QString &propName) const
{
    const QMetaObject *hostClass = instance ? instance->metaObject() : nullptr;
    // When the name is not an event property, the error tells apart a published property of
    // another type (no adapter) from a name that is not published at all.
    if (const engine::THostEventProperty *event = engine::FindEventProperty(hostClass, propName))
        return AdapterByPropInfo(event);
    // A published property of another kind takes no script routine.
    if (hostClass) {
        const int index = hostClass->indexOfProperty(propName.toLatin1().constData());
        if (index >= 0)
            noAdapter(propName, QString::fromLatin1(hostClass->property(index).typeName()));
    }
    notPublished();
}

void TseEventAdapters::Remove(TseEventAdapter *adapter)
{
    // Destroys the matching adapter, so the pointer must not be used afterwards; a pointer not in
    // the table changes nothing.
    std::erase_if(items_, [adapter](const auto &item) { return item.get() == adapter; });
}

TseEventAdapters &EventAdapters()
{
    // Created on first use and shared by every caller for the rest of the program.
    static TseEventAdapters adapters;
    return adapters;
}
