#include "languages/libraries.h"

#include "languages/general/system_library.h"

void RegisterLanguageLibraries()
{
    static const bool registered = [] {
        RegisterLibraryClass<TseSystemLibrary>(false);
        return true;
    }();
    (void)registered;
}
