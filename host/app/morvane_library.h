#pragma once
// TseMorvaneLibrary: the product's routine library "MorvaneLib" -- dialogs
// that call a script routine when they close, string and path helpers,
// float animations, file text helpers, the language picker and late-bound
// access to members of any object by name. Every scripter the application
// object prepares has it; a script may also name it in its uses clause.
//
// Routines may be called with fewer arguments than they take: an omitted
// argument takes its hint's default (0.2 for durations and delays, In,
// Linear, "" for texts); an omitted or nil object is a script error.

#include "engine/libraries/scripter_library.h"
#include "engine/registry/machine_proc.h"
#include "engine/registry/type_kind.h"
#include "toolkit/data/strings.h"

#include <QObject>
#include <QPointer>

#include <span>

namespace host {

// The record the library registers as "TSuperRecord".
struct TSuperRecord {
    Q_GADGET
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
    Q_PROPERTY(toolkit::TStrings *Def MEMBER Def)

public:
    int X = 0;
    int Y = 0;
    // Nil once the list is freed.
    QPointer<toolkit::TStrings> Def;
    bool operator==(const TSuperRecord &other) const = default;
};

class TseMorvaneLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseMorvaneLibrary")
    Q_CLASSINFO("LibraryName", "MorvaneLib")

public:
    using TseScripterLibrary::TseScripterLibrary;
    // "TSuperRecord", then the 22 routines in their table's order.
    void Init() override;
};

struct MorvaneRoutine {
    const char *name;
    int argCount;
    engine::TseTypeKind result;
    bool classMethod;
    int defaults;
    const char *hints;
    TMachineProc proc;
};
// The routine table as registered (name, arguments, result, class flag,
// defaults, hints).
std::span<const MorvaneRoutine> MorvaneRoutines();

// The engine's library list with the languages' libraries, then
// "MorvaneLib" (explicit load); once per process.
void RegisterHostLibraries();

} // namespace host

Q_DECLARE_METATYPE(host::TSuperRecord)
