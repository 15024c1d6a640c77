#pragma once
// Name-checked solving of class and member references in loaded code.
//
// Compiled code names a class by its position in the scripter's registry
// and a member by its position in its class. Code read from a compiled image
// may meet a registry that grew or shrank since: the stored position is only
// where the search starts. The entry there is taken when its name matches
// (ignoring case); otherwise the nearest entry of that name, trying
// position - 1, + 1, - 2, + 2 and so on until both ends are passed.
//
// The virtual machine uses these instead of the plain lookups by position
// when it solves the addresses of a script whose code was loaded (the script
// sets the machine's fast solving off, IScriptMachine::SetFastSolving). The
// references of a script's own internal object are always its current
// internal class: its name carries a serial number that differs from run to
// run.
//
// Any stored position is safe to pass, however large or negative.

#include "engine/compiler/script.h"

#include <QString>

#include <algorithm>

struct TSimplifiedCode;
class TseClass;
class TseClasses;
class TseMethod;
class TseProperty;

// ---- plain searches: nullptr when nothing of that name exists --------------

// The index in 0..count-1 nearest to `start` (below before above at equal
// distance) for which `matches` holds; -1 when none does.
template <class Matches>
int FindIndexOutward(int count, int start, Matches matches)
{
    // A start outside the range visits the entries in the same order as the
    // nearest position just outside it, so clamping keeps the search short.
    start = std::clamp(start, -1, count);
    if (start >= 0 && start < count && matches(start))
        return start;
    for (int distance = 1; distance <= count; ++distance) {
        const int below = start - distance;
        const int above = start + distance;
        if (below < 0 && above >= count)
            break;
        if (below >= 0 && below < count && matches(below))
            return below;
        if (above >= 0 && above < count && matches(above))
            return above;
    }
    return -1;
}

TseClass *FindLoadedClass(TseScript &script, int storedIndex, const QString &className);
TseMethod *FindLoadedMethod(const TseClass &owner, int storedIndex, const QString &methodName);
TseProperty *FindLoadedProperty(const TseClass &owner, int storedIndex, const QString &propertyName);

// The internal error of a class reference that loaded code cannot check:
// "Error loading implicit class reference." and the reason.
[[noreturn]] void RaiseImplicitClassReferenceError(const QString &reason);

// The texts of the errors below, without the run-time decoration.
QString LoadedClassNotRegisteredMessage(const QString &className);
QString LoadedMethodNotRegisteredMessage(const QString &className, const QString &methodName);
QString LoadedPropertyNotRegisteredMessage(const QString &className, const QString &propertyName);

// ---- solving an instruction: run-time errors of the script ----------------

// The class of inPushClass and inCastClass (vInteger, vString) or of
// inCallClassProc (vInteger, vString2); nullptr for a class reference the
// compiler left open (vInteger -1 on inPushClass and inCastClass). A class
// not found is "Error in loaded compiled code: Class "%s" not registered".
TseClass *SolveLoadedClassOperand(TseScript &script, const TSimplifiedCode &code);

// The member of inCallProc or inCallClassProc, from the packed reference in
// vInteger3 (kind, member and class index), the class name in vString2 and
// the member name in vString.
struct TLoadedMemberReference {
    TMemberRefKind Kind = mrPropertyRead;
    // nullptr: a reference the compiler could not resolve; the machine finds
    // the member by name at run time.
    TseClass *Class = nullptr;
    // The property (read or write) or the method (call), by Kind.
    TseProperty *Property = nullptr;
    TseMethod *Method = nullptr;
};
// "Error in loaded compiled code: Class/Method/Property ... not registered".
TLoadedMemberReference SolveLoadedMemberReference(TseScript &script, const TSimplifiedCode &code);
