/*
 * Offers a compiled script's public routines and globals as methods and properties of a registry
 * class. Init defines the class, takes it as base script if it has none, and records each member
 * it adds so it can remove them later. Every method runs callRoutine, which finds the serving
 * script, runs the routine by name in that script's machine and copies by-reference results back.
 * Finalize, the destructor and orphan undo the registration, each checking that the class is still
 * registered.
 */
#include "engine/libraries/script_based_library.h"

#include "engine/compiler/script.h"
#include "engine/libraries/script_based_form.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/vm/script_base_object.h"
#include "engine/vm/virtual_machine.h"

namespace {

// The main block's routine name; Init never publishes a routine of this name.
const QString kMainRoutineName = QStringLiteral("___MAIN___");

// [[noreturn]] lets callers dereference the checked pointer right after calling it.
[[noreturn]] void nullReference()
{
    throw EAccessViolation(QStringLiteral("Access Violation: Object reference in null"));
}

} // namespace

// A null regClass falls back to this class's meta-object, so Init always has a host class to
// define on.
TseScriptBasedLibrary::TseScriptBasedLibrary(IScripter &scripter, TseScript &internalScript,
                                             const QString &name, const QMetaObject *regClass,
                                             const QString &regClassName)
    : TseScripterLibrary(scripter), internalScript_(&internalScript), name_(name),
      regClass_(regClass ? regClass : &TseScriptBasedLibrary::staticMetaObject), regClassName_(regClassName)
{
}

TseScriptBasedLibrary::~TseScriptBasedLibrary()
{
    // Skipped once orphan has cleared the pointer, as the script is gone then.
    if (internalScript_)
        std::erase(internalScript_->libraries_, this);
    forgetMembers();
}

void TseScriptBasedLibrary::Init()
{
    // An orphaned library has nothing to publish.
    if (!internalScript_)
        return;
    TseScript &script = *internalScript_;
    newClass_ = Owner().Classes().DefineClass(regClass_, regClassName_);
    // With no class, newClass_ stays null; forgetMembers and releaseBaseScript both check for
    // that.
    if (!newClass_)
        return;
    // Only a class without a base script takes this one, and ownedBaseScript_ records it so
    // releaseBaseScript gives back only what Init set.
    if (!newClass_->BaseScript) {
        newClass_->BaseScript = &script;
        ownedBaseScript_ = &script;
    }
    const TseScriptInfo &info = script.ScriptInfo();
    for (int i = 0; i < info.Routines.Count(); ++i) {
        const TseRoutineInfo &routine = info.Routines.Items(i);
        if (routine.Visibility == rvPublic && !SameName(routine.Name, kMainRoutineName))
            addRoutine(*newClass_, routine);
    }
    for (int i = 0; i < info.Globals.Count(); ++i) {
        const TseVariableInfo &global = info.Globals.Items(i);
        if (global.Visibility == vvPublic)
            addGlobal(*newClass_, global);
    }
}

TseClass *TseScriptBasedLibrary::ownClass(TseClass *declared) const
{
    TseClasses &classes = Owner().Classes();
    // A null declaration, or one already from this registry, is returned unchanged.
    if (!declared || &declared->Owner() == &classes)
        return declared;
    // The script belongs to another scripter: the class of this scripter's
    // registry of that name, which code compiled here refers to.
    TseClass *own = classes.ClassByName(declared->Name());
    // Not registered here yet: TestCheckLoaded is asked to fill `own` from the host class;
    // whatever it leaves there is the answer.
    if (!own && declared->ClassRef)
        classes.TestCheckLoaded(declared->ClassRef, own, declared->Name());
    return own;
}

void TseScriptBasedLibrary::addRoutine(TseClass &entry, const TseRoutineInfo &routine)
{
    // Variant unless the result class maps to this registry; then the host class types it and
    // ResultVirtualClass keeps the registry class.
    engine::TseTypeKind kind = engine::tkVariant;
    const QMetaObject *resultClass = nullptr;
    TseClass *resultEntry = ownClass(routine.ResultClass);
    if (resultEntry) {
        kind = engine::tkClass;
        resultClass = resultEntry->ClassRef;
    }
    // One shared handler: callRoutine takes the routine from the machine's current method name,
    // not from a captured name.
    TseMethod *method = entry.AddMethod(routine.Name, routine.ArgCount, kind, resultClass,
                                        [this](TseVirtualMachine &machine) { callRoutine(machine); });
    method->ResultVirtualClass = resultEntry;
    std::vector<int> byReference;
    // Arguments are the first ArgCount variables, fewer if fewer are listed. Example: ArgCount 2
    // with the second declared var gives byReference {1}.
    for (int i = 0; i < routine.ArgCount && i < routine.Variables.Count(); ++i) {
        const TseVariableInfo &argument = routine.Variables.Items(i);
        if (argument.Modifier == moVar)
            byReference.push_back(i);
        TseDataDef &definition = method->ArgDefs.Items(i);
        definition.Name = argument.VarName;
        definition.DataTypeName = argument.TypeDecl();
    }
    if (!byReference.empty())
        method->SetVarArgs(byReference);
    // Kept so forgetMembers can remove the method again.
    methodList_.push_back(method);
}

void TseScriptBasedLibrary::addGlobal(TseClass &entry, const TseVariableInfo &global)
{
    engine::TseTypeKind kind = engine::tkVariant;
    const QMetaObject *propertyClass = nullptr;
    TseClass *declared = ownClass(global.DeclaredClass());
    if (declared) {
        kind = engine::tkClass;
        propertyClass = declared->ClassRef;
    }
    const QString name = global.VarName;
    // Read and written in the serving script, which is not always the
    // library's own: an object of a script class has globals of its own.
    TseProperty *property = entry.AddProp(
        name, kind,
        [this, name](TseVirtualMachine &machine) {
            // A global the serving script lacks reads as the null value.
            const TseVariableInfo *variable = ServingScript(machine).ScriptInfo().Globals.VariableByName(name);
            machine.ReturnOutputArg(variable ? variable->Value() : engine::NullValue());
        },
        [this, name](TseVirtualMachine &machine) {
            TseVariableInfo *variable = ServingScript(machine).ScriptInfo().Globals.VariableByName(name);
            // Writing a global the serving script lacks is ignored.
            if (variable)
                variable->SetValue(machine.GetInputArg(0));
        },
        propertyClass);
    property->VirtualClass = declared;
    propList_.push_back(property);
}

TseScript &TseScriptBasedLibrary::ServingScript(TseVirtualMachine &machine) const
{
    // Order: a library object, a script-based object, a form of the registry's form class; any
    // other current object, or none, falls through to this library's script.
    if (QObject *object = machine.CurrentObjectRef().qobject()) {
        if (auto *library = qobject_cast<TseScriptBasedLibrary *>(object)) {
            if (!library->internalScript_)
                nullReference();
            return *library->internalScript_;
        }
        if (auto *scriptObject = dynamic_cast<IScriptBasedObject *>(object)) {
            if (!scriptObject->Script())
                nullReference();
            return *scriptObject->Script();
        }
        const QMetaObject *formClass = Owner().Classes().ScriptFormClass;
        // Tested only when the registry names a form class.
        if (formClass && object->metaObject()->inherits(formClass)) {
            auto *form = dynamic_cast<IScriptBasedForm *>(object);
            if (!form)
                machine.RuntimeError(QStringLiteral("IScriptBasedForm not found in ScriptFormClass"));
            if (!form->FormScript())
                nullReference();
            return *form->FormScript();
        }
    }
    // A class or form script needs an instance to run in.
    if (!internalScript_ || internalScript_->ScriptInfo().Behavior != sbNormal)
        nullReference();
    return *internalScript_;
}

void TseScriptBasedLibrary::callRoutine(TseVirtualMachine &machine) const
{
    QString routine = machine.CurrentMethodName();
    // A property accessor routed here has no method name, so the property name is used.
    if (routine.isEmpty())
        routine = machine.CurrentPropertyName();
    if (routine.isEmpty())
        machine.RuntimeError(QStringLiteral("Could not execute script-based method. Property/method not specified."));
    // The routine runs in the serving script's own machine, so it sees that script's globals.
    TseScript &serving = ServingScript(machine);
    auto *servingMachine = dynamic_cast<TseVirtualMachine *>(serving.VirtualMachine());
    if (!servingMachine)
        seInternalError(QStringLiteral("Virtual Machine class not specified. Please add unit \"ScriptMachineInit\" "
                                       "to the uses clause of your application"));

    // A property write (255) passes its one value as argument 0.
    const int count = machine.InputArgCount() == 255 ? 1 : machine.InputArgCount();
    std::vector<engine::Value> values;
    values.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back(machine.GetInputArg(i));
    engine::Value arguments = engine::Value::makeVector(std::move(values));
    // `arguments` is read again after the call: its elements are what gets written back.
    const engine::Value result = servingMachine->ExecuteSubroutineWithArray(routine, arguments);
    machine.ReturnOutputArg(result);
    // A halted machine gets nothing written back.
    if (machine.Halted())
        return;
    const std::vector<engine::Value> &written = arguments.asArray().elements();
    // The bound covers a vector shorter than count; SetInputArgIfByRef writes only by-reference
    // arguments.
    for (int i = 0; i < count && i < int(written.size()); ++i)
        machine.SetInputArgIfByRef(i, written[std::size_t(i)]);
}

// Calling it twice is harmless: the lists are emptied and ownedBaseScript_ reset the first time.
void TseScriptBasedLibrary::Finalize() { forgetMembers(); }

void TseScriptBasedLibrary::forgetMembers()
{
    // The class may have gone from the registry meanwhile (a class script's
    // directive undone): then its members went with it.
    if (newClass_ && Owner().Classes().IndexOf(newClass_) >= 0) {
        for (TseMethod *method : methodList_)
            newClass_->RemoveMember(method);
        for (TseProperty *property : propList_)
            newClass_->RemoveMember(property);
    }
    // Runs even when the class is gone, so ownedBaseScript_ is always reset.
    releaseBaseScript();
    methodList_.clear();
    propList_.clear();
}

void TseScriptBasedLibrary::releaseBaseScript()
{
    // Cleared only if the class is still registered and its base script is still ours.
    if (ownedBaseScript_ && newClass_ && Owner().Classes().IndexOf(newClass_) >= 0
        && newClass_->BaseScript == ownedBaseScript_)
        newClass_->BaseScript = nullptr;
    ownedBaseScript_ = nullptr;
}

void TseScriptBasedLibrary::orphan()
{
    releaseBaseScript();
    // Keeps the destructor from touching the gone script; calls that need it raise the
    // null-reference error.
    internalScript_ = nullptr;
}
