#pragma once
// The units a script uses: named in its uses clause, or added by the engine.

#include <QString>

#include <memory>
#include <vector>

struct TseUsedUnit {
    QString UnitName;
    // Added by the engine, not named by the script.
    bool IsDefault = false;
    // The unit is a script, not a host library.
    bool IsScript = false;
    // Position of the name in the source; -1 for units the engine added.
    int DeclSourcePos = -1;
};

class TseUsedUnits {
public:
    TseUsedUnit &Add(const QString &unitName, bool isDefault, bool isScript, int declSourcePos);
    int Count() const { return int(units_.size()); }
    TseUsedUnit &Items(int index) const { return *units_.at(std::size_t(index)); }
    // The first unit of that name (ignoring case); nullptr when there is none.
    TseUsedUnit *FindByName(const QString &unitName) const;
    void Clear() { units_.clear(); }

private:
    std::vector<std::unique_ptr<TseUsedUnit>> units_;
};
