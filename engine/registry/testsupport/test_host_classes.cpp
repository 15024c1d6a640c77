/*
 * Adds to TTestHost's entry, through the binder, the members the meta-object system cannot
 * describe: an indexed default property, a write-only property, a static method, a by-reference
 * method and two fields.
 */
#include "engine/registry/testsupport/test_host_classes.h"

#include "engine/registry/class_binder.h"

namespace regtest {

void BindTestHost()
{
    engine::BindClass<TTestHost>()
        .indexedProperty("Items", &TTestHost::item, &TTestHost::setItem)
        .defaultProperty("Items")
        .property("Secret", nullptr, &TTestHost::setSecret)
        .classMethod("Square", &TTestHost::Square)
        .method("Exchange", &TTestHost::exchange)
        .field("MvTagInt", &TTestHost::MvTagInt)
        .field("MvTagStr", &TTestHost::MvTagStr);
}

} // namespace regtest
