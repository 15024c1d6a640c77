// TseScript: life cycle, source and the compile pipeline.

#include "engine/compiler/script.h"

#include "engine/compiler/debug_positions.h"
#include "engine/compiler/script_refactor.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/parser/text_lines.h"
#include "engine/registry/errors.h"

#include <new>

namespace {

const QString kNoMachineMessage = QStringLiteral(
    "Virtual Machine class not specified. Please add unit \"ScriptMachineInit\" to the uses clause of your "
    "application");

// Sets a flag for the lifetime of the guard and puts the old value back,
// also when an error leaves early.
class FlagGuard {
public:
    FlagGuard(bool &flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = saved_; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &flag_;
    bool saved_;
};

} // namespace

TseScript::TseScript(TseScripts &collection)
    : collection_(&collection), scriptInfo_(this), internalObject_(this)
{
    IScripter &owner = collection.Owner();
    internalClass_ = &owner.Classes().Add(internalObject_.ClassName());
    defInstances_.Add(QString(), &internalObject_, internalClass_, engine::HandleKind::InternalObject);
    if (std::unique_ptr<IScriptMachine> machine = owner.CreateMachine(*this))
        machines_.push_back(std::move(machine));
}

TseScript::~TseScript()
{
    SetOriginalScript(nullptr);
    for (TseScript *derived : derivedScripts_)
        derived->originalScript_ = nullptr;
    derivedScripts_.clear();
    if (OnDestroy)
        OnDestroy(*this);
    unregisterLibrariesOnDestroy();
    if (!isDebugScript_)
        Owner().ReleaseEventBindings(*this, false);
    Owner().ScriptDestroyed(*this);
    UndoDirectives();
    // The machines go before the code: their breakpoints put the patched
    // instructions back.
    machines_.clear();
    clearCode();
    // The internal class stays in the registry, so the class indexes that
    // other scripts compiled against do not move; it only loses its members,
    // whose callbacks may refer to this script.
    internalClass_->ClearMembers();
}

IScripter &TseScript::Owner() const { return collection_->Owner(); }

TseCustomScripter &TseScript::Scripter() const { return collection_->Scripter(); }

void TseScript::SetOriginalScript(TseScript *script)
{
    if (originalScript_)
        std::erase(originalScript_->derivedScripts_, this);
    originalScript_ = script;
    if (script)
        script->derivedScripts_.push_back(this);
}

IScriptMachine &TseScript::AddMachine()
{
    std::unique_ptr<IScriptMachine> machine = Owner().CreateMachine(*this);
    if (!machine)
        seInternalError(kNoMachineMessage);
    return *machines_.emplace_back(std::move(machine));
}

bool TseScript::Running() const
{
    for (const auto &machine : machines_)
        if (machine->Running())
            return true;
    return false;
}

void TseScript::requireMachine() const
{
    if (!VirtualMachine())
        seInternalError(kNoMachineMessage);
}

// ---- source ----------------------------------------------------------------

void TseScript::SetSourceCode(const QStringList &lines)
{
    // The old lines stay where they are: nothing has been changed yet.
    if (VirtualMachine() && VirtualMachine()->Running())
        seFatalError(QStringLiteral("Cannot change script source code while script is running."));
    parser_.SetStrings(lines);
    if (TseScriptRefactor *refactor = Refactor())
        refactor->SourceChanged();
    Clear();
    if (!isDebugScript_)
        Owner().SourceChanged(*this);
}

void TseScript::SetSourceText(const QString &text) { SetSourceCode(SplitTextLines(text)); }

void TseScript::GetRowColFromSource(int offset, int &row, int &col) const
{
    StringsPosToRowCol(SourceCode(), offset, row, col);
}

QString TseScript::WatchScriptText(const QString &, const QString &) const { return QString(); }

int TseScript::DeclareRoutineInSource(const QString &name)
{
    TseScriptRefactor *refactor = Refactor();
    return refactor ? refactor->DeclareRoutine(name) : 0;
}

void TseScript::SetDebugScript(bool value) { isDebugScript_ = value; }

// ---- compilation -----------------------------------------------------------

void TseScript::Compile() { compileScript(false); }

void TseScript::SilentCompile() { compileScript(true); }

void TseScript::SetCompiled(bool value)
{
    if (value) {
        if (!compiled_)
            Compile();
    } else {
        Clear();
    }
}

void TseScript::compileScript(bool silent)
{
    requireMachine();
    if (VirtualMachine()->Running())
        seFatalError(QStringLiteral("Cannot compile script while script is running."));

    FlagGuard silentGuard(silentCompilation_, silent);
    FlagGuard compilingGuard(compiling_, true);
    Owner().BeforeCompile(*this);
    Clear();

    try {
        TParsingResults results;
        parser_.CheckLanguage(results);
        if (results.NestingTooDeep)
            CompileErrorAt(QStringLiteral("Code nested too deeply to compile"), results.MaxInputPos);
        else if (results.Result != srCorrect)
            CompileErrorAt(QStringLiteral("Syntax error"), results.MaxInputPos);

        parser_.ScanSyntaxTree();
        checkLabels();
    } catch (const std::bad_alloc &) {
        // What the compile built goes first, so the error has room.
        const int position = parser_.ScanningInputPos();
        Clear();
        CompileErrorAt(QStringLiteral("Out of memory"), position);
        return;
    }

    compiled_ = !silent;
    silentCompiled_ = true;
    scriptInfo_.CodeSize = instructions_.Count();
    scriptInfo_.UnitName = UnitName;
    if (!silent) {
        ExpandDebugInfo(false);
        writeCodeStream();
        // Bindings kept while compiling: those whose routine is gone go now.
        if (!isDebugScript_)
            Owner().ReleaseEventBindings(*this, true);
    }
}

void TseScript::MarkCodeLoaded()
{
    compiled_ = true;
    silentCompiled_ = true;
    expandedDebugInfo_ = true;
    SetSolvedAddressing(false);
    scriptInfo_.RebuildFromCode(instructions_.First());
}

void TseScript::checkLabels()
{
    for (int i = 0; i < labels_.Count(); ++i) {
        TLabelSpec &label = labels_.Items(i);
        if (label.References.empty())
            continue;
        // A debug script calls the routines of the script it runs in: their
        // entries are instructions of that script, which the machine reaches
        // through vPointer; vInteger -1 says there is no index of our own.
        TseRoutineInfo *routine = isDebugScript_ ? scriptInfo_.RoutineByName(label.Name) : nullptr;
        if (routine && routine->DeclarationInstruction) {
            for (const TAddress &reference : label.References) {
                reference.Code->vInteger = -1;
                reference.Code->vPointer.Instruction = routine->DeclarationInstruction;
            }
            label.References.clear();
            continue;
        }
        CompileErrorAt(QStringLiteral("Unknown method ou subroutine: '%1'").arg(label.Name),
                       label.References.front().Code->vDebugInfo);
    }
}

void TseScript::RefuseClearWhile(bool running)
{
    if (running)
        seFatalError(QStringLiteral("Cannot clear script while script is running."));
}

void TseScript::Clear()
{
    if (clearing_)
        return;
    requireMachine();
    RefuseClearWhile(VirtualMachine()->Running());
    FlagGuard clearingGuard(clearing_, true);
    // A compilation or an edit of the source keeps the bindings: the routines
    // they name come back with the code.
    if (!compiling_ && !Refactoring() && !isDebugScript_)
        Owner().ReleaseEventBindings(*this, false);
    // Scripts compiled against the script's library members are cleared too.
    SelfUnregisterAsLibrary();
    UndoDirectives();
    if (!isDebugScript_)
        scriptInfo_.Clear();
    machines_.resize(1);
    VirtualMachine()->Clear();
    clearCode();
}

void TseScript::clearCode()
{
    labels_.Clear();
    stacks_.Clear();
    instructions_.Clear();
    lastLabelAddress_ = -2;
    compiled_ = false;
    silentCompiled_ = false;
    SetSolvedAddressing(false);
    expandedDebugInfo_ = false;
    currentRoutine_ = nullptr;
    usedUnits_.Clear();
    FileName.clear();
    codeStream_.clear();
}

void TseScript::ExpandDebugInfo(bool requiresCompilation)
{
    if (requiresCompilation) {
        if (!compiled_)
            Compile();
        if (!solvedAddressing_) {
            requireMachine();
            VirtualMachine()->SolveAbsoluteAddressing();
        }
    }
    if (expandedDebugInfo_)
        return;
    ExpandDebugPositions(instructions_, parser_.Input());
    expandedDebugInfo_ = true;
}

// ---- errors ----------------------------------------------------------------

void TseScript::CompileErrorAt(const QString &message, int sourcePos)
{
    if (silentCompilation_)
        return;
    int row = 0;
    int col = 0;
    StringsPosToRowCol(SourceCode(), sourcePos - 1, row, col);
    Owner().CompileError(*this, message, row, col);
}

void TseScript::RuntimeError(const QString &message)
{
    Owner().RuntimeError(*this, message);
    seRuntimeErrorNotRaised(message);
}

void TseScript::DoUnknownElement(TElementContext &context)
{
    Owner().DoUnknownElement(context);
}
