// Member chains and calls: an identifier chain such as a.b(x)[i].c compiled
// into variable pushes and stores, script-routine calls, property reads and
// writes, host-method calls, class references and casts; argument lists,
// index lists, with statements and the "as" cast.

#include "languages/base/pascal_script.h"
#include "languages/tree_children.h"

#include "engine/scripter/scripter.h"
#include "languages/base/registry_view.h"

using baselang::IsLateBound;
using baselang::LateBoundClass;

// The state of one identifier in a chain such as a.b(x)[i].c while EmitElement compiles it. The
// first group of fields describes the syntax node: the operation, the argument and index counts,
// and whether another element stands above or below it. Found and the pointers after it hold what
// lookupElement matched, and Found selects the emit routine. The two default-property fields are
// set when trailing indexes are handed on to the default property of the object's class.
struct TseKSTPascalScript::Element {
    enum Kind { kNone, kVariable, kProperty, kMethod, kRoutine, kClassRef, kCast, kKeyword };

    // The element's own parse node, which is the parent of the code node that the Before hooks
    // receive.
    TNoTerminalNode *Node = nullptr;
    QString Name;
    // doRead for a value, doWrite for an assignment target, doExec for a call used as a statement,
    // doAddr for a call-pointer code node.
    TDataOperation Operation = doRead;
    // The number of expression children in the argument list; separators are not counted.
    int ArgCount = 0;
    // The number of index expressions. EmitElement reduces it by DefaultIndexCount when the
    // indexes belong to a default property.
    int IdxCount = 0;
    // Also true when the argument-list node has text but holds no expression. In that case the
    // element counts as called even though ArgCount is 0.
    bool HasArgList = false;
    // True when the parent node has the same rule, which makes this element a member of the one
    // before it and not the head of the chain.
    bool HasUpnode = false;
    // True when a child of the same rule follows, so this element's value is the object of the
    // next element.
    bool HasSubNode = false;
    // The class name of a New clause (Basic): only its constructor is looked for.
    bool IsNewClause = false;

    // Set by lookupElement. EmitElement's switch dispatches on it.
    Kind Found = kNone;
    TseVariableInfo *Variable = nullptr;
    // nullptr with Found kProperty or kMethod: a member of the late-bound class.
    TseProperty *Property = nullptr;
    TseMethod *Method = nullptr;
    TseRoutineInfo *Routine = nullptr;
    TseClass *Class = nullptr;
    // The instance found by name for a head property or method, written into the call's vInteger;
    // -1 when none was found.
    int InstanceIndex = -1;
    // The default property the element's indexes belong to.
    TseProperty *DefaultProperty = nullptr;
    // The number of indexes saved with inSaveStackValue before the object is fetched and reloaded
    // with inLoadStackValue afterwards.
    int DefaultIndexCount = 0;

    // The plain last element of an assignment target.
    bool PlainStoreTarget() const { return Operation == doWrite && !HasArgList && !HasSubNode; }
    // True when a further access uses this element's value, either a sub element or the
    // default-property read. Such an element must push its result and leave its class in
    // FCurrentClass.
    bool Chained() const { return HasSubNode || DefaultProperty != nullptr; }
};

namespace {

// The argument position of an element that is the whole of an argument
// (alone in an expression that is directly an argument); -1 otherwise.
int plainArgumentIndex(const TNoTerminalNode *element, const TRuleNumbers &rules)
{
    // The expression must hold this element alone (Count() == 1). So in f(a) the a qualifies,
    // while in f(a+1) it does not.
    const TNoTerminalNode *expression = element->ParentNode();
    if (!expression || expression->NoTerminalIndex() != rules[rExpression] || expression->Count() != 1)
        return -1;
    const TNoTerminalNode *list = expression->ParentNode();
    if (!list || list->NoTerminalIndex() != rules[rArgList])
        return -1;
    // Only expression children advance the index. For list children expression, separator,
    // expression, the second expression gets index 1.
    int index = 0;
    for (const TNoTerminalNode *child : list->Nodes()) {
        if (child == expression)
            return index;
        index += child->NoTerminalIndex() == rules[rExpression] ? 1 : 0;
    }
    return -1;
}

// Where the argument at `argIndex` of the element begins.
int argumentPosition(const TNoTerminalNode *element, int argIndex, const TRuleNumbers &rules)
{
    // Used only to place error messages. With no list, or fewer expressions than argIndex, the
    // error falls back to the element's own start.
    const TNoTerminalNode *list = languages::ChildOfRule(element, rules[rArgList]);
    int index = 0;
    if (list)
        for (const TNoTerminalNode *child : list->Nodes())
            if (child->NoTerminalIndex() == rules[rExpression] && index++ == argIndex)
                return child->InputInitialPos();
    return element->InputInitialPos();
}

} // namespace

bool TseKSTPascalScript::isStockBooleanConstant(const TseProperty &property) const
{
    // True only for a property named True or False that belongs to the internal class, is not
    // writable and stores the boolean matching its name.
    const bool isTrue = SameName(property.Name(), QStringLiteral("True"));
    if (!isTrue && !SameName(property.Name(), QStringLiteral("False")))
        return false;
    // Redefining True or False (AddConstant again) makes it an ordinary
    // global, read at run time like any other.
    const engine::Value &value = property.StoredValue;
    return &property.seClass() == &Scripter().InternalClass() && !property.Writeable() && value.isBoolean()
        && value.asBoolean() == isTrue;
}

// ---- argument and index lists -------------------------------------------------------

int TseKSTPascalScript::expressionsIn(const TNoTerminalNode *list) const
{
    // A null list counts as 0 expressions, so elements without an argument or index list can be
    // passed straight in.
    int count = 0;
    if (list)
        for (const TNoTerminalNode *child : list->Nodes())
            count += child->NoTerminalIndex() == R(rExpression) ? 1 : 0;
    return count;
}

void TseKSTPascalScript::ArgListBefore(TNoTerminalNode *node)
{
    // Each argument list gets a fresh PushList, owned by FPushVarListObjects, so the variable
    // pushes compiled inside it are recorded against this call alone. The by-ref mask is cleared
    // only when arguments exist, because ArgListAfter restores state only in that case.
    const bool hasArgs = expressionsIn(node) > 0;
    argListStates_.push_back({FPushVarList, hasArgs, FCurrentClass, FIsClassReference, FByRefArgMask});
    FPushVarListObjects.push_back(std::make_unique<PushList>());
    FPushVarList = FPushVarListObjects.back().get();
    if (hasArgs)
        FByRefArgMask = 0;
}

void TseKSTPascalScript::ArgListAfter(TNoTerminalNode *)
{
    // The mask built by the arguments moves to FLastByRefArgMask, and their push list becomes
    // FLastPushVarList. checkByRefArguments and settlePushList read these for the element that
    // owns the list. Class state is restored because every argument compiled its own chain, which
    // reset FCurrentClass and FIsClassReference.
    const ArgListState saved = argListStates_.back();
    argListStates_.pop_back();
    if (saved.HasArgs) {
        FLastByRefArgMask = FByRefArgMask;
        FCurrentClass = saved.CurrentClass;
        FIsClassReference = saved.IsClassReference;
        FByRefArgMask = saved.ByRefArgMask;
    }
    FLastPushVarList = FPushVarList;
    FPushVarList = saved.PushVarList;
}

void TseKSTPascalScript::IndexingBefore(TNoTerminalNode *node)
{
    // Index expressions compile chains of their own, which change FCurrentClass and can release or
    // replace FLastPushVarList. The state is saved here so the element's argument push list and
    // class survive its indexes.
    indexStates_.push_back({expressionsIn(node) > 0, FCurrentClass, FIsClassReference, FLastPushVarList});
}

void TseKSTPascalScript::IndexingAfter(TNoTerminalNode *)
{
    // Restored only when there were indexes: an empty indexing compiled nothing that could change
    // the state.
    const IndexState saved = indexStates_.back();
    indexStates_.pop_back();
    if (!saved.HasIndexes)
        return;
    FCurrentClass = saved.CurrentClass;
    FIsClassReference = saved.IsClassReference;
    FLastPushVarList = saved.LastPushVarList;
}

void TseKSTPascalScript::releaseLastPushList()
{
    // Erasing the owning unique_ptr destroys the list, and clearing the pointer keeps a later
    // element from settling pushes that belong to this one.
    if (!FLastPushVarList)
        return;
    for (auto it = FPushVarListObjects.begin(); it != FPushVarListObjects.end(); ++it) {
        if (it->get() == FLastPushVarList) {
            FPushVarListObjects.erase(it);
            break;
        }
    }
    FLastPushVarList = nullptr;
}

void TseKSTPascalScript::settlePushList(const std::function<bool(int)> &isByRef)
{
    if (!FLastPushVarList)
        return;
    // Each recorded push whose parameter is not by-ref becomes a plain push, while by-ref ones
    // keep their reference opcode. For f(a, b) where only the second parameter is by-ref, a's
    // inPushVarByRef becomes inPushVar and b's stays.
    for (const PushEntry &entry : *FLastPushVarList) {
        if (isByRef(entry.ArgIndex))
            continue;
        if (entry.Code->OpCode == inPushVarByRef)
            entry.Code->OpCode = inPushVar;
        else if (entry.Code->OpCode == inPushGlobalVarByRef)
            entry.Code->OpCode = inPushGlobalVar;
    }
}

bool TseKSTPascalScript::checkByRefArguments(const Element &element, const std::function<bool(int)> &isByRef,
                                             const QString &message)
{
    // Every by-ref parameter needs its bit in the argument mask, which only a plain variable
    // argument sets. For f(a, 1) with the second parameter by-ref, the mask is 0b01 and bit 1 is
    // clear, so the error is reported just before the "1". Only the first such argument is
    // reported.
    for (int i = 0; i < element.ArgCount; ++i) {
        if (isByRef(i) && !(FLastByRefArgMask >> (i % 32) & 1u)) {
            CompileErrorAt(message.arg(element.Name), argumentPosition(element.Node, i, Profile().Rules) - 1);
            return false;
        }
    }
    return true;
}

// ---- element code nodes ---------------------------------------------------------

void TseKSTPascalScript::CallCodeBefore(TNoTerminalNode *node) { EmitElement(node, doExec); }

void TseKSTPascalScript::CallPtrCodeBefore(TNoTerminalNode *node) { EmitElement(node, doAddr); }

void TseKSTPascalScript::DataValCodeBefore(TNoTerminalNode *node) { EmitElement(node, doRead); }

void TseKSTPascalScript::DataRefCodeBefore(TNoTerminalNode *node) { EmitElement(node, doWrite); }

void TseKSTPascalScript::EmitElement(TNoTerminalNode *codeNode, TDataOperation operation, bool isNewClause)
{
    // The steps run in order: gather the node's facts, look up the name, stash default-property
    // indexes, emit code by kind, release the argument push list, then read the default property.
    Element element;
    element.Node = codeNode->ParentNode();
    element.Operation = operation;
    element.IsNewClause = isNewClause;
    // Each element pops exactly one name from the identifier stack.
    element.Name = PopStackAsString(stIdentifierList);
    TNoTerminalNode *argList = languages::ChildOfRule(element.Node, R(rArgList));
    element.ArgCount = expressionsIn(argList);
    element.HasArgList = element.ArgCount > 0 || (argList && !argList->StrToken().trimmed().isEmpty());
    element.IdxCount = expressionsIn(languages::ChildOfRule(element.Node, R(rIndexing)));
    const int rule = element.Node->NoTerminalIndex();
    element.HasUpnode = element.Node->ParentNode() && element.Node->ParentNode()->NoTerminalIndex() == rule;
    element.HasSubNode = languages::ChildOfRule(element.Node, rule) != nullptr;
    // A chain head must not resolve against the class left over from the previous chain, so the
    // class state starts empty.
    if (!element.HasUpnode) {
        FCurrentClass = nullptr;
        FIsClassReference = false;
    }

    // Even on failure the argument push list is released, so no later element settles pushes that
    // are not its own.
    if (!lookupElement(element)) {
        releaseLastPushList();
        return;
    }

    // Indexes on an object whose class has a default property belong to that
    // property: they wait on the temp stack while the object is fetched.
    if (element.IdxCount > 0
        && (element.Found == Element::kVariable || element.Found == Element::kProperty
            || element.Found == Element::kMethod)) {
        // A property only counts when it is written with more indexes than it takes, the surplus
        // going to its value's default property. Example: for a variable L of a class whose
        // default property Item takes one index, L[2] gets DefaultIndexCount 1 and IdxCount drops
        // to 0. L is then pushed plainly and Item is read with the saved index.
        TseClass *valueClass = nullptr;
        if (element.Found == Element::kVariable)
            valueClass = element.Variable->DeclaredClass();
        else if (element.Found == Element::kProperty && element.Property
                 && element.Property->IndexCount < element.IdxCount)
            valueClass = baselang::ValueClassOf(*element.Property, Scripter().DeferObjectResolution);
        else if (element.Found == Element::kMethod && element.Method)
            valueClass = baselang::ValueClassOf(*element.Method, Scripter().DeferObjectResolution);
        if (TseProperty *defaultProperty = baselang::DefaultPropertyOf(valueClass)) {
            element.DefaultProperty = defaultProperty;
            element.DefaultIndexCount = defaultProperty->IndexCount;
            TSimplifiedCode *last = LastInstruction();
            // The index values are already on the stack, while the lookup may have appended an
            // inWithObject that fetches the object. That instruction is detached so the save comes
            // before it, and then it is reattached.
            TSimplifiedCode *withObject = last && last->OpCode == inWithObject ? DetachLastInstruction() : nullptr;
            AppendInstruction(inSaveStackValue)->vInteger = element.DefaultIndexCount;
            if (withObject)
                AttachInstruction(withObject);
            // What is left over belongs to the element itself. In the L[2] example that is 0, so L
            // is pushed without indexing.
            element.IdxCount -= element.DefaultIndexCount;
        }
    }

    switch (element.Found) {
    case Element::kVariable:
        emitVariable(element);
        break;
    case Element::kProperty:
        emitProperty(element, element.Property, element.Name, element.IdxCount);
        break;
    case Element::kMethod:
        emitMethod(element);
        break;
    case Element::kRoutine:
        emitRoutine(element);
        break;
    case Element::kClassRef:
        // With a following element no code is emitted: the next name resolves as a class member
        // through inCallClassProc. A class name standing alone pushes the class.
        if (element.HasSubNode) {
            FCurrentClass = element.Class;
            FIsClassReference = true;
        } else {
            TSimplifiedCode *push = AppendInstruction(inPushClass);
            push->vInteger = element.Class->Index();
            push->vString = element.Name;
        }
        break;
    case Element::kCast:
        // The argument is the cast's value, never a reference to a variable.
        settlePushList([](int) { return false; });
        FCurrentClass = element.Class;
        break;
    case Element::kKeyword:
    case Element::kNone:
        break;
    }
    // Runs after every kind, so each element's argument list is destroyed once it is compiled.
    releaseLastPushList();

    if (element.DefaultProperty) {
        // The saved indexes go back on top of the fetched object. The copied element has no
        // default property, so Chained() now depends only on HasSubNode, and emitProperty pushes
        // output only when the result is read or chained further.
        AppendInstruction(inLoadStackValue)->vInteger = element.DefaultIndexCount;
        Element access = element;
        access.InstanceIndex = -1;
        access.DefaultProperty = nullptr;
        emitProperty(access, element.DefaultProperty, element.DefaultProperty->Name(), element.DefaultIndexCount);
    }
}

// ---- lookup -----------------------------------------------------------------------

bool TseKSTPascalScript::lookupElement(Element &element)
{
    // The search order is: variable, script routine, with-object property, with-object method,
    // property of the current class or of a registered instance, method, class reference, cast,
    // then value or statement word. If nothing matches, the unknown-element handler may ask for a
    // second pass. A plain assignment target is then declared implicitly unless OptionExplicit is
    // set.
    if (element.IsNewClause)
        return lookupNewClass(element);
    const QString &name = element.Name;
    for (int pass = 0; pass < 2; ++pass) {
        // Only a bare chain head without an argument list can be a variable.
        if (!element.HasArgList && !element.HasUpnode) {
            if (TseVariableInfo *variable = FindVariable(name)) {
                element.Found = Element::kVariable;
                element.Variable = variable;
                return true;
            }
        }
        // Plain assignment targets skip routines, so assigning to a name matches the other kinds
        // or falls through to the implicit declaration.
        if (!element.HasUpnode && !element.PlainStoreTarget()) {
            if (TseRoutineInfo *routine = ScriptInfo().RoutineByName(name)) {
                element.Found = Element::kRoutine;
                element.Routine = routine;
                return true;
            }
        }
        // With objects are searched innermost first. Every with object is searched for properties
        // before any is searched for methods, so a property of an outer with object wins over a
        // method of an inner one.
        if (!FCurrentClass && !element.HasUpnode && !withVariables_.empty()) {
            if (!element.HasArgList) {
                for (auto it = withVariables_.rbegin(); it != withVariables_.rend(); ++it) {
                    TseClass *entry = (*it)->DeclaredClass();
                    if (IsLateBound(entry)) {
                        // A late-bound with object stops the lookup, because its members cannot be
                        // listed at compile time.
                        CompileErrorAt(QStringLiteral("\"With\" clause is not supporting variables yet"),
                                       Parser().ScanningInputPos());
                        return false;
                    }
                    if (TseProperty *property = entry ? baselang::FindProperty(*entry, name, false) : nullptr) {
                        // inWithObject fetches the with variable's object, and FCurrentClass then
                        // makes the property compile as a member of that object.
                        TSimplifiedCode *with = AppendInstruction(inWithObject);
                        with->vInteger = (*it)->VarIndex();
                        with->vString = (*it)->VarName;
                        FCurrentClass = entry;
                        element.Found = Element::kProperty;
                        element.Property = property;
                        return true;
                    }
                }
            }
            for (auto it = withVariables_.rbegin(); it != withVariables_.rend(); ++it) {
                TseClass *entry = (*it)->DeclaredClass();
                if (TseMethod *method = entry && !IsLateBound(entry) ? baselang::FindMethod(*entry, name, false) : nullptr) {
                    TSimplifiedCode *with = AppendInstruction(inWithObject);
                    with->vInteger = (*it)->VarIndex();
                    with->vString = (*it)->VarName;
                    FCurrentClass = entry;
                    element.Found = Element::kMethod;
                    element.Method = method;
                    return true;
                }
            }
        }
        if (!element.HasArgList) {
            if (FCurrentClass) {
                // A late-bound current class accepts any name as a property, leaving Property null
                // so that emitProperty compiles the access by name.
                TseProperty *property = IsLateBound(FCurrentClass)
                    ? nullptr
                    : baselang::FindProperty(*FCurrentClass, name, FIsClassReference);
                if (IsLateBound(FCurrentClass) || property) {
                    element.Found = Element::kProperty;
                    element.Property = property;
                    return true;
                }
            } else if (!element.HasUpnode) {
                baselang::TInstanceMember found;
                // With no current class, a head name can still be a property of a registered
                // instance, whose index is recorded for the call.
                if (baselang::FindInstanceByPropertyName(*this, name, found)) {
                    // The scripter's own True and False are the literals:
                    // compiled as constants, never read at run time.
                    if (element.Operation == doRead && !element.HasSubNode && element.IdxCount == 0
                        && isStockBooleanConstant(*found.Property) && emitValueWord(name.toUpper())) {
                        element.Found = Element::kKeyword;
                        return true;
                    }
                    element.Found = Element::kProperty;
                    element.Property = found.Property;
                    element.InstanceIndex = found.InstanceIndex;
                    return true;
                }
            }
        }
        if (FCurrentClass) {
            // Methods of a late-bound class are likewise accepted by name with a null Method.
            TseMethod *method =
                IsLateBound(FCurrentClass) ? nullptr : baselang::FindMethod(*FCurrentClass, name, FIsClassReference);
            if (IsLateBound(FCurrentClass) || method) {
                element.Found = Element::kMethod;
                element.Method = method;
                return true;
            }
        } else if (!element.HasUpnode) {
            baselang::TInstanceMember found;
            if (baselang::FindInstanceByMethodName(*this, name, found)) {
                element.Found = Element::kMethod;
                element.Method = found.Method;
                element.InstanceIndex = found.InstanceIndex;
                return true;
            }
        }
        // A class reference is a chain head without arguments that is either read or followed by a
        // member, as in TFoo.Create.
        if (!element.HasUpnode && !element.HasArgList && (element.HasSubNode || element.Operation == doRead)) {
            if (TseClass *entry = Scripter().Classes().ClassByName(name)) {
                element.Found = Element::kClassRef;
                element.Class = entry;
                return true;
            }
        }
        // A class name with exactly one argument is a cast, as in TFoo(x).
        if (!element.HasUpnode && element.ArgCount == 1) {
            if (TseClass *entry = Scripter().Classes().ClassByName(name)) {
                element.Found = Element::kCast;
                element.Class = entry;
                return true;
            }
        }
        if (!element.HasUpnode && !element.HasArgList && !element.HasSubNode) {
            // Value words are values only; statement words only statements:
            // neither leaves a stray value on the stack or takes one away.
            const QString upper = name.toUpper();
            // doRead tries only value words and doExec only statement words, so an element written
            // as a write target or taken as an address never matches one.
            if ((element.Operation == doRead && emitValueWord(upper))
                || (element.Operation == doExec && emitStatementWord(upper))) {
                element.Found = Element::kKeyword;
                return true;
            }
        }
        // The handler is asked only after the first pass fails, and a second pass runs only if the
        // handler set RepeatChecking.
        if (pass > 0 || !askUnknownElement(element))
            break;
    }

    // Only a plain assignment target at the head of a chain is declared implicitly; a member, an
    // indexed or a called element is reported instead.
    if (!Scripter().OptionExplicit && element.PlainStoreTarget() && !element.HasUpnode) {
        element.Found = Element::kVariable;
        element.Variable = &DeclareVariable(name, -1, -1, false, moNone);
        return true;
    }
    reportUnknownElement(element);
    return false;
}

bool TseKSTPascalScript::askUnknownElement(const Element &element)
{
    // The handler sees the same facts the lookup used, together with the current class. Returning
    // RepeatChecking tells the caller whether to look again.
    TElementContext context;
    context.HasArgList = element.HasArgList;
    context.HasUpnode = element.HasUpnode;
    context.HasSubNode = element.HasSubNode;
    context.IsNewClause = element.IsNewClause;
    context.Operation = element.Operation;
    context.ArgCount = element.ArgCount;
    context.IdxCount = element.IdxCount;
    context.RepeatChecking = false;
    context.ElementName = element.Name;
    context.CurrentClass = FCurrentClass;
    DoUnknownElement(context);
    return context.RepeatChecking;
}

bool TseKSTPascalScript::lookupNewClass(Element &element)
{
    for (int pass = 0; pass < 2; ++pass) {
        // Create is searched as a class member. A class found without one stops at once, without
        // asking the unknown-element handler.
        if (TseClass *entry = Scripter().Classes().ClassByName(element.Name)) {
            if (TseMethod *create = baselang::FindMethod(*entry, QStringLiteral("Create"), true)) {
                FCurrentClass = entry;
                FIsClassReference = true;
                element.Found = Element::kMethod;
                element.Method = create;
                // The element takes the method's own name, which the call instruction then
                // carries.
                element.Name = create->Name();
                return true;
            }
            break;
        }
        if (pass > 0 || !askUnknownElement(element))
            break;
    }
    CompileErrorAt(QStringLiteral("Unknown class or create method not found in class: '%1'").arg(element.Name),
                   Parser().ScanningInputPos());
    return false;
}

void TseKSTPascalScript::reportUnknownElement(const Element &element)
{
    QString message;
    // The message depends on whether the element is a member, whether it is called and, for
    // members, whether an object class was known.
    if (element.HasUpnode && element.HasArgList)
        message = FCurrentClass ? QStringLiteral("Unknown member method: '%1'")
                                : QStringLiteral("Object required to access member method: '%1'");
    else if (element.HasUpnode)
        message = FCurrentClass ? QStringLiteral("Unknown member identifier: '%1'")
                                : QStringLiteral("Object required to access member: '%1'");
    else if (element.HasArgList)
        message = QStringLiteral("Unknown method or routine: '%1'");
    else
        message = QStringLiteral("Unknown identifier or variable is not declared: '%1'");
    CompileErrorAt(message.arg(element.Name), Parser().ScanningInputPos());
}

// ---- code by kind -------------------------------------------------------------------

std::uint8_t TseKSTPascalScript::instructionCount(int count)
{
    // The count goes into the byte operand of an instruction.
    if (count > kMaxInstructionCount)
        CompileErrorAt(QStringLiteral("More than %1 arguments or indexes").arg(kMaxInstructionCount),
                       Parser().ScanningInputPos());
    return std::uint8_t(count);
}

void TseKSTPascalScript::emitVariable(Element &element)
{
    TseVariableInfo &variable = *element.Variable;
    const int slot = variable.VarIndex();
    const bool global = variable.Global;
    // Both a read and an element that is followed by more accesses push the variable's value.
    if (element.Chained() || element.Operation == doRead) {
        // Only an unindexed variable that forms a whole argument of a call gets a by-ref push,
        // which is recorded in the current argument push list.
        const int argIndex = element.Operation == doRead && !element.Chained() && element.IdxCount == 0 && FPushVarList
            ? plainArgumentIndex(element.Node, Profile().Rules)
            : -1;
        TSimplifiedCode *push = nullptr;
        if (argIndex >= 0) {
            // A reference for now: the callee settles it into a plain push
            // unless it takes this argument by reference.
            push = AppendInstruction(global ? inPushGlobalVarByRef : inPushVarByRef);
            FPushVarList->push_back({push, argIndex});
            // The bit is argIndex % 32, the same bit checkByRefArguments tests.
            FByRefArgMask |= 1u << (argIndex % 32);
        } else if (element.IdxCount == 0) {
            push = AppendInstruction(global ? inPushGlobalVar : inPushVar);
        } else {
            push = AppendInstruction(global ? inPushGlobalIdxVar : inPushIdxVar);
            push->vByte = instructionCount(element.IdxCount);
        }
        push->vInteger = slot;
        push->vString = variable.VarName;
        // The next element resolves against the declared class. With deferred object resolution or
        // no declared class it resolves against the late-bound class, which looks members up by
        // name at run time.
        FCurrentClass = variable.DeclaredClass() && !Scripter().DeferObjectResolution ? variable.DeclaredClass()
                                                                                    : &LateBoundClass();
        return;
    }
    // An unchained call or address of a variable is an error; only reads and writes are compiled
    // for variables.
    if (element.Operation != doWrite) {
        CompileErrorAt(QStringLiteral("Variable '%1' cannot be called as a function or routine").arg(element.Name),
                       Parser().ScanningInputPos());
        return;
    }
    if (element.IdxCount == 0) {
        EmitStoreVar(variable, false);
        return;
    }
    // An indexed store picks its opcode by scope: global, a var parameter (moVar) stored through
    // its reference, or a local.
    TSimplifiedCode *store = AppendInstruction(global                      ? inStoreGlobalIdxVar
                                               : variable.Modifier == moVar ? inStoreIdxVarRef
                                                                            : inStoreIdxVar);
    store->vByte = instructionCount(element.IdxCount);
    store->vInteger = slot;
    store->vString = variable.VarName;
}

void TseKSTPascalScript::emitProperty(Element &element, TseProperty *property, const QString &name, int indexCount)
{
    const bool chained = element.Chained();
    const int position = Parser().ScanningInputPos();
    const auto dimensionsError = [&] {
        CompileErrorAt(QStringLiteral("Invalid array indexing for property '%1'. Expected %2 dimensions")
                           .arg(name)
                           .arg(property->IndexCount),
                       position);
    };
    // There are three branches: a read or chained access calls the getter, a write to a late-bound
    // member calls a setter by name, and a write to a known property checks it and calls its
    // setter.
    if (chained || element.Operation != doWrite) {
        // A known property used unchained as a statement or call pointer cannot be compiled as a
        // call.
        if (property && !chained && (element.Operation == doExec || element.Operation == doAddr)) {
            CompileErrorAt(QStringLiteral("Property '%1' cannot be called as a method").arg(name), position);
            return;
        }
        if (property) {
            if (!property->Readable()) {
                CompileErrorAt(Profile().PropertyNotReadable.arg(name), position);
                return;
            }
            // The index count must equal the property's IndexCount exactly; default-property
            // indexes were already split off by EmitElement.
            if (indexCount != property->IndexCount) {
                dimensionsError();
                return;
            }
            // Through a class reference the call carries the property's class index; otherwise it
            // carries the instance index.
            TSimplifiedCode *call = AppendInstruction(FIsClassReference ? inCallClassProc : inCallProc);
            call->vInteger = FIsClassReference ? property->seClass().Index() : element.InstanceIndex;
            StoreGetterRef(property, call);
            call->vString = name;
            call->vInteger1 = indexCount;
            // The property's value class becomes the class the next element resolves against.
            FCurrentClass = baselang::ValueClassOf(*property, Scripter().DeferObjectResolution);
        } else {
            TSimplifiedCode *call = AppendInstruction(inCallProc);
            call->vInteger = element.InstanceIndex;
            // A late-bound member used as a statement is compiled as a method call by name, with
            // no getter or index count.
            if (element.Operation == doExec && !chained) {
                // A bare member of an unknown class as a statement: call it by name.
                call->vSmallInt = 1;
                StoreMethodRef(nullptr, call);
            } else {
                StoreGetterRef(nullptr, call);
                call->vInteger1 = indexCount;
            }
            call->vString = name;
        }
    } else if (!property) {
        TSimplifiedCode *call = AppendInstruction(inCallProc);
        call->vInteger = element.InstanceIndex;
        call->vByte = 255;
        StoreSetterRef(nullptr, call);
        call->vString = name;
        call->vInteger1 = indexCount;
    } else {
        // A setter call through a class reference uses a different vByte than an instance setter,
        // and both check writability and the index count first.
        if (!property->Writeable()) {
            CompileErrorAt(QStringLiteral("Property '%1' cannot be written").arg(name), position);
            return;
        }
        if (indexCount != property->IndexCount) {
            dimensionsError();
            return;
        }
        TSimplifiedCode *call = AppendInstruction(FIsClassReference ? inCallClassProc : inCallProc);
        call->vInteger = FIsClassReference ? property->seClass().Index() : element.InstanceIndex;
        call->vByte = FIsClassReference ? 1 : 255;
        StoreSetterRef(property, call);
        call->vString = name;
        call->vInteger1 = indexCount;
    }
    // A result is pushed only when something uses it: a read or a chained access. Setters and
    // statement calls leave nothing on the stack.
    if (chained || element.Operation == doRead)
        AppendInstruction(inPushOutput);
    // A class reference applies to one member access only.
    FIsClassReference = false;
}

void TseKSTPascalScript::emitMethod(Element &element)
{
    TseMethod *method = element.Method;
    const bool chained = element.Chained();
    const int position = Parser().ScanningInputPos();
    const int n = element.ArgCount;
    const auto fail = [&](const QString &message) { CompileErrorAt(message.arg(element.Name), position); };
    if (method) {
        // The checks run in order and the first one that fails ends the method. A chained call
        // must return a class or variant value.
        if (method->ResultDataType == engine::tkNone && (element.Operation == doRead || chained))
            return fail(QStringLiteral("Method '%1' not result any value"));
        if (chained && method->ResultDataType != engine::tkClass && method->ResultDataType != engine::tkVariant)
            return fail(QStringLiteral("Method '%1' not result an object"));
        if (!method->Proc)
            return fail(QStringLiteral("Method '%1' was not defined"));
        if (element.Operation == doWrite && !element.HasSubNode)
            return fail(QStringLiteral("Assign to method '%1' is not allowed"));
        // Defaulted parameters lower the minimum. For ArgCount 3 and DefArgCount 1, one argument
        // reports "Expected 2 to 3 parameters", and four arguments report too many.
        const int least = method->ArgCount - method->DefArgCount;
        if (n < least) {
            if (method->DefArgCount > 0)
                CompileErrorAt(QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 to %3 parameters")
                                   .arg(element.Name)
                                   .arg(least)
                                   .arg(method->ArgCount),
                               position);
            else
                CompileErrorAt(QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 parameters")
                                   .arg(element.Name)
                                   .arg(method->ArgCount),
                               position);
            return;
        }
        if (n > method->ArgCount) {
            CompileErrorAt(QStringLiteral("Too many parameters for method '%1'. Expected %2 parameters")
                               .arg(element.Name)
                               .arg(method->ArgCount),
                           position);
            return;
        }
        const auto isByRef = [method](int i) { return method->IsByRefArg(i); };
        if (n > 0 && !checkByRefArguments(element, isByRef, QStringLiteral("Method '%1' expects variable reference")))
            return;
        // This runs only after the arity and by-ref checks pass, so by-ref pushes turn into plain
        // pushes only for a valid call.
        settlePushList(isByRef);
        TSimplifiedCode *call = AppendInstruction(FIsClassReference ? inCallClassProc : inCallProc);
        call->vInteger = FIsClassReference ? method->seClass().Index() : element.InstanceIndex;
        call->vByte = instructionCount(n);
        call->vSmallInt = 1;
        StoreMethodRef(method, call);
        call->vString = element.Name;
        // The method's value class is what a following element resolves against.
        FCurrentClass = baselang::ValueClassOf(*method, Scripter().DeferObjectResolution);
    } else {
        // A late-bound call skips every check. Because settlePushList is not called, every plain
        // variable argument keeps its by-ref push.
        if (element.Operation == doWrite && !element.HasSubNode)
            return fail(QStringLiteral("Assign to method '%1' is not allowed"));
        // Resolved by name at run time; plain variables travel by reference,
        // since nothing says which arguments the method takes by value.
        TSimplifiedCode *call = AppendInstruction(inCallProc);
        call->vInteger = element.InstanceIndex;
        call->vByte = instructionCount(n);
        call->vSmallInt = 1;
        StoreMethodRef(nullptr, call);
        call->vString = element.Name;
    }
    // The indexes are rejected after the call has been emitted, and the compile error stands.
    if (element.IdxCount > 0) {
        CompileErrorAt(QStringLiteral("Method indexation as an array is not supported"), position);
        return;
    }
    if (chained || element.Operation == doRead)
        AppendInstruction(inPushOutput);
    FIsClassReference = false;
}

void TseKSTPascalScript::emitRoutine(Element &element)
{
    TseRoutineInfo &routine = *element.Routine;
    const int position = Parser().ScanningInputPos();
    const int n = element.ArgCount;
    // Script routines have no default parameters, so the argument count must equal ArgCount
    // exactly.
    if (element.PlainStoreTarget()) {
        CompileErrorAt(QStringLiteral("Assign to routine '%1' is not allowed").arg(element.Name), position);
        return;
    }
    if (n < routine.ArgCount) {
        CompileErrorAt(QStringLiteral("Not enough actual parameters for subroutine '%1'. Expected %2 parameters")
                           .arg(element.Name)
                           .arg(routine.ArgCount),
                       position);
        return;
    }
    if (n > routine.ArgCount) {
        CompileErrorAt(QStringLiteral("Too many parameters for subroutine '%1'. Expected %2 parameters")
                           .arg(element.Name)
                           .arg(routine.ArgCount),
                       position);
        return;
    }
    const auto isByRef = [&routine](int i) { return routine.IsByRefArg(i); };
    if (n > 0 && !checkByRefArguments(element, isByRef, QStringLiteral("Subroutine '%1' expects variable reference")))
        return;
    settlePushList(isByRef);
    // The call carries no target operand. The routine is identified by name through
    // ReferenceLabel, and vInteger2 and vInteger3 start at 0.
    TSimplifiedCode *call = AppendInstruction(inCall);
    ReferenceLabel(routine.Name);
    call->vByte = instructionCount(n);
    call->vInteger2 = 0;
    call->vInteger3 = 0;
    call->vString = element.Name;
    if (element.IdxCount > 0) {
        CompileErrorAt(QStringLiteral("Call indexation as an array is not supported"), position);
        return;
    }
    if (element.Chained() || element.Operation == doRead)
        AppendInstruction(inPushOutput);
}

// ---- with and as ----------------------------------------------------------------------

void TseKSTPascalScript::WithObjAfter(TNoTerminalNode *)
{
    // The with expression's value is already on the stack, and this stores it. The store happens
    // even after an error, so the with stack stays balanced.
    if (!FCurrentClass) {
        CompileErrorAt(Profile().WithObjectRequired, Parser().ScanningInputPos());
    } else if (IsLateBound(FCurrentClass)) {
        CompileErrorAt(QStringLiteral("Undefined class in \"with\" clause. \r\nCast the expression to a known class or "
                                      "use a variable that was declared with a defined class"),
                       Parser().ScanningInputPos());
    }
    ++FCurrentWith;
    // Named for how many with objects enclose it, as statement variables are.
    TseVariableInfo &variable = StatementVariable(QStringLiteral("#With%1").arg(withVariables_.size() + 1));
    ++FWithCount;
    // The declared class lets lookupElement search the object's members; a late-bound object gets
    // no declared class.
    if (FCurrentClass && !IsLateBound(FCurrentClass))
        variable.SetDeclaredClassName(FCurrentClass->Name());
    EmitStoreVar(variable, false);
    withVariables_.push_back(&variable);
}

void TseKSTPascalScript::WithAfter(TNoTerminalNode *node)
{
    // One variable is popped for each with-object child, matching the pushes made in WithObjAfter.
    for (const TNoTerminalNode *child : node->Nodes())
        if (child->NoTerminalIndex() == R(rWithObj) && !withVariables_.empty())
            withVariables_.pop_back();
}

void TseKSTPascalScript::AsClassAfter(TNoTerminalNode *node)
{
    // A cast needs an object value, which a preceding element signals by leaving FCurrentClass
    // set.
    const QString className = node->StrToken().trimmed();
    if (!FCurrentClass) {
        CompileErrorAt(QStringLiteral("Object required to cast to '%1'").arg(className), Parser().ScanningInputPos());
        return;
    }
    TseClass *entry = Scripter().Classes().ClassByName(className);
    TSimplifiedCode *cast = AppendInstruction(inCastClass);
    // An unknown class name still compiles, with index -1 and the name. Members that follow then
    // resolve at run time through the late-bound class.
    cast->vInteger = entry ? entry->Index() : -1;
    cast->vString = className;
    FCurrentClass = entry ? entry : &LateBoundClass();
}
