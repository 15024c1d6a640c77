/*
 * Recovers the late-bound object that a Dispatch or Unknown value carries, then narrows it by
 * dynamic_cast to an automation or an interfaced object.
 */
#include "engine/registry/late_bound_objects.h"

#include "engine/registry/conversions.h"

namespace engine {

namespace {

LateBoundObject *lateBoundOf(const Value &value)
{
    // The checks look at VariantFinal's result, not at the value passed in.
    const Value &v = VariantFinal(value);
    if (v.isDispatch())
        return v.asDispatch();
    if (v.isUnknown())
        return v.asUnknown();
    return nullptr;
}

} // namespace

TAutomationObject *AutomationObjectOf(const Value &value)
{
    return dynamic_cast<TAutomationObject *>(lateBoundOf(value));
}

IseInterfacedObject *InterfacedObjectOf(const Value &value)
{
    return dynamic_cast<IseInterfacedObject *>(lateBoundOf(value));
}

} // namespace engine
