#pragma once
// The external caller: the callback of an external routine's method on
// "_DLL_". It converts the script arguments into argument elements by the
// declared type codes, calls the function (dll_call.h) and writes the
// by-reference arguments back into the script's variables.

#include "engine/compiler/script_info.h"

#include <QString>

#include <vector>

class TseVirtualMachine;

// What a call needs of an external routine, copied when its declaration is
// compiled (the routine's symbol table may be rebuilt while the method lives).
struct TExternalSignature {
    QString Name;
    QString Dll;
    QString Entry;
    TseCallingConvention Convention = ccRegister;
    bool IsFunction = false;
    // The result's type code; 0 for a procedure.
    int ResultType = 0;
    std::vector<int> ArgTypes;
    std::vector<bool> ByRef;
    // The declaring script may call it whatever its scripter allows.
    bool AllowedByScript = false;

    static TExternalSignature Of(const TseRoutineInfo &routine);
};

void CallExternal(TseVirtualMachine &machine, const TExternalSignature &signature);
