/*
 * Owns the scripts of one scripter as unique pointers, in the order they were added. Add asks the
 * scripter for a language-specific script and falls back to a plain TseScript. Remove destroys one
 * script, and the destructor destroys the rest from last to first. Remove also moves the
 * scripter's current script to the first remaining one when the removed script was current.
 */
#include "engine/compiler/scripts.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"

#include <algorithm>

TseScripts::TseScripts(IScripter &owner) : owner_(&owner) {}

TseCustomScripter &TseScripts::Scripter() const { return owner_->AsScripter(); }

TseScripts::~TseScripts()
{
    // Last first, so a script never outlives one made after it.
    while (!scripts_.empty())
        scripts_.pop_back();
}

TseScript &TseScripts::Add()
{
    std::unique_ptr<TseScript> script = owner_->CreateScript(*this);
    // A null result means the scripter has no script class of its own.
    if (!script)
        script = std::make_unique<TseScript>(*this);
    // The reference stays valid while the script is in the collection, since growing the vector
    // moves only the pointers.
    return *scripts_.emplace_back(std::move(script));
}

int TseScripts::IndexOf(const TseScript *script) const
{
    auto it = std::find_if(scripts_.begin(), scripts_.end(), [script](const auto &p) { return p.get() == script; });
    // A pointer not in the list, including nullptr, gives -1.
    return it == scripts_.end() ? -1 : int(it - scripts_.begin());
}

TseScript *TseScripts::FindByUnitName(const QString &unitName) const
{
    for (const auto &script : scripts_)
        if (SameName(script->UnitName, unitName))
            return script.get();
    return nullptr;
}

void TseScripts::Remove(TseScript *script)
{
    const int index = IndexOf(script);
    // Removing a script that is not in the collection does nothing.
    if (index < 0)
        return;
    // Take it out of the list first: its destructor may look at the collection.
    std::unique_ptr<TseScript> owned = std::move(scripts_[std::size_t(index)]);
    scripts_.erase(scripts_.begin() + index);
    // `owned` is destroyed only when the function returns, so the script's destructor runs after
    // the current script has been moved off it.
    if (owner_->GetCurrentScript() == script)
        owner_->SetCurrentScript(scripts_.empty() ? nullptr : scripts_.front().get());
}
