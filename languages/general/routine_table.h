#pragma once
// The routines of the General library as one table in their published order:
// what the registry is told about each (argument count, result kind,
// arguments that may be left out, the parameter hint, the arguments taken by
// reference) and the callback that does the work.

#include "engine/registry/machine_proc.h"
#include "engine/registry/type_kind.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

class QMetaObject;

namespace general {

struct TRoutine {
    // UTF-16 literals, so the registry can hold them without a copy.
    QStringView Name;
    // The parameter hint exactly as scripts' editors show it; empty for none.
    QStringView Hint;
    int ArgCount;
    engine::TseTypeKind ResultKind;
    // Trailing arguments that may be left out.
    int DefaultArgCount;
    // Arguments written back, by index from 0.
    std::vector<int> ByRef;
    void (*Proc)(TseVirtualMachine &machine);
    // The class of an object result (only AssignFile's).
    const QMetaObject *ResultClass = nullptr;
};

const std::vector<TRoutine> &Routines();

} // namespace general
