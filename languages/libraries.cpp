#include "languages/libraries.h"

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "languages/general/system_library.h"

void RegisterLanguageLibraries()
{
    static const bool registered = [] {
        RegisterLibraryClass<TseSystemLibrary>(false);
        return true;
    }();
    (void)registered;
}
