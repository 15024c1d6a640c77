#include "languages/libraries.h"

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "engine/external/dll_library.h"
#include "languages/general/system_library.h"
#include "languages/math/math_library.h"

void RegisterLanguageLibraries()
{
    static const bool registered = [] {
        // The engine's list in its documented order: "General" joins every
        // scripter; "_DLL_" and "Math" only when a script names them.
        RegisterLibraryClass<TseSystemLibrary>(false);
        RegisterDllLibrary();
        RegisterMathLibrary();
        return true;
    }();
    (void)registered;
}
