#pragma once
// The scripts of one scripter. New scripts are of the scripter's script
// class (the language's), else plain TseScript.

#include <QString>

#include <memory>
#include <vector>

class TseCustomScripter;
class TseScript;

class TseScripts {
public:
    explicit TseScripts(TseCustomScripter &scripter) : scripter_(&scripter) {}
    ~TseScripts();
    TseScripts(const TseScripts &) = delete;
    TseScripts &operator=(const TseScripts &) = delete;

    TseCustomScripter &Scripter() const { return *scripter_; }
    TseScript &Add();
    int Count() const { return int(scripts_.size()); }
    TseScript &Items(int index) const { return *scripts_.at(std::size_t(index)); }
    int IndexOf(const TseScript *script) const;
    // The first script whose unit name matches, ignoring case; nullptr.
    TseScript *FindByUnitName(const QString &unitName) const;
    // Destroys the script.
    void Remove(TseScript *script);

private:
    TseCustomScripter *scripter_;
    std::vector<std::unique_ptr<TseScript>> scripts_;
};
