// Every scripter of the languages' tests holds the languages' libraries,
// whichever test makes the first application scripter.

#include "languages/libraries.h"

namespace {
const bool registered = (RegisterLanguageLibraries(), true);
}
