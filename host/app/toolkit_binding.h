#pragma once
// Where scripts meet the toolkit: the list of toolkit classes and records a
// scripter imports, the members moc cannot declare (indexed properties such
// as Components[] and Children[], the default properties of lists), and the
// class methods of the records (TPath.Combine...), which the record import
// does not take from the binder.

#include <QMetaObject>
#include <QMetaType>

#include <vector>

class TseCustomScripter;

namespace toolkit_binding {

// Every script-visible toolkit class, ancestors before descendants.
const std::vector<const QMetaObject *> &ToolkitClasses();
// The records scripts use as values.
const std::vector<QMetaType> &ToolkitRecords();
// Registers the binder members (once per process; again is harmless).
void BindToolkit();
// The class methods of the records (TPath.Combine...), once the records are
// defined in the scripter.
void DefineRecordClassMethods(TseCustomScripter &scripter);
// Imports every toolkit class and record into the scripter.
void DefineToolkit(TseCustomScripter &scripter);

} // namespace toolkit_binding
