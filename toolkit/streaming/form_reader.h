#pragma once
// Reading a form text into components: the root's own properties, and a
// component for every object below it (made through the class table with
// the root as owner and the enclosing object as parent). Properties are set
// through the meta-object system, dotted names through sub-objects; sets,
// collections, lists of lines and binary data too. References to other
// components are resolved when everything is read; then every component
// read gets Loaded.
//
// An event handler name is bound through FindMethod (by default to a method
// of the root that takes one object); a name nothing binds goes to
// UnknownEvent when it is set, else the read fails.
//
// Errors: EParserError for malformed text, EClassNotFound for a class
// nobody registered, EReadError "Error reading Button1.Width: Invalid
// property value (line 4, column 5)" for the rest. A failed read frees the
// components it made.

#include <QString>

#include <functional>
#include <vector>

struct QMetaObject;

namespace toolkit {

class TComponent;
class TEventSlotBase;

struct TFormReadOptions {
    // Classes the root declares for its own parts: the text may name them
    // though nobody registered them (the class table is what every text,
    // a script's included, may name).
    std::vector<const QMetaObject *> PartClasses;
    std::function<bool(TComponent *component, TEventSlotBase &slot, const QString &method)> FindMethod;
    std::function<void(TComponent *component, const QString &event, const QString &method)> UnknownEvent;
};

void ReadComponentText(TComponent *root, const QString &text, const TFormReadOptions &options = {});
// Makes the root of the text's class (owned by `owner`) and reads into it.
TComponent *CreateComponentFromText(const QString &text, TComponent *owner,
                                    const TFormReadOptions &options = {});

} // namespace toolkit
