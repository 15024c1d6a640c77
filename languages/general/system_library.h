#pragma once
// TseSystemLibrary: the library "General" that every scripter offers without
// a uses clause -- string, number and date conversions, a few mathematical
// functions, dialogs, text files, variant arrays, sets, the last exception's
// details and the running machine and scripter.
//
// Its Init registers the routines (routine_table.cpp, in their published
// order) as methods of the library's own class, the five LastException*
// properties, and the class TObject with Create and Free. Every routine reads
// and converts through the run-time library layer (rtl/), so nothing formats
// or parses numbers and dates a second way.
//
// The library instance is the owner of what scripts make through it and do
// not free themselves (text files, plain objects): they go with the scripter,
// and a file left open is closed then.

#include "engine/libraries/scripter_library.h"

class TseSystemLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseSystemLibrary")
    Q_CLASSINFO("LibraryName", "General")

public:
    using TseScripterLibrary::TseScripterLibrary;
    void Init() override;
};

#include <functional>

namespace general {

// The system beep. The host with a user interface installs it; without one
// (and by default) Beep does nothing.
std::function<void()> &BeepHandler();

} // namespace general
