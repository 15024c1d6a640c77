// Basic's program frame, routines and declarations: the global count, Sub
// and Function with visibility and forward or Lib declarations, arguments,
// Dim lists with initial values and Const.

#include "languages/basic/basic_script.h"
#include "languages/tree_children.h"

#include "languages/base/literals.h"
#include "languages/basic/basic_rules.h"

namespace {

// "Private" in a visibility node (any case) makes a declaration private.
bool readsPrivate(const TNoTerminalNode *visibility)
{
    // A null visibility node, meaning no modifier was written, reads as public; blanks are trimmed
    // before the case-insensitive compare.
    return visibility && visibility->StrToken().trimmed().compare(QLatin1String("private"), Qt::CaseInsensitive) == 0;
}

// A string literal's text: the whole token, since a comment opening inside
// the quotes ("'" in a path) does not end it.
QString decodedLiteral(const TNoTerminalNode *node, QChar quote)
{
    // Only the part of the trimmed token that StringLiteralLength measures for this quote is
    // decoded.
    const QStringView token = node->TokenView().trimmed();
    return baselang::DecodeStringLiteral(token.left(baselang::StringLiteralLength(token, quote, false)).toString(), quote);
}

// The trimmed text of the node's bArgType child, or empty when there is none; callers treat empty
// as untyped.
QString typeTextOf(const TNoTerminalNode *node)
{
    const TNoTerminalNode *type = languages::ChildOfRule(node, bArgType);
    return type ? type->StrToken().trimmed() : QString();
}

} // namespace

// ---- the program -----------------------------------------------------------------

void TseBasicScript::ProgramBefore(TNoTerminalNode *node)
{
    // The global-prepare instruction is the program's first instruction; its count starts at 0 and
    // ProgramAfter fills it in once every global is declared.
    globalPrepare_ = AppendInstruction(inGlobalPrepare);
    globalPrepare_->vInteger = 0;
    globalPrepare_->vDebugInfo = node->InputInitialPos();
}

void TseBasicScript::ProgramAfter(TNoTerminalNode *)
{
    // Written after the whole program is compiled, so globals declared anywhere are counted, e.g.
    // a, b, c and d in the visibility test.
    if (globalPrepare_)
        globalPrepare_->vInteger = ScriptInfo().Globals.Count();
}

void TseBasicScript::MainBefore(TNoTerminalNode *node)
{
    // The main block has no name in the source, so the main-routine name is pushed where
    // beginBasicRoutine pops a routine's name.
    PushStack(stIdentifierList, engine::Value::makeUString(languages::kMainRoutineName));
    beginBasicRoutine(node, true);
}

// ---- routines --------------------------------------------------------------------

void TseBasicScript::LabelAfter(TNoTerminalNode *node) { beginBasicRoutine(node, false); }

// Shared by the main block and by Sub/Function; the name comes off the identifier stack and a
// routine's declaring node is the parent of node.
void TseBasicScript::beginBasicRoutine(TNoTerminalNode *node, bool isMain)
{
    const QString name = PopStackAsString(stIdentifierList);
    // The main block has no declaring node, so it is never a prototype, never private, and always
    // counts as a function.
    TNoTerminalNode *routineNode = isMain ? nullptr : node->ParentNode();
    // A Lib declaration is a prototype even when "As type" follows it.
    const bool prototype =
        routineNode && (languages::ChildOfRule(routineNode, bExternal) != nullptr || languages::ChildOfRule(routineNode, bForward) != nullptr);
    const bool isFunction = isMain || (routineNode && routineNode->NoTerminalIndex() == bFunction);
    const TseRoutineVisibility visibility =
        routineNode && readsPrivate(languages::ChildOfRule(routineNode, bSubVisibility)) ? rvPrivate : rvPublic;

    // If openRoutine linked an earlier prototype of the same name, both visibilities must match;
    // e.g. "Sub S Forward" followed by "Private Sub S" fails on the second line.
    TseRoutineInfo &routine = openRoutine(name, node, prototype, isFunction, isMain);
    if (routine.Prototype && routine.Prototype->Visibility != visibility)
        CompileErrorAt(QStringLiteral("Cannot redeclare routine \"%1\" with a different visibility (public/private) "
                                      "than its prototype.")
                           .arg(name),
                       node->InputInitialPos());
    if (isFunction && routineNode) {
        const QString resultType = typeTextOf(routineNode);
        if (!resultType.isEmpty())
            routine.SetResultTypeDecl(resultType);
    }
    // In a debug script, the main routine's visibility is left as it was.
    if (!(isMain && IsDebugScript()))
        routine.Visibility = visibility;
    enterRoutine(routine, isMain);
}

void TseBasicScript::RoutineAfter(TNoTerminalNode *) { EndRoutine(); }

void TseBasicScript::InputArgsAfter(TNoTerminalNode *node)
{
    TseRoutineInfo *routine = CurrentRoutine();
    if (!routine)
        return;
    int argIndex = 0;
    // Each ByRef or ByVal child becomes argument argIndex of the current routine, and ByRef ones
    // take the var modifier; other children are skipped and do not advance argIndex.
    for (TNoTerminalNode *argument : node->Nodes()) {
        const int kind = argument->NoTerminalIndex();
        if (kind != bByRef && kind != bByVal)
            continue;
        const TNoTerminalNode *identifier = languages::ChildOfRule(argument, bId);
        TseVariableInfo &variable = DeclareVariable(identifier ? identifier->StrToken() : argument->StrToken(),
                                                    argIndex, argument->InputInitialPos(), false,
                                                    kind == bByRef ? moVar : moNone);
        const QString typeText = typeTextOf(argument);
        if (!typeText.isEmpty()) {
            variable.SetTypeDecl(typeText);
            variable.SetTypeFromString(typeText);
        }
        // One identifier entry is popped for each declared argument.
        PopStack(stIdentifierList);
        ++argIndex;
    }
    finishArguments(*routine);
}

void TseBasicScript::ExternalAfter(TNoTerminalNode *node)
{
    TseRoutineInfo *routine = CurrentRoutine();
    if (!routine)
        return;
    const TNoTerminalNode *file = languages::ChildOfRule(node, bFileName);
    const TNoTerminalNode *alias = languages::ChildOfRule(node, bExternalName);
    const TNoTerminalNode *convention = languages::ChildOfRule(node, bCallingConvention);
    const QChar quote = Profile().StringDelimiter;
    // With no file node the library stays empty; with no alias the routine's own name is used;
    // with no convention, stdcall is used.
    routine->ExternalDll = file ? decodedLiteral(file, quote) : QString();
    routine->ExternalName = alias ? decodedLiteral(alias, quote) : routine->Name;
    routine->CallingConvention = convention ? callingConventionOf(convention->StrToken(), ccStdCall) : ccStdCall;
    prepareExternal(*routine);
}

// ---- variables and constants ---------------------------------------------------------

void TseBasicScript::VarListAfter(TNoTerminalNode *node)
{
    // One list of a Dim, Public or Private declaration: its names, its "As"
    // type and its initial value, which was compiled once, before the names.
    const TNoTerminalNode *declaration = node->ParentNode();
    // The Private/Public keyword belongs to the enclosing declaration, so every list in that
    // declaration reads the same keyword.
    const TseVariableVisibility visibility =
        declaration && readsPrivate(languages::ChildOfRule(declaration, bGlobalVisibility)) ? vvPrivate : vvPublic;
    const QString typeText = typeTextOf(node);
    const bool initialised = languages::ChildOfRule(node, bExpression) != nullptr;
    // No current routine means the list is at program level, so its names become globals.
    const bool global = CurrentRoutine() == nullptr;
    const std::vector<TNoTerminalNode *> names = languages::ChildrenOfRule(node, bId);
    for (std::size_t i = 0; i < names.size(); ++i) {
        TseVariableInfo &variable =
            DeclareVariable(names[i]->StrToken(), -1, names[i]->InputInitialPos(), global, moNone);
        variable.Visibility = visibility;
        if (initialised) {
            // Every name gets the value: each store but the last takes a copy,
            // so no store takes an entry that was never pushed.
            if (i + 1 < names.size())
                AppendInstruction(inDuplicate);
            // For "Dim a, b, c = 5" this emits Duplicate, store a, Duplicate, store b, store c,
            // which leaves the stack as it was before the value.
            EmitStoreVar(variable, false);
        }
        if (!typeText.isEmpty()) {
            variable.SetTypeDecl(typeText);
            variable.SetTypeFromString(typeText);
        }
    }
    // One identifier entry is popped per name, after all the names are declared.
    for (std::size_t i = 0; i < names.size(); ++i)
        PopStack(stIdentifierList);
}

void TseBasicScript::ConstDeclAfter(TNoTerminalNode *node)
{
    const TNoTerminalNode *name = languages::ChildOfRule(node, bId);
    if (!name)
        return;
    // A constant is declared as a variable with the const modifier and then stores the value
    // compiled before it.
    PopStack(stIdentifierList);
    TseVariableInfo &constant =
        DeclareVariable(name->StrToken(), -1, name->InputInitialPos(), CurrentRoutine() == nullptr, moConst);
    EmitStoreVar(constant, true);
}
