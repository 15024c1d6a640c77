#pragma once
// The script host's singletons and the routines that move scripts between
// scripters. InitScriptHost (re)creates the global and library scripters,
// the console and the application object, and loads the object; the helper
// objects are made once and kept for the whole run.
//
// Superseded instances (a project opened after another) are not freed at
// once: forms of the previous project may still use them. Each goes once
// its application object is no longer in use (TMrvApp::InUse): checked
// after a new host is made, whenever a window hides and whenever a form an
// application object prepared a scripter for is destroyed; the check runs
// from the event loop, never inside the event that asked for it.

#include <QString>

class KSTScripter;
namespace toolkit {
class TComponent;
}

namespace host {

class TMrvApp;
class TmvConsole;

// nullptr before the first InitScriptHost.
TMrvApp *MrvApp();
KSTScripter *GlobalScripter();
// Holds the project's library units; never run itself, only copied.
KSTScripter *LibraryScripter();
TmvConsole *ScriptConsole();

void InitScriptHost();
// Makes, a short step at a time from the event loop, the instances the next
// InitScriptHost puts in place, while the user is still choosing what to
// open (the project list asks once it is drawn). Nothing happens while they
// are made or being made. InitScriptHost takes them, finishing any steps
// left, when the working folder and the UI language are still those they
// were made for; otherwise it makes its own as before. Once they are made,
// the first PrepareScriptHostAhead of a process goes on, a step at a time,
// with what only a process's first opening pays (first_compiles.h); a
// click never waits for those steps.
void PrepareScriptHostAhead();
// Whether the instances made ahead are ready (tests).
bool ScriptHostMadeAhead();
// Asks for the check of the superseded instances (at most one waits).
void CheckSupersededHosts();
// Frees every instance, superseded or current, and the helper objects
// (end of the run; tests).
void ReleaseScriptHost();

// Appends to target one new base-language script per script of source, in
// order, with the same text and unit name (the library scripter's own empty
// default script is no unit and is left out). A unit copied twice is there
// twice; "uses" finds the first copy, so scripts see no difference. Each copy
// may call native code exactly when its unit may.
void CopyScripterScripts(KSTScripter &source, KSTScripter &target);
// Appends one base-language script to the library scripter; with
// nativeCalls it may call the routines of native libraries it declares (the
// project's own library units only).
void AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls);
// Every component the form owns, in owner order, as a named object of the
// scripter (unnamed components have no name to be reached by).
void AddFormComponentsToScripter(KSTScripter &scripter, toolkit::TComponent &form);

} // namespace host
