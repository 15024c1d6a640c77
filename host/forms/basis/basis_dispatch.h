#pragma once
// The script event dispatch of the host's components (host::runScriptEvent):
// a text for a script form runs through that form's common dispatch.

namespace host {

// Installs the dispatch for the rest of the run (again is harmless).
void InstallBasisFormDispatch();

} // namespace host
