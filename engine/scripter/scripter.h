#pragma once
// TseCustomScripter: the component through which the host uses the script
// engine.
//
// A scripter owns everything one "scripter" needs: its scripts with one
// current script, the class registry with the default instances (named
// objects whose members scripts reach without naming them; the first is the
// scripter's internal object, whose class carries the global routines,
// constants, variables and named objects), the library instances and the
// options the compiler and the machine read. Almost every operation forwards
// to the current script or to that script's machine.
//
// Languages derive from it and pass the factory of their scripts; the host
// prepares a new scripter through the registration API below.
//
// The scripter is the engine's top layer (engine/check_layers.py): the
// compiler, the machine and the libraries reach it only through IScripter,
// which it implements. Its operations are spread over the files of this
// folder by concern: construction, scripts, errors and settings
// (scripter.cpp); registration (scripter_registration.cpp); the "PCode"
// property (scripter_pcode.cpp); libraries (library_loading.cpp,
// script_registration.cpp); running and the machine's state
// (scripter_running.cpp); what host calls ask of it (machine_host_call.cpp).
//
// One thread: the one that created the scripter.

#include "engine/compiler/element_context.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/events/event_broker.h"
#include "engine/events/event_translators.h"
#include "engine/libraries/library_search.h"
#include "engine/libraries/scripter_library.h"
#include "engine/registry/class_registry.h"
#include "engine/vm/script_base_object.h"
#include "rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class IScriptMachine;
class QIODevice;
class TseInternalObject;
class TseScript;
class TseScriptBreakPoints;
class TseScripterWatches;
class TseScriptInfo;
class TseVirtualMachine;
struct TSimplifiedCode;

namespace engine {
class Value;
struct ConstArg;
}

class TseCustomScripter : public IScripter {
public:
    using ScriptFactoryProc = std::function<std::unique_ptr<TseScript>(TseScripts &)>;
    using MachineFactoryProc = std::function<std::unique_ptr<IScriptMachine>(TseScript &)>;
    // May rewrite the message, or clear `show` to end the compilation or run
    // silently.
    using ScriptErrorEvent = std::function<void(TseCustomScripter &sender, QString &message, int row, int col,
                                                bool &show)>;
    using CompileErrorEvent = ScriptErrorEvent;
    using UnknownElementEvent = std::function<void(TseCustomScripter &sender, TElementContext &context)>;
    // The last source of LoadLibrary: sets `handled` and `library` (a library
    // the handler added to the scripter) when it found one.
    using LoadLibraryEvent = std::function<void(TseCustomScripter &sender, const QString &libraryName, bool isDefault,
                                                TseScripterLibrary *&library, bool &handled)>;
    using ScripterHook = std::function<void(TseCustomScripter &scripter)>;

    // The machine factory every new scripter starts with; the machine's
    // initialisation installs it.
    static MachineFactoryProc &DefaultMachineFactory();
    // Called with every application scripter once it is made, and from
    // Loaded; nothing is installed by default.
    static ScripterHook &ScripterCreatedHook();
    static ScripterHook &ScripterLoadedHook();

    // `scriptFactory` makes the scripts of the scripter's language; without
    // it scripts are plain TseScript. The default script gets a machine from
    // `machineFactory`.
    explicit TseCustomScripter(ScriptFactoryProc scriptFactory = {},
                               MachineFactoryProc machineFactory = DefaultMachineFactory());
    virtual ~TseCustomScripter();
    TseCustomScripter(const TseCustomScripter &) = delete;
    TseCustomScripter &operator=(const TseCustomScripter &) = delete;

    // After the scripter's persisted state was read: the loaded hook.
    virtual void Loaded();

    // ---- scripts ----------------------------------------------------------------
    TseScripts &Scripts() override { return *scripts_; }
    const TseScripts &Scripts() const { return *scripts_; }
    // The script the forwarding operations use; the default script at first.
    TseScript *CurrentScript = nullptr;
    // For a debug script, the script it was made for; else the current script.
    TseScript *CurrentDebugScript() const;
    // The scripts loaded from library files (they belong to Scripts()).
    const std::vector<TseScript *> &LoadedScripts() const { return loadedScripts_; }

    ScriptFactoryProc ScriptFactory;
    MachineFactoryProc MachineFactory;

    // ---- source and compilation (of the current script) --------------------------
    QStringList SourceCode() const;
    void SetSourceCode(const QStringList &lines);
    // Compile the current script; nothing when there is none.
    void Compile();
    void SilentCompile();
    bool Compiled() const;
    // Refused while the current script runs ("Cannot change compiled
    // property while script is running."); true compiles, false clears.
    void SetCompiled(bool value);
    bool SilentCompiled() const;
    // True compiles silently, false clears; refused while running.
    void SetSilentCompiled(bool value);
    bool ExpandedDebugInfo() const;
    void ExpandDebugInfo(bool requiresCompilation = false);
    void GetRowColFromSource(int position, int &row, int &col) const;
    TSimplifiedCode *FirstInstruction() const;
    TseScriptInfo &ScriptInfo() const;
    // The compiled-code image of the current script.
    void SaveCodeToStream(QByteArray &stream);
    void LoadCodeFromStream(const QByteArray &stream);
    void SaveCodeToFile(const QString &fileName);
    void LoadCodeFromFile(const QString &fileName);
    // Empties "PCode" and clears every script.
    virtual void Clear();
    static QString ProductVersion() { return QStringLiteral("1.0"); }

    // ---- options ---------------------------------------------------------------------
    // Variables must be declared.
    bool OptionExplicit = false;
    // The compiler emits short-circuit evaluation of and/or.
    bool ShortBooleanEval = false;
    // The class of an object-typed member is not resolved while compiling.
    bool DeferObjectResolution = false;
    // Scripts may call routines declared external in a shared library.
    bool AllowDLLCalls = false;
    // A script form's event bindings are read from its form text.
    bool LoadFormEvents = false;
    // Event properties are visible to scripts: the published import takes
    // properties of the method kind, and the translators (event_translators.h)
    // read and write them.
    bool EventSupport() const { return eventSupport_; }
    void SetEventSupport(bool value);
    // How a script assignment to an event property binds, and what assigning
    // an empty value does.
    TEventSetMode EventSetMode = esReplaceEvent;
    TEventUnsetMode EventUnsetMode = euReplaceNil;

    // Settings the registry reads.
    bool AutoLoadClassUsingRTTI() const { return classes_.AutoLoadClassUsingRTTI; }
    void SetAutoLoadClassUsingRTTI(bool value) { classes_.AutoLoadClassUsingRTTI = value; }
    TTypeKinds TypeInfoFilter() const { return classes_.TypeInfoFilter; }
    void SetTypeInfoFilter(TTypeKinds kinds) { classes_.TypeInfoFilter = kinds; }
    // The library whose Init runs now; empty otherwise.
    const QString &LibraryNameUnderRegistration() const { return classes_.LibraryNameUnderRegistration; }
    // Event-typed properties as script values and back (the event broker's).
    decltype(TseClasses::OnTranslateMethodGetter) &OnTranslateMethodGetter()
    {
        return classes_.OnTranslateMethodGetter;
    }
    decltype(TseClasses::OnTranslateMethodSetter) &OnTranslateMethodSetter()
    {
        return classes_.OnTranslateMethodSetter;
    }

    // The class of the forms scripts declare (from DefaultScriptFormClass);
    // nullptr when no user interface is installed.
    const QMetaObject *ScriptFormClass() const { return classes_.ScriptFormClass; }
    // "Invalid value for property ScriptFormClass. Class %s does not
    // implement interface IScriptBasedForm" for a class that does not.
    void SetScriptFormClass(const QMetaObject *formClass);
    // The class instantiated for objects of script-declared classes.
    const QMetaObject *ScriptBaseObjectClass() const { return scriptBaseObjectClass_; }
    void SetScriptBaseObjectClass(const QMetaObject *objectClass, TScriptBaseObjectFactory factory);
    template <class T>
    void SetScriptBaseObjectClass()
    {
        SetScriptBaseObjectClass(&T::staticMetaObject, [] { return std::unique_ptr<TScriptBaseObject>(new T()); });
    }

    // ---- events -----------------------------------------------------------------------
    ScriptErrorEvent OnCompileError;
    ScriptErrorEvent OnRuntimeError;
    UnknownElementEvent OnUnknownElement;
    LoadLibraryEvent OnLoadLibrary;
    // Turns the file name of a form directive into the path of the form
    // text; the scripter's library search by default.
    std::function<QString(const QString &fileName)> FormFileSearch;

    // ---- errors -----------------------------------------------------------------------
    // Fires OnCompileError.
    virtual void DoCompileError(TseScript &script, QString &message, int row, int col, bool &show);
    // Reports a compile error of a script at a 1-based row and column: prefixes
    // "Unit <name>: " when the script has a unit name, lets OnCompileError
    // rewrite or suppress it (not for debug scripts), and raises
    // EseCompileError, or EAbort when suppressed.
    [[noreturn]] void CompileError(TseScript &script, const QString &message, int row, int col) override;
    // Reports a run-time error of a script at its machine's current
    // instruction, prefixed "File library <unit>: " when the script has a unit
    // name; OnRuntimeError may rewrite or suppress it (not for debug
    // scripts). Raises EseScripterRuntime, or EAbort when suppressed.
    [[noreturn]] void RuntimeError(TseScript &script, const QString &message) override;

    // Called before a script of this scripter is compiled.
    void BeforeCompile(TseScript &script) override;
    // Called after the source of a script (not a debug script) changed.
    void SourceChanged(TseScript &script) override;

    // ---- registry and registration (scripter_registration.cpp) ---------------------
    TseClasses &Classes() override { return classes_; }
    const TseClasses &Classes() const { return classes_; }
    // Default instances; call instructions refer to them by position.
    TseObjects &DefaultInstances() override { return defaultInstances_; }
    // The class of the scripter's internal object: global routines,
    // properties, constants, variables and named objects.
    TseClass &InternalClass() const { return *internalClass_; }

    TseMethod *DefineMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                            const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod = false,
                            int defArgCount = 0, const QString &parameterHints = QString());
    // nullptr for a variant property without getter, setter and class.
    TseProperty *DefineProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                            const TseAccessor &setter, const QMetaObject *propertyClass = nullptr,
                            bool isClassProp = false, int indexCount = 0);
    bool RemoveProperty(const QString &name);
    bool PropertyExists(const QString &name) const;
    TseProperty *AddConstant(const QString &name, const engine::Value &value);
    void AddEnumeration(const QMetaEnum &enumeration);
    void AddEnumeration(QMetaType type);
    // A global read-only property that yields the object.
    TseProperty *AddObject(const QString &name, QObject *object);
    // The same under the component's object name.
    TseProperty *AddComponent(QObject *component);
    // AddObject for every component the given one owns (its children).
    void AddComponents(QObject *component);
    // Global properties bound to a host variable.
    template <class T>
    TseProperty *AddVariable(const QString &name, T &variable)
    {
        return InternalClass().AddVariable(name, &variable);
    }
    // A class from its Q_PROPERTYs (the published import); an empty name is
    // the class's own.
    TseClass *DefineClass(const QMetaObject *hostClass, const QString &className = QString());
    TseClass *AddHostClass(const QMetaObject *hostClass);
    // A class from everything the meta-object system and the binder say.
    TseClass *DefineClassByRTTI(const QMetaObject *hostClass, const QString &className = QString(),
                                TMemberVisibilities visibilityFilter = {mvPublic, mvPublished}, bool recursive = false,
                                TRedefineOption redefine = roNone);
    TseClass *DefineClassByRTTI(const QMetaObject *hostClass, TRedefineOption redefine, bool recursive = false,
                                const QString &className = QString(),
                                TMemberVisibilities visibilityFilter = {mvPublic, mvPublished});
    // A record class with "Create" and "Free".
    TseClass *DefineRecord(QMetaType recordType, const QString &recordName = QString());
    // A record class with its fields and methods.
    TseClass *DefineRecordByRTTI(QMetaType recordType);
    // The form's class under the name, plus one object property per named
    // component the form owns, yielding that component of the current object.
    TseClass *DefineFormClass(QObject *form, const QString &formClassName = QString());
    // The form as a global object, then its class ("Cannot add form without
    // a name" for a form without object name).
    TseClass *AddForm(QObject *form, const QString &formClassName = QString());
    TseClass *AddDataModule(QObject *dataModule, const QString &dataModuleClassName = QString());
    // Adds a default instance; returns its class.
    TseClass *UsesObject(QObject *object, const QString &name = QString(), const QString &className = QString());
    TseClass *ClassByName(const QString &name) const { return classes_.ClassByName(name); }
    // The registry class "TseSystemLibrary".
    TseClass *SystemLibrary() const;
    // Refused: "Use SetProc instead".
    [[noreturn]] void AddFunction(const QString &name, const void *address);

    // "Button1" and "OnClick" give "Button1Click": the component's name and
    // the property name without a leading "on" (any case).
    static QString BuildEventHandlerName(const QObject *instance, const QString &propName);
    // Declares an empty routine in the current script's source; the 0-based
    // line inside its body, 0 without a current script or source editor.
    int DeclareEventHandler(const QString &procName);

    // ---- libraries (library_loading.cpp) -------------------------------------------
    TScripterLibraryOptions &LibOptions() { return libOptions_; }
    const TScripterLibraryOptions &LibOptions() const { return libOptions_; }
    void SetLibOptions(const TScripterLibraryOptions &options) { libOptions_.Assign(options); }
    // The loaded library of exactly that class, else a new one added under
    // its library name.
    TseScripterLibrary *AddLibrary(const TseLibraryClass &libraryClass, bool isDefault = true);
    template <class T>
    T *AddLibrary(bool isDefault = true)
    {
        return static_cast<T *>(AddLibrary(TseLibraryClass::Of<T>(), isDefault));
    }
    TseScripterLibrary *FindLibraryByClass(const QMetaObject *libraryClass) const;
    // Appends the library, gives the internal class a method `name` that
    // yields it (with addMethod), runs its Init, and makes it a default
    // instance (with isDefault).
    TseScripterLibrary &AddLibraryInstance(std::unique_ptr<TseScripterLibrary> library, const QString &name,
                                           bool isDefault, bool addMethod, const QString &defaultInstanceName);
    // Runs Finalize and takes the library out, with its method and default
    // instance; for a script-based library every other script is cleared.
    // The caller gets the library.
    std::unique_ptr<TseScripterLibrary> RemoveLibraryInstance(TseScripterLibrary *library, const QString &name);
    // From the library list, this scripter's scripts, script files on the
    // search path, or OnLoadLibrary; "Library '%s' not found" unless silent,
    // when it gives nullptr.
    TseScripterLibrary *LoadLibrary(const QString &libraryName, bool isDefault = true, bool silent = false);
    TseScripterLibrary *LoadLibrary2(const QString &libraryName, bool isDefault = true)
    {
        return LoadLibrary(libraryName, isDefault, false);
    }
    int LibraryInstanceCount() const { return int(libInstances_.size()); }
    TseScripterLibrary &LibraryInstance(int index) const { return *libInstances_.at(std::size_t(index)); }

    // ---- "PCode": compiled code kept with the scripter's persisted state --------------
    bool SaveCompiledCode = false;
    const QByteArray &PCode() const { return pcode_; }
    // Whether "PCode" is written: the current script is compiled,
    // SaveCompiledCode is on, and an ancestor's non-empty PCode differs in
    // size from this one.
    bool PCodeStored(const QByteArray &ancestorPCode = QByteArray()) const;
    // Whether "Compiled" is written with the persisted state.
    bool CompiledStored() const { return SaveCompiledCode; }
    // The property's data: the compiled code's size (32 bits, little-endian)
    // and the code.
    void WritePCode(QIODevice &out);
    // Loads the compiled code the data holds into the current script.
    void ReadPCode(QIODevice &in);

    // ---- running (scripter_running.cpp) ---------------------------------------------
    using NotifyEvent = std::function<void(TseCustomScripter &sender)>;
    using MachineNotifyEvent = std::function<void(TseVirtualMachine &sender)>;
    using BeforeExecuteEvent = std::function<void(TseVirtualMachine &machine, const QString &label)>;

    // Before a run of a machine of this scripter, with the routine's label.
    BeforeExecuteEvent OnBeforeExecute;
    // A change of Running as a whole; the sender is the machine that changed it.
    MachineNotifyEvent OnRunningChanged;
    // Called again and again by a paused machine that has no user interface.
    NotifyEvent OnDebugHook;
    // Once when a machine pauses, and after every stepping operation.
    NotifyEvent OnSingleDebugHook;
    // The machine does not clear its value stack before and after a run.
    bool PreventStackInitialization = false;

    // The current script's machine: "Default script is not available" without
    // a current script, the machine-class error without a machine.
    TseVirtualMachine &CurrentMachine() const;
    // Runs the current script's main block with the input (Null: no argument).
    engine::Value Execute(const engine::Value &input);
    engine::Value Execute();
    engine::Value ExecuteAsVariant() { return Execute(); }
    // Runs a routine by name (engine/vm/virtual_machine.h describes the arguments). A label
    // "[id]name" runs the routine `name` of the script with that id; an id of
    // no live script runs nothing and gives Null.
    engine::Value ExecuteSubroutine(const QString &label, const engine::Value &input);
    engine::Value ExecuteSubroutine(const QString &label);
    engine::Value ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args);
    engine::Value ExecuteSubroutineAsVariant(const QString &label);
    engine::Value ExecuteSubroutineAsVariant(const QString &label, std::span<engine::ConstArg> args);
    // For "[id]name": strips the bracket from `name` and gives the machine of
    // the script with that id (nullptr for 0 and unknown ids); for any other
    // label the current script's machine. False when the label had no bracket.
    bool GetInfoFromRoutineName(QString &name, TseVirtualMachine *&machine);
    // Halts the current script's machine, then every other script's.
    void Halt();
    // True while a machine of any script of this scripter runs.
    bool Running() const;
    // True runs the current script's main block when it does not run; false
    // halts it.
    void SetRunning(bool value);
    // The current machine's state.
    bool Paused() const;
    // Sets the paused flag of every script's machine; while running, the
    // current machine's single debug hook fires.
    void SetPaused(bool value);
    bool Halted() const;
    bool CallExecHookEvent() const;
    void SetCallExecHookEvent(bool value);
    std::function<void(TseVirtualMachine &)> &OnExecHook() const;
    std::function<void(TseVirtualMachine &)> &OnPauseChanged() const;
    TSimplifiedCode *NextInstruction() const;
    QObject *CurrentObject() const;
    TseClass *CurrentClass() const;
    QString LastExceptionMessage() const;
    int LastExceptionLine() const;
    int LastExceptionCol() const;
    int LastExceptionHelpContext() const;
    QString LastExceptionClassName() const;
    void SolveAbsoluteAddressing();
    // Runs a piece of script inside the current machine's running routine;
    // false when the current script has no machine.
    bool InProcessExecute(const QString &scriptStub);

    // The argument interface of the current machine, for host routines.
    int InputArgCount() const;
    engine::Value GetInputArg(int index) const;
    QString GetInputArgAsString(int index) const;
    TseClass *GetInputArgAsClass(int index) const;
    QString GetInputArgAsWideString(int index) const;
    std::int64_t GetInputArgAsInt64(int index) const;
    std::uint64_t GetInputArgAsUInt64(int index) const;
    std::int32_t GetInputArgAsInteger(int index) const;
    bool GetInputArgAsBoolean(int index) const;
    double GetInputArgAsFloat(int index) const;
    double GetInputArgAsDateTime(int index) const;
    void SetInputArg(int index, const engine::Value &value);
    void SetInputArgIfByRef(int index, const engine::Value &value);
    void ReturnOutputArg(const engine::Value &value);
    engine::Value GetArrayIndex(int dimension) const;

    // Called by the machines.
    void DoBeforeExecute(TseVirtualMachine &machine, const QString &label) override;
    // A machine's running state changed: fires DoRunningChanged when Running
    // as a whole changed.
    void ReportRunningChange(TseVirtualMachine &machine) override;
    // How many machines reported that they run (debug scripts' machines do not
    // report).
    int RunningMachineCount() const override { return runningMachines_; }
    virtual void DoRunningChanged(TseVirtualMachine &machine);
    // Fires OnDebugHook; false when nobody handles it.
    bool DoDebugHook() override;
    void DoSingleDebugHook(TseVirtualMachine &machine) override;

    // ---- events (engine/events/) ------------------------------------------------------
    // Binds script routines to event properties of host objects.
    TseScripterEventBroker &EventBroker() const { return *eventBroker_; }
    TseScripterEventBroker::TExecuteEventProc &OnExecuteEvent() { return eventBroker_->OnExecuteEvent; }
    TseScripterEventBroker::TSettingEventProc &OnSettingEvent() { return eventBroker_->OnSettingEvent; }
    TseScripterEventBroker::TSetEventProc &OnSetEvent() { return eventBroker_->OnSetEvent; }
    TseScripterEventBroker::TUnsetEventProc &OnUnsettingEvent() { return eventBroker_->OnUnsettingEvent; }
    // A script is cleared or compiled: its bindings go (after a compilation
    // only those whose routine went).
    void ReleaseEventBindings(TseScript &script, bool onlyMissingRoutines) override;

    // ---- debugging (scripter_debugging.cpp) -------------------------------------------
    // Each forwards to the current script's machine (virtual_machine.h).
    // A normal breakpoint stopped a machine.
    NotifyEvent OnBreakpointStop;
    // Fires OnBreakpointStop.
    void DoBreakpointStop() override;
    // The first instruction of the current script on a 1-based row; nullptr.
    TSimplifiedCode *InstructionByLine(int row) const;
    // The entry of a routine: "Subroutine '%s' does not exist in script".
    TSimplifiedCode *EntryPoint(const QString &label) const;
    void DebugTraceInto();
    void DebugStepOver();
    void DebugTraceIntoLine();
    void DebugStepOverLine();
    void DebugRunUntilReturn();
    void DebugRunToPoint(TSimplifiedCode *instruction);
    void DebugRunToLine(int line);
    bool DebugToggleBreakPoint(TSimplifiedCode *instruction);
    TSimplifiedCode *DebugToggleBreakLine(int line);
    // 0-based row of the next instruction; -1 when there is none.
    int DebugExecutionLine() const;
    TseScriptBreakPoints &BreakPoints() const;
    // Expressions evaluated in the routine the current script runs.
    TseScripterWatches &Watches() { return *watches_; }

    // ---- for scripts --------------------------------------------------------------
    // The registry class of a class a script declares: on the script-base-
    // object class (so it has "Create"), or for a form on the script-form
    // class when there is one.
    TseClass &DefineScriptClass(const QString &className, bool isForm) override;
    // A script of this scripter is being destroyed.
    void ScriptDestroyed(TseScript &script) override;
    // True while the destructor runs.
    bool Destroying() const { return destroying_; }

private:
    // ---- IScripter: what the layers below ask of the scripter ----------------------
    TseCustomScripter &AsScripter() override { return *this; }
    TseScript *GetCurrentScript() const override { return CurrentScript; }
    void SetCurrentScript(TseScript *script) override { CurrentScript = script; }
    std::unique_ptr<TseScript> CreateScript(TseScripts &collection) override;
    std::unique_ptr<IScriptMachine> CreateMachine(TseScript &script) override;
    bool GetOptionExplicit() const override { return OptionExplicit; }
    bool GetDeferObjectResolution() const override { return DeferObjectResolution; }
    bool GetPreventStackInitialization() const override { return PreventStackInitialization; }
    QString FormFilePath(const QString &fileName) override;
    void DoUnknownElement(TElementContext &context) override;

    // The current script: "Default script is not available" without one.
    TseScript &currentScript() const;
    void defineConstructors();
    void addDefaultLibraries();
    TseScripterLibrary *loadScriptLibrary(const QString &libraryName, bool isDefault);
    TseScripterLibrary *loadScriptFileLibrary(const QString &libraryName);

    TseClasses classes_{this};
    TseObjects defaultInstances_{&classes_};
    std::unique_ptr<TseScripts> scripts_;
    TScripterLibraryOptions libOptions_;
    std::vector<TseScript *> loadedScripts_;
    // Freed last first by the destructor.
    std::vector<std::unique_ptr<TseScripterLibrary>> libInstances_;
    TseClass *internalClass_ = nullptr;
    std::unique_ptr<TseInternalObject> internalInstance_;
    const QMetaObject *scriptBaseObjectClass_ = nullptr;
    TScriptBaseObjectFactory scriptBaseObjectFactory_ = nullptr;
    QByteArray pcode_;
    std::unique_ptr<TseScripterWatches> watches_;
    std::unique_ptr<TseScripterEventBroker> eventBroker_;
    bool eventSupport_ = true;
    bool destroying_ = false;
    // Running as last reported through DoRunningChanged.
    bool lastRunning_ = false;
    int runningMachines_ = 0;
};
