#pragma once
// The application object's scripters as scripts see them (ActiveScripter,
// MainScripter, the objects of ScripterList): one component per live
// scripter, named as the scripter list names it. Each is a part of the
// application object, so a script's Free refuses; it goes when its scripter
// goes, and everything holding it guarded then reads nil.

#include "toolkit/component.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <unordered_map>

class KSTScripter;

namespace host {

class TScripterObjects {
public:
    explicit TScripterObjects(toolkit::TComponent &whole) : whole_(whole) {}
    ~TScripterObjects();
    TScripterObjects(const TScripterObjects &) = delete;
    TScripterObjects &operator=(const TScripterObjects &) = delete;

    // The scripter's object, made on first use; nullptr for no scripter.
    toolkit::TComponent *ObjectOf(KSTScripter *scripter, const QString &name);
    // The scripter an object of this list stands for; nullptr for any
    // other object.
    KSTScripter *ScripterOf(const QObject *object) const;
    // The scripter is going: its object goes with it.
    void Forget(KSTScripter *scripter);

private:
    toolkit::TComponent &whole_;
    std::unordered_map<KSTScripter *, std::unique_ptr<toolkit::TComponent>> objects_;
};

} // namespace host
