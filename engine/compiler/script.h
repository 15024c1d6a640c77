#pragma once
// TseScript: one script of a scripter, with its source, parser, instruction
// list, symbol table and machines.
//
// A language derives from TseScript: its constructor gives the parser its
// grammar and hooks code generators on the grammar's rules. Compiling clears
// the script, checks the source against the grammar, walks the parse tree so
// that the generators emit instructions through the emission toolkit below,
// and checks that every jump found its label.
//
// The emission toolkit is what generators use while the tree is walked:
// appending instructions (stamped with the parser's scanning position), four
// compile-time stacks, labels with forward references, variable lookup and
// declaration, a store emitter that fuses a preceding push into the store,
// and the packing of member references.
//
// Compile errors go through CompileErrorAt, which does nothing during a
// silent compilation (editors use that for syntax checks), so generators must
// cope with carrying on after an error.

#include "engine/compiler/compile_stacks.h"
#include "engine/compiler/element_context.h"
#include "engine/compiler/instruction_list.h"
#include "engine/compiler/internal_object.h"
#include "engine/compiler/labels.h"
#include "engine/compiler/script_breaks.h"
#include "engine/compiler/script_info.h"
#include "engine/compiler/script_machine.h"
#include "engine/compiler/used_units.h"
#include "engine/parser/syntax_parser.h"
#include "engine/registry/class_registry.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IScripter;
class TseCustomScripter;
class TseScriptBasedLibrary;
class TseScripterLibrary;
class TseScriptRefactor;
class TseScripts;

// The numbering counters of a debug script's generators start here, so its
// labels never meet those of the script it runs in.
inline constexpr int kDebugScriptCounterInit = 100000;

// Kinds of a packed member reference.
enum TMemberRefKind : std::int32_t { mrPropertyRead = 1, mrPropertyWrite = 2, mrMethodCall = 3 };

// member index shl 2 + class index shl 17 + kind.
std::int32_t PackMemberReference(int memberIndex, int classIndex, TMemberRefKind kind);

class TseScript {
public:
    // Scripts are made by their collection (TseScripts::Add).
    explicit TseScript(TseScripts &collection);
    virtual ~TseScript();
    TseScript(const TseScript &) = delete;
    TseScript &operator=(const TseScript &) = delete;

    TseScripts &Collection() const { return *collection_; }
    // The scripter the script belongs to: its interface for the engine's
    // layers, and the whole of it for the code above.
    IScripter &Owner() const;
    TseCustomScripter &Scripter() const;
    TseSyntaxParser &Parser() { return parser_; }
    const TseSyntaxParser &Parser() const { return parser_; }

    // ---- machines ---------------------------------------------------------
    // The first machine; nullptr when the scripter had no machine factory.
    IScriptMachine *VirtualMachine() const { return machines_.empty() ? nullptr : machines_.front().get(); }
    int MachineCount() const { return int(machines_.size()); }
    IScriptMachine &Machine(int index) const { return *machines_.at(std::size_t(index)); }
    // A further machine from the scripter's factory.
    IScriptMachine &AddMachine();
    // True when a machine of this script runs.
    bool Running() const;

    // ---- source -----------------------------------------------------------
    const QStringList &SourceCode() const { return parser_.Strings(); }
    // Refused while the script runs ("Cannot change script source code while
    // script is running."); otherwise the script is cleared.
    void SetSourceCode(const QStringList &lines);
    // The same from one text, split at CR LF, LF or CR.
    void SetSourceText(const QString &text);
    // A 0-based offset into the source text as 1-based row and column.
    void GetRowColFromSource(int offset, int &row, int &col) const;

    // ---- compilation --------------------------------------------------------
    virtual void Compile();
    // Compiles without raising compile errors.
    void SilentCompile();
    virtual void Clear();
    // Refuses clearing while `running` ("Cannot clear script while script is
    // running.").
    static void RefuseClearWhile(bool running);
    bool Compiled() const { return compiled_; }
    // True compiles (when not compiled yet), false clears.
    void SetCompiled(bool value);
    bool SilentCompiled() const { return silentCompiled_; }
    bool Compiling() const { return compiling_; }
    bool SilentCompilation() const { return silentCompilation_; }
    // Set by the machine once it has solved the addresses.
    bool SolvedAddressing() const { return solvedAddressing_; }
    void SetSolvedAddressing(bool value)
    {
        solvedAddressing_ = value;
        ++solveCount_;
    }
    // Moves on whenever the code is solved or cleared: what a machine made
    // from the solved code is kept for one count.
    std::uint32_t SolveCount() const { return solveCount_; }
    // Breakpoints patched into the code (+1 each, -1 when one goes), by any
    // machine of the script: they all run the same code.
    int PatchedInstructions() const { return patchedInstructions_; }
    void CountPatchedInstruction(int change) { patchedInstructions_ += change; }
    bool ExpandedDebugInfo() const { return expandedDebugInfo_; }
    // Adds each instruction's row and column, once per compilation. With
    // requiresCompilation the script is first compiled and its addresses
    // solved when that has not happened yet.
    void ExpandDebugInfo(bool requiresCompilation = false);
    // For code read from a compiled image (or assembled in tests) after the
    // script was cleared and the instructions appended: the script counts as
    // compiled, also silently, with expanded debug information and unsolved
    // addresses, and its routines' declarations are rebuilt from the inPrepare
    // instructions.
    void MarkCodeLoaded();
    // Marks the script as one compiled into a paused machine for watches;
    // its generators' counters then start at kDebugScriptCounterInit.
    bool IsDebugScript() const { return isDebugScript_; }
    void SetDebugScript(bool value);
    int CounterInit() const { return isDebugScript_ ? kDebugScriptCounterInit : 0; }
    // The main routine a debug script borrows from the running routine.
    TseRoutineInfo *DebugMainRoutine = nullptr;
    // The text of a debug script that assigns the expression to the variable;
    // each language supplies its own.
    virtual QString WatchScriptText(const QString &variable, const QString &expression) const;
    // Declares an empty routine of that name in the source through the
    // language's source editor; the 0-based line inside its body, 0 when the
    // language has no editor.
    virtual int DeclareRoutineInSource(const QString &name);

    // ---- source editing -----------------------------------------------------
    // The language's source editor; nullptr when it has none.
    virtual TseScriptRefactor *Refactor() { return nullptr; }
    // While an editor changes the source, clearing the script keeps its
    // event bindings.
    void BeginRefactoring() { ++refactoring_; }
    void EndRefactoring()
    {
        if (refactoring_ > 0)
            --refactoring_;
    }
    bool Refactoring() const { return refactoring_ > 0; }

    // The line breaks the script keeps (script_breaks.h).
    TseScriptBreaks &Breaks() { return breaks_; }
    const TseScriptBreaks &Breaks() const { return breaks_; }

    // ---- code -------------------------------------------------------------
    TInstructionList &Instructions() { return instructions_; }
    const TInstructionList &Instructions() const { return instructions_; }
    TSimplifiedCode *FirstInstruction() const { return instructions_.First(); }
    TSimplifiedCode *LastInstruction() const { return instructions_.Last(); }
    // Index of the last instruction; -1 when there is none.
    int CodeLine() const { return instructions_.CodeLine(); }

    // ---- compiled image ---------------------------------------------------
    // The image of the last compilation or load (code_stream.h); empty while
    // the script holds no compiled code.
    const QByteArray &CodeStream() const { return codeStream_; }
    // `stream` becomes a copy of the compiled image; the script is compiled
    // first when it is not.
    virtual void SaveCodeToStream(QByteArray &stream);
    // Replaces the script's code by an image and applies the class or form
    // directive it records. A bad image is EseInternalError ("Unable to read
    // stream (%s)", or the signature and version errors) and leaves the script
    // cleared. The machine then solves the loaded references by name.
    virtual void LoadCodeFromStream(const QByteArray &stream);
    // The same for the script of an object or form of a class another script
    // declares: the directive stays with that script.
    void LoadCodeForInstance(const QByteArray &stream);
    // "Unable to save file %s" when the file cannot be written.
    void SaveCodeToFile(const QString &fileName);
    void LoadCodeFromFile(const QString &fileName);
    // While loading: the directive of the loaded symbol table.
    void ApplyLoadedDirectives();

    // ---- symbols and names ------------------------------------------------
    TseScriptInfo &ScriptInfo() { return scriptInfo_; }
    const TseScriptInfo &ScriptInfo() const { return scriptInfo_; }
    TseRoutineInfo *CurrentRoutine() const { return currentRoutine_; }
    void SetCurrentRoutine(TseRoutineInfo *routine) { currentRoutine_ = routine; }
    TseUsedUnits &UsedUnits() { return usedUnits_; }
    const TseUsedUnits &UsedUnits() const { return usedUnits_; }
    QString UnitName;
    QString FileName;
    // The routines this script declares external may be called even where
    // its scripter does not allow DLL calls: the script is a copy of a unit
    // of a scripter that does (the host's library scripter). Read when the
    // declarations are compiled.
    bool AllowDLLCalls = false;
    // The script's own default instances; instance 0 is the internal object.
    TseObjects &DefInstances() { return defInstances_; }
    TseInternalObject &IntInstance() { return internalObject_; }
    // The registry class of the internal object.
    TseClass &InternalClass() const { return *internalClass_; }
    // Adds a default instance of the script (the object's own class name when
    // className is empty; the class name when name is empty) and returns its
    // class; an instance of that name already there is kept.
    TseClass *UsesObject(QObject *object, const QString &name, const QString &className);
    // Removes the script's default instances of that class.
    void UnuseObject(const QString &className);
    // A read-only property of the internal object that yields the object.
    void AddObject(const QString &name, QObject *object);
    void RemoveObject(const QString &name);

    // The script this one was made for (a debug script's running script, an
    // object's copy of its class script), and the scripts made for this one.
    TseScript *OriginalScript() const { return originalScript_; }
    void SetOriginalScript(TseScript *script);
    const std::vector<TseScript *> &DerivedScripts() const { return derivedScripts_; }

    // ---- libraries (engine/scripter/script_registration.cpp) ----------------
    // Loads a library into the scripter for this script's uses clause; silent
    // while the compilation is silent (nullptr when it is not found).
    TseScripterLibrary *LoadLibrary(const QString &libraryName, bool isDefault);
    // Makes the script a library of the scripter under the name: sets the
    // unit name, compiles when needed and adds a script-based library whose
    // methods and properties are the script's routines and globals. An
    // earlier registration with that scripter is removed first.
    void SelfRegisterAsLibrary(TseCustomScripter &scripter, const QString &name);
    void SelfRegisterAsLibrary(const QString &name);
    // Removes the registration with the scripter, or with every scripter.
    void SelfUnregisterAsLibrary(TseCustomScripter &scripter);
    void SelfUnregisterAsLibrary();
    bool IsRegisteredAsLibrary(const TseCustomScripter &scripter) const { return LibraryIn(scripter) != nullptr; }
    // The library this script is registered as in the scripter; nullptr.
    TseScriptBasedLibrary *LibraryIn(const TseCustomScripter &scripter) const;

    // ---- directives -----------------------------------------------------------
    // The script is a class of that name: the scripter gets a class entry whose
    // base script is this one, and the internal object a read-only "Self".
    void ApplyClassDirective(const QString &className);
    // The script serves a form class; its form text comes from
    // DesignFormResource when set, else from the named file.
    void ApplyFormDirective(const QString &className, const QString &formFileName);
    // Removes what the directives added.
    void UndoDirectives();
    // True when a directive may not name this class: a host class or a
    // script's internal class.
    bool IsForeignClassName(const QString &className) const;
    QString DesignFormResource;
    // The object the script serves, which "Self" yields.
    QPointer<QObject> OriginalObject;

    // ---- emission toolkit -------------------------------------------------
    // A new zero-filled instruction after the last one, at the scanning position.
    TSimplifiedCode *AppendInstruction(TInstruction opCode);
    TSimplifiedCode *DetachLastInstruction();
    void AttachInstruction(TSimplifiedCode *code);

    void PushStack(TStackType stack, const engine::Value &value);
    void PushNullStack(TStackType stack);
    // Popping or peeking an empty stack is a run-time error
    // "Empty stack when trying to pop element <stack>".
    engine::Value PopStack(TStackType stack);
    QString PopStackAsString(TStackType stack);
    double PopStackAsFloat(TStackType stack);
    int PopStackAsInteger(TStackType stack);
    bool PopStackAsBoolean(TStackType stack);
    int PeekStackAsInteger(TStackType stack);
    bool PeekStackIsNull(TStackType stack);
    // The top element; nullptr when the stack is empty.
    TStackElement *StackTop(TStackType stack) const { return stacks_.Top(stack); }

    // Makes the last instruction jump to the label: returns the target index,
    // or 0 while the label is not defined (the reference then waits).
    int ReferenceLabel(const QString &name);
    // Binds the label to the current position and patches waiting references.
    void DefineLabel(const QString &name);
    const TLabelList &Labels() const { return labels_; }

    // Record a member reference in a call instruction; nullptr: the member is
    // resolved by name at run time.
    void StoreGetterRef(const TseProperty *property, TSimplifiedCode *code);
    void StoreSetterRef(const TseProperty *property, TSimplifiedCode *code);
    void StoreMethodRef(const TseMethod *method, TSimplifiedCode *code);

    // Emits the store of the stack top into the variable, fused with a
    // preceding push of a literal or variable when that is safe.
    void EmitStoreVar(TseVariableInfo &variable, bool allowConst);
    // Emits inVarTest jumping to the label when (slot = top) equals `expected`.
    TSimplifiedCode *EmitVarTest(const QString &label, std::uint8_t expected, int slot, const QString &name);

    // A local or argument of the current routine, else a global; nullptr.
    TseVariableInfo *FindVariable(const QString &name) const;
    // As FindVariable; an unknown name is declared as a local, unless the
    // scripter's OptionExplicit is on ("Undeclared variable '%s'").
    TseVariableInfo *FindOrDeclareVariable(const QString &name);
    // Declares a global, or a local of the current routine (a global when no
    // routine is being compiled). sourcePos -1: the scanning position.
    TseVariableInfo &DeclareVariable(const QString &name, int argIndex, int sourcePos, bool global,
                                     TseArgumentModifier modifier);
    // The hidden variable of that name of the current routine (a global
    // outside routines), declared when it is not there yet. Statements keep
    // their own values in such variables (a for loop's stop value, a case's
    // selector), named for how deeply the statement is nested: statements
    // one after another share one, so the length of a block never decides
    // how large a routine's frame grows.
    TseVariableInfo &StatementVariable(const QString &name);

    // A compile error at a 1-based source position; nothing in a silent compilation.
    void CompileErrorAt(const QString &message, int sourcePos);
    [[noreturn]] void RuntimeError(const QString &message);
    // Hands an identifier the generator cannot resolve to the scripter.
    void DoUnknownElement(TElementContext &context);

    std::function<void(TseScript &)> OnDestroy;

private:
    void compileScript(bool silent);
    void requireMachine() const;
    void clearCode();
    void checkLabels();
    void storeMemberRef(TSimplifiedCode *code, int memberIndex, const TseClass *owner, TMemberRefKind kind);
    TStackElement &requireStackTop(TStackType stack);
    void defineSelfProperty(const QString &className);
    // Reports a directive naming a foreign class; true when it was refused.
    bool refuseForeignClassName(const QString &className);
    void writeCodeStream();
    void loadCode(const QByteArray &stream, bool applyDirectives);
    // The script goes: its registrations end without raising.
    void unregisterLibrariesOnDestroy();

    TseScripts *collection_;
    TseSyntaxParser parser_;
    std::vector<std::unique_ptr<IScriptMachine>> machines_;
    TInstructionList instructions_;
    TseScriptInfo scriptInfo_;
    TCompileStacks stacks_;
    TLabelList labels_;
    TseUsedUnits usedUnits_;
    TseObjects defInstances_;
    TseInternalObject internalObject_;
    TseClass *internalClass_ = nullptr;
    TseRoutineInfo *currentRoutine_ = nullptr;
    TseScript *originalScript_ = nullptr;
    QByteArray codeStream_;
    std::vector<TseScript *> derivedScripts_;
    // The libraries this script is registered as (owned by their scripters).
    friend class TseScriptBasedLibrary;
    std::vector<TseScriptBasedLibrary *> libraries_;
    // The class entry the class or form directive made; removed on undo.
    QString directiveClassName_;

    // The highest code line at which a label was defined in this compilation.
    int lastLabelAddress_ = -2;

    bool compiled_ = false;
    bool silentCompiled_ = false;
    bool solvedAddressing_ = false;
    std::uint32_t solveCount_ = 1;
    int patchedInstructions_ = 0;
    bool expandedDebugInfo_ = false;
    bool compiling_ = false;
    bool silentCompilation_ = false;
    bool clearing_ = false;
    bool isDebugScript_ = false;
    int refactoring_ = 0;
    // Last: the breaks go before anything else of the script.
    TseScriptBreaks breaks_{*this};
};
