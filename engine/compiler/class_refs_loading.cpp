// Checking class references against the script whose compiled code was
// loaded: the registry holds the references, the script knows its own
// internal object and its scripter's registry.

#include "engine/registry/class_refs.h"

#include "engine/compiler/internal_object.h"
#include "engine/compiler/loaded_code_solving.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/errors.h"
#include "rtl/exception.h"

namespace {

// The class that owns the element: the script's own internal object for an
// internal-object class name (its serial differs from run to run), else the
// registry entry by index and name.
TseClass &elementClass(const TseClassRef &ref, TseScript &script)
{
    if (IsScriptInternalObjectClassName(ref.ElementClassName))
        return script.InternalClass();
    TseClass *entry = script.Owner().Classes().ClassNear(ref.ElementClassIndex, ref.ElementClassName);
    if (!entry)
        seRuntimeError(LoadedClassNotRegisteredMessage(ref.ElementClassName));
    return *entry;
}

void checkLoaded(const TseClassRef &ref, TseScript &script)
{
    TseClass &owner = elementClass(ref, script);
    TseClasses &classes = owner.Owner();
    TseClass *loaded = nullptr;
    if (ref.ElementIsMethod) {
        TseMethod *method = owner.MethodNear(ref.ElementIndex, ref.ElementName);
        if (!method)
            seRuntimeError(LoadedMethodNotRegisteredMessage(owner.Name(), ref.ElementName));
        if (method->ResultClass)
            classes.TestCheckLoaded(method->ResultClass, loaded, method->ResultClassName);
    } else {
        TseProperty *property = owner.PropertyNear(ref.ElementIndex, ref.ElementName);
        if (!property)
            seRuntimeError(LoadedPropertyNotRegisteredMessage(owner.Name(), ref.ElementName));
        if (property->PropertyClass)
            classes.TestCheckLoaded(property->PropertyClass, loaded, property->PropertyClassName);
    }
}

} // namespace

void TseClassRef::CheckLoaded(TseScript &script) const
{
    try {
        checkLoaded(*this, script);
    } catch (const rtl::Exception &error) {
        RaiseImplicitClassReferenceError(error.message());
    }
}

TseClassRef &TseClassRefs::Add(int classIndex, int elementIndex, int elementClassIndex, bool elementIsMethod,
                               const QString &className, const QString &elementName, const QString &elementClassName)
{
    TseClassRef &ref = items_.emplace_back();
    ref.ClassIndex = classIndex;
    ref.ElementIndex = elementIndex;
    ref.ElementClassIndex = elementClassIndex;
    ref.ElementIsMethod = elementIsMethod;
    ref.ClassName = className;
    ref.ElementName = elementName;
    ref.ElementClassName = elementClassName;
    return ref;
}

void TseClassRefs::CheckLoaded() const
{
    if (!script_)
        return;
    for (const TseClassRef &ref : items_)
        ref.CheckLoaded(*script_);
}
