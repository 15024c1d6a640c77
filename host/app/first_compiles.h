#pragma once
// The first compile of a process in each language pays for what later
// compiles find ready: the language's grammar and its script class, the
// class imports a project's script names, the allocator's first growth. The
// script host does these first compiles while the user is still choosing a
// project, on a throwaway scripter prepared like a project's, so the opening
// that follows compiles as a later one does.

#include "languages/app_scripter_language.h"

namespace host {

class TMrvApp;

// Compiles, in a new scripter that app prepares and that is freed before
// returning, a short main script of that language using a library unit of
// the base language. Nothing runs; nothing of it stays in app. Compile
// errors propagate (the texts are fixed: an error is a fault of this code).
void CompileAheadInLanguage(TMrvApp &app, TScriptLanguage language);

} // namespace host
