#pragma once
// TseMathLibrary: the script library "Math" -- trigonometry, angle
// conversion, logarithms and powers, rounding and comparison with tolerance,
// ranges and random numbers, financial arithmetic and the floating-point
// unit's control. A script gets it by naming "Math" in its uses (or
// imports) clause. Every routine is a thin wrapper over the machine's
// argument interface; floating-point work runs under the machine's emulated
// floating-point unit (float_scope.h).

#include "engine/libraries/scripter_library.h"

class TseMathLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseMathLibrary")
    Q_CLASSINFO("LibraryName", "Math")

public:
    using TseScripterLibrary::TseScripterLibrary;
    // EInvalidArgument, the 97 routines and the 47 constants, in this order.
    void Init() override;
};

// Puts "Math" on the engine's list of library classes (explicit load); once.
void RegisterMathLibrary();
