// Run-time member access: late-bound reads, writes and calls by name against
// the registered class of the actual object (or an automation object's own
// dispatch), default properties of indexed object values, and the class
// tests of `is` and casts.

#include "engine/vm/member_access.h"

#include "engine/compiler/instruction.h"
#include "engine/compiler/internal_object.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/late_bound_objects.h"
#include "engine/registry/member_messages.h"
#include "engine/registry/record_wrapper.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/script_base_object.h"
#include "engine/vm/virtual_machine.h"

#include <QMetaObject>

#include <unordered_map>
#include <vector>

using engine::Value;

namespace vm_members {

namespace {

enum class TAccess : std::uint8_t { Read, Write, Call };

// The name the access is by, taken from the current instruction's vString; with no current
// instruction it is an empty string, so the error messages that use it can still be built.
QString memberName(const TseVirtualMachine &vm)
{
    const TSimplifiedCode *code = vm.CurrentInstruction();
    return code ? code->vString : QString();
}

// Bounded: instructions come and go with their scripts, so the table is
// emptied when it grows past this many sites.
constexpr std::size_t kSiteCacheLimit = 4096;

} // namespace

// The machine's registers, for member calls it did not set up itself.
struct TMemberAccess {
    // The machine's call sites; a machine made before any late-bound access
    // gets its table at the first.
    static std::unordered_map<const TSimplifiedCode *, TSiteMember> &sitesOf(TseVirtualMachine &vm)
    {
        // The table is owned by the machine through a unique_ptr, so call sites stay remembered
        // for as long as the machine lives, across every later late-bound access.
        if (!vm.FLateBoundSites)
            vm.FLateBoundSites = std::make_unique<TSiteCache>();
        return vm.FLateBoundSites->sites;
    }

    // Calls `proc` as an access of `object`'s member: `arguments` and
    // `indexes` are copied onto the stack first (they may lie above its top),
    // CurrentPropertyName reports `propertyName`, and everything is as before
    // afterwards. The callback's result; Null when it leaves none.
    static Value callWith(TseVirtualMachine &vm, const TMachineProc &proc, const engine::ObjectRef &object,
                          std::span<const Value> arguments, std::span<const Value> indexes,
                          const QString &propertyName)
    {
        // Copied before anything is pushed, because the spans may point into the machine's own
        // stack above its top, and the pushes below write over exactly those slots.
        const std::vector<Value> argumentCopies(arguments.begin(), arguments.end());
        const std::vector<Value> indexCopies(indexes.begin(), indexes.end());
        // Snapshot of every register this call changes. Its destructor puts them back when
        // callWith ends, whether the callback returns normally or leaves by an exception.
        struct TSaved {
            TseVirtualMachine &vm;
            TseVirtualMachine::TRunRegisters registers = vm.saveRegisters();
            engine::ObjectRef object = vm.FCurrentObject;
            TseClass *currentClass = vm.FCurrentClass;
            Value oleObject = vm.FCurrentOleObject;
            QString propertyName = vm.FTempCurrentPropertyName;
            ~TSaved()
            {
                // The slots pushed here (argument copies, indexes, output) are cleared while
                // FStackTop still marks their end. Only then are the registers restored, because
                // restoring first would lose the upper bound of what to clear.
                vm.clearEntries(registers.StackTop, vm.FStackTop);
                vm.restoreRegisters(registers);
                vm.FCurrentObject = object;
                vm.FCurrentClass = currentClass;
                vm.FCurrentOleObject = oleObject;
                vm.FTempCurrentPropertyName = propertyName;
            }
        } saved{vm};

        // Room for every argument and index plus the one output slot.
        vm.reserve(int(argumentCopies.size() + indexCopies.size()) + 1);
        // Stack layout is [arguments][indexes][output]. For example, with a top of 10, one
        // argument and two indexes: the input base is 10, the index base is 11 and the indexes sit
        // at 11 and 12, the output is at 13, and the top ends at 14.
        vm.FCurrentInputArgBase = vm.FStackTop;
        for (const Value &argument : argumentCopies)
            vm.push() = argument;
        vm.FCurrentArrayIndexBase = vm.FStackTop;
        for (const Value &index : indexCopies)
            vm.push() = index;
        const int output = vm.FStackTop;
        vm.FOutputBase = vm.FCurrentOutputArgIndex = output;
        // The output starts as Null, so a callback that leaves no result gives Null.
        vm.push() = engine::NullValue();
        vm.FCurrentObject = object;
        // The class and automation value are cleared so that the callback works on `object` alone;
        // anything it needs about the class is found again from that object.
        vm.FCurrentClass = nullptr;
        vm.FCurrentOleObject = Value();
        vm.FTempCurrentPropertyName = propertyName;
        proc(vm);
        // The result is copied out of the output slot by the return statement, before `saved` is
        // destroyed and clears that slot.
        return vm.FProcStack[output];
    }

    // The object a late-bound access works on: the target, else the object
    // behind an interface value, which becomes the current object.
    static engine::ObjectRef targetOf(TseVirtualMachine &vm, TAccess access)
    {
        // An object target wins; the interface value below is looked at only when there is none.
        if (vm.FCurrentObject)
            return vm.FCurrentObject;
        if (engine::IseInterfacedObject *interfaced = engine::InterfacedObjectOf(vm.FCurrentOleObject))
            if (const engine::ObjectRef object = interfaced->GetObjectReference()) {
                // The object behind the interface becomes the current object, and the class is
                // cleared so that it is resolved from that object rather than kept from an earlier
                // access.
                vm.FCurrentObject = object;
                vm.FCurrentClass = nullptr;
                return object;
            }
        // Neither an object nor an interface with an object: the run-time error names the member,
        // and the wording depends on whether the access is a method call or a property read or
        // write.
        vm.RuntimeErrorWithPosition(access == TAccess::Call ? member_messages::ObjectRequiredForMethod(memberName(vm))
                                                            : member_messages::ObjectRequiredForProperty(memberName(vm)));
    }
};

namespace {

// Late-bound automation: the member by name through the object's dispatch.
bool dispatchToAutomation(TseVirtualMachine &vm, TAccess access)
{
    // An object reference takes the registry path, so only a value with no current object can
    // reach an automation object's dispatch.
    if (vm.CurrentObjectRef())
        return false;
    engine::TAutomationObject *automation = engine::AutomationObjectOf(vm.CurrentOleObject());
    if (!automation)
        return false;
    const TSimplifiedCode *code = vm.CurrentInstruction();
    std::vector<Value> arguments;
    // A call passes its vByte input arguments. A read or write passes its vInteger1 array indexes,
    // and a write then appends the assigned value (input argument 0) last. For example, writing
    // 'v' at indexes 4, 5 passes [4, 5, 'v'].
    if (access == TAccess::Call) {
        for (int i = 0; i < code->vByte; ++i)
            arguments.push_back(vm.GetInputArg(i));
    } else {
        for (int i = 0; i < code->vInteger1; ++i)
            arguments.push_back(vm.GetArrayIndex(i));
        if (access == TAccess::Write)
            arguments.push_back(vm.GetInputArg(0));
    }
    // Reads and calls share the combined get-or-method flags, leaving the automation object to
    // decide whether the name is a property or a method.
    const std::uint8_t flags = access == TAccess::Write
                                   ? engine::TAutomationObject::PropertyPut
                                   : engine::TAutomationObject::PropertyGet | engine::TAutomationObject::Method;
    const Value result = automation->Invoke(code->vString, flags, arguments);
    // A write yields nothing; a read or call places the automation result in the output argument.
    if (access != TAccess::Write)
        vm.ReturnOutputArg(result);
    return true;
}

// The member of the instruction's name in the class of the access's target:
// the property, else the method; the call site remembers where it found it.
struct TFoundMember {
    // At most one of the two is set; both are null when the class has no member of that name, or
    // when the object has no registry class.
    TseProperty *property = nullptr;
    TseMethod *method = nullptr;
};

// Finds the member in two cached steps. The class is reused only for a QObject of the same
// QMetaObject as last time, in the same registry at the same generation. The member index is
// reused only in that class at an unchanged members version, and only while the name still
// matches. Otherwise the class is resolved again and the name is searched, property before method,
// so a property hides a method of the same name.
TFoundMember findMember(TseVirtualMachine &vm, TAccess access)
{
    const engine::ObjectRef object = TMemberAccess::targetOf(vm, access);
    const TSimplifiedCode &code = *vm.CurrentInstruction();
    TFoundMember found;
    auto &cache = TMemberAccess::sitesOf(vm);
    // The first visit to an instruction creates a default entry, whose null hostClass and index of
    // -1 make both cache checks fail.
    TSiteMember &site = cache[&code];
    const TseClasses &classes = vm.Owner().Classes();
    const QObject *qobject = object.qobject();
    const QMetaObject *hostClass = qobject ? qobject->metaObject() : nullptr;
    TseClass *entry = nullptr;
    if (hostClass && site.hostClass == hostClass && site.registry == &classes
        && site.registryGeneration == classes.Generation()) {
        entry = site.entry;
    } else {
        entry = ClassOfObject(vm, object);
        // Script-based objects are not cached by QMetaObject, because their class comes from their
        // script's class name, so two of them with one QMetaObject may belong to different
        // classes. Records and internal objects have no QMetaObject, so they are never cached
        // either.
        const bool cacheable = hostClass && !dynamic_cast<const IScriptBasedObject *>(qobject);
        // The reset entry has an index of -1, so the member is searched by name below and recorded
        // afresh.
        site = TSiteMember{cacheable ? hostClass : nullptr, &classes, classes.Generation(), entry};
    }
    // No registry class: the caller reports the member as unknown.
    if (!entry)
        return found;
    if (site.entry == entry && site.index >= 0 && site.membersVersion == entry->MembersVersion()) {
        if (site.isProperty && site.index < entry->PropertyCount()
            && SameName(entry->Property(site.index).Name(), code.vString))
            found.property = &entry->Property(site.index);
        else if (!site.isProperty && site.index < entry->MethodCount()
                 && SameName(entry->Method(site.index).Name(), code.vString))
            found.method = &entry->Method(site.index);
        // A stale index (a member renamed, or an index out of range) falls through to the search
        // by name.
        if (found.property || found.method)
            return found;
    }
    found.property = entry->PropertyByName(code.vString);
    if (!found.property)
        found.method = entry->MethodByName(code.vString);
    if (site.entry == entry) {
        // The members version is stored with the index, so the next visit can tell whether the
        // class's members have changed since. A miss stores -1.
        site.membersVersion = entry->MembersVersion();
        site.index = found.property ? found.property->Index() : found.method ? found.method->Index() : -1;
        site.isProperty = found.property != nullptr;
    }
    // The whole table is emptied at once. This must come after the last use of `site`, which is a
    // reference into the table and would dangle if the table were cleared earlier.
    if (cache.size() > kSiteCacheLimit)
        cache.clear();
    return found;
}

void lateBoundRead(TseVirtualMachine &vm)
{
    if (dispatchToAutomation(vm, TAccess::Read))
        return;
    const TFoundMember member = findMember(vm, TAccess::Read);
    const TSimplifiedCode &code = *vm.CurrentInstruction();
    if (member.property) {
        // A vSmallInt of 1 marks method syntax, which is refused for a property.
        if (code.vSmallInt == 1)
            vm.RuntimeErrorWithPosition(
                QStringLiteral("Property '%1' cannot be called as a method").arg(code.vString));
        if (!member.property->Getter)
            vm.RuntimeErrorWithPosition(member_messages::PropertyCannotBeRead(code.vString));
        // The getter reads the current object and indexes and writes its own result into the
        // output argument.
        member.property->Getter(vm);
        return;
    }
    if (member.method) {
        // A method read as a value.
        if (!member.method->Proc)
            vm.RuntimeErrorWithPosition(vm_messages::MethodNotDefined(code.vString));
        // The method runs with whatever arguments the instruction supplied; unlike lateBoundCall,
        // no argument count is checked here.
        member.method->Proc(vm);
        return;
    }
    vm.RuntimeErrorWithPosition(member_messages::UnknownMember(code.vString));
}

void lateBoundWrite(TseVirtualMachine &vm)
{
    if (dispatchToAutomation(vm, TAccess::Write))
        return;
    const TFoundMember member = findMember(vm, TAccess::Write);
    const TSimplifiedCode &code = *vm.CurrentInstruction();
    if (member.property) {
        if (!member.property->Setter)
            vm.RuntimeErrorWithPosition(member_messages::PropertyCannotBeWritten(code.vString));
        member.property->Setter(vm);
        return;
    }
    // A name that resolves to a method cannot be assigned; only a name that is neither a property
    // nor a method gets the unknown-property text.
    if (member.method)
        vm.RuntimeErrorWithPosition(QStringLiteral("Assign to method '%1' is not allowed").arg(code.vString));
    vm.RuntimeErrorWithPosition(member_messages::UnknownProperty(code.vString));
}

// Free called on no object (a nil or freed one) frees nothing, as Free does,
// so freeing twice is harmless.
bool freesNothing(const TseVirtualMachine &vm)
{
    const TSimplifiedCode &code = *vm.CurrentInstruction();
    // All four conditions must hold: no object, no interface with an object behind it, no
    // arguments, and the name Free. Free with an argument therefore falls through to findMember
    // and its object-required error.
    return !vm.CurrentObjectRef() && !engine::InterfacedObjectOf(vm.CurrentOleObject()) && code.vByte == 0
           && SameName(code.vString, QStringLiteral("Free"));
}

void lateBoundCall(TseVirtualMachine &vm)
{
    // Automation is tried first, so an automation object's own Free goes to its dispatch rather
    // than being ignored.
    if (dispatchToAutomation(vm, TAccess::Call) || freesNothing(vm))
        return;
    TseMethod *method = findMember(vm, TAccess::Call).method;
    const TSimplifiedCode &code = *vm.CurrentInstruction();
    if (!method)
        vm.RuntimeErrorWithPosition(member_messages::UnknownMethod(code.vString));
    if (!method->Proc)
        vm.RuntimeErrorWithPosition(vm_messages::MethodNotDefined(code.vString));
    const int actual = code.vByte;
    const int count = method->ArgCount;
    const int defaults = method->DefArgCount;
    // For example, Add with ArgCount 2 and DefArgCount 1 accepts 1 or 2 arguments: 0 arguments
    // gives "Expected 1 to 2", and 3 gives too many. Swap, with no defaults, reports "Expected 2".
    if (actual < count - defaults) {
        if (defaults > 0)
            vm.RuntimeErrorWithPosition(member_messages::NotEnoughParameters(code.vString, count - defaults, count));
        vm.RuntimeErrorWithPosition(member_messages::NotEnoughParameters(code.vString, count));
    }
    if (actual > count)
        vm.RuntimeErrorWithPosition(member_messages::TooManyParameters(code.vString, count));
    method->Proc(vm);
}

// The registry class of a QObject: a script-based object's by its script's
// class name, otherwise the nearest registered class of its class chain.
TseClass *classOfQObject(TseClasses &classes, const QObject &object)
{
    // A script-based object is looked up by its script's class name. If it has no script, or that
    // name is not registered, it falls back to its QMetaObject chain.
    if (const auto *based = dynamic_cast<const IScriptBasedObject *>(&object))
        if (const TseScript *script = based->Script())
            if (TseClass *entry = classes.ClassByName(script->ScriptInfo().ScriptClassName))
                return entry;
    // The walk starts at the most derived class, so the closest registered class is found first; a
    // derived class registered on its own is found before its registered ancestor.
    for (const QMetaObject *meta = object.metaObject(); meta; meta = meta->superClass())
        if (TseClass *entry = classes.ClassByName(engine::HostClassName(meta)))
            return entry;
    return nullptr;
}

} // namespace

const TMachineProc &LateBound(int kind)
{
    // A static table, so the references returned stay valid for the whole program. Entry 0 reports
    // the unknown member; entries 1 to 3 are read, write and call.
    static const TMachineProc procs[] = {
        [](TseVirtualMachine &vm) { vm.RuntimeErrorWithPosition(member_messages::UnknownMember(memberName(vm))); },
        lateBoundRead, lateBoundWrite, lateBoundCall};
    // Masking keeps any int within the four entries; for example, 5 & 3 gives 1, a read.
    return procs[kind & 3];
}

// The same callback object as kind 0 of LateBound.
const TMachineProc &UnresolvedMember() { return LateBound(0); }

bool ReadDefaultProperty(TseVirtualMachine &vm, const engine::ObjectRef &object, std::span<const Value> indexes,
                         Value &result)
{
    TseClass *entry = ClassOfObject(vm, object);
    TseProperty *property = entry ? entry->DefaultProperty() : nullptr;
    if (!property || !property->Getter)
        return false;
    // The getter gets no arguments, only the indexes. Its result comes back from the output slot
    // that callWith prepared.
    result = TMemberAccess::callWith(vm, property->Getter, object, {}, indexes, property->Name());
    return true;
}

bool WriteDefaultProperty(TseVirtualMachine &vm, const engine::ObjectRef &object, std::span<const Value> indexes,
                          const Value &value)
{
    TseClass *entry = ClassOfObject(vm, object);
    TseProperty *property = entry ? entry->DefaultProperty() : nullptr;
    if (!property || !property->Setter)
        return false;
    // The assigned value becomes the single input argument, followed by the indexes.
    TMemberAccess::callWith(vm, property->Setter, object, std::span<const Value>(&value, 1), indexes,
                            property->Name());
    return true;
}

// The kinds are tried in order: QObject, record wrapper (by its record type name), then internal
// object (by its class name). Anything else, such as a number, a string or nil, has no class.
TseClass *ClassOfObject(TseVirtualMachine &vm, const engine::ObjectRef &object)
{
    TseClasses &classes = vm.Owner().Classes();
    if (const QObject *qobject = object.qobject())
        return classOfQObject(classes, *qobject);
    if (const auto *wrapper = object.as<engine::TGenericRecordWrapper>(engine::HandleKind::RecordWrapper))
        return classes.ClassByName(wrapper->RecordTypeName());
    if (const auto *internal = object.as<TseInternalObject>(engine::HandleKind::InternalObject))
        return classes.ClassByName(internal->ClassName());
    return nullptr;
}

bool ObjectIsOfClass(TseVirtualMachine &vm, const engine::ObjectRef &object, const TseClass &entry)
{
    // A host class decides by the host classes themselves.
    if (const QObject *qobject = object.qobject(); qobject && entry.ClassRef
                                                   && !dynamic_cast<const IScriptBasedObject *>(qobject))
        return qobject->metaObject()->inherits(entry.ClassRef);
    // Otherwise the registry's ancestor chain is walked from the object's own class; with no
    // class, the loop never runs and the answer is false.
    for (const TseClass *current = ClassOfObject(vm, object); current; current = current->Ancestor())
        if (current == &entry)
            return true;
    return false;
}

} // namespace vm_members
