/*
 * Keeps used units in insertion order with duplicates allowed; FindByName returns the first unit
 * whose name SameName accepts.
 */
#include "engine/compiler/used_units.h"

#include "engine/registry/class_registry.h"

TseUsedUnit &TseUsedUnits::Add(const QString &unitName, bool isDefault, bool isScript, int declSourcePos)
{
    auto unit = std::make_unique<TseUsedUnit>();
    unit->UnitName = unitName;
    unit->IsDefault = isDefault;
    unit->IsScript = isScript;
    unit->DeclSourcePos = declSourcePos;
    // Each unit has its own allocation, so the reference Add returns stays valid as the list
    // grows.
    return *units_.emplace_back(std::move(unit));
}

TseUsedUnit *TseUsedUnits::FindByName(const QString &unitName) const
{
    for (const auto &unit : units_)
        if (SameName(unit->UnitName, unitName))
            return unit.get();
    return nullptr;
}
