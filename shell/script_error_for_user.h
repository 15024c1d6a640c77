#pragma once
// What a user is told when a project's script fails: what went wrong and
// where in their script (unit, line, column), once. The machine's own
// account of the failure (the instruction, the stack content) belongs in
// the script console, which the exception report fills.

#include <QString>

#include <exception>

namespace shell {

QString ScriptErrorForUser(const std::exception &error);

} // namespace shell
