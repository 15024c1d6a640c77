// TseCustomScripter: construction, the current script's source and
// compilation, error reporting and settings.

#include "engine/scripter/scripter.h"

#include "engine/compiler/internal_object.h"
#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/registry/host_type_info.h"
#include "engine/scripter/scripter_forms.h"
#include "engine/scripter/scripter_watches.h"
#include "engine/vm/virtual_machine.h"

#include <algorithm>

// One machine factory is shared by every scripter because it is a function-local static. It is
// returned by reference so that it can be replaced, and it is copied into each scripter's
// MachineFactory when that scripter is built. Until it is replaced, it makes a TseVirtualMachine
// for the given script.
TseCustomScripter::MachineFactoryProc &TseCustomScripter::DefaultMachineFactory()
{
    static MachineFactoryProc factory = [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TseVirtualMachine>(script);
    };
    return factory;
}

// Empty until someone assigns it, so callers test it before calling, as Loaded does with the
// loaded hook.
TseCustomScripter::ScripterHook &TseCustomScripter::ScripterCreatedHook()
{
    static ScripterHook hook;
    return hook;
}

TseCustomScripter::ScripterHook &TseCustomScripter::ScripterLoadedHook()
{
    static ScripterHook hook;
    return hook;
}

// ---- construction --------------------------------------------------------------------

TseCustomScripter::TseCustomScripter(ScriptFactoryProc scriptFactory, MachineFactoryProc machineFactory)
    : ScriptFactory(std::move(scriptFactory)), MachineFactory(std::move(machineFactory))
{
    // Registry entries of library classes never pass members on.
    SetScripterLibraryClass(&TseScripterLibrary::staticMetaObject);

    // Written straight into the registry, so this default is not put through the IScriptBasedForm
    // check that SetScriptFormClass applies.
    classes_.ScriptFormClass = DefaultScriptFormClass();
    scriptBaseObjectClass_ = &TScriptBaseObject::staticMetaObject;
    scriptBaseObjectFactory_ = &MakeScriptBaseObject;
    // Captures this and reads libOptions_ only when called, so a later SetLibOptions changes where
    // form files are looked for.
    FormFileSearch = [this](const QString &fileName) { return FindFormFile(libOptions_, fileName); };

    scripts_ = std::make_unique<TseScripts>(*this);
    // The first script added becomes the default current script, which the forwarding operations
    // use from here on.
    CurrentScript = &scripts_->Add();

    // The broker must exist before SetEventSupport(true), because the translators that call
    // installs dereference eventBroker_ each time they run.
    eventBroker_ = std::make_unique<TseScripterEventBroker>(*this, EventAdapters());
    SetEventSupport(true);
    watches_ = std::make_unique<TseScripterWatches>(*this);
    defineConstructors();

    // The internal object's class is registered and added as a default instance before
    // addDefaultLibraries adds any library instances. Call instructions refer to default instances
    // by position, so the internal object keeps the first slot.
    internalInstance_ = std::make_unique<TseInternalObject>(nullptr);
    internalClass_ = &classes_.Add(internalInstance_->ClassName());
    defaultInstances_.Add(internalInstance_->ClassName(), internalInstance_.get(), internalClass_,
                          engine::HandleKind::InternalObject);

    addDefaultLibraries();

    // Scripts see these as global constants; the languages still compile the
    // words as literals as long as the constants are these ones.
    AddConstant(QStringLiteral("True"), engine::Value::makeBoolean(true));
    AddConstant(QStringLiteral("False"), engine::Value::makeBoolean(false));
}

void TseCustomScripter::defineConstructors()
{
    const TComponentBaseClass &component = ComponentBaseClass();
    // The component "Create" is defined only when both a base class and a construct routine are
    // installed.
    if (component.Class && component.Construct) {
        TseClass *entry = classes_.DefineClass(component.Class);
        entry->DefineMethod(
            QStringLiteral("Create"), 1, engine::tkClass, component.Class,
            [](TseVirtualMachine &machine) {
                // The class named in the call; descendants got the method too.
                const TComponentBaseClass &base = ComponentBaseClass();
                const TseClass *named = machine.GetCurrentClass();
                // Descendant classes inherit this method, so the class named in the script call
                // picks what is built. For "TButton.Create(Self)" that is TButton's ClassRef;
                // without a current class or ClassRef it falls back to the base class.
                const QMetaObject *made = named && named->ClassRef ? named->ClassRef : base.Class;
                // Input argument 0 is the owner given in the script call.
                QObject *object = base.Construct(*made, machine.GetInputArgAsObject(0));
                machine.ReturnOutputArg(engine::ObjectToVariant(object));
            },
            true, 0, QStringLiteral("AOwner:TComponent"));
    }

    // "Create" of TScriptBaseObject makes an object of whatever class the
    // scripter is set to at the time of the call.
    TseClass *baseObject = DefineScriptBaseObjectClass(classes_);
    baseObject->DefineMethod(
        QStringLiteral("Create"), 0, engine::tkClass, &TScriptBaseObject::staticMetaObject,
        [this](TseVirtualMachine &machine) {
            // scriptBaseObjectFactory_ is read when the script calls "Create", not when the method
            // is defined, so a later SetScriptBaseObjectClass takes effect for every class built
            // on it.
            std::unique_ptr<TScriptBaseObject> object = scriptBaseObjectFactory_();
            object->CreateFromScript(machine);
            // From here on its script frees it (or its owner does).
            machine.ReturnOutputArg(engine::ObjectToVariant(object.release()));
        },
        true);

    // The form constructor is registered only when a form class and a form factory are both
    // present.
    if (const QMetaObject *formClass = ScriptFormClass(); formClass && ScriptFormFactory()) {
        TseClass *entry = classes_.DefineClass(formClass);
        entry->DefineMethod(
            QStringLiteral("Create"), 1, engine::tkClass, formClass,
            [](TseVirtualMachine &machine) {
                QObject *form = ScriptFormFactory()(machine.GetInputArgAsObject(0), machine);
                machine.ReturnOutputArg(engine::ObjectToVariant(form));
            },
            true, 0, QStringLiteral("AOwner:TComponent"));
    }
}

void TseCustomScripter::addDefaultLibraries()
{
    const TseLibraryList &list = LibraryList();
    // Only libraries not marked ExplicitLoad are added here; the others wait for LoadLibrary.
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Items(i).ExplicitLoad)
            AddLibrary(list.Items(i).LibraryClass, true);
}

TseCustomScripter::~TseCustomScripter()
{
    // Set first so that code called back during teardown can see Destroying() as true.
    destroying_ = true;
    watches_.reset();
    CurrentScript = nullptr;
    // Emptied before the scripts go, so ScriptDestroyed finds nothing left to erase while scripts_
    // is being destroyed.
    loadedScripts_.clear();
    // The scripts go before the libraries they may be registered as, and
    // before the registry their classes live in.
    scripts_.reset();
    // Every host handler a binding replaced comes back.
    eventBroker_.reset();
    pcode_.clear();
    // Pops one at a time so libraries are freed newest first; letting the vector destroy them
    // would not fix that order.
    while (!libInstances_.empty())
        libInstances_.pop_back();
    defaultInstances_.Clear();
    // Both the internal object and the scripter are taken out of the handle table, so script
    // values that still refer to them no longer reach them.
    engine::HandleTable::instance().release(internalInstance_.get());
    // Scripts may hold the scripter as an object value.
    engine::HandleTable::instance().release(this);
}

void TseCustomScripter::Loaded()
{
    if (ScripterLoadedHook())
        ScripterLoadedHook()(*this);
}

// ---- scripts and source ----------------------------------------------------------------------

TseScript &TseCustomScripter::currentScript() const
{
    // This is the check behind "Default script is not available"; Compile and SilentCompile test
    // CurrentScript themselves and do nothing instead.
    if (!CurrentScript)
        seInternalError(QStringLiteral("Default script is not available"));
    return *CurrentScript;
}

TseScript *TseCustomScripter::CurrentDebugScript() const
{
    // Falls back to the current script when it is not a debug script or has no original script.
    if (CurrentScript && CurrentScript->IsDebugScript() && CurrentScript->OriginalScript())
        return CurrentScript->OriginalScript();
    return CurrentScript;
}

void TseCustomScripter::ScriptDestroyed(TseScript &script)
{
    // A destroyed script must not stay current or listed, or the forwarding operations would use a
    // dangling pointer.
    std::erase(loadedScripts_, &script);
    if (CurrentScript == &script)
        CurrentScript = nullptr;
}

QStringList TseCustomScripter::SourceCode() const { return currentScript().SourceCode(); }

void TseCustomScripter::SetSourceCode(const QStringList &lines) { currentScript().SetSourceCode(lines); }

void TseCustomScripter::Compile()
{
    if (CurrentScript)
        CurrentScript->Compile();
}

void TseCustomScripter::SilentCompile()
{
    if (CurrentScript)
        CurrentScript->SilentCompile();
}

bool TseCustomScripter::Compiled() const { return currentScript().Compiled(); }

namespace {

// Shared guard that stops the compiled state from changing under a running machine.
void refuseWhileRunning(const TseScript &script)
{
    if (script.Running())
        seFatalError(QStringLiteral("Cannot change compiled property while script is running."));
}

} // namespace

void TseCustomScripter::SetCompiled(bool value)
{
    TseScript &script = currentScript();
    refuseWhileRunning(script);
    script.SetCompiled(value);
}

bool TseCustomScripter::SilentCompiled() const { return currentScript().SilentCompiled(); }

void TseCustomScripter::SetSilentCompiled(bool value)
{
    TseScript &script = currentScript();
    refuseWhileRunning(script);
    // False clears the script; true compiles only when the script is not already silently
    // compiled, so setting true twice does not recompile.
    if (!value)
        script.Clear();
    else if (!script.SilentCompiled())
        script.SilentCompile();
}

bool TseCustomScripter::ExpandedDebugInfo() const { return currentScript().ExpandedDebugInfo(); }

void TseCustomScripter::ExpandDebugInfo(bool requiresCompilation)
{
    currentScript().ExpandDebugInfo(requiresCompilation);
}

void TseCustomScripter::GetRowColFromSource(int position, int &row, int &col) const
{
    currentScript().GetRowColFromSource(position, row, col);
}

TSimplifiedCode *TseCustomScripter::FirstInstruction() const { return currentScript().FirstInstruction(); }

TseScriptInfo &TseCustomScripter::ScriptInfo() const { return currentScript().ScriptInfo(); }

void TseCustomScripter::SaveCodeToStream(QByteArray &stream) { currentScript().SaveCodeToStream(stream); }

void TseCustomScripter::LoadCodeFromStream(const QByteArray &stream) { currentScript().LoadCodeFromStream(stream); }

void TseCustomScripter::SaveCodeToFile(const QString &fileName) { currentScript().SaveCodeToFile(fileName); }

void TseCustomScripter::LoadCodeFromFile(const QString &fileName) { currentScript().LoadCodeFromFile(fileName); }

void TseCustomScripter::Clear()
{
    // Clears every script in the collection, not just the current one, along with the kept
    // "PCode".
    pcode_.clear();
    for (int i = 0; i < scripts_->Count(); ++i)
        scripts_->Items(i).Clear();
}

// ---- settings ----------------------------------------------------------------------------

void TseCustomScripter::SetEventSupport(bool value)
{
    eventSupport_ = value;
    if (value) {
        // Turning support on adds tkMethod to the import filter, so properties of the method kind
        // are imported. It also routes reads and writes of those properties through the broker;
        // turning it off removes both.
        classes_.TypeInfoFilter.include(engine::tkMethod);
        classes_.OnTranslateMethodGetter = [this](QObject *instance, const engine::THostEventProperty &property) {
            return ReadEventProperty(*eventBroker_, instance, property);
        };
        classes_.OnTranslateMethodSetter = [this](QObject *instance, const engine::THostEventProperty &property,
                                                  const engine::Value &assigned) {
            // EventSetMode and EventUnsetMode are read at each assignment, so changing them
            // affects later bindings without reinstalling the setter.
            WriteEventProperty(*eventBroker_, instance, property, assigned, EventSetMode, EventUnsetMode);
        };
    } else {
        classes_.TypeInfoFilter.exclude(engine::tkMethod);
        classes_.OnTranslateMethodGetter = nullptr;
        classes_.OnTranslateMethodSetter = nullptr;
    }
}

void TseCustomScripter::ReleaseEventBindings(TseScript &script, bool onlyMissingRoutines)
{
    // Does nothing once eventBroker_ has been reset.
    if (eventBroker_)
        eventBroker_->ReleaseScriptEvents(script, onlyMissingRoutines);
}

void TseCustomScripter::SetScriptFormClass(const QMetaObject *formClass)
{
    // Setting the same class again does nothing; nullptr is accepted and means there is no form
    // class.
    if (formClass == classes_.ScriptFormClass)
        return;
    if (formClass && !ImplementsScriptBasedForm(formClass))
        seDefinitionError(QStringLiteral("Invalid value for property ScriptFormClass. Class %1 does not implement "
                                         "interface IScriptBasedForm")
                              .arg(engine::HostClassName(formClass)));
    classes_.ScriptFormClass = formClass;
}

void TseCustomScripter::SetScriptBaseObjectClass(const QMetaObject *objectClass, TScriptBaseObjectFactory factory)
{
    // A null class or null factory is ignored without any report. A class equal to the current one
    // is ignored too, even if it comes with a different factory.
    if (!objectClass || !factory || objectClass == scriptBaseObjectClass_)
        return;
    scriptBaseObjectClass_ = objectClass;
    scriptBaseObjectFactory_ = factory;
}

// ---- errors --------------------------------------------------------------------------------

void TseCustomScripter::DoCompileError(TseScript &, QString &message, int row, int col, bool &show)
{
    if (OnCompileError)
        OnCompileError(*this, message, row, col, show);
}

void TseCustomScripter::CompileError(TseScript &script, const QString &message, int row, int col)
{
    QString text = message;
    // With UnitName "Utils", "Undeclared identifier" becomes "Unit Utils: Undeclared identifier".
    if (!script.UnitName.isEmpty())
        text = QStringLiteral("Unit ") + script.UnitName + QStringLiteral(": ") + text;
    // Debug scripts skip the handler and always raise EseCompileError.
    if (!script.IsDebugScript()) {
        bool show = true;
        DoCompileError(script, text, row, col, show);
        if (!show)
            seAbort();
    }
    throw EseCompileError(text, row, col);
}

void TseCustomScripter::RuntimeError(TseScript &script, const QString &message)
{
    int row = 0;
    int col = 0;
    // Row and column stay 0 when the script has no machine or the machine has no current
    // instruction.
    if (IScriptMachine *machine = script.VirtualMachine()) {
        if (const TSimplifiedCode *code = machine->CurrentInstruction()) {
            row = code->vRow;
            col = code->vCol;
        }
    }
    QString text = message;
    // The script's own UnitName wins; ScriptInfo's UnitName is used only when that is empty.
    const QString unitName = script.UnitName.isEmpty() ? script.ScriptInfo().UnitName : script.UnitName;
    if (!unitName.isEmpty())
        text = QStringLiteral("File library ") + unitName + QStringLiteral(": ") + text;
    // Unlike CompileError, this calls OnRuntimeError directly, with no virtual step that a derived
    // scripter could override.
    if (!script.IsDebugScript() && OnRuntimeError) {
        bool show = true;
        OnRuntimeError(*this, text, row, col, show);
        if (!show)
            seAbort();
    }
    throw EseScripterRuntime(&script, row, col, text);
}

void TseCustomScripter::BeforeCompile(TseScript &) {}

void TseCustomScripter::SourceChanged(TseScript &)
{
    // The kept compiled code no longer matches the source.
    pcode_.clear();
}

// ---- IScripter ------------------------------------------------------------------------

std::unique_ptr<TseScript> TseCustomScripter::CreateScript(TseScripts &collection)
{
    // Gives nullptr when no script factory is set; CreateMachine does the same for a missing
    // machine factory.
    return ScriptFactory ? ScriptFactory(collection) : nullptr;
}

std::unique_ptr<IScriptMachine> TseCustomScripter::CreateMachine(TseScript &script)
{
    return MachineFactory ? MachineFactory(script) : nullptr;
}

QString TseCustomScripter::FormFilePath(const QString &fileName)
{
    // Without a search function, the form directive's file name is used unchanged.
    return FormFileSearch ? FormFileSearch(fileName) : fileName;
}

void TseCustomScripter::DoUnknownElement(TElementContext &context)
{
    if (OnUnknownElement)
        OnUnknownElement(*this, context);
}
