#pragma once
// The class TObject that the General library gives scripts: every host
// object is one (so `TObject(X).Free` reaches any object), "Create" makes a
// plain object and "Free" frees the object it is called on.
//
// Create never makes an object without running its constructor: it makes a
// plain object for TObject itself and, for a class that reaches it through
// inheritance, runs the class's own constructor without arguments when the
// meta-object system has one; any other class is a script error. Objects it
// makes belong to the General library instance until the script frees them.
//
// Free works on handles: a nil, freed or forged object value frees nothing,
// so a second Free is harmless and a freed object reads as not assigned.
// Objects the host holds itself (libraries and the scripter's named objects)
// are refused.

#include <QObject>

class TseClasses;

namespace general {

// What TObject.Create makes.
class TObjectInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TObject")

public:
    explicit TObjectInstance(QObject *owner) : QObject(owner) {}
};

void DefineObjectClass(TseClasses &classes);

} // namespace general
