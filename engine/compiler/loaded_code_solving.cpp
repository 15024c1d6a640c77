/*
 * Solves the class, method and property references of loaded compiled code by name, using the
 * stored registry position only as the start of FindIndexOutward. Class names of a script's
 * internal object always map to the loading script's own internal class. SolveLoadedClassOperand
 * and SolveLoadedMemberReference read an instruction's fields, call the finders and turn a miss
 * into the script's run-time error, whose texts come from the message helpers.
 */
#include "engine/compiler/loaded_code_solving.h"

#include "engine/compiler/instruction.h"
#include "engine/compiler/internal_object.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/errors.h"

namespace {

struct UnpackedMemberReference {
    TMemberRefKind kind;
    int memberIndex;
    int classIndex;
};

// Bits 0–1 hold the kind, bits 2–16 the member index (0..32767), bits 17–31 the class index; e.g.
// 131077 = 131072 + 5 unpacks to class 1, member 1, kind 1.
UnpackedMemberReference unpack(std::int32_t packed)
{
    const auto bits = std::uint32_t(packed);
    return {TMemberRefKind(bits & 3u), int((bits >> 2) & 0x7FFFu), int(bits >> 17)};
}

} // namespace

TseClass *FindLoadedClass(TseScript &script, int storedIndex, const QString &className)
{
    // Checked before any search: the stored name carries the compiling run's serial, so it must
    // map to this script's internal class rather than to a registry entry of that name.
    if (IsScriptInternalObjectClassName(className))
        return &script.InternalClass();
    const TseClasses &classes = script.Owner().Classes();
    const int index = FindIndexOutward(classes.Count(), storedIndex,
                                       [&](int i) { return SameName(classes.Items(i).Name(), className); });
    return index < 0 ? nullptr : &classes.Items(index);
}

TseMethod *FindLoadedMethod(const TseClass &owner, int storedIndex, const QString &methodName)
{
    const int index = FindIndexOutward(owner.MethodCount(), storedIndex,
                                       [&](int i) { return SameName(owner.Method(i).Name(), methodName); });
    return index < 0 ? nullptr : &owner.Method(index);
}

TseProperty *FindLoadedProperty(const TseClass &owner, int storedIndex, const QString &propertyName)
{
    const int index = FindIndexOutward(owner.PropertyCount(), storedIndex,
                                       [&](int i) { return SameName(owner.Property(i).Name(), propertyName); });
    return index < 0 ? nullptr : &owner.Property(index);
}

void RaiseImplicitClassReferenceError(const QString &reason)
{
    seInternalError(QStringLiteral("Error loading implicit class reference.\r\n") + reason);
}

QString LoadedClassNotRegisteredMessage(const QString &className)
{
    return QStringLiteral("Error in loaded compiled code: Class \"%1\" not registered").arg(className);
}

QString LoadedMethodNotRegisteredMessage(const QString &className, const QString &methodName)
{
    return QStringLiteral("Error in loaded compiled code: Method \"%1.%2\" not registered").arg(className, methodName);
}

QString LoadedPropertyNotRegisteredMessage(const QString &className, const QString &propertyName)
{
    return QStringLiteral("Error in loaded compiled code: Property \"%1.%2\" not registered")
        .arg(className, propertyName);
}

TseClass *SolveLoadedClassOperand(TseScript &script, const TSimplifiedCode &code)
{
    const bool memberCall = code.OpCode == inCallClassProc;
    // Only inPushClass and inCastClass treat -1 as an open reference; for inCallClassProc it is
    // just where the search starts.
    if (!memberCall && code.vInteger == -1)
        return nullptr;
    const QString &className = memberCall ? code.vString2 : code.vString;
    TseClass *found = FindLoadedClass(script, code.vInteger, className);
    if (!found)
        script.RuntimeError(LoadedClassNotRegisteredMessage(className));
    return found;
}

TLoadedMemberReference SolveLoadedMemberReference(TseScript &script, const TSimplifiedCode &code)
{
    // vInteger3 equal to its own kind means both index fields are 0; with no class name an
    // inCallProc then stays open, while an inCallClassProc goes on to the search and fails on the
    // empty name.
    const UnpackedMemberReference packed = unpack(code.vInteger3);
    TLoadedMemberReference result;
    result.Kind = packed.kind;
    // A reference made without a member holds its kind alone and no class.
    if (code.OpCode == inCallProc && code.vString2.isEmpty() && code.vInteger3 == packed.kind)
        return result;

    result.Class = FindLoadedClass(script, packed.classIndex, code.vString2);
    if (!result.Class)
        script.RuntimeError(LoadedClassNotRegisteredMessage(code.vString2));
    // Every kind but a method call is searched among properties, so reads and writes find the same
    // property.
    if (packed.kind == mrMethodCall) {
        result.Method = FindLoadedMethod(*result.Class, packed.memberIndex, code.vString);
        if (!result.Method)
            script.RuntimeError(LoadedMethodNotRegisteredMessage(result.Class->Name(), code.vString));
    } else {
        result.Property = FindLoadedProperty(*result.Class, packed.memberIndex, code.vString);
        if (!result.Property)
            script.RuntimeError(LoadedPropertyNotRegisteredMessage(result.Class->Name(), code.vString));
    }
    return result;
}
