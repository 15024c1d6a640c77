#pragma once
// What the General library's routines share about objects and paths that
// come from scripts.

#include <QString>

class QObject;
class TseVirtualMachine;

namespace general {

// A path as a script writes it: "\" is the path separator, as "/" is.
QString ScriptPath(QString path);

// The General library instance of the machine's scripter: the owner of the
// objects scripts make through the library and do not free themselves.
QObject &ScriptObjectOwner(TseVirtualMachine &machine);

} // namespace general
