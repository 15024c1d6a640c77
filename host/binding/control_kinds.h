#pragma once
// Which input controls the form field binding knows, and the naming
// conventions it relies on.
//
// Kinds are told apart by script class name, subclasses included, so that
// the skinned memo and the component pack's date-time picker, date-time
// edit and combo box bind as soon as classes of those names exist. Until
// then the toolkit's memo, date edit and combo box stand in for them (the
// styled combo boxes derive from the toolkit's).

#include <QString>

#include <functional>

class QObject;

namespace toolkit {
class TComponent;
class TControl;
}

namespace host::controls {
class TMvLabel;
class TSkinFMXEdit;
}

namespace host {

enum class TInputKind { None, Edit, Memo, DateEdit, DatePicker, ComboBox };

// The kind of an input control: edits are TSkinFMXEdit and its subclasses.
TInputKind InputKindOf(const QObject *component);

// Whether the class of `object` or one of its ancestors has this script name
// (case ignored).
bool InheritsScriptClass(const QObject *object, const QString &scriptClass);
// The script class name of the object's own class.
QString ScriptClassOf(const QObject *object);

// The input classes the enable, disable and hide routines treat, and the
// ones ShowAllInputControls shows, by exact class name.
bool IsStateInputClass(const QObject *object);
bool IsShowInputClass(const QObject *object);
// TLayout or TMvLayout, by exact class name.
bool IsInputLayout(const QObject *object);

// Each visible TMvLabel (by exact class name) owned by the form that has a
// linked control (BtFocusControl), with that control.
void ForEachVisibleLinkedLabel(toolkit::TComponent &form,
                               const std::function<void(controls::TMvLabel &, toolkit::TControl &)> &use);

// An edit whose filter characters contain the run "0123456789".
bool IsNumericEdit(const controls::TSkinFMXEdit &edit);
// A field or control name that holds a GUID ("_GUID" anywhere, case
// significant).
bool IsGuidName(const QString &name);
// Audit fields are never copied from the form.
bool IsAuditField(const QString &fieldName);
// `name` occurs in `namesText`, both upper-cased; an empty name occurs
// nowhere.
bool NameOccursIn(const QString &name, const QString &namesText);

} // namespace host
