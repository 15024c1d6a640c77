#pragma once
// Which objects a script may free.
//
// The rule for every object-typed property and method result that a script
// can read, whatever class it belongs to:
//
//  * Guarded: the holder keeps the object in a QPointer (or hears of its end
//    through free notification). Whoever frees it, from then on the property
//    reads as nil and the holder's methods treat the object as absent.
//  * A part: the holder made it, keeps it for its whole life and frees it
//    itself. Free from a script raises the refusal for parts ("Cannot free
//    TStringList: it is a part of TMrvApp") and the object stays.
//
// The objects a scripter is given by name ("Morvane", "Self", "Console",
// "mvUtils", "mvMath", ...) belong to the host in the same way: Free on them
// raises "The object belongs to the host and cannot be freed".
//
// Toolkit objects become parts through HostPart<T>, which uses the toolkit's
// own refusal. Objects outside the toolkit's tree (datasets, connections,
// plain helper objects) are marked with MarkHostPart or MarkHostHeld, and
// the class import gives their classes a Free that refuses them.
//
// The script-objects walk test holds every script class to this rule.

#include "toolkit/component.h"

#include <QPointer>
#include <QString>

#include <utility>

class TseClass;

namespace host {

// A toolkit object that is a part of `whole`: Free from a script refuses.
// It adds no class of its own, so scripts see T's class and name.
template <class T>
class HostPart final : public T {
public:
    template <class... Args>
    explicit HostPart(toolkit::TPersistent *whole, Args &&...args) : T(std::forward<Args>(args)...)
    {
        this->setPartOf(whole);
    }
};

// The guarded object a method works on; raises EInvalidOperation "%s has
// been freed" when a script freed it.
[[noreturn]] void RaiseFreedObject(const char *name);
template <class T>
T &Needed(const QPointer<T> &object, const char *name)
{
    if (!object)
        RaiseFreedObject(name);
    return *object;
}

// `part` lives and dies with `whole`; a script's Free on it refuses.
void MarkHostPart(QObject *part, const QObject *whole);
// `object` belongs to the host (a named object of every scripter).
void MarkHostHeld(QObject *object);
// The refusal a script's Free on `object` meets; empty when it may go.
QString FreeRefusal(const QObject *object);
// Gives a class outside the toolkit's tree a Free that refuses marked
// objects and frees the others as before.
void InstallFreeRefusal(TseClass &entry);

} // namespace host
