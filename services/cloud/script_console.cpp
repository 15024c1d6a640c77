/*
 * Defines the interface's virtual destructor out of line, here.
 */
#include "services/cloud/script_console.h"

namespace services {

IScriptConsole::~IScriptConsole() = default;

} // namespace services
