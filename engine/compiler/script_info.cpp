/*
 * Fills and queries a compiled script's symbol table: routines with their arguments and locals,
 * and the script's globals. Type text becomes a call type code through a fixed lower-case table;
 * the class registry, reached through the owning script, is asked only about names outside that
 * table. A variable's machine slot comes from its position in its list, shifted by the routine's
 * argument count. Value and SetValue use that slot against the script's running machine, and a
 * local is reachable only while its routine is the one running. Variable lists keep a name hash
 * that points at the newest declaration, while routine lookups scan the list and return the first
 * match.
 */
#include "engine/compiler/script_info.h"

#include "engine/compiler/instruction.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "rtl/string_routines.h"

#include <QHash>

#include <algorithm>

namespace {

// The code of a type name the table knows, -1 for any other. Every
// declaration asks, so the name is folded on the stack, not in a new string.
int tableTypeCode(const QString &typeDecl)
{
    // Keys are lower case, so callers fold the text before the lookup; pchar and pwidechar share a
    // code.
    static const QHash<QString, int> codes = {
        {QStringLiteral("integer"), 0},     {QStringLiteral("boolean"), 1},    {QStringLiteral("char"), 2},
        {QStringLiteral("extended"), 3},    {QStringLiteral("shortstring"), 4}, {QStringLiteral("pointer"), 5},
        {QStringLiteral("pansichar"), 6},   {QStringLiteral("tobject"), 7},    {QStringLiteral("class"), 8},
        {QStringLiteral("widechar"), 9},    {QStringLiteral("pchar"), 10},     {QStringLiteral("pwidechar"), 10},
        {QStringLiteral("ansistring"), 11}, {QStringLiteral("currency"), 12},  {QStringLiteral("variant"), 13},
        {QStringLiteral("interface"), 14},  {QStringLiteral("widestring"), 15}, {QStringLiteral("int64"), 16},
        {QStringLiteral("string"), 17},     {QStringLiteral("longint"), 100},  {QStringLiteral("cardinal"), 200},
        {QStringLiteral("longword"), 300},  {QStringLiteral("single"), 400},   {QStringLiteral("byte"), 502},
        {QStringLiteral("shortint"), 602},  {QStringLiteral("word"), 709},     {QStringLiteral("smallint"), 809},
        {QStringLiteral("double"), 912},    {QStringLiteral("real"), 1012},    {QStringLiteral("tdatetime"), 1112},
        {QStringLiteral("comp"), 1212},
    };
    // Longer than any name in the table.
    constexpr qsizetype kLongest = 16;
    // Longer text cannot match any key, and it would not fit the fixed buffer below.
    if (typeDecl.size() > kLongest)
        return -1;
    char16_t folded[kLongest];
    for (qsizetype i = 0; i < typeDecl.size(); ++i) {
        const char16_t c = typeDecl[i].unicode();
        // Only ASCII capitals fold, by adding 32, so "PWideChar" becomes "pwidechar" and finds 10;
        // all other characters pass unchanged.
        folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    // fromRawData wraps the stack buffer without copying it, so the wrapped string is valid only
    // during this lookup.
    const auto it = codes.constFind(QString::fromRawData(reinterpret_cast<const QChar *>(folded), typeDecl.size()));
    return it != codes.constEnd() ? it.value() : -1;
}

} // namespace

int SystemTypeCode(const QString &typeDecl, bool namesAClass)
{
    // The table wins even when the registry holds a class of the same name. Only other text falls
    // back to 7 for a class, or -1 otherwise.
    const int code = tableTypeCode(typeDecl);
    if (code >= 0)
        return code;
    return namesAClass ? 7 : -1;
}

// ---- TseVariableInfo ---------------------------------------------------------

TseClasses *TseVariableInfo::classes() const { return owner_->ScriptInfo().Classes(); }

void TseVariableInfo::SetDeclaredClassName(const QString &name)
{
    // The name is kept as given even when no such class is registered, and the class is then
    // nullptr. An empty name or a missing registry also gives nullptr.
    declaredClassName_ = name;
    TseClasses *registry = classes();
    declaredClass_ = registry && !name.isEmpty() ? registry->ClassByName(name) : nullptr;
}

void TseVariableInfo::SetTypeDecl(const QString &text)
{
    typeDecl_ = text;
    updateSystemType();
}

void TseVariableInfo::SetTypeFromString(const QString &typeText)
{
    // The class name is copied from the registry class, so "tstringlist" becomes "TStringList"; it
    // is emptied when nothing matches. TypeDecl is unchanged here, so the type code still follows
    // the earlier type text.
    TseClasses *registry = classes();
    declaredClass_ = registry ? registry->ClassByName(typeText) : nullptr;
    declaredClassName_ = declaredClass_ ? declaredClass_->Name() : QString();
    updateSystemType();
}

void TseVariableInfo::updateSystemType()
{
    // The registry is asked only for a name outside the table.
    if (const int code = tableTypeCode(typeDecl_); code >= 0) {
        SystemType = code;
        return;
    }
    TseClasses *registry = classes();
    // Outside the table the code is 7 only when the registry knows the text as a class; with no
    // registry or empty text the code is -1.
    const bool namesAClass = registry && !typeDecl_.isEmpty() && registry->ClassByName(typeDecl_);
    SystemType = SystemTypeCode(typeDecl_, namesAClass);
}

int TseVariableInfo::VarIndex() const
{
    // The position comes from a linear search; inside a routine the argument count is subtracted.
    // For P(x, var y) with local z, positions 0, 1, 2 become -2, -1, 0, which holds only if
    // arguments are declared before locals.
    const int position = owner_->IndexOf(this);
    TseRoutineInfo *routine = owner_->Routine();
    return routine ? position - routine->ArgCount : position;
}

bool TseVariableInfo::SameDeclaration(const TseVariableInfo &other) const
{
    // Declaration position and type text are not compared, and classes are compared by identity.
    return SameName(VarName, other.VarName) && ArgIndex == other.ArgIndex && Modifier == other.Modifier
        && declaredClass_ == other.declaredClass_;
}

engine::Value &TseVariableInfo::localEntry(bool forWriting) const
{
    TseRoutineInfo &routine = *owner_->Routine();
    TseScript *script = owner_->ScriptInfo().Script();
    IScriptMachine *machine = script ? script->VirtualMachine() : nullptr;
    const TSimplifiedCode *running = machine ? machine->RunningPrepareInstruction() : nullptr;
    // Without a running inPrepare there is no routine frame to read.
    if (!running)
        seScriptInfoError(QStringLiteral("Variable '%1' is only available while routine '%2' is running")
                              .arg(VarName, routine.Name));
    // Only the innermost running routine's frame is reachable: the running inPrepare must be this
    // routine's declaration instruction. The write message names only the running routine; the
    // read message names both routines.
    if (running != routine.DeclarationInstruction) {
        if (forWriting)
            seScriptInfoError(QStringLiteral("Variable '%1' is not available during execution of routine '%2'")
                                  .arg(VarName, running->vString));
        seScriptInfoError(
            QStringLiteral("Variable '%1' of routine '%2' is not available during execution of routine '%3'")
                .arg(VarName, routine.Name, running->vString));
    }
    return machine->LocalEntry(VarIndex());
}

engine::Value TseVariableInfo::Value() const
{
    // A global with no script or machine reads as a null value rather than raising an error.
    if (!owner_->Routine()) {
        TseScript *script = owner_->ScriptInfo().Script();
        IScriptMachine *machine = script ? script->VirtualMachine() : nullptr;
        if (!machine)
            return engine::NullValue();
        // VariantFinal resolves a reference to the value it points at.
        return engine::VariantFinal(machine->GlobalEntry(VarIndex()));
    }
    // A by-reference argument holds a reference; show what it refers to.
    return engine::VariantFinal(localEntry(false));
}

void TseVariableInfo::SetValue(const engine::Value &value)
{
    // A write to a global is dropped silently when there is no machine. VariantAssignThroughRef
    // stores into whatever a by-reference entry points at.
    if (!owner_->Routine()) {
        TseScript *script = owner_->ScriptInfo().Script();
        if (IScriptMachine *machine = script ? script->VirtualMachine() : nullptr)
            engine::VariantAssignThroughRef(machine->GlobalEntry(VarIndex()), value);
        return;
    }
    engine::VariantAssignThroughRef(localEntry(true), value);
}

// ---- TseVariablesInfo ------------------------------------------------------

TseVariableInfo &TseVariablesInfo::Add(const QString &name)
{
    // A repeated name overwrites its hash entry, so the entry always points at the newest
    // declaration of that lower-cased name.
    lastByName_.insert(rtl::LowerCase(name), int(items_.size()));
    return *items_.emplace_back(std::make_unique<TseVariableInfo>(*this, name));
}

TseVariableInfo *TseVariablesInfo::VariableByName(const QString &name) const
{
    const auto found = lastByName_.constFind(rtl::LowerCase(name));
    if (found == lastByName_.constEnd())
        return nullptr;
    TseVariableInfo *variable = items_[std::size_t(found.value())].get();
    // VarName is a public field that can change after Add, so a hash hit is confirmed by name. On
    // a mismatch the list is scanned from the newest entry backwards.
    if (SameName(variable->VarName, name))
        return variable;
    // Renamed since it was declared: the long way.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (SameName((*it)->VarName, name))
            return it->get();
    return nullptr;
}

int TseVariablesInfo::IndexOf(const TseVariableInfo *variable) const
{
    auto it = std::find_if(items_.begin(), items_.end(), [variable](const auto &p) { return p.get() == variable; });
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// ---- TseRoutineInfo --------------------------------------------------------

int TseRoutineInfo::Index() const { return scriptInfo_->Routines.IndexOf(this); }

void TseRoutineInfo::SetResultTypeDecl(const QString &text)
{
    resultTypeDecl_ = text;
    TseClasses *registry = scriptInfo_->Classes();
    ResultClass = registry && !text.isEmpty() ? registry->ClassByName(text) : nullptr;
}

TseVariableInfo &TseRoutineInfo::DeclareVariable(const QString &name, int sourcePos, TseArgumentModifier modifier,
                                                 int argIndex)
{
    TseVariableInfo &variable = Variables.Add(name);
    variable.DeclarationSourcePos = sourcePos;
    variable.Modifier = modifier;
    variable.ArgIndex = argIndex;
    // Only an argIndex of 0 or more counts as an argument. The var flag uses bit argIndex % 32, so
    // arguments 1 and 33 share a bit.
    if (argIndex >= 0) {
        ++ArgCount;
        if (modifier == moVar)
            ByRefArgMask |= 1u << (argIndex % 32);
    }
    return variable;
}

// ---- TseRoutinesInfo -------------------------------------------------------

TseRoutineInfo &TseRoutinesInfo::Add(TseScriptInfo &scriptInfo, const QString &name)
{
    return *items_.emplace_back(std::make_unique<TseRoutineInfo>(scriptInfo, name));
}

int TseRoutinesInfo::IndexOf(const TseRoutineInfo *routine) const
{
    auto it = std::find_if(items_.begin(), items_.end(), [routine](const auto &p) { return p.get() == routine; });
    return it == items_.end() ? -1 : int(it - items_.begin());
}

namespace {

// SameName's rule (the same length, equal but for the case of ASCII
// letters) without a call per character: declaring each routine looks
// through all those before it.
bool sameRoutineName(QStringView a, QStringView b)
{
    // Lower-case ASCII is raised to upper case on both sides; non-letters 32 apart, such as '['
    // and '{', stay different.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TseRoutineInfo *TseRoutinesInfo::FindByName(const QString &name) const
{
    // The scan runs in declaration order, so of two routines differing only in case the first
    // wins.
    for (const auto &routine : items_)
        if (sameRoutineName(routine->Name, name))
            return routine.get();
    return nullptr;
}

// ---- TseScriptInfo ---------------------------------------------------------

TseClasses *TseScriptInfo::Classes() const { return script_ ? &script_->Owner().Classes() : nullptr; }

TseRoutineInfo &TseScriptInfo::DeclareRoutine(const QString &name, TSimplifiedCode *declarationInstruction,
                                              bool isFunction)
{
    // A second routine with an existing name is added, but RoutineByName keeps returning the first
    // one.
    TseRoutineInfo &routine = Routines.Add(*this, name);
    routine.DeclarationInstruction = declarationInstruction;
    routine.IsFunction = isFunction;
    return routine;
}

void TseScriptInfo::Clear()
{
    // CodeSize is not reset here.
    MainRoutine = nullptr;
    Routines.Clear();
    Globals.Clear();
    FormResource.clear();
    ScriptClassName.clear();
    Behavior = sbNormal;
    UnitName.clear();
}

void TseScriptInfo::RebuildFromCode(TSimplifiedCode *first)
{
    int count = 0;
    // Every instruction on the Next chain is counted, not only inPrepare.
    for (TSimplifiedCode *code = first; code; code = code->Next) {
        ++count;
        if (code->OpCode != inPrepare)
            continue;
        // Matching ignores ASCII case, so "KNOWN" relinks an existing "Known". An unknown name is
        // added as a procedure, and DeclarationInstruction is then set in both cases.
        TseRoutineInfo *routine = RoutineByName(code->vString);
        if (!routine)
            routine = &DeclareRoutine(code->vString, nullptr, false);
        routine->DeclarationInstruction = code;
    }
    CodeSize = count;
}
