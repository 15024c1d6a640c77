#pragma once
// The scripts of one scripter. New scripts are of the scripter's script
// class (the language's), else plain TseScript.

#include <QString>

#include <memory>
#include <vector>

class IScripter;
class TseCustomScripter;
class TseScript;

class TseScripts {
public:
    explicit TseScripts(IScripter &owner);
    ~TseScripts();
    TseScripts(const TseScripts &) = delete;
    TseScripts &operator=(const TseScripts &) = delete;

    // The scripter the scripts belong to, as the layers below it see it.
    IScripter &Owner() const { return *owner_; }
    TseCustomScripter &Scripter() const;
    TseScript &Add();
    int Count() const { return int(scripts_.size()); }
    TseScript &Items(int index) const { return *scripts_.at(std::size_t(index)); }
    int IndexOf(const TseScript *script) const;
    // The first script whose unit name matches, ignoring case; nullptr.
    TseScript *FindByUnitName(const QString &unitName) const;
    // Destroys the script.
    void Remove(TseScript *script);

private:
    IScripter *owner_;
    std::vector<std::unique_ptr<TseScript>> scripts_;
};
